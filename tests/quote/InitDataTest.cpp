// The start-up data: its requests, the block walker with its refusals, the
// stored files and their fallbacks, and the code-table lookups.
#include "QuoteRefFixture.h"

using namespace qreftest;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name. Both unnamed
// namespaces below can use it, since within one source file they are the same namespace.
class InitData : public QuoteRefTest {};

// The length follows m_nSize: 20 + 8 * 3 = 44 with nothing held, 20 + 8 * 5 = 60 with three blocks
// to list. Three entries add only two units, so m_nSize is not simply a block count.
TEST_F(InitData, StartupRequestBytes) {
    // No block held: 44 bytes, m_nSize 3, no entries.
    int16_t n = 0;
    std::string a = Str(D().VraGetInitData(0, &n, nullptr, 0x0102));
    ASSERT_EQ(a.size(), 44u);
    EXPECT_EQ(n, 44);
    EXPECT_EQ(U16(a, 0), 0x0101);
    EXPECT_EQ(I16(a, 16), 3);
    EXPECT_EQ(U16(a, 20), 0);

    // Three dated blocks, plus three that are never listed (0x1400, 0xF000, date 0).
    Take(InitAnswer({ShBlock(0x11), SzBlock(0x22), Block(0x2100, {}, {}, 20240103, 0x33),
                     Block(0x1400, {}, {}), Block(0xF000, {}, {}), Block(0x4100, {}, {}, 0)}));
    // All six are held: unlisted blocks are left out when the request is built, not when the
    // answer is taken.
    ASSERT_EQ(D().m_pObjList.size(), 6u);
    a = Str(D().VraGetInitData(0, &n, nullptr, 0x0102));
    ASSERT_EQ(a.size(), 60u);
    EXPECT_EQ(I16(a, 16), 5);
    // With 0x0102 the request has the length the three blocks call for, but its count and the 36
    // bytes from offset 24 stay zero. The 0x0101 request below fills them in.
    EXPECT_EQ(U16(a, 20), 0);
    EXPECT_EQ(a.substr(24), std::string(36, '\0'));

    a = Str(D().VraGetInitData(7, &n, nullptr, 0x0101));
    ASSERT_EQ(a.size(), 60u);
    EXPECT_EQ(static_cast<uint8_t>(a[2]), 7);
    EXPECT_EQ(U16(a, 20), 3);
    const std::pair<uint16_t, uint32_t> want[] = {{0x1101, 0x11}, {0x1201, 0x22}, {0x2100, 0x33}};
    // Each entry takes 8 bytes, with the code first and the CRC four bytes on: the third has its
    // code at 24 + 16 = 40 and its CRC at 44.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(U16(a, 24 + 8 * i), want[i].first);
        EXPECT_EQ(U32(a, 28 + 8 * i), want[i].second);
    }
}

TEST_F(InitData, MarketInfoAndOneMarketRequestBytes) {
    Take(InitAnswer({ShBlock(0x11), SzBlock(0x22), Block(0x2100, {}, {}, 20240103, 0x33)}));
    int16_t n = 0;
    std::string a = Str(D().GetQuestMarketInfo(&n));
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(U16(a, 0), 0x0709);
    EXPECT_EQ(I16(a, 16), 2);
    a = Str(D().GetQuestOneInitData(0x1201, &n));
    // The one-market request does not fit 20 + 8 * m_nSize: it has 28 bytes with m_nSize 0. The
    // market sits at byte 20, where the start-up request keeps its entry count.
    ASSERT_EQ(a.size(), 28u);
    EXPECT_EQ(U16(a, 0), 0x070A);
    EXPECT_EQ(I16(a, 16), 0);
    EXPECT_EQ(U16(a, 20), 0x1201);
}

TEST_F(InitData, AnswerReplacesAndAppendsAndIsStored) {
    Take(InitAnswer({ShBlock(0x11)}));
    ASSERT_EQ(D().m_pObjList.size(), 1u);
    // A new Shanghai block replaces the held one; Shenzhen is appended.
    EXPECT_EQ(Take(InitAnswer({ShBlock(0x99), SzBlock()})), 2);
    // Take returned 2 although the list grew by one, so a replacement counts like an addition.
    ASSERT_EQ(D().m_pObjList.size(), 2u);
    // GetBourseInfo finds the block coded 0x1101 when asked for 0x1100; it does not need the exact
    // code.
    EXPECT_EQ(D().GetBourseInfo(0x1100)->m_dwCRC, 0x99u);
    EXPECT_EQ(Read(DataFile("Setting/INITInfo.dat")), InitFile({ShBlock(0x99), SzBlock()}));
    // The boards' sessions reach the market-type table.
    EXPECT_EQ(g_pStockTypeEx->Get(0x1201)->m_nStockType, 0x1201);
    // And the menus are built.
    EXPECT_TRUE(D().IsHaveValidMenu());
}

