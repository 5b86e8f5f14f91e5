// The intraday page's answers and pushes: what each answer type puts into
// the minute arrays, what is dropped unchanged, the reports of arrival, ticks,
// and pushed snapshots that extend the day, update its last minute and start
// a new one.
#include "IntradayFixture.h"

using namespace charttest;

namespace {

// The tests built on this fixture follow one pattern: Make sets up a page for a stock, a builder
// packs an answer as little-endian bytes, Feed hands it to the page and returns 1 when taken or 0
// when dropped, and the assertions read the page's arrays and the sink's events. Make has to come
// first, because the page must exist before Feed.
class IntradayAnswers : public IntradayTest {
protected:
    // Packs one 16-byte index point: price, cumulative volume, three 16-bit values and two zero
    // bytes that fill the record. The casts to unsigned keep the bit pattern, so a negative value
    // survives the packing.
    std::string Point16(int32_t price, uint32_t cum, int16_t a, int16_t b, int16_t c) {
        return Le32(static_cast<uint32_t>(price)) + Le32(cum) + Le16(static_cast<uint16_t>(a)) +
               Le16(static_cast<uint16_t>(b)) + Le16(static_cast<uint16_t>(c)) + Le16(0);
    }
    // Fields not set here stay zero, which lets a test leave out the previous close and watch the
    // open take its place.
    static HqIndexRealTime IndexRecord(uint32_t preClose, int32_t open, uint32_t total) {
        HqIndexRealTime r{};
        r.m_lPreClose = preClose;
        r.m_lOpen = open;
        r.m_lTotal = total;
        return r;
    }
};

TEST_F(IntradayAnswers, TrendFillsPricesVolumesAveragesAndRatios) {
    Make(Stock(0x1101, "600000", 0, 240));
    EXPECT_EQ(Feed(Trend({{0, 0}, {10500, 1000}, {0, 0}}, 10000)), 1);
    EXPECT_EQ(page->m_nValueNum, 3);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 10000);
    // A price of 0 means no quote in that minute. The first point has nothing before it and takes
    // the previous close 10000; the third repeats 10500.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 3), (std::vector<int32_t>{10000, 10500, 10500}));
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kChengJiao, 3), (std::vector<int32_t>{0, 1000, 0}));
    // The average is turnover over volume: 10500 * 1000 / 1000 = 10500. Before the first trade
    // there is no volume to divide by, so the reference price 10000 stands in.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kAvePrice, 3), (std::vector<int32_t>{10000, 10500, 10500}));
    // Scaled by the market's 240 minutes, as the pushes are.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kLiangBi, 3), (std::vector<int32_t>{0, 500, 333}));
    EXPECT_EQ(page->m_nCursorPos, 2);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), (std::vector<std::uintptr_t>{0}));
}

TEST_F(IntradayAnswers, VolumeThatGoesBackIsNoTrade) {
    Make(Stock(0x1101, "600000", 10000));
    // 0 and a count below the total both leave the total; the next minute is
    // measured against the last good count.
    Feed(Trend({{10000, 1000}, {10100, 0}, {10200, 400}, {10300, 1600}}, 10000));
    // The last minute is 1600 - 1000 = 600. If the bad count 400 had become the new base, it would
    // come out as 1200.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kChengJiao, 4), (std::vector<int32_t>{1000, 0, 0, 600}));
    EXPECT_EQ(page->m_lTotalVol, 1600);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 4), (std::vector<int32_t>{10000, 10100, 10200, 10300}));
}

TEST_F(IntradayAnswers, BadAnswersAreDroppedUnchanged) {
    Make(Stock(0x1101, "600000", 10000));
    Feed(Trend({{10000, 100}, {10100, 300}}, 10000));
    // Three values are kept although the day has two points, so a write into the slot after the
    // last point is noticed as well.
    const std::vector<int32_t> before = Values(QPVCFenshiAnalysis::kPrice, 3);
    // This answer is valid as it stands and differs from the loaded day in every price. Each case
    // spoils one thing, so a 0 from Feed can be put down to that one check.
    std::string good = Trend({{9000, 100}, {9100, 300}, {9200, 400}}, 9000);
    std::string foreignKey = good;
    foreignKey[4] ^= 0x40;
    std::string foreignCode = good;
    foreignCode[10] = 'X';
    const std::string cases[] = {
        Trend({{9000, 100}}, 9000, -1),                 // negative count
        Trend({{9000, 100}, {9100, 200}}, 9000, 3),     // a record short
        good.substr(0, good.size() - 1),                // cut answer
        good.substr(0, 100),                            // no head
        Trend(std::vector<Pt>(300, Pt{9000, 1}), 9000), // more points than the market has
        foreignKey,
        foreignCode,
    };
    for (const auto& a : cases) {
        // Cleared in each round, since a dropped answer must also stay silent: the page may not
        // report an arrival for data it did not take.
        sink->events.clear();
        EXPECT_EQ(Feed(a), 0);
        EXPECT_EQ(page->m_nValueNum, 2);
        EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 3), before);
        EXPECT_TRUE(sink->events.empty());
    }
    // The 300-point case must be refused before any array is resized, so the range is still that
    // of this market.
    EXPECT_EQ(page->m_nCurFenShiRang, 241);
}

