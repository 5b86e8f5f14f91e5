/*
 * Keeps settings in an in-memory dictionary mirrored by one property-list file. Reads and changes
 * first pass through ensureLoaded(), which fills the dictionary when needed. The typed getters go
 * through value() and the typed setters through setValue(); a change made there or in remove()
 * writes the whole dictionary out at once, and m_lastWriteOk keeps the outcome.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/File.h"
#include "platform/core/Paths.h"

namespace core {

UserDefaults& UserDefaults::standard() {
    static UserDefaults d;
    return d;
}

std::string UserDefaults::filePath() const {
    return Paths::documentsFile(kFileName);
}

void UserDefaults::ensureLoaded() const {
    std::string path = filePath();
    // Comparing paths on each access is what notices a moved documents directory; the old values
    // are then dropped, not merged.
    if (m_loaded && path == m_loadedFrom)
        return;
    m_values.clear();
    if (!path.empty()) {
        auto v = readPlistFile(path);
        // A damaged file starts empty; the next change replaces it.
        if (v && v->isDict())
            m_values = v->asDict();
    }
    m_loaded = true;
    m_loadedFrom = path;
}

void UserDefaults::save() {
    std::string path = filePath();
    // With no path the write counts as failed, yet the values stay readable in memory.
    m_lastWriteOk = !path.empty() && writePlistFile(path, PlistValue(m_values));
}

bool UserDefaults::contains(std::string_view key) const {
    return value(key) != nullptr;
}

// The pointer leads into m_values, so it must not be kept across a removal of that key or a
// reload.
const PlistValue* UserDefaults::value(std::string_view key) const {
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void UserDefaults::setValue(std::string_view key, PlistValue v) {
    ensureLoaded();
    // Null has no XML form and would be lost on the next load, so storing it means removing the
    // key.
    if (v.isNull()) {
        remove(key);
        return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // An equal value skips the file write and leaves m_lastWriteOk untouched.
        if (it->second == v)
            return;
        it->second = std::move(v);
    } else {
        m_values.emplace(std::string(key), std::move(v));
    }
    save();
}

std::string UserDefaults::getString(std::string_view key, std::string_view fallback) const {
    const PlistValue* v = value(key);
    return v && v->isString() ? v->asString() : std::string(fallback);
}

// Strings are not parsed: a stored "5" gives the fallback, while a stored true reads as 1.
std::int64_t UserDefaults::getInt(std::string_view key, std::int64_t fallback) const {
    const PlistValue* v = value(key);
    return v && (v->isNumber() || v->isBool()) ? v->asInteger(fallback) : fallback;
}

bool UserDefaults::getBool(std::string_view key, bool fallback) const {
    const PlistValue* v = value(key);
    return v && (v->isNumber() || v->isBool()) ? v->asBool(fallback) : fallback;
}

double UserDefaults::getDouble(std::string_view key, double fallback) const {
    const PlistValue* v = value(key);
    return v && (v->isNumber() || v->isBool()) ? v->asReal(fallback) : fallback;
}

void UserDefaults::setString(std::string_view key, std::string_view v) {
    setValue(key, PlistValue(v));
}
void UserDefaults::setInt(std::string_view key, std::int64_t v) {
    setValue(key, PlistValue(v));
}
void UserDefaults::setBool(std::string_view key, bool v) {
    setValue(key, PlistValue(v));
}
void UserDefaults::setDouble(std::string_view key, double v) {
    setValue(key, PlistValue(v));
}

void UserDefaults::remove(std::string_view key) {
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    save();
}

void UserDefaults::resetForTests() {
    auto& d = standard();
    // Clearing the flag forces a reload even if the path is unchanged; the file itself is left
    // alone.
    d.m_loaded = false;
    d.m_loadedFrom.clear();
    d.m_values.clear();
    d.m_lastWriteOk = true;
}

} // namespace core
