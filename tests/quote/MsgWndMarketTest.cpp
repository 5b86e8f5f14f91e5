// Market rules of the message window (units, decimals, hand sizes, outside
// fund figures) and the minute index to clock time conversion.
#include <gtest/gtest.h>

#include "quote/QPVCMsgWnd.h"
#include "quote/QuoteRefFixture.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

CodeInfo Code(uint16_t type, const char* code) {
    return QPVMakeCodeInfo(type, code);
}

// The unit depends on the type alone, while the decimals also take the previous close, which the
// table varies only for 0x8100. There each extra digit before the point costs one decimal: 65000 /
// 10000 is 6.5 and gets 4, 100000 gives exactly 10 and gets 3, 99990000 gives 9999 and gets 1, and
// 100000000 gives 10000 and gets 0. The sign does not count, so -50000 gets 4 like its positive
// twin.
TEST(MsgWndMarket, PriceUnitAndDecimalsByType) {
    struct Case {
        uint16_t type;
        int32_t prevClose;
        int32_t unit;
        int16_t decimals;
    } cases[] = {
        {0x1101, 0, 1000, 2},      {0x1102, 0, 1000, 3},      {0x1104, 0, 1000, 3},    {0x1108, 0, 1000, 3},
        {0x110A, 0, 1000, 3},      {0x1100, 0, 1000, 2},      {0x4101, 0, 1000, 0},    {0x4501, 0, 1000, 1},
        {0x4502, 0, 1000, 0},      {0x4603, 0, 10000, 4},     {0x5101, 0, 1000, 2},    {0x5401, 0, 1000, 3},
        {0x5900, 0, 1000, 3},      {0x5403, 0, 1000, 4},      {0x2101, 0, 10000, 3},   {0x0000, 0, 10000, 2},
        // Foreign exchange by the price after the division by the unit.
        {0x8100, 65000, 10000, 4}, {0x8100, 1234567, 10000, 2}, {0x8100, 12345678, 10000, 1},
        {0x8100, 100000, 10000, 3}, {0x8100, 99990000, 10000, 1}, {0x8100, 100000000, 10000, 0},
        {0x8100, -50000, 10000, 4},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(QPVCMsgWnd::GetStockPriceUnit(k.type), k.unit) << std::hex << k.type;
        // The hex flag stays set on the stream, so it is switched back to decimal before the close
        // is printed.
        EXPECT_EQ(QPVCMsgWnd::GetStockPriceDecimal2(k.type, k.prevClose), k.decimals)
            << std::hex << k.type << std::dec << " " << k.prevClose;
    }
}

// A rule of -1 means that the code has no say and the type decides: 600000 under 0x1101 gives -1,
// then the 2 decimals of its type. The last row shows the opposite case, where 510050 has a rule
// of 3 but type 0x4101 still answers 0. The pair 500001 and 501001 shows that the first two digits
// are not enough to choose the rule.
TEST(MsgWndMarket, DecimalsByCodePrefix) {
    struct Case {
        uint16_t type;
        const char* code;
        int16_t rule;     // GetStockDecimal
        int16_t decimals; // GetStockPriceDecimal
    } cases[] = {
        {0x1101, "600000", -1, 2}, {0x1101, "510050", 3, 3}, {0x1201, "131800", 3, 3}, {0x1201, "184688", 3, 3},
        {0x1201, "200011", 3, 3},  {0x1101, "500001", 3, 3}, {0x1101, "501001", -1, 2}, {0x1101, "580001", 3, 3},
        {0x1201, "030001", 3, 3},  {0x1102, "900901", -1, 3},
        // Only 0x4201 among the futures takes the code rule.
        {0x4201, "AU0906", 2, 2},  {0x4201, "CU0906", -1, 0}, {0x4101, "510050", 3, 0},
    };
    for (const Case& k : cases) {
        const CodeInfo c = Code(k.type, k.code);
        EXPECT_EQ(QPVCMsgWnd::GetStockDecimal(&c), k.rule) << k.code;
        EXPECT_EQ(QPVCMsgWnd::GetStockPriceDecimal(&c, 0), k.decimals) << k.code;
    }
    // Without a code there is no rule, and the price falls back to 2 decimals.
    EXPECT_EQ(QPVCMsgWnd::GetStockDecimal(nullptr), -1);
    EXPECT_EQ(QPVCMsgWnd::GetStockPriceDecimal(nullptr, 0), 2);
}

