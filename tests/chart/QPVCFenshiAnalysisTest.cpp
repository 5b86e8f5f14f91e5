// The intraday page's requests and minute arrays: the compound request part
// by part and byte for byte, tick positions, the range operations and the
// panes' borrowed arrays after a reallocation.
#include "IntradayFixture.h"

using namespace charttest;

namespace {

class IntradayRequests : public IntradayTest {};

// Each row sets up the page and window from its fields, sends one request and compares the types
// cut out of it with the row's list. Vector equality checks the order as well: with mode 1 the
// ticks (0x060C) have to stand between the minute part and 0x0A01.
TEST_F(IntradayRequests, CompoundAskHoldsThePartsOfTheChartKindAndMode) {
    struct Case {
        const char* name;
        uint16_t type;
        const char* code;
        int16_t sub;
        int16_t mode;
        int32_t chartKind; // -1: as the code chooses
        bool autoPush;
        std::vector<uint16_t> parts;
    };
    const Case cases[] = {
        {"stock", 0x1101, "600000", 0, 0, -1, true, {0x050C, 0x0301, 0x0A01}},
        {"stock buy/sell", 0x1101, "600000", 2, 0, -1, true, {0x050C, 0x0303, 0x0301, 0x0A01}},
        {"stock with ticks", 0x1101, "600000", 0, 1, -1, true, {0x050C, 0x0301, 0x060C, 0x0A01}},
        {"split mode", 0x1101, "600000", 0, 6, -1, true, {0x0301}},
        {"no pushes", 0x1201, "000001", 1, 0, -1, false, {0x050C, 0x0301}},
        {"index", 0x1100, "000001", 0, 0, -1, true, {0x050C, 0x0703, 0x0A01}},
        {"index ADL", 0x1100, "1A0001", 3, 0, -1, true, {0x050C, 0x0704, 0x0A01}},
        {"index long/short", 0x1100, "000001", 4, 0, -1, true, {0x050C, 0x0705, 0x0A01}},
        {"index buy/sell", 0x1200, "399001", 5, 0, -1, true, {0x050C, 0x0706, 0x0A01}},
        {"lead chart", 0x1100, "2a01", 0, 0, 2, true, {0x050C, 0x0702, 0x0A01}},
        {"history index", 0x1100, "000001", 0, 5, -1, true, {0x050C, 0x0309, 0x0A01}},
        {"history stock", 0x1101, "600000", 0, 5, -1, true, {0x050C, 0x0304, 0x0A01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pDefStyle->m_nAutoPush = c.autoPush;
        wnd->sent.clear();
        wnd->SetMode(c.mode);
        wnd->SetHistoryDate(20240102);
        const StockUserInfo s = Stock(c.type, c.code, 10000);
        Make(s, c.sub);
        if (c.chartKind >= 0)
            page->m_pPrice->SetStockType(c.chartKind);
        const int before = sink->started;
        page->RequestData(&s);
        ASSERT_EQ(wnd->sent.size(), 1u);
        EXPECT_EQ(sink->started, before + 1);
        const std::vector<std::string> parts = Parts(wnd->sent[0]);
        std::vector<uint16_t> types;
        for (const auto& p : parts)
            types.push_back(Get<uint16_t>(p, 0));
        EXPECT_EQ(types, c.parts);
        // The third byte of the first part is the sequence byte, and all parts of one request must
        // carry the same one.
        const uint8_t index = static_cast<uint8_t>(parts[0][2]);
        for (const auto& p : parts) {
            const uint16_t t = Get<uint16_t>(p, 0);
            EXPECT_EQ(static_cast<uint8_t>(p[2]), index) << std::hex << t;
            if (t == 0x0A01)
                continue;
            // Layout shared by the parts other than 0x0A01: the key at 4, the eight code bytes at
            // 8 and again at 20, which brings the shared part to 28 bytes.
            EXPECT_EQ(Get<int32_t>(p, 4), Key()) << std::hex << t;
            EXPECT_EQ(std::memcmp(p.data() + 8, &s.m_ciStockCode, 8), 0) << std::hex << t;
            EXPECT_EQ(std::memcmp(p.data() + 20, &s.m_ciStockCode, 8), 0) << std::hex << t;
            // History parts add eight bytes to those 28: the date at 28 and a zero at 32, giving
            // 36. The number at 16 is 2 here and 1 in the plain parts.
            if (t == 0x0304 || t == 0x0309) {
                EXPECT_EQ(p.size(), 36u);
                EXPECT_EQ(Get<int16_t>(p, 16), 2);
                EXPECT_EQ(Get<int32_t>(p, 28), 20240102);
                EXPECT_EQ(Get<int32_t>(p, 32), 0);
            } else if (t == 0x060C) {
                EXPECT_EQ(p.size(), 36u);
                EXPECT_EQ(Get<uint16_t>(p, 28), 16);
                EXPECT_EQ(Get<uint16_t>(p, 30), 0);
            } else {
                EXPECT_EQ(p.size(), 28u) << std::hex << t;
                EXPECT_EQ(Get<int16_t>(p, 16), 1);
                EXPECT_EQ(Get<uint16_t>(p, 18), 0);
            }
        }
        EXPECT_EQ(wnd->m_fCaiWuLiuTong, 0.0f);
    }
}

// The position is worked out from the stored offset. Direction 1 adds the count (10 + 16 = 26); 2
// subtracts it but stops at 0 (40 - 16 = 24, while 10 - 16 gives 0). 16 repeats the offset, 8
// gives 0xFFFF, and 4, 0 and 17 give 0. Bit 0x1000 does not matter, yet 17 is not read as 16 plus
// 1.
TEST_F(IntradayRequests, TickAskPositionFollowsTheDirection) {
    struct Case {
        uint16_t offset;
        int32_t direction;
        int32_t count;
        uint16_t position;
    };
    // The position is 16 bits wide, so 0xFFF0 + 16 wraps round to 0.
    const Case cases[] = {
        {10, 1, 16, 26},  {10, 2, 16, 0}, {40, 2, 16, 24},      {0xFFF0, 1, 16, 0}, {10, 8, 16, 0xFFFF},
        {10, 16, 16, 10}, {10, 4, 11, 0}, {10, 0x1001, 16, 26}, {10, 0, 16, 0},     {10, 17, 16, 0},
    };
    const StockUserInfo s = Stock(0x1101, "600000", 10000);
    Make(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        page->SetReqOffset(c.offset);
        int16_t len = 0;
        // With false as the fourth argument the packet is returned and not sent, which the empty
        // list after the loop confirms.
        const std::vector<char> b = page->RequestTrace(&s, c.direction, c.count, false, 7, &len);
        ASSERT_EQ(b.size(), 36u);
        EXPECT_EQ(len, 36);
        const std::string a(b.data(), b.size());
        EXPECT_EQ(Get<uint16_t>(a, 0), RT_LIMITTICK);
        EXPECT_EQ(Get<uint16_t>(a, 28), c.count);
        EXPECT_EQ(Get<uint16_t>(a, 30), c.position);
        EXPECT_EQ(page->m_nDirction, c.direction);
    }
    EXPECT_TRUE(wnd->sent.empty());
    // Sent alone with a fresh sequence byte and the busy indicator.
    page->RequestTrace(&s, 1, 16);
    ASSERT_EQ(wnd->sent.size(), 1u);
    EXPECT_EQ(wnd->sent[0].size(), 36u);
    EXPECT_EQ(sink->started, 1);
    // Only Shanghai and Shenzhen codes have ticks.
    const StockUserInfo hk = Stock(0x2101, "00700", 30000);
    // Preset to 5 so that a length overwritten with 0 would show: a refused ask must leave it
    // alone.
    int16_t len = 5;
    EXPECT_TRUE(page->RequestTrace(&hk, 1, 16, true, 1, &len).empty());
    EXPECT_EQ(len, 5);
    EXPECT_EQ(wnd->sent.size(), 1u);
}

// Chart kind 7 has no request, so GetRequestData returns 0 and adds nothing to the list. The
// second half calls Delete first; RequestData must then return without sending and without
// starting an indicator that no answer would end.
TEST_F(IntradayRequests, NoAskMeansNothingSentAndNoBusyIndicator) {
    const StockUserInfo s = Stock(0x1101, "600000", 10000);
    Make(s);
    page->m_pPrice->SetStockType(7);
    std::vector<std::vector<char>> asks;
    std::vector<int32_t> lens;
    EXPECT_EQ(page->GetRequestData(&s, 1, &asks, &lens, nullptr), 0);
    EXPECT_TRUE(asks.empty());
    page->Delete();
    page->RequestData(&s);
    EXPECT_TRUE(wnd->sent.empty());
    EXPECT_EQ(sink->started, 0);
}

// Each row starts from a kind that the code has to correct or keep. Kind 2 survives for type
// 0x1100, and for code 2A01 even with a stock type, but 0x2101 with another code drops it to 0.
// Starting from 0 or 1, type 0x1100 gives 1 and the stock gives 0.
TEST_F(IntradayRequests, ChartKindFollowsTheCode) {
    struct Case {
        uint16_t type;
        const char* code;
        int32_t before;
        int32_t kind;
    };
    const Case cases[] = {{0x1101, "600000", 1, 0}, {0x1100, "000001", 0, 1}, {0x1100, "1a0001", 0, 1},
                          {0x1101, "2A01", 2, 2},   {0x1100, "000001", 2, 2}, {0x2101, "00700", 2, 0}};
    for (const Case& c : cases) {
        const StockUserInfo s = Stock(c.type, c.code, 100);
        Make(s);
        page->m_pPrice->SetStockType(c.before);
        page->ReqSetStockType(&s.m_ciStockCode);
        EXPECT_EQ(page->ChartKind(), c.kind) << c.code;
    }
    EXPECT_EQ(QPVCFenshiAnalysis::SetIndexHisTrend(nullptr), RT_HIS_TREND);
}

class IntradayArrays : public IntradayTest {};

// The first argument picks the operation: 3 grows and keeps the content, 4 grows and empties it, 1
// fills. A range is a multiple of 60 plus one: 331 means 330 steps, rounded up to 360, hence 361;
// 362 becomes 421. The result is the new range when the arrays grew, 0 when they sufficed and -1
// for a refusal.
TEST_F(IntradayArrays, RangeOperationsKeepNineEqualArrays) {
    Make(Stock(0x1101, "600000", 10000));
    EXPECT_EQ(page->m_nCurFenShiRang, 241);
    page->m_pPriceValues[5] = 77;
    page->m_pBuyValues[240] = 9;
    // Grow keeping content, rounded up to 60.
    EXPECT_EQ(page->ChangeFenShiRang(3, 331), 361);
    EXPECT_EQ(page->m_pPriceValues[5], 77);
    EXPECT_EQ(page->m_pBuyValues[240], 9);
    EXPECT_EQ(page->m_pBuyValues[360], 0);
    // Within the range: entries from n on are zeroed.
    EXPECT_EQ(page->ChangeFenShiRang(3, 200), 0);
    EXPECT_EQ(page->m_pBuyValues[240], 0);
    EXPECT_EQ(page->m_pPriceValues[5], 77);
    // Grow empty.
    EXPECT_EQ(page->ChangeFenShiRang(4, 362), 421);
    EXPECT_EQ(page->m_pPriceValues[5], 0);
    // Fill refuses while points stand beyond the range.
    page->m_nValueNum = 500;
    // The range is 421 by now, so 500 points would lie outside the arrays.
    EXPECT_EQ(page->ChangeFenShiRang(1, 0), -1);
    page->m_nValueNum = 0;
    EXPECT_EQ(page->ChangeFenShiRang(1, 0), 0);
    for (int a = 0; a < QPVCFenshiAnalysis::kArrays; ++a)
        EXPECT_NE(page->Array(a), nullptr);
    // -1 passes, so a true result does not prove that the number can index the arrays; 422 is one
    // more than the range.
    EXPECT_TRUE(page->IsValidFenshiRang(-1));
    EXPECT_FALSE(page->IsValidFenshiRang(422));
}

// 241 is four hours of minutes plus the opening point, 331 is five and a half hours plus one.
TEST_F(IntradayArrays, MarketLengthAndRenewal) {
    EXPECT_EQ(QPVCFenshiAnalysis::GetMarketDataLen(0x1101), 241);
    EXPECT_EQ(QPVCFenshiAnalysis::GetMarketDataLen(0x2101), 331);
    EXPECT_EQ(QPVCFenshiAnalysis::GetMarketDataLen(0x4601), 241);
    EXPECT_EQ(QPVCFenshiAnalysis::GetMarketDataLen(0x3000), 241);
    Make(Stock(0x1101, "600000", 10000));
    EXPECT_FALSE(page->CheckValidAndRenew(300));
    EXPECT_FALSE(page->CheckValidAndRenew(-1));
    EXPECT_EQ(page->m_nCurFenShiRang, 241);
    Make(Stock(0x2101, "00700", 30000));
    // Changing to a longer market makes the range fit at once.
    EXPECT_EQ(page->m_nCurFenShiRang, 361);
    // The used length is the market's own 331, while the arrays are rounded up to 361; the two
    // must not be mixed up.
    EXPECT_EQ(page->m_nUsedRang, 331);
}

// The panes hold pointers into the page's arrays and not copies. When the arrays move, these
// pointers have to be set again, or the pane would draw from the old block. 400 is beyond the
// range of 241, so the call has to allocate a longer one.
TEST_F(IntradayArrays, PanesFollowTheArraysWhenTheyMove) {
    const StockUserInfo s = Stock(0x1101, "600000", 10000, 240);
    Make(s, 2);
    EXPECT_EQ(Feed(Trend({{10000, 100}, {10100, 300}}, 10000)), 1);
    const int32_t* before = page->m_pPriceValues;
    ASSERT_EQ(page->m_pPrice->m_pPriceValues, before);
    page->ChangeFenShiRang(3, 400);
    EXPECT_NE(page->m_pPriceValues, before);
    EXPECT_EQ(page->m_pPrice->m_pPriceValues, page->m_pPriceValues);
    EXPECT_EQ(page->m_pPrice->m_pAvePriceValues, page->m_pAvePriceValues);
    EXPECT_EQ(page->m_pVolume->m_pValues, page->m_pChengJiaoValues);
    EXPECT_EQ(page->m_pVolume->m_pPriceValues, page->m_pPriceValues);
}

TEST_F(IntradayArrays, ChangingTheCodeClearsButTheSameCodeKeeps) {
    const StockUserInfo a = Stock(0x1101, "600000", 10000);
    Make(a, 1);
    Feed(Trend({{10000, 100}, {10100, 300}}, 10000));
    wnd->m_othData.m_lCurrent = 5;
    // The same code keeps its record and arrays.
    StockUserInfo again = a;
    again.m_lPrevClose = 1;
    page->SetStock(&again, 1);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 10000);
    EXPECT_EQ(page->m_pPriceValues[1], 10100);
    // Another code: arrays and the window's snapshots cleared, the sub-pane kind back to 0.
    const StockUserInfo b = Stock(0x1201, "000002", 2000);
    page->SetStock(&b, 1);
    EXPECT_EQ(page->m_pPriceValues[1], 0);
    EXPECT_EQ(wnd->m_othData.m_lCurrent, 0u);
    EXPECT_EQ(page->SubKind(), 0);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 2000);
    // Kind 2 keeps the old arrays until the answer comes.
    Feed(Trend({{2000, 100}}, 2000));
    // The second argument is the sub-pane kind: 1 was put back to 0 for a new code above, but 2 is
    // kept.
    const StockUserInfo c = Stock(0x1201, "000003", 3000);
    page->SetStock(&c, 2);
    EXPECT_EQ(page->m_pPriceValues[0], 2000);
    EXPECT_EQ(page->SubKind(), 2);
}

TEST_F(IntradayArrays, SetDataWaitsForAReferenceAndSkipsTheADLChart) {
    Make(Stock(0x1101, "600000", 0));
    // Points are put in by hand, so the zero reference price is what holds SetData back: the pane
    // gets no points and no redraw is asked for.
    page->m_nValueNum = 3;
    page->m_pPriceValues[0] = 100;
    host->bridge.full = host->bridge.parts = 0;
    page->SetData();
    EXPECT_EQ(page->m_pPrice->m_nValueNum, 0);
    EXPECT_EQ(host->bridge.full + host->bridge.parts, 0);
    Make(Stock(0x1100, "000001", 3000));
    // Kind 3 is the ADL chart. The reference is 3000 this time, so it is the kind that keeps the
    // points away from the two panes.
    page->m_pPrice->SetLiangBi(3);
    page->m_nValueNum = 3;
    page->SetData();
    EXPECT_EQ(page->m_pPrice->m_nValueNum, 0);
    EXPECT_EQ(page->m_pVolume->m_nValueNum, 0);
    EXPECT_GT(host->bridge.full + host->bridge.parts, 0);
}

} // namespace