TEST_F(IntradayAnswers, LongerMarketGrowsTheArraysKeepingTheDay) {
    Make(Stock(0x2101, "00700", 30000));
    // Shrinks the arrays on purpose, so that the 331 points below do not fit and the answer has to
    // make them grow.
    page->ChangeFenShiRang(0, 241);
    // A marker set before the growth shows that the old contents are carried over into the larger
    // arrays.
    page->m_pRealInfoFlag[7] = 3;
    std::vector<Pt> pts(331, Pt{30100, 0});
    pts[330].cum = 5000;
    EXPECT_EQ(Feed(Trend(pts, 30000)), 1);
    EXPECT_EQ(page->m_nCurFenShiRang, 361);
    EXPECT_EQ(page->m_pRealInfoFlag[7], 3);
    // Index 330 lies beyond the former 241 slots. All counts before it are 0, so the whole 5000
    // falls into this minute.
    EXPECT_EQ(page->m_pChengJiaoValues[330], 5000);
}

TEST_F(IntradayAnswers, CompactAndSimpleTrendsAndInformationTimes) {
    Make(Stock(0x1101, "600000", 10000, 240));
    // 0x030A: base price and u16 steps.
    std::string pts = Le16(100) + Le32(500) + Le16(0) + Le32(0) + Le16(250) + Le32(900);
    EXPECT_EQ(Feed(Security(0x030A, 10000, pts, 3, Le32(9900) + Le32(0))), 1);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 3), (std::vector<int32_t>{10000, 9900, 10150}));
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kChengJiao, 3), (std::vector<int32_t>{500, 0, 400}));
    // 0x030B: prices over the volumes already there; buy, sell and markers cleared.
    page->m_pBuyValues[0] = 5;
    page->m_pRealInfoFlag[1] = 2;
    pts = Le32(10010) + Le32(0) + Le32(0);
    EXPECT_EQ(Feed(Security(RT_TRENDSimple_price, 10000, pts, 3)), 1);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 3), (std::vector<int32_t>{10010, 10010, 0}));
    EXPECT_EQ(page->m_pBuyValues[0], 0);
    EXPECT_EQ(page->m_pRealInfoFlag[1], 0);
    // 0x030C: volumes over the prices there, then information times.
    pts = Le32(100) + Le32(300) + Le32(300);
    for (uint32_t t : {93000u, 100000u, 133000u, 160000u})
        pts += Le32(t);
    // The second number of the extra block is the count of information times that follow the
    // points, here 4.
    EXPECT_EQ(Feed(Security(RT_TRENDSimple_volume, 10000, pts, 3, Le32(0) + Le32(4))), 1);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kChengJiao, 3), (std::vector<int32_t>{100, 200, 0}));
    // Times are read as HHMMSS and turned into minute slots. 9:30 is slot 0 and 10:00 slot 30;
    // 13:30 is slot 150 because the lunch break is left out (120 + 30); 16:00 is past the close
    // and lands in the last slot, 240.
    EXPECT_EQ(page->m_pRealInfoFlag[0], 1);
    EXPECT_EQ(page->m_pRealInfoFlag[30], 1);
    EXPECT_EQ(page->m_pRealInfoFlag[150], 1);
    EXPECT_EQ(page->m_pRealInfoFlag[240], 1);
    // Information times that do not fit drop the answer.
    EXPECT_EQ(Feed(Security(RT_TRENDSimple_volume, 10000, Le32(1) + Le32(2) + Le32(3), 3, Le32(0) + Le32(9))),
              0);
}

