/*
 * Checks the parser for the province and city file, first on small texts written here and then on
 * the file shipped with the program. A line in square brackets starts a province and the lines
 * after it are its cities, in file order. The shipped file is also tested for completeness,
 * duplicates and its line ends.
 */
#include "screens/fund/QPVProvinceCityFile.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/testing/HeadlessApp.h"

namespace {

using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Turns the parsed records into plain pairs, which can be compared with == against an expected
// list.
Lists lists(std::string_view data) {
    Lists out;
    for (const QPVProvinceCity& p : QPVParseProvinceCity(data)) {
        out.emplace_back(p.m_strName, p.m_ayCity);
    }
    return out;
}

TEST(QPVProvinceCityFile, ReadsProvincesAndCities) {
    // Each text below must give this same result, whatever its line ends, blanks or stray lines.
    const Lists expect = {{"北京市", {"北京市"}}, {"广东省", {"广州市", "深圳市"}}};
    struct {
        const char* what;
        const char* data;
    } cases[] = {
        {"CR LF", "[北京市]\r\n北京市\r\n[广东省]\r\n广州市\r\n深圳市\r\n"},
        {"LF only", "[北京市]\n北京市\n[广东省]\n广州市\n深圳市"},
        {"byte-order mark", "\xEF\xBB\xBF[北京市]\r\n北京市\r\n[广东省]\r\n广州市\r\n深圳市\r\n"},
        {"spaces, blank lines, comments, lines before the first province",
         "orphan\r\n; note\r\n  [北京市]  \r\n\r\n\t北京市 \r\n[广东省]\r\n; 注释\r\n广州市\r\n   \r\n深圳市"},
        {"lines of a bracket line that is no province are dropped",
         "[北京市]\r\n北京市\r\n[]\r\nx\r\n[y\r\nz\r\n[广东省]\r\n广州市\r\n深圳市\r\n"},
    };
    // In the last case "[]" and "[y" name no province, so x and z are dropped instead of being
    // added to 北京市, the province before them.
    for (const auto& c : cases) {
        EXPECT_EQ(lists(c.data), expect) << c.what;
    }
}

TEST(QPVProvinceCityFile, EdgeFiles) {
    EXPECT_TRUE(lists("").empty());
    EXPECT_TRUE(lists("\r\n\r\n").empty());
    // A name listed twice keeps both rows, each with its own cities.
    EXPECT_EQ(lists("[甲]\r\na\r\n[甲]\r\nb\r\n"), (Lists{{"甲", {"a"}}, {"甲", {"b"}}}));
    // Text after the closing bracket makes the line no province.
    EXPECT_EQ(lists("[甲] x\r\na\r\n[乙]\r\nb\r\n"), (Lists{{"乙", {"b"}}}));
    // A province without cities is still listed.
    EXPECT_EQ(lists("[甲]\r\n[乙]\r\nb\r\n"), (Lists{{"甲", {}}, {"乙", {"b"}}}));
}

class QPVProvinceCityBundle : public qpvtest::HeadlessApp {};

TEST_F(QPVProvinceCityBundle, HoldsEveryDivision) {
    // Opened as binary so that no platform translates the line ends, which are checked below.
    std::ifstream in(projectResourcesDir() + "/ProvinceCity_cn.ini", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    EXPECT_NE(data.find("]\r\n"), std::string::npos) << "CR LF line ends";
    const auto provinces = QPVParseProvinceCity(data);
    ASSERT_EQ(provinces.size(), 34u);
    EXPECT_EQ(provinces.front().m_strName, "北京市");
    std::vector<std::string> names;
    for (const auto& p : provinces) {
        EXPECT_FALSE(p.m_ayCity.empty()) << p.m_strName;
        // The name is looked up before it is added; the other way round it would find itself. -1
        // means not found.
        EXPECT_EQ(QPVFindName(names, p.m_strName), -1) << "listed twice: " << p.m_strName;
        names.push_back(p.m_strName);
    }
    // Confirms that the lookup can succeed, so the -1 results above mean something.
    EXPECT_GE(QPVFindName(names, "广东省"), 0);
}

} // namespace
