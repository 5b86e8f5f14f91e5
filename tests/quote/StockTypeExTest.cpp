// The market-type table: built-in sessions, fallback lookups, adding with
// refusal and replacement, and minute-to-clock conversion per market kind.
#include "base/QPVCHqDataBuffer.h"
#include "quote/QPVStockTypeEx.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::unique_ptr<StockType> Record(uint16_t code, int16_t total, int16_t o1, int16_t c1, int16_t o2 = 0, int16_t c2 = 0) {
    auto p = std::make_unique<StockType>();
    std::memset(p.get(), 0, sizeof(StockType));
    p->m_nStockType = static_cast<int16_t>(code);
    p->m_nTotalTime = total;
    p->m_nNewTimes[0] = {o1, c1};
    p->m_nNewTimes[1] = {o2, c2};
    return p;
}

std::string Mark(const StockType* p, int minute) {
    QPVCHqDataBuffer b("stale");
    QPVStockTypeEx::GetTimeMark(p, minute, &b);
    return b.IsEmpty() ? std::string() : std::string(b.m_lpszBuffer());
}

TEST(StockTypeEx, LookupFallsBackToMarketThenKind) {
    QPVStockTypeEx t;
    struct Case {
        uint16_t asked;
        int found; // -1: none
        int total;
    } cases[] = {
        {0x1000, 0x1000, 240}, {0x1101, 0x1000, 240}, {0x4501, 0x4500, 255}, {0x4601, 0x4000, 240},
        {0x5111, 0x5110, 602}, {0x5A00, 0x5000, 1440}, {0x8101, 0x8000, 1440}, {0x5180, 0x5180, 483},
        {0x2000, -1, 0},       {0x2101, -1, 0},        {0x3000, -1, 0},
    };
    for (const Case& c : cases) {
        const StockType* p = t.Get(c.asked);
        if (c.found < 0) {
            EXPECT_EQ(p, nullptr) << std::hex << c.asked;
            continue;
        }
        ASSERT_NE(p, nullptr) << std::hex << c.asked;
        EXPECT_EQ(static_cast<uint16_t>(p->m_nStockType), c.found) << std::hex << c.asked;
        EXPECT_EQ(p->m_nTotalTime, c.total) << std::hex << c.asked;
    }
    const StockType* sh = t.Get(0x1000);
    EXPECT_EQ(sh->m_nNewTimes[0].m_nOpenTime, 570);
    EXPECT_EQ(sh->m_nNewTimes[0].m_nCloseTime, 690);
    EXPECT_EQ(sh->m_nNewTimes[1].m_nOpenTime, 780);
    EXPECT_EQ(sh->m_nNewTimes[1].m_nCloseTime, 900);
    EXPECT_EQ(sh->m_nNewTimes[2].m_nOpenTime, 0);
}

TEST(StockTypeEx, AddRefusesAnyCodeAlreadyAnsweredAndDefaultsAreIdempotent) {
    QPVStockTypeEx t;
    // 16 distinct defaults: the second 0x5600 is dropped.
    EXPECT_EQ(t.GetCount(), 16u);
    t.InitMarketInfo();
    EXPECT_EQ(t.GetCount(), 16u);
    // 0x5120 misses, 0x5000 is found.
    EXPECT_FALSE(t.Add(Record(0x5123, 10, 0, 10)));
    EXPECT_EQ(t.Get(0x5123)->m_nStockType, 0x5000);
    // Hong Kong has no default, so its first record is taken.
    EXPECT_TRUE(t.Add(Record(0x2000, 330, 570, 720, 780, 960)));
    EXPECT_EQ(t.Get(0x2101)->m_nTotalTime, 330);
}

TEST(StockTypeEx, ReplaceWorksOnTheExactCodeAndKeepsHandedOutRecords) {
    QPVStockTypeEx t;
    const StockType* held = t.Get(0x1101); // the 0x1000 default, as a chart keeps it
    t.AddAndReplace(Record(0x1000, 241, 565, 690, 780, 901));
    EXPECT_EQ(t.Get(0x1101), held);
    EXPECT_EQ(held->m_nTotalTime, 241);
    // A more specific record sits beside the kind and wins for its code only.
    t.AddAndReplace(Record(0x1101, 100, 600, 700));
    EXPECT_EQ(t.Get(0x1101)->m_nTotalTime, 100);
    EXPECT_EQ(t.Get(0x1201)->m_nTotalTime, 241);
    t.AddAndReplace(nullptr);
    EXPECT_EQ(t.GetCount(), 17u);
}

TEST(StockTypeEx, TimeMarksOfEachMarketKind) {
    QPVStockTypeEx t;
    struct Case {
        uint16_t market;
        int minute;
        const char* mark; // "" leaves the buffer empty
    } cases[] = {
        // Shanghai / Shenzhen: the morning close, the afternoon from 13:01.
        {0x1000, 0, "09:30"}, {0x1000, 120, "11:30"}, {0x1000, 121, "13:01"}, {0x1000, 240, "15:00"},
        {0x1000, 241, ""}, {0x1000, -1, ""},
        // Index futures open at 09:15; commodity futures break until 13:30.
        {0x4500, 0, "09:15"}, {0x4500, 135, "11:30"}, {0x4500, 255, "15:00"},
        {0x4000, 150, "11:30"}, {0x4000, 151, "13:31"}, {0x4000, 240, "15:00"},
        // Outer markets across midnight.
        {0x5110, 0, "15:29"}, {0x5110, 511, "00:00"}, {0x5110, 512, "00:01"}, {0x5110, 602, "01:31"},
        {0x5180, 150, "00:00"}, {0x5180, 483, "05:33"},
        // Round-the-clock markets: 08:00 to 08:00 the next day.
        {0x8000, 0, "08:00"}, {0x8000, 960, "00:00"}, {0x8000, 1440, "08:00"}, {0x5270, 1440, "08:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mark(t.Get(c.market), c.minute), c.mark) << std::hex << c.market << std::dec << " " << c.minute;
    EXPECT_EQ(Mark(nullptr, 0), "");
    QPVStockTypeEx::GetTimeMark(t.Get(0x1000), 0, nullptr); // no buffer: nothing
}

} // namespace