TEST_F(IntradayAnswers, FuturesReferenceIsThePreviousSettlement) {
    Make(Stock(0x4601, "IF01", 0));
    std::string a = Trend({{40000, 10}}, 39000);
    HqQHRealTime qh{};
    qh.m_lPreJieSuanPrice = 39500;
    // Overwrites the snapshot block inside the finished answer. The length does not change, so the
    // points behind it stay where they were; the offset 44 has to follow any change to the
    // answer's head.
    std::memcpy(a.data() + 44, &qh, sizeof qh);
    Feed(a);
    // The settlement 39500 wins over the 39000 that the answer carries as previous close.
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 39500);
    // No settlement price: the previous close stays.
    Make(Stock(0x5101, "CL", 0));
    Feed(Trend({{40000, 10}}, 39000));
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 39000);
}

TEST_F(IntradayAnswers, BuySellAndCirculatingCapital) {
    Make(Stock(0x1101, "600000", 10000), 2);
    // Buy and sell alternate in the answer, so 1500 and 2000 belong to minute 0, and 100 and 50 to
    // minute 1.
    std::string a = Head(RT_BUYSELLPOWER, Key(), Code()) + Le16(2) + Le16(0) + Le32(1500) + Le32(2000) +
                    Le32(100) + Le32(50);
    EXPECT_EQ(Feed(a), 1);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kBuy, 2), (std::vector<int32_t>{1500, 100}));
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kSell, 2), (std::vector<int32_t>{2000, 50}));
    const std::string cap = Head(RT_CIRCULATING_CAPITAL, Key(), Code()) + Le32(0) + Le32(1) + LeF(12.5f);
    // Zeroed so that the 12.5 checked below can only have come from the answer.
    wnd->m_fCaiWuLiuTong = 0;
    EXPECT_EQ(Feed(cap), 1);
    EXPECT_EQ(wnd->m_fCaiWuLiuTong, 12.5f);
    // The second number is 0 here, which marks the answer as holding no value. The 99 behind it
    // must not replace the 12.5 already stored.
    const std::string none = Head(RT_CIRCULATING_CAPITAL, Key(), Code()) + Le32(0) + Le32(0) + LeF(99.0f);
    Feed(none);
    EXPECT_EQ(wnd->m_fCaiWuLiuTong, 12.5f);
}

TEST_F(IntradayAnswers, IndexTrendLeadAndSubCharts) {
    Make(Stock(0x1100, "000001", 0));
    // 0x0702: a lead of 0 carries the one before.
    std::string pts[] = {Point16(3000, 10, 25, 5, 2), Point16(3010, 30, 0, 7, 1), Point16(3020, 60, 0, 1, 4)};
    // The chart's stock type decides which index answers fit, so it is set before the answer is
    // fed: 2 for the lead chart, and 1 below for the major index.
    page->m_pPrice->SetStockType(2);
    EXPECT_EQ(Feed(Index(RT_LEAD, IndexRecord(3000, 2990, 60), {pts[0], pts[1], pts[2]})), 1);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 3000);
    // The lead is in ten-thousandths of the reference: 3000 + 3000 * 25 / 10000 = 3007.5, stored
    // as 3007. The average array holds this line, and the two leads of 0 repeat it.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kAvePrice, 3), (std::vector<int32_t>{3007, 3007, 3007}));
    // The second 16-bit value minus the third: 5 - 2 = 3, 7 - 1 = 6 and 1 - 4 = -3.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kLiangBi, 3), (std::vector<int32_t>{3, 6, -3}));
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kChengJiao, 3), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(page->m_lTotalVol, 60);
    // Compares pointers, not contents: the chart draws straight from the page's array. Code that
    // replaces the array must hand the new pointer over again.
    EXPECT_EQ(page->m_pPrice->m_pTrendValues, page->m_pLiangBiValues);
    // 0x0703 with the open as reference when there is no previous close.
    page->m_pPrice->SetStockType(1);
    // Two 8-byte points in one string, cut apart in the call. The second has price 0 and repeats
    // 3100.
    std::string p8 = Le32(3100) + Le32(5) + Le32(0) + Le32(5);
    EXPECT_EQ(Feed(Index(RT_MAJORINDEXTREND, IndexRecord(0, 3050, 9), {p8.substr(0, 8), p8.substr(8)})), 1);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 3050);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 2), (std::vector<int32_t>{3100, 3100}));
    // Index deviation: the largest distance from the reference.
    EXPECT_EQ(page->m_pPrice->m_lMaxDiff, 50);
    // 0x0704-0x0706 only under their sub-pane kinds; they hand over themselves.
    const std::string adl = Index(0x0704, IndexRecord(3000, 0, 9), {Le32(3001) + Le32(9) + Le32(-40)});
    // The sub-pane is not yet of kind 3, so the same bytes that are taken two lines further down
    // are refused here.
    EXPECT_EQ(Feed(adl), 0);
    page->m_pPrice->SetLiangBi(3);
    EXPECT_EQ(Feed(adl), 1);
    EXPECT_EQ(page->m_pADLValues[0], -40);
    EXPECT_EQ(page->m_pLiangBi->m_pValues[0], -40);
    page->m_pPrice->SetLiangBi(4);
    EXPECT_EQ(Feed(Index(0x0705, IndexRecord(3000, 0, 9), {Point16(3001, 9, 0, 12, 5)})), 1);
    // The difference of the last two 16-bit values: 12 - 5 = 7.
    EXPECT_EQ(page->m_pDuoKongValues[0], 7);
    page->m_pPrice->SetLiangBi(5);
    const std::string bs = Le32(3001) + Le32(9) + Le32(1500) + Le32(2000);
    EXPECT_EQ(Feed(Index(0x0706, IndexRecord(3000, 0, 9), {bs})), 1);
    EXPECT_EQ(page->m_pLiangBi->m_pBuyValues, page->m_pBuyValues);
    // The sub-pane shares the page's buy array but shows the balance, 1500 - 2000 = -500.
    EXPECT_EQ(page->m_pLiangBi->m_pValues[0], -500);
}

