/*
 * Checks property list reading and writing in XML and binary form, and the user defaults stored in
 * such a file. A shared sample value goes out through the writer or libplist and comes back
 * through parsePlist, and whole trees are compared. Hand-built inputs then probe the parser's
 * limits: damaged data, deep nesting, shared references and loops must be refused, while ordinary
 * files that merely resemble these must still load. The defaults tests change the documents folder
 * or drop the in-memory state to force a reload from disk.
 */
#include "platform/core/PropertyList.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace core {
// Failure messages show the XML form.
void PrintTo(const PlistValue& v, std::ostream* os) {
    *os << toXmlPlist(v);
}
} // namespace core

namespace {

using core::PlistValue;

// Holds the awkward values on purpose: an empty string, non-ASCII text, an integer too big for 32
// bits, empty containers, and data with a zero byte, hence its explicit length. 3.25 is exact in
// binary, so comparing reals for equality is sound.
PlistValue sample() {
    PlistValue root;
    root["IPData"] = PlistValue::stringArray({"127.0.0.1", "行情主站", ""});
    root["DKData"] = PlistValue::stringArray({"7708", "7709"});
    root["Nested"]["Inner"]["Deep"] = PlistValue::stringArray({"x"});
    root["Nested"]["Count"] = 42;
    root["Nested"]["Negative"] = std::int64_t{-5000000000};
    root["Real"] = 3.25;
    root["Flag"] = true;
    root["Off"] = false;
    root["Blob"] = PlistValue::data("\0\x01\xff", 3);
    root["When"] = PlistValue::date(1700000000); // XML dates keep whole seconds
    PlistValue mixed = PlistValue::makeArray();
    mixed.append(1);
    mixed.append("two");
    mixed.append(PlistValue::makeDict());
    mixed.append(PlistValue::makeArray());
    root["Mixed"] = mixed;
    return root;
}

TEST(PropertyList, XmlRoundTripKeepsEveryType) {
    PlistValue v = sample();
    std::string xml = toXmlPlist(v);
    EXPECT_NE(xml.find("<key>IPData</key>"), std::string::npos);
    auto back = core::parsePlist(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    EXPECT_EQ((*back)["Nested"]["Inner"]["Deep"].asArray().at(0).asString(), "x");
    EXPECT_EQ(back->find("Nested")->find("Negative")->asInteger(), -5000000000);
    EXPECT_EQ(back->find("IPData")->asArray().at(1).asString(), "行情主站");
}

TEST(PropertyList, ReadsBinaryForm) {
    PlistValue v = sample();
    plist_t node = nullptr;
    // libplist converts the XML into the binary form, so parsePlist is tested on bytes this
    // project's own writer did not produce. The node and the buffer belong to the caller, and the
    // buffer is freed only after parsing.
    std::string xml = toXmlPlist(v);
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
    ASSERT_NE(node, nullptr);
    char* bin = nullptr;
    std::uint32_t len = 0;
    plist_to_bin(node, &bin, &len);
    plist_free(node);
    ASSERT_NE(bin, nullptr);
    auto back = core::parsePlist(bin, len);
    std::free(bin);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}

TEST(PropertyList, RejectsWhatIsNotAPropertyList) {
    // Covers empty input, plain text, XML cut off inside a dict, and a binary header with too few
    // bytes after it for the 32-byte trailer.
    for (const std::string& bad :
         {std::string(), std::string("hello"),
          std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), std::string("bplist00\0\0", 10)})
        EXPECT_FALSE(core::parsePlist(bad)) << bad;
}

TEST(PropertyList, AccessorsFallBackOnOtherTypes) {
    PlistValue s("12");
    // Text is not converted even when it looks like a number: the string "12" gives the fallback
    // 7, not 12.
    EXPECT_EQ(s.asInteger(7), 7);
    EXPECT_TRUE(s.asArray().empty());
    EXPECT_EQ(s.find("k"), nullptr);
    EXPECT_EQ(PlistValue(2.9).asInteger(), 2);
    EXPECT_EQ(PlistValue(1e300).asInteger(-1), -1); // would overflow
    EXPECT_DOUBLE_EQ(PlistValue(3).asReal(), 3.0);
    // Null entries have no XML form: they are left out rather than failing the write.
    PlistValue d;
    d["a"] = PlistValue();
    d["b"] = 1;
    auto back = core::parsePlist(toXmlPlist(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1u);
}

using PlistFiles = qpvtest::HeadlessApp;

TEST_F(PlistFiles, FileRoundTripAndDamagedFile) {
    const std::string path = documentsFile("ipDkData.plist");
    ASSERT_TRUE(core::writePlistFile(path, sample()));
    auto back = core::readPlistFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());
    ASSERT_TRUE(core::writeFileAtomic(path, std::string("<plist><dict><key>")));
    EXPECT_FALSE(core::readPlistFile(path));
    EXPECT_FALSE(core::readPlistFile(documentsFile("missing.plist")));
}

using UserDefaultsTest = qpvtest::HeadlessApp;

TEST_F(UserDefaultsTest, ChangesReachTheFileAndSurviveReload) {
    // This reference stays usable across resetForTests(), which drops the loaded values but not
    // the object, so the reads after it show what the file holds.
    auto& d = core::UserDefaults::standard();
    EXPECT_EQ(d.getString("user", "none"), "none");
    d.setString("user", "张三");
    d.setInt("port", 7708);
    d.setBool("remember", true);
    d.setDouble("ratio", 0.5);
    EXPECT_TRUE(d.lastWriteOk());
    EXPECT_EQ(d.filePath(), documentsFile("UserDefaults.plist"));

    core::UserDefaults::resetForTests(); // forget memory; reload from disk
    EXPECT_EQ(d.getString("user"), "张三");
    EXPECT_EQ(d.getInt("port"), 7708);
    EXPECT_TRUE(d.getBool("remember"));
    EXPECT_DOUBLE_EQ(d.getDouble("ratio"), 0.5);
    EXPECT_EQ(d.getInt("user", -1), -1); // wrong type: fallback

    d.remove("user");
    core::UserDefaults::resetForTests();
    EXPECT_FALSE(d.contains("user"));
    EXPECT_TRUE(d.contains("port"));
}

TEST_F(UserDefaultsTest, FollowsTheDocumentsDirectory) {
    auto& d = core::UserDefaults::standard();
    d.setInt("k", 1);
    // The fixture's documentsFile() keeps pointing at the original folder after the switch. That
    // folder's file holds k = 1 and the other one k = 2, so reading 1 after switching back shows
    // that the two stores never mixed.
    const std::string other = documentsFile("other");
    core::Paths::setDocumentsDir(other);
    EXPECT_FALSE(d.contains("k"));
    d.setInt("k", 2);
    EXPECT_TRUE(core::fileExists(other + "/UserDefaults.plist"));
    core::Paths::setDocumentsDir(documentsDir());
    EXPECT_EQ(d.getInt("k"), 1);
    // A damaged file reads as empty and is replaced by the next change.
    ASSERT_TRUE(core::writeFileAtomic(documentsFile("UserDefaults.plist"), std::string("garbage")));
    // The reset makes the next read go to the damaged file instead of the values already loaded.
    core::UserDefaults::resetForTests();
    EXPECT_FALSE(d.contains("k"));
    d.setInt("k", 3);
    core::UserDefaults::resetForTests();
    EXPECT_EQ(d.getInt("k"), 3);
}

// Hostile property lists: nesting and shared references that would take the
// library's recursive tree code past the stack or the memory.
std::string nestedXml(int levels, bool dicts) {
    // Wraps a single true in the given number of containers, so levels is exactly the nesting
    // depth.
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i)
        s += dicts ? "<dict><key>k</key>" : "<array>";
    s += "<true/>";
    for (int i = 0; i < levels; ++i)
        s += dicts ? "</dict>" : "</array>";
    return s + "</plist>";
}