// An answer is taken whole or not at all. Several cases open with a sound Shanghai block of CRC
// 0x77, yet 0x11 must stay, so no block may be applied before the later ones have been checked.
TEST_F(InitData, BadAnswersLeaveTablesAndFileAlone) {
    Take(InitAnswer({ShBlock(0x11), SzBlock(0x22)}));
    const std::string stored = Read(DataFile("Setting/INITInfo.dat"));
    std::string overrunStocks = SzBlock(0x77);
    // The block head is 32 bytes and a board record 80, so behind one board the stock count starts
    // at byte 112.
    overrunStocks[32 + 80] = 99; // stock count beyond the answer
    std::string negativeTypes = SzBlock(0x77);
    // Bytes 22 and 23 hold the board count; 0xFFFF reads as -1 in a signed 16-bit field.
    negativeTypes[22] = '\xFF';
    negativeTypes[23] = '\xFF';
    std::string cut = InitAnswer({ShBlock(0x77), SzBlock(0x77)});
    cut.resize(cut.size() - 5);
    const std::string cases[] = {
        InitAnswer({ShBlock(0x77), SzBlock(0x77)}, 3), // one more block than there is
        InitAnswer({ShBlock(0x77), overrunStocks}),
        InitAnswer({ShBlock(0x77), negativeTypes}),
        cut,
        InitAnswer({ShBlock(0x77).substr(0, 30)}), // not even a head
    };
    // The tables are not reset between cases, so each answer meets the state the previous one
    // left.
    for (const std::string& a : cases) {
        EXPECT_EQ(Take(a), -1);
        EXPECT_EQ(D().GetBourseInfo(0x1100)->m_dwCRC, 0x11u);
        EXPECT_EQ(D().GetBourseInfo(0x1200)->m_dwCRC, 0x22u);
        EXPECT_EQ(Read(DataFile("Setting/INITInfo.dat")), stored);
    }
    // No blocks or a short answer takes nothing; the file is written from memory.
    EXPECT_EQ(Take(InitAnswer({}, 0)), 0);
    // Nothing to take gives 0, which callers can tell from the -1 of a refused answer.
    EXPECT_EQ(Take(Answer(0x0101, "")), 0);
    EXPECT_EQ(D().m_pObjList.size(), 2u);
}

TEST_F(InitData, StoredFileLoadsAndBundleIsTheFallback) {
    // The bundle copy when the data directory has none.
    Write(m_bundle + "/INITInfo.dat", InitFile({ShBlock(1), SzBlock(2)}));
    D().LoadInitData();
    ASSERT_EQ(D().m_pObjList.size(), 2u);
    EXPECT_TRUE(D().m_bFromBundle);
    EXPECT_EQ(D().GetBourseInfo(0x1100)->m_dwCRC, 1u);
    // Loading again while two blocks are held does nothing.
    Write(DataFile("Setting/INITInfo.dat"), InitFile({ShBlock(5)}));
    D().LoadInitData();
    EXPECT_EQ(D().GetBourseInfo(0x1100)->m_dwCRC, 1u);

    // A fresh object reads the data directory's copy, not the bundle.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    // Both CRCs differ from the bundle's 1 and 2, so the 6 checked below can only come from this
    // file.
    Write(DataFile("Setting/INITInfo.dat"), InitFile({ShBlock(5), SzBlock(6)}));
    D().LoadInitData();
    ASSERT_EQ(D().m_pObjList.size(), 2u);
    EXPECT_FALSE(D().m_bFromBundle);
    EXPECT_EQ(D().GetBourseInfo(0x1200)->m_dwCRC, 6u);
}

// Records are a 4-byte length followed by the block. The bad tails are a length of 0, of -4, one
// past the end of the file, a block whose own stock count overruns it, and two stray bytes too
// short for a length. The sound record in front is kept each time.
TEST_F(InitData, DamagedStoredRecordEndsTheLoad) {
    std::string bad = SzBlock(6);
    bad[32 + 80] = 50; // more stocks than the record holds
    const std::string cases[] = {
        InitFile({ShBlock(5)}) + Le32(0) + SzBlock(6),
        InitFile({ShBlock(5)}) + Le32(static_cast<uint32_t>(-4)),
        InitFile({ShBlock(5)}) + Le32(10000) + SzBlock(6),
        InitFile({ShBlock(5)}) + Le32(static_cast<uint32_t>(bad.size())) + bad,
        InitFile({ShBlock(5)}) + "\x01\x02",
    };
    for (const std::string& f : cases) {
        // A new object per case, so the one block counted below comes from this file and not from
        // an earlier load.
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
        Write(DataFile("Setting/INITInfo.dat"), f);
        D().LoadInitData();
        ASSERT_EQ(D().m_pObjList.size(), 1u);
        EXPECT_EQ(D().FindMarketInfo(0x1101), 0);
    }
}