TEST_F(IntradayAnswers, HistoryDaysOnlyInHistoryMode) {
    Make(Stock(0x1100, "000001", 0));
    wnd->SetMode(5);
    // Pushes and trends are not read while a history day is shown.
    EXPECT_EQ(Feed(Trend({{1, 1}}, 1)), 0);
    // Builds a history answer: head, a zero word, the reference price, a snapshot that carries the
    // open, the point count and the points. Each 12-byte point gets 8 zero bytes, making records
    // of 20 bytes.
    auto hist = [&](uint16_t type, int32_t ref, int32_t open, const std::vector<std::string>& pts) {
        ShareRealTimeData rt{};
        rt.m_nowData.m_lOpen = open;
        std::string s = Head(type, Key(), Code()) + Le32(0) + Le32(static_cast<uint32_t>(ref)) + Bytes(rt) +
                        Le16(static_cast<uint16_t>(pts.size())) + Le16(0);
        for (const auto& p : pts)
            s += p + std::string(8, '\0');
        return s;
    };
    auto pt = [](int32_t price, uint32_t cum, float lead) {
        return Le32(static_cast<uint32_t>(price)) + Le32(cum) + LeF(lead);
    };
    EXPECT_EQ(Feed(hist(RT_HIS_TREND2, 3000, 2990, {pt(0, 0, 25.0f), pt(3010, 100, 10.0f)})), 1);
    // For an index day the missing first price becomes the open 2990, not the reference 3000. The
    // stock day further down, whose open is 0, starts at its reference instead.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 2), (std::vector<int32_t>{2990, 3010}));
    // Leads of 25 and 10 ten-thousandths on 3000 give 3007.5 and 3003, with the fraction dropped.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kAvePrice, 2), (std::vector<int32_t>{3007, 3003}));
    EXPECT_EQ(wnd->m_ABprice.m_indData.m_lOpen, 2990);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), (std::vector<std::uintptr_t>{9}));
    EXPECT_EQ(page->m_nCursorPos, 2);
    // A stock day: averages from the volumes, the reference before any trade.
    Make(Stock(0x1101, "600000", 0));
    wnd->SetMode(5);
    EXPECT_EQ(Feed(hist(RT_HIS_TREND, 1000, 0, {pt(0, 0, 0), pt(1010, 100, 0), pt(1030, 200, 0)})), 1);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 3), (std::vector<int32_t>{1000, 1010, 1030}));
    // The third average is (1010 * 100 + 1030 * 100) / 200 = 1020, since 100 was traded in each of
    // the two minutes.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kAvePrice, 3), (std::vector<int32_t>{1000, 1010, 1020}));
    EXPECT_EQ(Feed(hist(RT_HIS_TREND, 1000, 0, {pt(1, 1, 0)}).substr(0, 150)), 0);
}

