// Local search by code and pinyin initials, the downloaded-codes table and
// the network search's answer path.
#include "QuoteRefFixture.h"

#include <memory>

using namespace qreftest;

namespace {

class Search : public QuoteRefTest {
protected:
    int Find(const std::string& text, std::vector<std::string>* codes = nullptr) {
        QPVCDealInitStock::QueriedData data;
        QPVCDealInitStock::QueriedStocks stocks;
        int n = D().Search(data, stocks, text, 0);
        EXPECT_EQ(data.size(), stocks.size());
        EXPECT_EQ(static_cast<std::size_t>(n), data.size());
        if (codes)
            for (const auto& row : data)
                codes->push_back(row.first);
        return n;
    }
    std::vector<std::string> FoundCodes(const std::string& text) {
        std::vector<std::string> codes;
        Find(text, &codes);
        return codes;
    }
    static StockInitInfo Rec(uint16_t type, const std::string& code, const std::string& name, const std::string& py) {
        StockInitInfo r;
        const std::string bytes = StockRecord({type, code, name, py});
        std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
};

std::vector<TestStock> Many(uint16_t type, int n, const std::string& py) {
    std::vector<TestStock> out;
    for (int i = 0; i < n; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d", (type & 0x0F00) == 0x0200 ? i + 1 : 600000 + i);
        out.push_back({type, code, "股票", py});
    }
    return out;
}

TEST_F(Search, CodesInitialsAndTheirRows) {
    Take(InitAnswer({ShBlock(), SzBlock(), Block(0x4600, {}, {{0x4601, "160105", "南方积配", "NFJP"}})}));
    std::vector<std::string> codes;
    EXPECT_EQ(Find("60", &codes), 3);
    EXPECT_EQ(codes, (std::vector<std::string>{"600000", "600004", "600036"}));
    codes.clear();
    EXPECT_EQ(Find("pa", &codes), 1); // upper-cased: initials PA...
    EXPECT_EQ(codes, (std::vector<std::string>{"000001"}));
    EXPECT_EQ(Find("NFJ"), 1);
    EXPECT_EQ(Find("招商"), 0); // a Chinese first character searches the initials
    EXPECT_EQ(Find("PFYHX"), 0);
    EXPECT_EQ(Find(""), 0);

    QPVCDealInitStock::QueriedData data;
    QPVCDealInitStock::QueriedStocks stocks;
    D().Search(data, stocks, "600036", 0);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].second, "招商银行");
    EXPECT_EQ(QPVCodeInfoText(stocks[0]->m_ciStockCode), "600036");
}

TEST_F(Search, TablesStopAtElevenHits) {
    Take(InitAnswer({Block(0x1101, {}, Many(0x1101, 3, "ZZ")), Block(0x1201, {}, Many(0x1201, 12, "ZZ")),
                     Block(0x4600, {}, {})}));
    StockInitInfo net = Rec(0x1201, "300001", "新股", "ZZXG");
    D().SearchStock(&net, true);
    std::vector<std::string> codes;
    EXPECT_EQ(Find("ZZ", &codes), 11);
    for (const std::string& c : codes)
        EXPECT_EQ(c[0], '0'); // all from Shenzhen
}

