#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tradesim {

// One deciphered request: KEY=VALUE lines. Keys are matched without regard
// to case; the header may come first, last or in the middle; a key may occur
// more than once.
class Request {
public:
    struct Field {
        std::string key;   // upper-cased
        std::string value; // UTF-8 (the raw bytes when they were not GB18030)
    };

    // Splits the plain text at CR and LF. Values are converted from GB18030.
    static Request parse(std::string_view plain);

    const std::vector<Field>& fields() const { return m_fields; }
    // Lines without "=" (a wrong key gives nothing else).
    const std::vector<std::string>& strayLines() const { return m_stray; }
    // Keys whose value was not valid GB18030.
    const std::vector<std::string>& badTextKeys() const { return m_badText; }

    bool has(std::string_view key) const;
    // The last value of the key; empty when absent.
    std::string get(std::string_view key) const;
    std::optional<std::string> find(std::string_view key) const;
    // Every value of the key, in order.
    std::vector<std::string> all(std::string_view key) const;
    // Decimal value; fallback when absent or not a whole number.
    long long number(std::string_view key, long long fallback = 0) const;

    std::string action() const { return get("ACTION"); }

    static std::string upper(std::string_view s);
    // Whole decimal number with an optional sign and nothing else.
    static bool parseInt(std::string_view s, long long& out);

private:
    std::vector<Field> m_fields;
    std::vector<std::string> m_stray;
    std::vector<std::string> m_badText;
};

} // namespace tradesim
