#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace core {

// A property-list value: null, bool, integer, real, string (UTF-8), data,
// date, array or dictionary. Dictionaries keep their keys SORTED (std::map),
// so written files are stable whatever order keys were set in.
class PlistValue {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Data = std::vector<std::uint8_t>;

    PlistValue() = default;
    PlistValue(bool b) : m_type(Type::Bool), m_int(b ? 1 : 0) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    PlistValue(I i) : m_type(Type::Integer), m_int(static_cast<std::int64_t>(i)) {}
    PlistValue(double d) : m_type(Type::Real), m_real(d) {}
    PlistValue(const char* s) : m_type(Type::String), m_str(s ? s : "") {}
    PlistValue(std::string s) : m_type(Type::String), m_str(std::move(s)) {}
    PlistValue(std::string_view s) : m_type(Type::String), m_str(s) {}
    PlistValue(Data d) : m_type(Type::Data), m_data(std::move(d)) {}
    PlistValue(Array a) : m_type(Type::Array), m_array(std::move(a)) {}
    PlistValue(Dict d) : m_type(Type::Dict), m_dict(std::move(d)) {}

    static PlistValue date(double secondsSince1970);
    static PlistValue data(const void* bytes, std::size_t n);
    static PlistValue makeArray() { return PlistValue(Array{}); }
    static PlistValue makeDict() { return PlistValue(Dict{}); }
    // An array of strings, the commonest shape in our settings files.
    static PlistValue stringArray(const std::vector<std::string>& items);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isInteger() const { return m_type == Type::Integer; }
    bool isReal() const { return m_type == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return m_type == Type::String; }
    bool isData() const { return m_type == Type::Data; }
    bool isDate() const { return m_type == Type::Date; }
    bool isArray() const { return m_type == Type::Array; }
    bool isDict() const { return m_type == Type::Dict; }

    // Typed reads; a value of another type gives the fallback (numbers convert
    // between integer and real, bools read as 0/1).
    bool asBool(bool fallback = false) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    // The string, or an empty one for other types.
    const std::string& asString() const;
    const Data& asData() const;
    double asDate(double fallback = 0.0) const; // seconds since 1970-01-01 UTC
    const Array& asArray() const;               // empty for other types
    const Dict& asDict() const;                 // empty for other types

    // Mutable access: turns the value into an empty array / dict first when it
    // is of another type.
    Array& array();
    Dict& dict();

    // Dictionary lookup; null when absent or not a dictionary.
    const PlistValue* find(std::string_view key) const;
    PlistValue* find(std::string_view key);
    // Dictionary element, created (null) when missing; makes this a dictionary.
    PlistValue& operator[](std::string_view key);
    void set(std::string_view key, PlistValue v) { (*this)[key] = std::move(v); }
    bool remove(std::string_view key);
    // Appends to an array (makes this an array).
    void append(PlistValue v) { array().push_back(std::move(v)); }
    // Elements of an array or entries of a dictionary; 0 otherwise.
    std::size_t size() const;

    bool operator==(const PlistValue& o) const;
    bool operator!=(const PlistValue& o) const { return !(*this == o); }

private:
    Type m_type = Type::Null;
    std::int64_t m_int = 0;
    double m_real = 0; // reals and dates
    std::string m_str;
    Data m_data;
    Array m_array;
    Dict m_dict;
};

// Parses an XML or binary property list; nullopt when the bytes are not one.
std::optional<PlistValue> parsePlist(const void* bytes, std::size_t n);
inline std::optional<PlistValue> parsePlist(std::string_view bytes) {
    return parsePlist(bytes.data(), bytes.size());
}
// XML form. Null values have no XML form and are left out (from arrays and
// dictionaries alike); a null root writes an empty dictionary. XML dates keep
// whole seconds only.
std::string toXmlPlist(const PlistValue& v);

// nullopt when the file is missing, too large (64 MiB) or not a property list.
std::optional<PlistValue> readPlistFile(const std::string& path);
// Written atomically (XML form).
bool writePlistFile(const std::string& path, const PlistValue& v);

} // namespace core
