#include "screens/fund/QPVFundComClassFile.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/Codec.h"
#include "screens/fund/QPVFundListModel.h"

namespace {

std::string gbk(std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(core::utf8ToGb18030(utf8, out));
    return out;
}

struct Fund {
    std::string code;
    uint16_t type;
    std::string name;
    bool operator==(const Fund&) const = default;
};

std::vector<std::pair<std::string, std::vector<Fund>>> parse(std::string_view utf8) {
    std::vector<std::pair<std::string, std::vector<Fund>>> out;
    for (const QPVFundCompany& c : QPVParseFundComClass(gbk(utf8))) {
        std::vector<Fund> funds;
        for (const StockInitInfo& f : c.m_ayFund) {
            funds.push_back({QPVFundCode(f), f.m_ciStockCode.m_cCodeType, QPVFundName(f)});
        }
        out.emplace_back(c.m_strName, funds);
    }
    return out;
}

TEST(QPVFundComClassFile, FundLinesTable) {
    struct {
        const char* line;
        std::vector<Fund> expect;
    } cases[] = {
        {"000001=17921|甲成长", {{"000001", 0x4601, "甲成长"}}},
        {"  000002=17924|货币A  ", {{"000002", 0x4604, "货币A"}}},
        {"00000123=17922|长代码", {{"000001", 0x4602, "长代码"}}},
        {"000003=17923abc|类型后有字", {{"000003", 0x4603, "类型后有字"}}},
        // Nine two-byte characters are 18 bytes: the name keeps eight whole ones.
        {"000004=17921|一二三四五六七八九", {{"000004", 0x4601, "一二三四五六七八"}}},
        {"000005=17921|abcdefghijklmnopq", {{"000005", 0x4601, "abcdefghijklmnop"}}},
        {"0=17921|等号太前", {}},
        {"00=17921|两字代码", {{"00", 0x4601, "两字代码"}}},
        {"000006=|竖线紧随", {}},
        {"000007=17921|", {}},
        {"000008=17921", {}},
        {"000009 17921|无等号", {}},
        {"000010=83457|超出十六位", {}},
        {"; 000011=17921|注释", {}},
    };
    for (const auto& c : cases) {
        auto got = parse(std::string("[甲基金]\r\n") + c.line + "\r\n");
        ASSERT_EQ(got.size(), 1u) << c.line;
        EXPECT_EQ(got[0].second, c.expect) << c.line;
    }
}

TEST(QPVFundComClassFile, CompanyLines) {
    auto got = parse("000000=17921|孤儿\r\n[]\r\n000001=17921|a\r\n[x\r\n000002=17921|b\r\n"
                     "[甲基金] 后缀\r\n000003=17921|c\r\n[乙基金]\r\n[甲基金]\r\n000004=17922|d\r\n");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, "甲基金");
    EXPECT_EQ(got[0].second, (std::vector<Fund>{{"000003", 0x4601, "c"}}));
    EXPECT_TRUE(got[1].second.empty());
    // The same name twice keeps both entries with their own funds.
    EXPECT_EQ(got[2].first, "甲基金");
    EXPECT_EQ(got[2].second, (std::vector<Fund>{{"000004", 0x4602, "d"}}));

    // A company name that is not GBK is skipped with its lines.
    std::string bad = "[\x81\x20]\r\n000001=17921|a\r\n[" + gbk("乙") + "]\r\n000002=17921|b\r\n";
    auto companies = QPVParseFundComClass(bad);
    ASSERT_EQ(companies.size(), 1u);
    EXPECT_EQ(companies[0].m_strName, "乙");
    ASSERT_EQ(companies[0].m_ayFund.size(), 1u);

    // LF-only files read the same.
    EXPECT_EQ(parse("[甲]\n000001=17921|a\n000002=17922|b\n"), parse("[甲]\r\n000001=17921|a\r\n000002=17922|b\r\n"));
    EXPECT_TRUE(parse("").empty());
}

// Three companies: 60 stock funds, then 50 of mixed types, then 10 money funds.
std::string bigFile() {
    std::string t = ";列表\r\n[甲基金]\r\n";
    char line[64];
    for (int i = 0; i < 60; ++i) {
        std::snprintf(line, sizeof line, "%06d=17921|甲%d\r\n", i, i);
        t += line;
    }
    t += "[乙基金]\r\n";
    for (int i = 0; i < 50; ++i) {
        std::snprintf(line, sizeof line, "%06d=%d|乙%d\r\n", 100000 + i, 17921 + i % 4, i);
        t += line;
    }
    t += "[丙基金]\r\n";
    for (int i = 0; i < 10; ++i) {
        std::snprintf(line, sizeof line, "%06d=17924|丙%d\r\n", 200000 + i, i);
        t += line;
    }
    return gbk(t);
}

TEST(QPVFundListModel, ChoicesSelectRows) {
    QPVFundListModel m;
    EXPECT_FALSE(m.Load(""));
    EXPECT_FALSE(m.Load(gbk("; only a comment\r\n")));
    ASSERT_TRUE(m.Load(bigFile()));
    EXPECT_EQ(m.CompanyNames(), (std::vector<std::string>{"所有公司", "甲基金", "乙基金", "丙基金"}));
    EXPECT_EQ(m.MarketTypeNames(), (std::vector<std::string>{"全部分类", "股票型", "债券型", "混合型", "货币型"}));

    // Nothing until both are chosen.
    EXPECT_TRUE(m.SelectCompany(0));
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_FALSE(m.SelectCompany(0)) << "the same choice does not refresh";
    EXPECT_TRUE(m.SelectMarket(0));

    // Every company, every category: at most 101, in file order.
    ASSERT_EQ(m.Rows().size(), 101u);
    EXPECT_EQ(QPVFundCode(m.Fund(m.Rows().front())), "000000");
    EXPECT_EQ(QPVFundCode(m.Fund(m.Rows()[60])), "100000");
    EXPECT_EQ(QPVFundCode(m.Fund(m.Rows().back())), "100040");

    // Money funds only: those of 乙 (every fourth) then all of 丙.
    EXPECT_TRUE(m.SelectMarket(4));
    ASSERT_EQ(m.Rows().size(), 12u + 10u);
    for (const auto& r : m.Rows()) {
        const uint16_t type = m.Fund(r).m_ciStockCode.m_cCodeType; // packed: copied out
        EXPECT_EQ(type, 0x4604);
    }
    EXPECT_EQ(QPVFundName(m.Fund(m.Rows().front())), "乙3");

    EXPECT_TRUE(m.SelectCompany(3));
    EXPECT_EQ(m.Rows().size(), 10u);
    EXPECT_TRUE(m.SelectCompany(1));
    EXPECT_TRUE(m.Rows().empty()) << "甲 has no money fund";
    EXPECT_TRUE(m.SelectCompany(9));
    EXPECT_TRUE(m.Rows().empty()) << "a choice outside the list shows nothing";

    // A reload starts again.
    ASSERT_TRUE(m.Load(bigFile()));
    EXPECT_EQ(m.SelectedCompany(), -1);
    EXPECT_EQ(m.SelectedMarket(), -1);
    EXPECT_TRUE(m.Rows().empty());
}

} // namespace