// The mode changes which report is sent, not whether the answer is taken: Feed returns 1 in every
// row, also where the list of reports is empty. In mode 6 the full trend reports while the compact
// and volume forms stay silent.
TEST_F(IntradayAnswers, ReportsFollowTheWindowMode) {
    struct Case {
        int16_t mode;
        uint16_t type;
        std::vector<std::uintptr_t> reports;
    };
    const Case cases[] = {
        {0, RT_TREND, {0}},
        {2, RT_TREND, {7}},
        {3, RT_TREND, {}},
        {6, RT_TREND, {0}},
        {6, RT_TRENDSimple_volume, {}},
        {6, 0x030A, {}},
        {0, RT_TRENDSimple_volume, {0}},
    };
    for (const Case& c : cases) {
        Make(Stock(0x1101, "600000", 10000));
        wnd->SetMode(c.mode);
        // Setting up the page and the mode may leave events behind, so they are dropped before the
        // answer is fed.
        sink->events.clear();
        // Eight zero bytes serve both short forms: a base price of 0 for 0x030A, and no
        // information times for the volume form.
        const std::string extra = std::string(8, '\0');
        // The point size depends on the type: 8 bytes for price and volume, 6 for a 16-bit step
        // and volume, 4 for a volume alone.
        const std::string pts = c.type == RT_TREND ? Le32(10000) + Le32(5)
                                : c.type == 0x030A ? Le16(1) + Le32(5)
                                                   : Le32(5);
        EXPECT_EQ(Feed(Security(c.type, 10000, pts, 1, extra)), 1);
        EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), c.reports) << c.mode << " " << c.type;
    }
}

class IntradayTicks : public IntradayAnswers {
protected:
    static StockTick Tick(int16_t minute, int32_t price) {
        StockTick t{};
        t.m_nTime = minute;
        t.m_lNewPrice = price;
        t.m_lCurrent = 100;
        return t;
    }
    // The 32-bit tick count follows the 16-byte head directly. A test below relies on this when it
    // patches the count at offset 16.
    std::string Ticks(const std::vector<StockTick>& ticks, uint16_t type = RT_LIMITTICK) {
        std::string s = Head(type, Key(), Code()) + Le32(static_cast<uint32_t>(ticks.size()));
        for (const auto& t : ticks)
            s += Bytes(t);
        return s;
    }
};

TEST_F(IntradayTicks, ValidTailIsMergedAndThePositionMoves) {
    const StockUserInfo s = Stock(0x1101, "600000", 10000);
    Make(s);
    std::vector<StockTick> ticks;
    for (int i = 0; i < 16; ++i)
        ticks.push_back(Tick(static_cast<int16_t>(100 + i), i < 5 ? 0 : 10000 + i));
    // The page's own request (flag 0x1000) starts the paging again.
    page->SetReqOffset(40);
    page->RequestTrace(&s, 0x1001, 16, false, 1, nullptr);
    // The five leading ticks have price 0 and are left out. The other 11 move to the front, so
    // source tick 5 becomes slot 0 and tick 15 becomes slot 10.
    EXPECT_EQ(Feed(Ticks(ticks)), 1);
    EXPECT_EQ(wnd->m_ptraData[0].m_lNewPrice, 10005);
    EXPECT_EQ(wnd->m_ptraData[10].m_lNewPrice, 10015);
    EXPECT_EQ(wnd->m_ptraData[11].m_lNewPrice, 0);
    // Counted from 0, not from the 40 set above, because the flagged request reset the position: 0
    // + 11 = 11.
    EXPECT_EQ(page->m_nOffset, 11);
    EXPECT_EQ(sink->stopped, 1);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), (std::vector<std::uintptr_t>{6}));
    // Paging back by the valid count; no report without the flag.
    page->RequestTrace(&s, 2, 16, false, 1, nullptr);
    Feed(Ticks(ticks, RT_LIMITTICK_ANSWER));
    // Without the flag the 11 valid ticks are taken off again: 11 - 11 = 0.
    EXPECT_EQ(page->m_nOffset, 0);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED).size(), 1u);
    // An invalid last tick merges nothing.
    std::memset(wnd->m_ptraData, 0, sizeof wnd->m_ptraData);
    // Ten valid ticks are still in the answer, yet the last one decides whether there is anything
    // to merge.
    ticks.back().m_lNewPrice = 0;
    Feed(Ticks(ticks));
    EXPECT_EQ(wnd->m_ptraData[0].m_lNewPrice, 0);
    // A count that overruns the answer is dropped.
    std::string cut = Ticks({Tick(1, 5)});
    // Three ticks are announced and one is present. Even that complete one must not be merged.
    cut.replace(16, 4, Le32(3));
    Feed(cut);
    EXPECT_EQ(wnd->m_ptraData[0].m_lNewPrice, 0);
}

