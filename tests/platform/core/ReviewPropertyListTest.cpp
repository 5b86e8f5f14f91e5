// Hostile property lists: nesting and shared references that would take the
// library's recursive tree code past the stack or the memory.
#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string nestedXml(int levels, bool dicts) {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i)
        s += dicts ? "<dict><key>k</key>" : "<array>";
    s += "<true/>";
    for (int i = 0; i < levels; ++i)
        s += dicts ? "</dict>" : "</array>";
    return s + "</plist>";
}

void putBigEndian(std::string& s, std::uint64_t v, int size) {
    for (int b = size - 1; b >= 0; --b)
        s += static_cast<char>((v >> (8 * b)) & 0xFF);
}

// A binary plist of `levels` arrays, each holding `fanOut` references to the
// next one (or to itself when `cycle`), the last array holding a true.
std::string chainedBinary(int levels, int fanOut, bool cycle = false) {
    std::string s = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(s.size());
        s += static_cast<char>(0xA0 | fanOut);
        for (int k = 0; k < fanOut; ++k)
            putBigEndian(s, cycle ? i : i + 1, 3);
    }
    offsets.push_back(s.size());
    s += '\x09'; // true
    const std::uint64_t table = s.size();
    for (auto o : offsets)
        putBigEndian(s, o, 4);
    s += std::string(6, '\0');
    s += '\x04'; // offset size
    s += '\x03'; // reference size
    putBigEndian(s, offsets.size(), 8);
    putBigEndian(s, 0, 8);
    putBigEndian(s, table, 8);
    return s;
}

TEST(ReviewPropertyList, NestingIsBoundedInEveryFormWithoutCrashing) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"64 arrays", nestedXml(64, false), true},
        {"64 dicts", nestedXml(64, true), true},
        {"64 binary arrays", chainedBinary(64, 1), true},
        {"65 arrays", nestedXml(65, false), false},
        // Deep enough to overflow the stack in the library's recursive free.
        {"300000 arrays", nestedXml(300000, false), false},
        {"300000 dicts", nestedXml(300000, true), false},
        {"300000 binary arrays", chainedBinary(300000, 1), false},
        // 2^40 nodes from a few hundred bytes, and a loop.
        {"binary fan-out", chainedBinary(40, 2), false},
        {"binary cycle", chainedBinary(1, 1, true), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::parsePlist(c.bytes).has_value(), c.accepted) << c.what;
}

TEST(ReviewPropertyList, OrdinaryFilesStayReadable) {
    // Comments and CDATA may hold container tags; they nest nothing.
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict><!--";
    for (int i = 0; i < 100; ++i)
        xml += "<array>";
    xml +=
        "--><key>a</key><string><![CDATA[<dict><dict><dict>]]></string><key>e</key><array/></dict></plist>";
    auto v = core::parsePlist(xml);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->find("a")->asString(), "<dict><dict><dict>");
    EXPECT_TRUE(v->find("e")->isArray());

    // A binary list whose writer shares its repeated keys and values among many records.
    core::PlistValue records = core::PlistValue::makeArray();
    for (int i = 0; i < 3000; ++i) {
        core::PlistValue r;
        r["code"] = "600000";
        r["name"] = "浦发银行";
        r["flag"] = true;
        records.append(r);
    }
    const std::string out = core::toXmlPlist(records);
    plist_t node = nullptr;
    plist_from_xml(out.data(), static_cast<std::uint32_t>(out.size()), &node);
    ASSERT_NE(node, nullptr);
    char* bin = nullptr;
    std::uint32_t len = 0;
    plist_to_bin(node, &bin, &len);
    plist_free(node);
    ASSERT_NE(bin, nullptr);
    auto back = core::parsePlist(bin, len);
    std::free(bin);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, records);
}

} // namespace
