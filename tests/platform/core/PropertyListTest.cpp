#include "platform/core/PropertyList.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <ostream>

namespace core {
// Failure messages show the XML form.
void PrintTo(const PlistValue& v, std::ostream* os) {
    *os << toXmlPlist(v);
}
} // namespace core

namespace {

using core::PlistValue;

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
    for (const std::string& bad :
         {std::string(), std::string("hello"),
          std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), std::string("bplist00\0\0", 10)})
        EXPECT_FALSE(core::parsePlist(bad)) << bad;
}

TEST(PropertyList, AccessorsFallBackOnOtherTypes) {
    PlistValue s("12");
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
    const std::string other = documentsFile("other");
    core::Paths::setDocumentsDir(other);
    EXPECT_FALSE(d.contains("k"));
    d.setInt("k", 2);
    EXPECT_TRUE(core::fileExists(other + "/UserDefaults.plist"));
    core::Paths::setDocumentsDir(documentsDir());
    EXPECT_EQ(d.getInt("k"), 1);
    // A damaged file reads as empty and is replaced by the next change.
    ASSERT_TRUE(core::writeFileAtomic(documentsFile("UserDefaults.plist"), std::string("garbage")));
    core::UserDefaults::resetForTests();
    EXPECT_FALSE(d.contains("k"));
    d.setInt("k", 3);
    core::UserDefaults::resetForTests();
    EXPECT_EQ(d.getInt("k"), 3);
}

} // namespace
