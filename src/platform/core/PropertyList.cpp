/*
 * Converts between PlistValue trees and property lists, using libplist for the formats themselves,
 * and implements the accessors of PlistValue. Reading measures the raw bytes first, then lets the
 * library build its tree, then copies that tree into a PlistValue and frees it; the measuring has
 * to come first because it bounds what the library is asked to build. Writing goes the other way
 * through a library tree and produces XML only. The accessors do not throw on a type mismatch:
 * they answer a fallback, an empty value or a null pointer.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/File.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr double kPlistEpoch = 978307200.0;
// Deepest level fromNode() accepts, counting the root as 0, so 65 containers may be nested in one
// another. kMaxContainers below is this value plus one for that reason; change them together.
constexpr int kMaxDepth = 64;
// 64 MiB (67108864 bytes), the cap readPlistFile() passes to readFile(). parsePlist() called
// directly has only its 32-bit length limit.
constexpr std::size_t kMaxFileBytes = 64u << 20;

const std::string& emptyString() {
    static const std::string s;
    return s;
}

// plist_t is a plain void pointer, hence a unique_ptr to void with this deleter. Freeing a root
// frees its whole tree, so only roots are guarded.
struct PlistDeleter {
    void operator()(plist_t p) const {
        if (p)
            plist_free(p);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Null entries have no plist form: answers nullptr for them.
plist_t toNode(const PlistValue& v) {
    switch (v.type()) {
    case PlistValue::Type::Null:
        return nullptr;
    case PlistValue::Type::Bool:
        return plist_new_bool(v.asBool() ? 1 : 0);
    case PlistValue::Type::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(v.asInteger()));
    case PlistValue::Type::Real:
        return plist_new_real(v.asReal());
    case PlistValue::Type::String:
        return plist_new_string(v.asString().c_str());
    case PlistValue::Type::Data:
        return plist_new_data(reinterpret_cast<const char*>(v.asData().data()), v.asData().size());
    case PlistValue::Type::Date: {
        double rel = v.asDate() - kPlistEpoch;
        // Rounding down keeps the microseconds non-negative for dates before 2001: rel = -0.25
        // gives sec = -1 and usec = 750000.
        double sec = std::floor(rel);
        double usec = std::round((rel - sec) * 1e6);
        // Rounding can reach a full second, as a fraction of 0.9999997 does; it is carried into
        // sec so that usec stays below 1000000.
        if (usec >= 1e6) {
            sec += 1;
            usec = 0;
        }
        // Clamped to the 32-bit range the library takes, because converting a larger double to
        // int32_t is undefined.
        if (sec < -2147483648.0 || sec > 2147483647.0)
            sec = sec < 0 ? -2147483648.0 : 2147483647.0;
        return plist_new_date(static_cast<std::int32_t>(sec), static_cast<std::int32_t>(usec));
    }
    case PlistValue::Type::Array: {
        plist_t a = plist_new_array();
        // Null elements are left out, so the ones after them move up: [1, null, 2] is written with
        // two elements. The array takes over each appended node.
        for (const auto& e : v.asArray())
            if (plist_t n = toNode(e))
                plist_array_append_item(a, n);
        return a;
    }
    case PlistValue::Type::Dict: {
        plist_t d = plist_new_dict();
        // An entry whose value is Null disappears from the output together with its key.
        for (const auto& [k, e] : v.asDict())
            if (plist_t n = toNode(e))
                plist_dict_set_item(d, k.c_str(), n);
        return d;
    }
    }
    return nullptr;
}

// Copies a library node and everything below it into a PlistValue. One child that is too deep or
// of an unsupported type fails the whole conversion, and out is assigned only on success. Nodes
// remain the library's; only the strings, data buffers and iterators it hands out are freed here.
bool fromNode(plist_t node, PlistValue& out, int depth) {
    if (!node || depth > kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = PlistValue(b != 0);
        return true;
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        out = PlistValue(static_cast<std::int64_t>(u));
        return true;
    }
    // A UID becomes a plain Integer, so writing the value back does not restore the UID type.
    case PLIST_UID: {
        std::uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = PlistValue(static_cast<std::int64_t>(u));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = PlistValue(d);
        return true;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* s = nullptr;
        if (plist_get_node_type(node) == PLIST_KEY)
            plist_get_key_val(node, &s);
        else
            plist_get_string_val(node, &s);
        out = PlistValue(std::string(s ? s : ""));
        // The library returned an allocated copy, which is ours to free once the std::string holds
        // the text.
        std::free(s);
        return true;
    }
    case PLIST_DATA: {
        char* p = nullptr;
        std::uint64_t n = 0;
        plist_get_data_val(node, &p, &n);
        out = PlistValue::data(p, p ? static_cast<std::size_t>(n) : 0);
        std::free(p);
        return true;
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Reverses toNode(): sec = -1 and usec = 750000 give a quarter of a second before 2001.
        out = PlistValue::date(kPlistEpoch + sec + usec / 1e6);
        return true;
    }
    case PLIST_ARRAY: {
        PlistValue::Array a;
        std::uint32_t n = plist_array_get_size(node);
        a.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            PlistValue e;
            if (!fromNode(plist_array_get_item(node, i), e, depth + 1))
                return false;
            a.push_back(std::move(e));
        }
        out = PlistValue(std::move(a));
        return true;
    }
    case PLIST_DICT: {
        PlistValue::Dict d;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t val = nullptr;
            plist_dict_next_item(node, it, &key, &val);
            // A null value marks the end of the dictionary.
            if (!val) {
                std::free(key);
                break;
            }
            PlistValue e;
            // Failure leaves the loop through the flag instead of returning, so that the iterator
            // is still freed below.
            if (!key || !fromNode(val, e, depth + 1)) {
                std::free(key);
                ok = false;
                break;
            }
            // If a key comes up twice, the later value replaces the earlier one.
            d.insert_or_assign(std::string(key), std::move(e));
            std::free(key);
        }
        std::free(it);
        if (!ok)
            return false;
        out = PlistValue(std::move(d));
        return true;
    }
    default:
        return false;
    }
}

// libplist builds and frees its trees recursively, so a deeply nested input
// overflows the stack inside the library, before fromNode() could refuse it;
// and its binary reader expands shared references into copies, so a small file
// can ask for billions of nodes. Inputs are therefore measured before they are
// handed over. Both checks may overestimate, never underestimate.
constexpr int kMaxContainers = kMaxDepth + 1;

// The caller must keep at <= s.size(), or the unsigned subtraction wraps and the length test
// passes wrongly.
bool startsWith(std::string_view s, std::size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// Counts open <array> and <dict> elements (comments, CDATA and declarations
// skipped); false when more than kMaxContainers are ever open at once.
bool xmlNestingWithinLimit(std::string_view s) {
    int depth = 0;
    std::size_t i = 0;
    auto skipPast = [&](std::size_t from, std::string_view end) {
        // An unterminated section skips to the end of the text, which ends the scan.
        std::size_t e = s.find(end, from);
        return e == std::string_view::npos ? s.size() : e + end.size();
    };
    auto nameIsContainer = [&](std::size_t at) {
        for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
            if (!startsWith(s, at, name))
                continue;
            std::size_t after = at + name.size();
            // A name cut off by the end of the text still counts as a container. The characters
            // tested below keep longer names such as "arrays" from matching.
            if (after == s.size())
                return true;
            char c = s[after];
            if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
                return true;
        }
        return false;
    };
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (startsWith(s, i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(s, i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(s, i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(s, i, "<!")) {
            i = skipPast(i + 2, ">");
        } else if (startsWith(s, i, "</")) {
            // A stray closing tag must not push depth below zero, or later opening tags would be
            // undercounted.
            if (nameIsContainer(i + 2) && depth > 0)
                --depth;
            i += 2;
        } else if (nameIsContainer(i + 1)) {
            std::size_t gt = s.find('>', i);
            if (gt == std::string_view::npos)
                break;
            // A self-closing tag opens nothing. In "<array><dict/></array>" depth goes to 1, stays
            // there for the dict, and returns to 0.
            if (s[gt - 1] != '/' && ++depth > kMaxContainers)
                return false;
            i = gt + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// Joins size bytes, most significant first: 0x01 0x02 gives 258. The caller has to check that the
// bytes are in range and that size is at most 8, since more would shift the top bytes out.
std::uint64_t readBigEndian(const std::uint8_t* p, unsigned size) {
    std::uint64_t v = 0;
    for (unsigned k = 0; k < size; ++k)
        v = (v << 8) | p[k];
    return v;
}

// Walks the object graph of a binary property list without recursion:
// false when it is malformed, cyclic, nested more than kMaxContainers deep, or
// expands to more nodes than a few per input byte.
bool binaryShapeWithinLimit(const std::uint8_t* p, std::size_t n) {
    constexpr std::size_t kHeader = 8, kTrailer = 32;
    if (n < kHeader + kTrailer)
        return false;
    // The binary form is a header, the objects, a table of their offsets and a fixed-size trailer,
    // which is read first because it locates the rest.
    const std::uint8_t* t = p + n - kTrailer;
    const unsigned offSize = t[6], refSize = t[7];
    const std::uint64_t objects = readBigEndian(t + 8, 8), top = readBigEndian(t + 16, 8),
                        table = readBigEndian(t + 24, 8);
    const std::size_t objectsEnd = n - kTrailer;
    // The table must fit between the header and the trailer. Dividing the space avoids the
    // overflow that objects * offSize could have: 20 bytes of table with 2-byte offsets allow at
    // most 10 objects. Together with obj < objects, this keeps every read in offsetOf() inside the
    // buffer.
    if (offSize < 1 || offSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table < kHeader || table > objectsEnd || (objectsEnd - table) / offSize < objects)
        return false;
    auto offsetOf = [&](std::uint64_t obj, std::size_t& at) {
        std::uint64_t o = readBigEndian(p + table + obj * offSize, offSize);
        // Objects live between the header and the table, so an accepted offset can be
        // dereferenced.
        if (o < kHeader || o >= table)
            return false;
        at = static_cast<std::size_t>(o);
        return true;
    };
    // A container's references: where they start and how many there are.
    auto refsOf = [&](std::size_t at, std::size_t& start, std::uint64_t& refs) {
        // The high four bits give the kind, and the three accepted here (array, set, dictionary)
        // are the ones holding references.
        const unsigned kind = p[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return false;
        std::uint64_t items = p[at] & 0x0F;
        start = at + 1;
        // A low half of 15 means the count follows as an integer object, whose own low bits give
        // its size as a power of two. Bytes DF 11 01 00 describe a dictionary with a 2-byte count
        // of 256, so 512 references starting at at + 4.
        if (items == 0x0F) {
            if (start >= table || (p[start] >> 4) != 0x1 || (p[start] & 0x0F) > 3)
                return false;
            const unsigned size = 1u << (p[start] & 0x0F);
            if (table - start - 1 < size)
                return false;
            items = readBigEndian(p + start + 1, size);
            start += 1 + size;
        }
        // A dictionary stores a key reference and a value reference per entry. Doubling a huge
        // count could wrap, but the items <= table test on the next line refuses such counts.
        refs = kind == 0xD ? items * 2 : items;
        return items <= table && start <= table && (table - start) / refSize >= refs;
    };

    // A 1000-byte input may expand to 4000 nodes. A shared object is counted once for each
    // reference to it, since the library copies it each time.
    const std::uint64_t maxNodes = static_cast<std::uint64_t>(n) * 4;
    // Containers met so far: their height in containers (kOpen while on the
    // walk) and the number of nodes they expand to. Leaves are not kept.
    constexpr std::uint8_t kOpen = 0xFF;
    struct Mark {
        std::uint8_t height;
        std::uint64_t nodes;
    };
    std::unordered_map<std::uint64_t, Mark> seen;
    // A container being walked: next is the index of the reference to read next, refs their
    // number, start the position of the first one. childHeight and nodes grow as its children are
    // measured.
    struct Frame {
        std::uint64_t obj, next, refs;
        std::size_t start;
        std::uint8_t childHeight;
        std::uint64_t nodes;
    };
    std::vector<Frame> walk;
    // Adds a measured child (height, nodes) to the innermost open container.
    auto count = [&](std::uint8_t h, std::uint64_t k) {
        Frame& f = walk.back();
        // The open containers plus the child's height give the full nesting at this place. With 60
        // open, a shared subtree of height 6 makes 66 and is refused, even if it fitted where it
        // was first met.
        if (walk.size() + h > static_cast<std::size_t>(kMaxContainers))
            return false;
        f.childHeight = std::max(f.childHeight, h);
        // The sum cannot overflow: both terms were already held to maxNodes.
        f.nodes += k;
        return f.nodes <= maxNodes;
    };
    // A leaf is counted at once, a container seen before by its mark; a new
    // container is opened. False when the input is refused.
    auto visit = [&](std::uint64_t obj) {
        // Meeting a container that is still open means it contains itself, so the input is cyclic.
        // A finished one is added by its mark without being walked again, which keeps the work
        // small however often it is shared.
        if (auto it = seen.find(obj); it != seen.end())
            return it->second.height != kOpen && count(it->second.height, it->second.nodes);
        std::size_t at = 0;
        if (!offsetOf(obj, at))
            return false;
        const unsigned kind = p[at] >> 4;
        // A leaf adds one node and no height. When the root itself is a leaf there is no container
        // to count it in, and the input passes.
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return walk.empty() || count(0, 1);
        if (walk.size() >= static_cast<std::size_t>(kMaxContainers))
            return false;
        // The node count starts at 1 for the container itself.
        Frame f{obj, 0, 0, 0, 0, 1};
        if (!refsOf(at, f.start, f.refs))
            return false;
        seen[obj] = Mark{kOpen, 0};
        walk.push_back(f);
        return true;
    };
    if (!visit(top))
        return false;
    while (!walk.empty()) {
        Frame& f = walk.back();
        if (f.next < f.refs) {
            const std::uint64_t child = readBigEndian(p + f.start + f.next * refSize, refSize);
            // Advance before calling visit(): it may push onto walk and move its storage, after
            // which f is no longer valid. The continue below fetches a fresh reference for the
            // same reason.
            ++f.next;
            if (child >= objects || !visit(child))
                return false;
            continue;
        }
        // All children are measured, so the mark is final. Take an array that refers twice to a
        // dictionary of one key and one string: the dictionary has height 1 and 3 nodes, the array
        // height 2 and 1 + 3 + 3 = 7 nodes. Heights stay at or below kMaxContainers, so they never
        // collide with kOpen.
        const Mark done{static_cast<std::uint8_t>(f.childHeight + 1), f.nodes};
        seen[f.obj] = done;
        // Popped first, so that count() adds the result to the parent and not to the container
        // itself.
        walk.pop_back();
        if (!walk.empty() && !count(done.height, done.nodes))
            return false;
    }
    return true;
}

// Anything without the binary magic is measured as XML, including inputs shorter than 8 bytes.
bool shapeWithinLimits(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // The library takes exactly this magic for the binary form.
    if (n >= 8 && std::memcmp(p, "bplist00", 8) == 0)
        return binaryShapeWithinLimit(p, n);
    return xmlNestingWithinLimit(std::string_view(static_cast<const char*>(bytes), n));
}

} // namespace

// Dates share m_real with Real values and differ only in type, so asReal() on a date answers the
// fallback.
PlistValue PlistValue::date(double secondsSince1970) {
    PlistValue v;
    v.m_type = Type::Date;
    v.m_real = secondsSince1970;
    return v;
}

PlistValue PlistValue::data(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // A null pointer gives empty data whatever n says.
    return PlistValue(Data(p, p + (p ? n : 0)));
}

PlistValue PlistValue::stringArray(const std::vector<std::string>& items) {
    Array a;
    a.reserve(items.size());
    for (const auto& s : items)
        a.emplace_back(s);
    return PlistValue(std::move(a));
}

// Bool and Integer share m_int. Strings are not interpreted: "true" answers the fallback.
bool PlistValue::asBool(bool fallback) const {
    switch (m_type) {
    case Type::Bool:
    case Type::Integer:
        return m_int != 0;
    case Type::Real:
        return m_real != 0;
    default:
        return fallback;
    }
}

std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    switch (m_type) {
    case Type::Bool:
    case Type::Integer:
        return m_int;
    case Type::Real:
        // Out-of-range and NaN reals would be undefined to convert.
        if (std::isfinite(m_real) && m_real > -9.2e18 && m_real < 9.2e18)
            return static_cast<std::int64_t>(m_real);
        return fallback;
    default:
        return fallback;
    }
}

// Integers beyond 2^53 may lose their lowest digits in a double.
double PlistValue::asReal(double fallback) const {
    switch (m_type) {
    case Type::Bool:
    case Type::Integer:
        return static_cast<double>(m_int);
    case Type::Real:
        return m_real;
    default:
        return fallback;
    }
}

// A mismatch returns a shared static empty string, so the reference is valid in either case.
// asData(), asArray() and asDict() do the same.
const std::string& PlistValue::asString() const {
    return m_type == Type::String ? m_str : emptyString();
}

const PlistValue::Data& PlistValue::asData() const {
    static const Data empty;
    return m_type == Type::Data ? m_data : empty;
}

double PlistValue::asDate(double fallback) const {
    return m_type == Type::Date ? m_real : fallback;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    return m_type == Type::Array ? m_array : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict empty;
    return m_type == Type::Dict ? m_dict : empty;
}

// Not a plain getter: a value of another type is replaced by an empty array and its old content is
// lost. dict() behaves likewise.
PlistValue::Array& PlistValue::array() {
    if (m_type != Type::Array)
        *this = PlistValue(Array{});
    return m_array;
}

PlistValue::Dict& PlistValue::dict() {
    if (m_type != Type::Dict)
        *this = PlistValue(Dict{});
    return m_dict;
}

// nullptr means no such key or not a dictionary. A key stored with a Null value still gives a
// valid pointer.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (m_type != Type::Dict)
        return nullptr;
    auto it = m_dict.find(key);
    return it == m_dict.end() ? nullptr : &it->second;
}

PlistValue* PlistValue::find(std::string_view key) {
    if (m_type != Type::Dict)
        return nullptr;
    auto it = m_dict.find(key);
    return it == m_dict.end() ? nullptr : &it->second;
}

// Turns a non-dictionary into a dictionary first, discarding what it held, and adds a missing key
// with a Null value. Use find() to look without changing anything.
PlistValue& PlistValue::operator[](std::string_view key) {
    Dict& d = dict();
    auto it = d.find(key);
    if (it == d.end())
        it = d.emplace(std::string(key), PlistValue()).first;
    return it->second;
}

bool PlistValue::remove(std::string_view key) {
    if (m_type != Type::Dict)
        return false;
    auto it = m_dict.find(key);
    if (it == m_dict.end())
        return false;
    m_dict.erase(it);
    return true;
}

// Counts elements or entries; strings and data answer 0 whatever their length.
std::size_t PlistValue::size() const {
    if (m_type == Type::Array)
        return m_array.size();
    if (m_type == Type::Dict)
        return m_dict.size();
    return 0;
}

// Types must match exactly, so Bool true and Integer 1 differ although both store 1. Reals and
// dates compare without tolerance.
bool PlistValue::operator==(const PlistValue& o) const {
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::Bool:
    case Type::Integer:
        return m_int == o.m_int;
    case Type::Real:
    case Type::Date:
        return m_real == o.m_real;
    case Type::String:
        return m_str == o.m_str;
    case Type::Data:
        return m_data == o.m_data;
    case Type::Array:
        return m_array == o.m_array;
    case Type::Dict:
        return m_dict == o.m_dict;
    }
    return false;
}

std::optional<PlistValue> parsePlist(const void* bytes, std::size_t n) {
    // The library takes a 32-bit length, so a longer input is refused instead of being cut by the
    // cast below.
    if (!bytes || n == 0 || n > 0xFFFFFFFFu)
        return std::nullopt;
    if (!shapeWithinLimits(bytes, n))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(static_cast<const char*>(bytes), static_cast<std::uint32_t>(n), &root);
    // Guards the tree on every return from here on. The call's result code is not used: a root
    // that is still null signals failure.
    PlistPtr guard(root);
    if (!root)
        return std::nullopt;
    PlistValue v;
    if (!fromNode(root, v, 0))
        return std::nullopt;
    return v;
}

std::string toXmlPlist(const PlistValue& v) {
    PlistPtr root(toNode(v));
    // A Null value has no node, so it is written as an empty dictionary.
    if (!root)
        root.reset(plist_new_dict());
    char* xml = nullptr;
    std::uint32_t len = 0;
    plist_to_xml(root.get(), &xml, &len);
    std::string out = xml ? std::string(xml, len) : std::string();
    // The library allocated this buffer and has its own function to free it; the text was copied
    // out before.
    if (xml)
        plist_to_xml_free(xml);
    return out;
}

// An unreadable file and a malformed one both answer nullopt, so the caller cannot tell them
// apart.
std::optional<PlistValue> readPlistFile(const std::string& path) {
    std::string bytes;
    if (!readFile(path, bytes, kMaxFileBytes))
        return std::nullopt;
    return parsePlist(bytes);
}

bool writePlistFile(const std::string& path, const PlistValue& v) {
    std::string xml = toXmlPlist(v);
    // An empty text means the conversion failed; stopping here leaves an existing file untouched.
    if (xml.empty())
        return false;
    return writeFileAtomic(path, xml);
}

} // namespace core