TEST_F(InitData, LookupsByCodeMarketAndNeighbour) {
    Take(InitAnswer({ShBlock(), SzBlock(), Block(0x8100, {}, {{0x8101, "USDCNY", "美元人民币", "MYRM"}})}));
    EXPECT_EQ(D().FindMarketInfo(0x1201), 1);
    EXPECT_EQ(D().FindMarketInfo(0x8100), 2); // top bit set: found like any other
    // FindMarketInfo returns a list index and wants the exact code: 0x1201 is held, 0x1200 is not,
    // hence -1.
    EXPECT_EQ(D().FindMarketInfo(0x1200), -1);
    int16_t n = 0;
    const StockInitInfo* p = D().GetStockArray(0x1100, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(QPVCodeInfoText(p[2].m_ciStockCode), "600036");
    EXPECT_EQ(D().GetStockArray(0x2100, &n), nullptr);

    CodeInfo first = QPVMakeCodeInfo(0x1101, "600000");
    CodeInfo last = QPVMakeCodeInfo(0x1101, "600036");
    auto u = D().GetStockUserInfo(&last);
    ASSERT_TRUE(u);
    EXPECT_EQ(std::string(u->m_cStockName), Gbk("招商银行"));
    EXPECT_EQ(u->m_lPrevClose, 1000);
    // The explicit length of 16 makes the whole field count; a string built from the pointer alone
    // would stop at the first zero.
    EXPECT_EQ(std::string(u->m_cStockPYJC, 16), std::string(16, '\0'));
    // Neighbours wrap around within the market: after the last of the three stocks comes the
    // first, and before the first comes the last.
    auto next = D().GetNextStock(&last);
    ASSERT_TRUE(next);
    EXPECT_EQ(QPVCodeInfoText(next->m_ciStockCode), "600000");
    auto prev = D().GetPrevStock(&first);
    ASSERT_TRUE(prev);
    EXPECT_EQ(QPVCodeInfoText(prev->m_ciStockCode), "600036");
    CodeInfo unknown = QPVMakeCodeInfo(0x1101, "699999");
    EXPECT_FALSE(D().GetStockUserInfo(&unknown));
    // A code that is not in the table has no position to step from, so the result is empty rather
    // than the first stock.
    EXPECT_FALSE(D().GetNextStock(&unknown));
    // A market of one stock has no neighbour.
    CodeInfo only = QPVMakeCodeInfo(0x8101, "USDCNY");
    EXPECT_TRUE(D().GetStockUserInfo(&only));
    EXPECT_FALSE(D().GetNextStock(&only));
    EXPECT_FALSE(D().GetPrevStock(&only));
}

// Six GBK characters take 12 bytes and leave no terminator within them. Were none added on
// copying, the string built from m_cStockName would run on into the bytes behind the name.
TEST_F(InitData, SixCharacterNameDoesNotCarryTheInitials) {
    Take(InitAnswer({Block(0x1101, {}, {{0x1101, "600999", "招商证券股份", "ZSZQ"}})}));
    CodeInfo c = QPVMakeCodeInfo(0x1101, "600999");
    auto u = D().GetStockUserInfo(&c);
    ASSERT_TRUE(u);
    EXPECT_EQ(std::string(u->m_cStockName), Gbk("招商证券股份"));
}

TEST_F(InitData, MarketInfoBlocksOnePerMarketAndStored) {
    auto info = [](uint16_t market, uint32_t crc) {
        // The cut at 32 + 80 keeps the block head and its one board and drops what Block writes
        // after the boards.
        return Answer(0x0709, Block(market, {{static_cast<uint16_t>(market), "板块", 5}}, {}, 20240103, crc).substr(0, 32 + 80));
    };
    const std::string a = info(0x2100, 1), b = info(0x2100, 2), c = info(0x4100, 3);
    D().DealMarketInfo(a.data(), static_cast<int32_t>(a.size()));
    // The order a, c, b shows that b replaces a in place: the list ends with two entries and b's
    // CRC 2 at index 0.
    D().DealMarketInfo(c.data(), static_cast<int32_t>(c.size()));
    D().DealMarketInfo(b.data(), static_cast<int32_t>(b.size()));
    ASSERT_EQ(D().m_pMarketInfoList.size(), 2u);
    // A 16-byte answer head precedes the block, whose CRC is at byte 28. The field spans bytes 44
    // to 47, just inside the 48 copied.
    EXPECT_EQ(U32(std::string(D().m_pMarketInfoList[0].m_lpszBuffer(), 48), 16 + 28), 2u);
    // Mode 0 only adds markets not held yet.
    EXPECT_EQ(D().AddMarketInfoData(a.data(), static_cast<int32_t>(a.size()), 0), 0);
    // Each record: [u32 L][the block, with L at its bytes 4-7].
    const std::string f = Read(DataFile("Setting/MarketInfo.dat"));
    ASSERT_EQ(f.size(), 2 * (4 + b.size()));
    EXPECT_EQ(U32(f, 0), b.size());
    EXPECT_EQ(U32(f, 8), b.size());
    // Offset 12 skips the length prefix (4) and the first 8 bytes of the stored copy, because
    // bytes 4-7 there were overwritten with L and no longer match the answer.
    EXPECT_EQ(f.substr(12, b.size() - 8), b.substr(8));
    // Its boards reach the sessions table.
    EXPECT_EQ(g_pStockTypeEx->Get(0x2100)->m_nStockType, 0x2100);
}

TEST_F(InitData, RequestFlagWithoutChannelStaysClear) {
    // Nothing sent (no channel): the request is not outstanding.
    D().ReQuestInitData(0x0102);
    // The flag holds back a second request while one is outstanding, so leaving it set here would
    // block later attempts.
    EXPECT_EQ(D().m_bRequestInit, 0);
}

} // namespace