// Appends the low size bytes of v, highest first: 300 in 3 bytes becomes 0, 1, 44. Higher bytes
// are dropped, so v has to fit.
void putBigEndian(std::string& s, std::uint64_t v, int size) {
    for (int b = size - 1; b >= 0; --b)
        s += static_cast<char>((v >> (8 * b)) & 0xFF);
}

// A binary plist of `levels` arrays, each holding `fanOut` references to the
// next one (or to itself when `cycle`), the last array holding a true.
std::string chainedBinary(int levels, int fanOut, bool cycle = false) {
    // Writes the objects, then the table of their offsets, then the trailer. With levels 2 and
    // fanOut 1 each array takes 4 bytes, so the offsets are 8, 12 and 16 and the table starts at
    // 17.
    std::string s = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(s.size());
        // The low four bits hold the element count, and 15 there means that a separate count
        // follows, so fanOut must stay below 15.
        s += static_cast<char>(0xA0 | fanOut);
        for (int k = 0; k < fanOut; ++k)
            putBigEndian(s, cycle ? i : i + 1, 3);
    }
    offsets.push_back(s.size());
    s += '\x09'; // true
    const std::uint64_t table = s.size();
    for (auto o : offsets)
        putBigEndian(s, o, 4);
    // The trailer is 32 bytes: these six zeros, the two sizes, then the object count, the root's
    // index 0 and the table's offset. The sizes must match the widths used above, 4 bytes per
    // offset and 3 per reference.
    s += std::string(6, '\0');
    s += '\x04'; // offset size
    s += '\x03'; // reference size
    putBigEndian(s, offsets.size(), 8);
    putBigEndian(s, 0, 8);
    putBigEndian(s, table, 8);
    return s;
}

TEST(PropertyList, NestingIsBoundedInEveryFormWithoutCrashing) {
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // The pair at 64 and 65 fixes the limit exactly. The fan-out case is only 40 levels deep,
    // within that limit, so it has to be refused for the number of nodes it expands to.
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
    // The label is printed on failure because the bytes themselves can run to megabytes.
    for (const auto& c : cases)
        EXPECT_EQ(core::parsePlist(c.bytes).has_value(), c.accepted) << c.what;
}

TEST(PropertyList, OrdinaryFilesStayReadable) {
    // Comments and CDATA may hold container tags; they nest nothing.
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict><!--";
    // A hundred openings exceed the 64 levels allowed, so a depth check that counted tags inside
    // comments would refuse this file.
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
    // Unfolded, each record is a dict with three keys and three values, about 21000 nodes in all.
    // Sharing as such must therefore not be refused, only the runaway growth of the fan-out case.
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