TEST_F(IntradayTicks, MergeKeepsTheListUpToTheNewestKnownTick) {
    StockTick dst[4] = {Tick(10, 1), Tick(11, 2), Tick(12, 3), Tick(13, 4)};
    // Source older than the list: copied up to the last older one.
    const StockTick src[3] = {Tick(8, 7), Tick(9, 8), Tick(12, 9)};
    QPVCFenshiAnalysis::MergerTraceData(dst, 4, src, 3);
    EXPECT_EQ(dst[0].m_lNewPrice, 7);
    EXPECT_EQ(dst[1].m_lNewPrice, 8);
    // Ticks 8 and 9 overwrite slots 0 and 1 in place and nothing is shifted. The source tick of
    // minute 12 is not copied, so slot 2 keeps its price 3.
    EXPECT_EQ(dst[2].m_lNewPrice, 3);
    // As many as the list: the first ones replace it.
    const StockTick many[4] = {Tick(1, 11), Tick(2, 12), Tick(3, 13), Tick(4, 14)};
    QPVCFenshiAnalysis::MergerTraceData(dst, 4, many, 4);
    EXPECT_EQ(dst[3].m_lNewPrice, 14);
    // Neither call has a result to check; a null list and a list of length 0 must simply return
    // without being written to.
    QPVCFenshiAnalysis::MergerTraceData(nullptr, 4, many, 4);
    QPVCFenshiAnalysis::MergerTraceData(dst, 0, many, 4);
}

class IntradayPushes : public IntradayAnswers {
protected:
    // The buy counts add up to 7 + 3 = 10 and the sell count is 4. These sums are what the pushes
    // must leave in the minute's buy and sell slots.
    static HqStockRealTime Tail(int32_t price, uint32_t total) {
        HqStockRealTime d{};
        d.m_lNewPrice = price;
        d.m_lTotal = total;
        d.m_lBuyCount1 = 7;
        d.m_lBuyCount5 = 3;
        d.m_lSellCount2 = 4;
        d.m_nHand = 100;
        return d;
    }
    // A day of n minutes at 10000 with the cumulative volume 100 per minute.
    void Day(int n) {
        std::vector<Pt> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({10000 + i, static_cast<uint32_t>(100 * (i + 1))});
        ASSERT_EQ(Feed(Trend(pts, 10000)), 1);
    }
    int Push(uint16_t minute, uint16_t second, int32_t price, uint32_t total) {
        return Feed(PushAnswer({PushRecord(Code(), minute, second, Tail(price, total))}));
    }
};

TEST_F(IntradayPushes, GapMinutesCopyTheLastPointAndTheNewOneTakesTheSnapshot) {
    Make(Stock(0x1101, "600000", 10000, 240));
    Day(10);
    // Raises the known total from 1000 to 4000, so that the push below adds 5000 - 4000 = 1000.
    page->m_lTotalVol = 4000;
    EXPECT_EQ(Push(12, 5, 10600, 5000), 1);
    EXPECT_EQ(page->m_nValueNum, 13);
    // The day ended at minute 9 with 10009. Minutes 10 and 11 had no push and repeat that price
    // with no volume, so the arrays have no holes before minute 12.
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 13)[10], 10009);
    EXPECT_EQ(Values(QPVCFenshiAnalysis::kPrice, 13)[11], 10009);
    EXPECT_EQ(page->m_pPriceValues[12], 10600);
    EXPECT_EQ(page->m_pChengJiaoValues[10], 0);
    EXPECT_EQ(page->m_pChengJiaoValues[11], 0);
    EXPECT_EQ(page->m_pChengJiaoValues[12], 1000);
    EXPECT_EQ(page->m_lTotalVol, 5000);
    EXPECT_EQ(page->m_pBuyValues[12], 10);
    EXPECT_EQ(page->m_pSellValues[12], 4);
    EXPECT_EQ(page->m_pLiangBiValues[12], 240 * 5000 / (240 * 13));
    // An earlier minute updates the last point only.
    EXPECT_EQ(Push(5, 0, 10650, 5300), 1);
    EXPECT_EQ(page->m_nValueNum, 13);
    EXPECT_EQ(page->m_pPriceValues[12], 10650);
    // The minute's volume accumulates: 1000 + (5300 - 5000) = 1300.
    EXPECT_EQ(page->m_pChengJiaoValues[12], 1300);
    EXPECT_EQ(page->m_pPriceValues[5], 10005);
    // A count below the total adds no (negative) volume.
    EXPECT_EQ(Push(12, 9, 10640, 5100), 1);
    // The price of this push is still taken, as the read-out below shows; just its volume is
    // ignored, and the total does not step back.
    EXPECT_EQ(page->m_pChengJiaoValues[12], 1300);
    EXPECT_EQ(page->m_lTotalVol, 5300);
    // The window keeps the snapshot; the read-out box shows the last point.
    EXPECT_EQ(wnd->m_nowData.m_nowData.m_lNewPrice, 10640);
    EXPECT_EQ(wnd->traceBox->m_pValues[0], 10640);
    EXPECT_EQ(page->m_nCursorPos, 9); // the cursor stays
}