namespace {

TEST_F(InitData, ShippedBundleCopyHoldsShanghaiAndShenzhen) {
    // The bundle directory changes first, so the settings and the config object are set up again
    // with the project's resources in place.
    core::Paths::setBundleDir(projectResourcesDir());
    QPVResetSettingsState();
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    D().LoadInitData();
    EXPECT_TRUE(D().m_bFromBundle);
    EXPECT_TRUE(D().IsHaveShSz());
    EXPECT_TRUE(D().IsHaveValidMenu());
    QPVCDealInitStock::QueriedData data;
    QPVCDealInitStock::QueriedStocks stocks;
    EXPECT_GT(D().Search(data, stocks, "6", 0), 0);
}

TEST_F(InitData, CutMarketInfoAnswerNeverReplacesTheHeldBlock) {
    auto info = [](uint32_t crc, int boardsSent, int16_t boardsClaimed) {
        // The block is cut to the boards really sent, while bytes 22-23 claim any number: info(2,
        // 1, 2) has 32 + 80 = 112 bytes but claims two boards, which need 192.
        std::string b = Block(0x2100, {{0x2101, "主板", 5}, {0x2102, "创业板", 5}}, {}, 20240103, crc).substr(0, 32 + 80 * boardsSent);
        b[22] = static_cast<char>(boardsClaimed & 0xFF);
        b[23] = static_cast<char>((boardsClaimed >> 8) & 0xFF);
        return Answer(0x0709, b);
    };
    const std::string good = info(1, 2, 2);
    D().DealMarketInfo(good.data(), static_cast<int32_t>(good.size()));
    ASSERT_EQ(D().m_pMarketInfoList.size(), 1u);
    const std::string stored = Read(DataFile("Setting/MarketInfo.dat"));
    ASSERT_FALSE(stored.empty());
    // One board short, both boards missing, and a negative count over complete bytes. All carry
    // CRC 2, so a block wrongly taken would show against the held 1.
    for (const std::string& bad : {info(2, 1, 2), info(2, 0, 2), info(2, 2, -1)}) {
        D().DealMarketInfo(bad.data(), static_cast<int32_t>(bad.size()));
        ASSERT_EQ(D().m_pMarketInfoList.size(), 1u);
        EXPECT_EQ(U32(std::string(D().m_pMarketInfoList[0].m_lpszBuffer(), 48), 16 + 28), 1u);
        EXPECT_EQ(Read(DataFile("Setting/MarketInfo.dat")), stored);
    }
    // A stored record that is cut the same way is not loaded.
    std::string cut = info(3, 1, 2);
    // The length prefix matches the cut record, so only the board count inside can give the damage
    // away.
    Write(DataFile("Setting/MarketInfo.dat"), Le32(static_cast<uint32_t>(cut.size())) + cut);
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    D().SaveAndLoadMarketInfo(0, 0);
    EXPECT_TRUE(D().m_pMarketInfoList.empty());
}

} // namespace