// A positive hand size is used as given, and zero or a negative one falls back to the default of
// the type, 100 or 1. GetStockHand2 differs for 0x2101 and 0x110A, where it answers 1 even when
// 500 is passed in.
TEST(MsgWndMarket, HandSizes) {
    struct Case {
        uint16_t type;
        int16_t hand;
        int32_t want;
        int32_t want2;
    } cases[] = {
        {0x1101, 0, 100, 100}, {0x1101, 200, 200, 200}, {0x1101, -5, 100, 100}, {0x1103, 0, 1, 1},
        {0x1100, 0, 1, 1},     {0x120E, 0, 1, 1},       {0x4101, 0, 1, 1},      {0x5101, 0, 1, 1},
        {0x8100, 0, 1, 1},     {0x2101, 0, 100, 1},     {0x110A, 500, 500, 1},  {0x120A, 0, 100, 100},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(QPVCMsgWnd::GetStockHand(k.type, k.hand), k.want) << std::hex << k.type;
        const CodeInfo c = Code(k.type, "000001");
        EXPECT_EQ(QPVCMsgWnd::GetStockHand2(&c, k.hand), k.want2) << std::hex << k.type;
    }
    // With no code the hand size of 300 is ignored too.
    EXPECT_EQ(QPVCMsgWnd::GetStockHand2(nullptr, 300), 1);
}

TEST(MsgWndMarket, HandSizeFromTheRealTimeRecord) {
    // Builds a zeroed record with a four-byte hand size at the given byte offset. A read at
    // another place finds zeros instead of the expected number, so the offsets 104, 76 and 68 are
    // pinned down by the checks.
    auto record = [](std::size_t size, std::size_t handAt, int32_t hand) {
        std::string r(size, '\0');
        std::memcpy(r.data() + handAt, &hand, 4);
        return r;
    };
    // The upper half is filled on purpose: the low 16 bits are 50, while a read of all 32 bits
    // would give 2147418162.
    const std::string stock = record(sizeof(HqStockRealTime), 104, 0x7FFF0000 | 50); // the low 16 bits
    const std::string index = record(sizeof(HqIndexRealTime), 76, 10);
    const std::string futures = record(sizeof(HqQHRealTime), 68, 20);
    const CodeInfo a = Code(0x1101, "600000"), i = Code(0x1100, "1A0001"), f = Code(0x4101, "CU0906"),
                   w = Code(0x110A, "580001"), h = Code(0x2101, "00001");
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&a, stock.data(), stock.size()), 50);
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&i, index.data(), index.size()), 10);
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&f, futures.data(), futures.size()), 20);
    // These two types answer 1 although the record holds 50, the same exception that GetStockHand2
    // makes.
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&w, stock.data(), stock.size()), 1);
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&h, stock.data(), stock.size()), 1);
    // A record too short for its hand field counts as none.
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&a, stock.data(), 100), 100);
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(&a, nullptr, 0), 100);
    EXPECT_EQ(QPVCMsgWnd::GetStockHand3(nullptr, stock.data(), stock.size()), 1);
}

// Mode 0 passes the number through. Mode 1 reads the low 28 bits as the size and the bits above
// them as a minus sign: 0x10000005 becomes -5, -1 becomes -0x0FFFFFFF, and INT_MIN becomes 0
// because its low 28 bits are empty.
TEST(MsgWndMarket, OutsideFundFigures) {
    struct Case {
        int32_t v, mode, want;
    } cases[] = {
        {0x10000005, 0, 0x10000005}, {5, 1, 5},        {0x10000005, 1, -5},  {0x0FFFFFFF, 1, 0x0FFFFFFF},
        {-1, 1, -0x0FFFFFFF},       {INT_MIN, 1, 0},  {INT_MIN, 0, INT_MIN},
    };
    for (const Case& k : cases)
        EXPECT_EQ(QPVCMsgWnd::GetOutFundData(k.v, k.mode), k.want) << std::hex << k.v;
}

// GetTimer over start-up blocks held by the start-up data object, in Beijing time.
class MsgWndTimerTest : public qreftest::QuoteRefTest {
protected:
    void setUpPlatform() override {
        QuoteRefTest::setUpPlatform();
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copied before setenv runs, since the pointer from getenv may no longer be valid once the
        // environment changes.
        m_old = old ? old : "";
        setenv("TZ", "Asia/Shanghai", 1);
        // Makes the C library take up the new zone; the expected times from At are fixed to UTC+8.
        tzset();
        // Entry 0: the two stock sessions; entry 1: one early session; entry
        // 2: an empty session before a real one.
        ASSERT_EQ(Take(qreftest::InitAnswer({qreftest::Block(
                      0x1101,
                      {{0x1100, "A", 1, {{570, 690}, {780, 900}}, 240},
                       {0x1101, "B", 1, {{540, 600}}, 60},
                       {0x1102, "C", 1, {{570, 570}, {600, 660}}, 60}},
                      {{0x1101, "600000", "浦发银行", "PFYH"}})})),
                  1);
    }
    void tearDownPlatform() override {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        QuoteRefTest::tearDownPlatform();
    }
    // 2024-01-03 hh:mm in Beijing (UTC+8) as seconds since 1970.
    static uint32_t At(int hh, int mm) { return 1704240000u + static_cast<uint32_t>((hh - 8) * 3600 + mm * 60); }

private:
    // Tells an unset TZ from an empty one, so that the teardown can unset it again instead of
    // leaving an empty value.
    bool m_had = false;
    std::string m_old;
};