TEST_F(IntradayPushes, NewDayWithFullArrays) {
    struct Case {
        uint16_t second;
        uint32_t total;
        int32_t points;
    };
    // Second 0 starts the day; so does a count below what the day traded.
    const Case cases[] = {{0, 24200, 1}, {2, 50, 1}, {30, 24200, 241}};
    for (const Case& c : cases) {
        Make(Stock(0x1101, "600000", 10000));
        Day(241);
        EXPECT_EQ(Push(0, c.second, 10100, c.total), 1);
        EXPECT_EQ(page->m_nValueNum, c.points) << c.second;
        if (c.points == 1) {
            EXPECT_EQ(page->m_pPriceValues[0], 10100);
            EXPECT_EQ(page->m_pChengJiaoValues[0], static_cast<int32_t>(c.total));
            // Yesterday's minute 1 held 10001. It has to be cleared with the restart, not just
            // hidden by the smaller point count.
            EXPECT_EQ(page->m_pPriceValues[1], 0);
        } else {
            EXPECT_EQ(page->m_pPriceValues[240], 10100);
        }
    }
}

TEST_F(IntradayPushes, RecordsAreWalkedSafely) {
    Make(Stock(0x1101, "600000", 10000));
    Day(3);
    const CodeInfo other = QPVMakeCodeInfo(0x1101, "600001");
    const CodeInfo unknown = QPVMakeCodeInfo(0x3101, "X");
    // Another code is skipped, an unknown market stops the walk.
    std::string a =
        PushAnswer({PushRecord(other, 3, 0, Tail(1, 1)), PushRecord(Code(), 3, 0, Tail(10200, 400))});
    Feed(a);
    EXPECT_EQ(page->m_nValueNum, 4);
    EXPECT_EQ(page->m_pPriceValues[3], 10200);
    Feed(PushAnswer({PushRecord(unknown, 3, 0, Tail(1, 1)), PushRecord(Code(), 5, 0, Tail(10300, 500))}));
    EXPECT_EQ(page->m_nValueNum, 4);
    // A cut record and a count beyond the answer read nothing past the end.
    std::string cut = PushAnswer({PushRecord(Code(), 6, 0, Tail(10400, 600))});
    Feed(cut.substr(0, cut.size() - 4));
    // Five records are announced and one is there. The complete one is used, which adds minute 4,
    // and the walk ends with the data.
    Feed(PushAnswer({PushRecord(Code(), 4, 0, Tail(10500, 700))}, 5));
    EXPECT_EQ(page->m_nValueNum, 5);
    EXPECT_EQ(page->m_pPriceValues[4], 10500);
    // No count, or a minute beyond the market: nothing.
    EXPECT_EQ(Feed(PushAnswer({}, 0)), 0);
    Feed(PushAnswer({PushRecord(Code(), 400, 0, Tail(10600, 800))}));
    EXPECT_EQ(page->m_nValueNum, 5);
    // In history mode pushes are dropped.
    wnd->SetMode(5);
    // Minute 5 would extend the five points to six if the push were read.
    Feed(PushAnswer({PushRecord(Code(), 5, 0, Tail(10700, 900))}));
    EXPECT_EQ(page->m_nValueNum, 5);
}

