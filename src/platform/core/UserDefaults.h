#pragma once
#include "platform/core/PropertyList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Small per-user settings kept in "UserDefaults.plist" in the documents
// directory. Loaded on first use; every change rewrites the file atomically.
// Changing the documents directory (tests) makes the next access reload.
class UserDefaults {
public:
    static UserDefaults& standard();

    static constexpr const char* kFileName = "UserDefaults.plist";

    bool contains(std::string_view key) const;
    // Raw value; null when absent.
    const PlistValue* value(std::string_view key) const;
    void setValue(std::string_view key, PlistValue v);

    // Typed reads fall back when the key is absent or of another type.
    // Numbers convert between integer and real; getBool also accepts numbers.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t getInt(std::string_view key, std::int64_t fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    double getDouble(std::string_view key, double fallback = 0.0) const;

    void setString(std::string_view key, std::string_view v);
    void setInt(std::string_view key, std::int64_t v);
    void setBool(std::string_view key, bool v);
    void setDouble(std::string_view key, double v);
    void remove(std::string_view key);

    // Whether the last write reached the disk.
    bool lastWriteOk() const { return m_lastWriteOk; }
    // Path of the backing file ("" without a documents directory).
    std::string filePath() const;

    // Forgets everything in memory; the next access reloads from the current
    // documents directory.
    static void resetForTests();

private:
    UserDefaults() = default;
    void ensureLoaded() const;
    void save();

    mutable bool m_loaded = false;
    mutable std::string m_loadedFrom;
    mutable PlistValue::Dict m_values;
    bool m_lastWriteOk = true;
};

} // namespace core