// The index counts trading minutes across the sessions. Index 120 still belongs to the first one,
// 570 + 120 = 690 or 11:30, and 121 is one minute into the second, 780 + 1 = 781 or 13:01.
// Anything outside 0 to the total of 240 gives 0. With the last flag an index close to the end
// moves to the close: 235 becomes 15:00, but 230 stays 14:50.
TEST_F(MsgWndTimerTest, MinuteIndexToClockTime) {
    struct Case {
        uint16_t type;
        int32_t n;
        bool last;
        uint32_t want;
    } cases[] = {
        {0x1100, 0, false, At(9, 30)},   {0x1100, 120, false, At(11, 30)}, {0x1100, 121, false, At(13, 1)},
        {0x1100, 240, false, At(15, 0)}, {0x1100, 235, true, At(15, 0)},   {0x1100, 230, true, At(14, 50)},
        {0x1100, 235, false, At(14, 55)}, {0x1100, 241, false, 0},         {0x1100, -1, false, 0},
        // The sub-type picks the entry; one beyond the count takes entry 0.
        {0x1101, 0, false, At(9, 0)},    {0x1101, 60, false, At(10, 0)},   {0x1105, 0, false, At(9, 30)},
        // A session with equal open and close adds nothing.
        {0x1102, 0, false, At(10, 0)},   {0x1102, 60, false, At(11, 0)},
        // No block for the market.
        {0x1201, 0, false, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(QPVCMsgWnd::GetTimer(k.type, k.n, k.last), k.want) << std::hex << k.type << std::dec << " " << k.n;

    // Has to come after the table, because it drops the block that the rows above look up.
    QPVCDealInitStock::ResetGlobals();
    EXPECT_EQ(QPVCMsgWnd::GetTimer(0x1100, 0, false), 0u);
}

TEST(MsgWndMarket, DiskLayoutHelpersReadInsideTheSpan) {
    // 40 bytes of head (count 2 at byte 32), then two entries.
    std::string info(40, '\0');
    const int32_t count = 2;
    std::memcpy(info.data() + 32, &count, 4);
    // Zeroed so that the unused session slots have equal open and close times.
    StockType t0{}, t1{};
    t0.m_nTotalTime = 240;
    t0.m_nNewTimes[0] = {570, 690};
    t0.m_nNewTimes[1] = {780, 900};
    t1.m_nTotalTime = 60;
    t1.m_nNewTimes[0] = {540, 600};
    info.append(reinterpret_cast<const char*>(&t0), sizeof t0);
    info.append(reinterpret_cast<const char*>(&t1), sizeof t1);
    // The span only borrows the buffer, so it is taken after the last append, which could have
    // moved it.
    const std::span<const char> span(info.data(), info.size());

    StockType out{};
    ASSERT_TRUE(QPVCMsgWnd::GetStockType(span, 0x1101, out));
    EXPECT_EQ(out.m_nTotalTime, 60);
    ASSERT_TRUE(QPVCMsgWnd::GetStockType(span, 0x1107, out)); // beyond the count: entry 0
    EXPECT_EQ(out.m_nTotalTime, 240);
    HqTypeTime times[11];
    int32_t n = 0;
    ASSERT_TRUE(QPVCMsgWnd::GetTypeTime(span, 0x1100, times, &n));
    // The count covers all 11 session slots, not just the two that are filled.
    EXPECT_EQ(n, 11);
    EXPECT_EQ(times[1].m_nOpenTime, 780);
    struct tm tm {};
    EXPECT_EQ(QPVCMsgWnd::CalcDataTime(span, &tm, 0x1100, 121, false), 1);
    EXPECT_EQ(tm.tm_hour, 13);
    EXPECT_EQ(tm.tm_min, 1);
    // Index 300 lies beyond the 240 minutes of entry 0, so the answer is 0.
    EXPECT_EQ(QPVCMsgWnd::CalcDataTime(span, nullptr, 0x1100, 300, false), 0);

    // A record whose count promises more entries than it holds.
    EXPECT_FALSE(QPVCMsgWnd::GetStockType(span.first(40 + 80 + 10), 0x1101, out));
    // Thirty bytes end before the count at byte 32, so not even the number of entries can be read.
    EXPECT_FALSE(QPVCMsgWnd::GetStockType(span.first(30), 0x1100, out));
}

} // namespace