TEST_F(IntradayPushes, IndexAndLeadChartsAndFutures) {
    Make(Stock(0x1100, "000001", 3000));
    page->m_pPrice->SetStockType(2);
    HqIndexRealTime ind{};
    ind.m_lNewPrice = 3010;
    ind.m_lTotal = 50;
    ind.m_nLead = 20;
    ind.m_nRiseTrend = 9;
    ind.m_nFallTrend = 4;
    Feed(PushAnswer({PushRecord(Code(), 0, 0, ind)}));
    // 3000 + 3000 * 20 / 10000 = 3006. The record carries no previous close, so the 3000 given to
    // Stock stays the reference.
    EXPECT_EQ(page->m_pAvePriceValues[0], 3006);
    ind.m_nLead = 0;
    for (uint16_t m = 1; m <= 5; ++m)
        Feed(PushAnswer({PushRecord(Code(), m, 0, ind)}));
    // A lead of 0 keeps the line where it was.
    EXPECT_EQ(page->m_pAvePriceValues[5], page->m_pAvePriceValues[4]);
    // Rising minus falling: 9 - 4 = 5.
    EXPECT_EQ(page->m_pLiangBiValues[5], 5);
    // The lead chart reads only single-record pushes.
    ind.m_lNewPrice = 3333;
    Feed(PushAnswer({PushRecord(Code(), 5, 0, ind), PushRecord(Code(), 5, 0, ind)}));
    EXPECT_EQ(page->m_pPriceValues[5], 3010);
    // A major index with the ADL sub-chart.
    page->m_pPrice->SetStockType(1);
    page->m_pPrice->SetLiangBi(3);
    ind.m_lADL = -77;
    Feed(PushAnswer({PushRecord(Code(), 7, 0, ind)}));
    // The day stood at minute 5, so minute 6 is a gap and copies the ADL value as it would a
    // price; minute 7 takes the pushed -77.
    EXPECT_EQ(page->m_pADLValues[6], page->m_pADLValues[5]);
    EXPECT_EQ(page->m_pADLValues[7], -77);
    EXPECT_EQ(page->m_pLiangBi->m_pValues[7], -77);
    // Futures: the previous settlement becomes the reference.
    Make(Stock(0x4601, "IF01", 0));
    HqQHRealTime qh{};
    qh.m_lNewPrice = 40000;
    qh.m_lTotal = 10;
    qh.m_lPreJieSuanPrice = 39500;
    qh.m_nHand = 300;
    Feed(PushAnswer({PushRecord(Code(), 0, 0, qh)}));
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, 39500);
    EXPECT_EQ(page->m_pPriceValues[0], 40000);
    EXPECT_EQ(page->GetHand(), 300);
}

TEST_F(IntradayPushes, GeneralFormAndSnapshotCopyByMarket) {
    struct Case {
        uint16_t market;
        int32_t size;
    };
    // The whole market number counts, not just its high byte: 0x1100 and 0x1101 differ in size.
    // The unknown 0x3000 gives -1 and has no bytes to check.
    const Case cases[] = {{0x1100, 80}, {0x1101, 112}, {0x4601, 96}, {0x5101, 96},
                          {0x8100, 24}, {0x2101, 108}, {0x3000, -1}};
    char src[112], dst[112];
    std::memset(src, 7, sizeof src);
    for (const Case& c : cases) {
        std::memset(dst, 0, sizeof dst);
        EXPECT_EQ(QPVCFenshiAnalysis::MemcpyNowData(dst, src, c.market), c.size) << std::hex << c.market;
        if (c.size > 0) {
            EXPECT_EQ(dst[c.size - 1], 7);
            // Looks at the first byte after the copy, which must still be 0. For the 112-byte
            // record that would be outside the buffer, so the index is held at 111, the last
            // copied byte.
            EXPECT_EQ(dst[std::min(c.size, 111)], c.size < 112 ? 0 : 7);
        }
    }
    EXPECT_EQ(QPVCFenshiAnalysis::MemcpyNowData(nullptr, src, 0x1101), -1);
    Make(Stock(0x2101, "00700", 30000));
    QPVCommRealRecord rec{};
    rec.m_ciStockCode = Code();
    rec.m_share.m_hkData.m_lNewPrice = 30100;
    rec.m_share.m_hkData.m_lBuyCount1 = 5;
    rec.m_share.m_hkData.m_lBuyCount2 = -9;
    rec.m_share.m_hkData.m_lSellCount5 = 6;
    GeneralRealTimeData g;
    // Filled with 0xFF so that a field the conversion forgets to set shows up, such as the hand,
    // which is expected to be 0.
    std::memset(&g, 0xFF, sizeof g);
    EXPECT_EQ(page->GetRealTimeData(rec, &g), 108);
    EXPECT_EQ(g.m_stock.m_lNewPrice, 30100);
    // The negative count -9 is left out of the sum; adding it would give -4 in an unsigned field.
    EXPECT_EQ(g.m_stock.m_lBuyCount, 5u);
    EXPECT_EQ(g.m_stock.m_lSellCount, 6u);
    EXPECT_EQ(g.m_stock.m_nHand, 0);
    GeneralIndexRealTimeData x{};
    x.m_lBuyCount = 4;
    x.m_lADL = 9;
    // The reset is partial: the buy count stays at 4 while the ADL value is cleared. The function
    // returns its argument, and null for null.
    EXPECT_EQ(EmptyGeneralIndexRealTimeData(&x)->m_lBuyCount, 4u);
    EXPECT_EQ(x.m_lADL, 0);
    EXPECT_EQ(EmptyGeneralRealTimeData(nullptr), nullptr);
}

} // namespace