TEST_F(Search, DownloadedCodesJoinWithoutDuplicates) {
    Take(InitAnswer({Block(0x1101, {}, {{0x1101, "600001", "甲", "XY"}, {0x1101, "600002", "乙", "XY"}}),
                     Block(0x1201, {}, {{0x1201, "000011", "丙", "XY"}}), Block(0x4600, {}, {})}));
    StockInitInfo dup = Rec(0x1101, "600002", "乙", "XYZ"), fresh = Rec(0x1201, "300002", "丁", "XYW");
    D().m_pNetStockList.push_back(std::make_unique<StockInitInfo>(dup));
    D().m_pNetStockList.push_back(std::make_unique<StockInitInfo>(fresh));
    std::vector<std::string> codes;
    EXPECT_EQ(Find("XY", &codes), 4);
    EXPECT_EQ(codes.back(), "300002");
    // Hits of one market kind as stock records, for the stock page.
    int16_t n = -1;
    std::vector<StockUserInfo> ay = D().GetStockUserInfo("xy", 0x1200, &n);
    EXPECT_EQ(n, 4);
    ay = D().GetStockUserInfo("xy", 0x2000, &n);
    EXPECT_EQ(n, 0);
    ay = D().GetStockUserInfo("QQ", 0x1000, &n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(ay.empty());
}

TEST_F(Search, WithoutShenzhenNothingIsFound) {
    Take(InitAnswer({ShBlock()}));
    EXPECT_EQ(Find("60"), 0);
}

TEST_F(Search, FoundCodesAreWrittenBack) {
    Take(InitAnswer({ShBlock(), SzBlock()}));
    const std::string before = Read(DataFile("Setting/INITInfo.dat"));
    // A held code: replaced in its block, INITInfo.dat rewritten.
    StockInitInfo known = Rec(0x1101, "600004", "新名字", "XMZ");
    EXPECT_EQ(D().SearchStock(&known, true), 1);
    EXPECT_NE(Read(DataFile("Setting/INITInfo.dat")), before);
    EXPECT_EQ(Find("XMZ"), 1);
    int16_t n = 0;
    EXPECT_EQ(std::string(D().GetStockArray(0x1100, &n)[1].m_cStockName + 12, 3), "XMZ");
    // A new code: appended to the downloaded codes, NetINITInfo.dat grows by 32.
    StockInitInfo fresh = Rec(0x1101, "688001", "科创", "KC");
    EXPECT_EQ(D().SearchStock(&fresh, false), 0);
    EXPECT_TRUE(D().m_pNetStockList.empty());
    EXPECT_EQ(D().SearchStock(&fresh, true), 0);
    EXPECT_EQ(Read(DataFile("Setting/NetINITInfo.dat")).size(), 32u);
    EXPECT_EQ(D().SearchStock(&fresh, true), 1);
    EXPECT_EQ(Read(DataFile("Setting/NetINITInfo.dat")).size(), 32u);

    // The table comes back at the next start; a length that is not whole records loads nothing.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    D().LoadInitData();
    ASSERT_EQ(D().m_pNetStockList.size(), 1u);
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    Write(DataFile("Setting/NetINITInfo.dat"), std::string(100, 'x'));
    D().LoadInitData();
    EXPECT_TRUE(D().m_pNetStockList.empty());
}

class Asker : public QPVNetSearchAsker {
public:
    int calls = 0;
    int count = -1;
    int NetSearchResult(const QPVCHqDataBuffer* p) override {
        ++calls;
        count = QPVCDealInitStock::GetSearchAnswerCount(p);
        return 0;
    }
};

TEST_F(Search, NetworkAnswerReachesOnlyItsAsker) {
    auto asker = std::make_shared<Asker>();
    D().setM_pUITableView(asker);
    const uint32_t key = static_cast<uint32_t>(asker->GetRequestKey());
    ASSERT_NE(key, 0u);
    const std::string rec = StockRecord({0x1101, "600000", "浦发银行", "PFYH"});
    const std::string mine = Answer(0x0E01, Le16(1) + Le16(0) + rec, key);
    const std::string other = Answer(0x0E01, Le16(1) + Le16(0) + rec, key + 1);
    // A count larger than the records that came, and a negative one.
    const std::string lying = Answer(0x0E01, Le16(40) + Le16(0) + rec, key);
    const std::string negative = Answer(0x0E01, Le16(0xFFFF) + Le16(0) + rec, key);

    D().NetSearchResult(other.data(), static_cast<int32_t>(other.size()));
    EXPECT_EQ(asker->calls, 0);
    D().NetSearchResult(mine.data(), static_cast<int32_t>(mine.size()));
    EXPECT_EQ(asker->calls, 1);
    EXPECT_EQ(asker->count, 1);
    EXPECT_EQ(D().m_pStockBuffer.m_cbBuffer(), static_cast<int32_t>(mine.size()));
    D().NetSearchResult(lying.data(), static_cast<int32_t>(lying.size()));
    EXPECT_EQ(asker->count, 1);
    D().NetSearchResult(negative.data(), static_cast<int32_t>(negative.size()));
    EXPECT_EQ(asker->count, 0);
    // A screen that has gone is not called.
    asker.reset();
    D().NetSearchResult(mine.data(), static_cast<int32_t>(mine.size()));
}

// The search screen shows a server hit only when SearchStock answers 0, so a
// downloaded code that the local search skips could never be found again.
TEST_F(Search, MissingMarketTablesAreSkippedNotTheEndOfTheSearch) {
    // No fund block: the downloaded codes are still searched.
    Take(InitAnswer({ShBlock(), SzBlock()}));
    StockInitInfo fresh = Rec(0x1101, "688001", "科创", "KC");
    ASSERT_EQ(D().SearchStock(&fresh, true), 0);
    EXPECT_EQ(FoundCodes("688"), std::vector<std::string>{"688001"});
    EXPECT_EQ(D().SearchStock(&fresh, true), 1); // the screen would not show it: it must come from the tables
    EXPECT_EQ(FoundCodes("KC"), std::vector<std::string>{"688001"});

    // No Shanghai block: the fund table and the downloaded codes still count.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    Take(InitAnswer({SzBlock(), Block(0x4600, {}, {{0x4601, "160105", "南方积配", "NFJP"}})}));
    D().SaveAndLoadStockInfo_NET(0);
    EXPECT_EQ(FoundCodes("160"), std::vector<std::string>{"160105"});
    EXPECT_EQ(FoundCodes("6880"), std::vector<std::string>{"688001"});

    // Without Shenzhen nothing is found, whatever else is held.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    Take(InitAnswer({ShBlock(), Block(0x4600, {}, {{0x4601, "160105", "南方积配", "NFJP"}})}));
    EXPECT_TRUE(FoundCodes("160").empty());
}

} // namespace
