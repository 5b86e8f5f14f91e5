#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tradesim {

// The brokerage's data file: UTF-8 text of sections "[name]" followed by
// "key = value" lines. A section name may repeat (one section per record);
// lines starting with "#" or ";" are comments. In values "\n" stands for a
// line break and "\\" for a backslash.
class DataFile {
public:
    struct Section {
        std::string name;
        int line = 0;
        std::vector<std::pair<std::string, std::string>> entries;

        bool has(std::string_view key) const;
        std::string get(std::string_view key, std::string_view fallback = {}) const;
        long long number(std::string_view key, long long fallback = 0) const;
        double decimal(std::string_view key, double fallback = 0) const;
        bool flag(std::string_view key, bool fallback = false) const;
    };

    // Parses text; problems (a line outside a section, a line without "=")
    // are listed in errors() with their line numbers and the line is skipped.
    static DataFile parse(std::string_view text);
    // Reads and parses a file; false when it cannot be read.
    static bool load(const std::string& path, DataFile& out, std::string* error);

    const std::vector<Section>& sections() const { return m_sections; }
    std::vector<const Section*> all(std::string_view name) const;
    // The first section of the name, or null.
    const Section* first(std::string_view name) const;
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::vector<Section> m_sections;
    std::vector<std::string> m_errors;
};

} // namespace tradesim
