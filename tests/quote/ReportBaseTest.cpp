// The list pane's data side: rows and pages, the asks byte for byte, which
// answers it takes, how answers and pushes land in the rows, the ranking
// figures, the local re-sort and the prepared cells.
#include "ReportFixture.h"

#include "base/QPVVraFunc.h"
#include "comm/QPVCCommMsgBase.h"

using namespace reporttest;

namespace {

int16_t AskI16(const std::vector<char>& b, std::size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
uint32_t AskU32(const std::vector<char>& b, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The parts of a compound ask.
std::vector<std::vector<char>> Parts(const std::vector<char>& pack) {
    // Layout taken apart here: a 16-byte head, the number of parts at 16, one 16-bit length per
    // part from 18, then the parts back to back. With two parts the first begins at 18 + 2 * 2 =
    // 22.
    std::vector<std::vector<char>> out;
    if (pack.size() < 18 || AskI16(pack, 0) != static_cast<int16_t>(RT_COMPOUND_ASK))
        return out;
    const int n = AskI16(pack, 16);
    std::size_t at = 18 + 2 * static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
        // Read as unsigned, so that a part of 32768 bytes or more does not turn into a negative
        // length.
        const auto len = static_cast<uint16_t>(AskI16(pack, 18 + 2 * static_cast<std::size_t>(i)));
        out.emplace_back(pack.begin() + static_cast<std::ptrdiff_t>(at),
                         pack.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    return out;
}

class ReportBase : public ReportTest {};

// Pages hold 20 rows with inclusive bounds: 41 rows give 0 to 19, 20 to 39, and 40 alone.
TEST_F(ReportBase, FortyOneOwnStocksCutIntoThreePagesThatWrapForwardOnly) {
    WriteOwnStocks(41);
    auto& r = MakeReport(3);
    ASSERT_EQ(r.m_nRowCount, 41);
    ASSERT_EQ(r.m_nPageNumT, 3);
    EXPECT_EQ(r.m_PageInfoT[0].first, 0);
    EXPECT_EQ(r.m_PageInfoT[0].last, 19);
    EXPECT_EQ(r.m_PageInfoT[1].last, 39);
    EXPECT_EQ(r.m_PageInfoT[2].first, 40);
    EXPECT_EQ(r.m_PageInfoT[2].last, 40);

    r.PageUpAndDown(1); // backwards from the first page of a list stays
    EXPECT_EQ(r.m_nActivePage, 0);
    EXPECT_TRUE(wnd->sent.empty());
    // Page 7 does not exist; the number is held to the last page, 2, and the selection moves to
    // that page's first row, 40.
    r.SetReportPage(7);
    EXPECT_EQ(r.m_nActivePage, 2);
    EXPECT_EQ(r.m_nCurSelT, 40);
    r.PageUpAndDown(0);
    EXPECT_EQ(r.m_nActivePage, 0);
    // One packet for the jump by SetReportPage and one for the wrap; the refused step back sent
    // nothing.
    EXPECT_EQ(wnd->sent.size(), 2u);

    // Unchanged row and page counts keep the table as it is.
    r.m_PageInfoT[0].last = 18;
    // The 18 written above is a mark: a table cut anew would put 19 back.
    r.CutPageT(0);
    EXPECT_EQ(r.m_PageInfoT[0].last, 18);
}

// A ranking starts with 20 rows until an answer brings the total. With 57 the pages hold 20, 20
// and 17 rows, and stepping back from the first one wraps to the last, which the own-stock list
// refuses.
TEST_F(ReportBase, RankingPagesWrapBackwardsAndTakeTheAnswersTotal) {
    auto& r = MakeReport(1, 0x1101, 0);
    ASSERT_EQ(r.m_nRowCount, 20);
    r.RequestData(nullptr);
    ASSERT_EQ(wnd->sent.size(), 1u);
    std::vector<PaimingRecord> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(Ranked(0x1101, "6000" + std::to_string(10 + i), 10000, 10000 + 10 * (20 - i), 100 - i));
    EXPECT_EQ(Feed(RankingAnswer(r.GetLastPacketIndex(), r.GetKey(), rows, 57)), 1);
    EXPECT_EQ(r.m_nRowCount, 57);
    EXPECT_EQ(r.m_nPageNumT, 3);
    EXPECT_EQ(r.m_pData[0]->pValue()[22], 100);
    r.PageUpAndDown(1);
    EXPECT_EQ(r.m_nActivePage, 2);
    const std::vector<char>& ask = wnd->sent.back();
    EXPECT_EQ(AskI16(ask, 22), 40); // first row asked
    EXPECT_EQ(AskI16(ask, 24), 17); // rows of the last page

    // A page whose count the answer does not change.
    auto& fixed = MakeReport(1, 0x0800, 0);
    fixed.RequestData(nullptr);
    Feed(RankingAnswer(fixed.GetLastPacketIndex(), fixed.GetKey(), rows, 57));
    EXPECT_EQ(fixed.m_nRowCount, 20);
    EXPECT_EQ(fixed.m_nPageNumT, 1);
}

// RequestData packs its asks into one compound packet. With auto-push on, the second part is the
// data ask again under the push type; with it off only the first part remains.
TEST_F(ReportBase, ListAskIsOneCompoundWithItsPushCopy) {
    const auto stocks = WriteOwnStocks(3);
    auto& r = MakeReport(3);
    for (int autoPush : {1, 0}) {
        g_pDefStyle->m_nAutoPush = autoPush;
        wnd->sent.clear();
        r.RequestData(nullptr);
        ASSERT_EQ(wnd->sent.size(), 1u);
        const auto parts = Parts(wnd->sent[0]);
        ASSERT_EQ(parts.size(), autoPush ? 2u : 1u) << autoPush;
        const std::vector<char>& ask = parts[0];
        // 52 bytes: 20 up to the first code, three codes of 8, and 8 trailing zero bytes.
        ASSERT_EQ(ask.size(), 28u + 8 * 3);
        EXPECT_EQ(AskI16(ask, 0), RT_REPORT_DATA);
        EXPECT_EQ(static_cast<uint8_t>(ask[2]), r.GetLastPacketIndex());
        EXPECT_EQ(static_cast<int32_t>(AskU32(ask, 4)), r.GetKey());
        EXPECT_NE(r.GetKey(), 0);
        EXPECT_EQ(AskI16(ask, 16), 3);
        EXPECT_EQ(std::memcmp(ask.data() + 20, &stocks[0].m_ciStockCode, 8), 0);
        EXPECT_EQ(std::memcmp(ask.data() + 28, &stocks[1].m_ciStockCode, 8), 0);
        EXPECT_EQ(std::string(ask.end() - 8, ask.end()), std::string(8, '\0'));
        if (autoPush) {
            std::vector<char> push = parts[1];
            EXPECT_EQ(AskI16(push, 0), RT_AUTOPUSH_ASK);
            // Only the type differs between the two parts, so once the two type bytes are copied
            // over, the whole vectors can be compared.
            push[0] = ask[0];
            push[1] = ask[1];
            EXPECT_EQ(push, ask); // same index, key and codes
        }
        EXPECT_EQ(r.m_cSendAutoPush, 1);
    }
    EXPECT_EQ(sink->started, 2);

    // Bundled by a caller: appended, nothing sent.
    std::vector<std::vector<char>> ay;
    std::vector<int32_t> len;
    wnd->sent.clear();
    // The caller's 77 becomes the packet index in byte 2 instead of a fresh one, and the ask is
    // the bare 52 bytes without a compound around it.
    EXPECT_EQ(r.GetRequestData(nullptr, 77, &ay, &len, nullptr), 1);
    ASSERT_EQ(ay.size(), 1u);
    EXPECT_EQ(len[0], 52);
    EXPECT_EQ(static_cast<uint8_t>(ay[0][2]), 77);
    EXPECT_TRUE(wnd->sent.empty());
}

TEST_F(ReportBase, RankingAskBytes) {
    auto& r = MakeReport(1, 0x1201, 2);
    r.m_bAscending = 0;
    std::vector<char> ask = r.BuildPaimingAsk(9);
    // The count at 16 agrees with 8-byte units after the first 20 bytes: 20 + 3 * 8 = 44 here, and
    // 20 + 68 * 8 = 564 for the block ranking below.
    ASSERT_EQ(ask.size(), 44u);
    EXPECT_EQ(AskI16(ask, 0), RT_RANKING);
    EXPECT_EQ(ask[2], 9);
    EXPECT_EQ(AskI16(ask, 16), 3);
    EXPECT_EQ(AskI16(ask, 20), 0x1201);
    EXPECT_EQ(AskI16(ask, 22), 0);
    EXPECT_EQ(AskI16(ask, 24), 20);
    // The flag in the ask is the reverse of m_bAscending: 0 there becomes 1 here.
    EXPECT_EQ(ask[26], 1); // descending
    EXPECT_EQ(AskU32(ask, 28), 10051u);
    EXPECT_EQ(AskI16(ask, 32), 0);
    r.m_bAscending = 1;
    EXPECT_EQ(r.BuildPaimingAsk(9)[26], 0);

    // A block ranking names its block file in GBK, cut to 32 bytes.
    QPVReportInfo info;
    QPVCHqDataBuffer name("银行板块");
    info.SetData(&name, 0x0400, 0, 1, 0, nullptr);
    r.LoadReportInfo(&info, 0);
    ask = r.BuildPaimingAsk(1);
    ASSERT_EQ(ask.size(), 564u);
    EXPECT_EQ(AskI16(ask, 16), 68);
    EXPECT_EQ(AskI16(ask, 32), 5);
    // The string is built up to the first zero byte, so this also checks that the name, 8 bytes of
    // GBK and 4 of suffix, is terminated.
    EXPECT_EQ(std::string(ask.data() + 40), Gbk("银行板块") + ".blk");
    // Sixteen characters of two bytes fill the 32-byte field exactly, so the .blk suffix is cut
    // off whole.
    QPVCHqDataBuffer longName("一二三四五六七八九十一二三四五六");
    info.SetData(&longName, 0x0400, 0, 1, 0, nullptr);
    r.LoadReportInfo(&info, 0);
    ask = r.BuildPaimingAsk(1);
    EXPECT_EQ(std::string(ask.data() + 40, 32), Gbk("一二三四五六七八九十一二三四五六"));
    EXPECT_EQ(ask[72], '\0'); // not terminated inside the field, the rest is zero
}

// An answer is matched by the pane's key and by the index of its own last ask. A push is judged by
// the pane's state instead, so before the first answer it is dropped.
TEST_F(ReportBase, TakesOnlyItsOwnLastAnswer) {
    WriteOwnStocks(2);
    auto& r = MakeReport(3);
    const CodeInfo c0 = r.m_pData[0]->Stock.m_ciStockCode;
    const std::string rec = StockRecord(c0, StockTail(10500, 10100), 10000);
    // A push before any answer is dropped.
    EXPECT_EQ(Feed(PushAnswer({rec})), 0);
    r.RequestData(nullptr);
    // Read before QPVPacketIndex moves on: the pane must compare with the index it sent, not with
    // the counter's present value.
    const uint8_t idx = r.GetLastPacketIndex();
    QPVPacketIndex(1); // another asker moves the process-wide counter on
    struct Case {
        const char* what;
        uint8_t index;
        int32_t key;
        int taken;
    } cases[] = {
        {"foreign key", idx, r.GetKey() + 1, 0},
        {"stale index", static_cast<uint8_t>(idx - 1), r.GetKey(), 0},
        {"own answer after another ask", idx, r.GetKey(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Feed(ReportAnswer(c.index, c.key, {rec})), c.taken) << c.what;
    EXPECT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), 1);
    EXPECT_EQ(sink->events.back().wParam, 3u);
    EXPECT_EQ(view.loads, 1);
    EXPECT_EQ(Feed(PushAnswer({})), 0); // a push needs records
    EXPECT_EQ(Feed(PushAnswer({rec})), 1);
    EXPECT_EQ(r.m_cSendAutoPush, 2);
    EXPECT_EQ(view.loads, 2);
    EXPECT_EQ(Feed(std::string(10, '\0')), 0); // shorter than a head
}

// Records are applied by position: the second one carries a Hong Kong code that is not among the
// own stocks, and it still lands in row 1.
TEST_F(ReportBase, ListAnswerFillsRowsInPlace) {
    const auto stocks = WriteOwnStocks(3);
    auto& r = MakeReport(3);
    r.RequestData(nullptr);
    const CodeInfo hk = QPVMakeCodeInfo(0x2000, "00005");
    HqHKStockRealTime hkTail{};
    // Not zero, so that the 0 found in row 1 later proves this price was left out.
    hkTail.m_lNewPrice = 777;
    HqStockRealTime d = StockTail(10500, 10100, 1000000000u, 100);
    d.m_lSellCount5 = 55;
    const std::string answer = ReportAnswer(r.GetLastPacketIndex(), r.GetKey(),
                                            {StockRecord(stocks[0].m_ciStockCode, d, 10000, 321, 9),
                                             TailRecord(hk, hkTail, 4321)});
    ASSERT_EQ(Feed(answer), 1);
    const QPVUserReportData& row = *r.m_pData[0];
    EXPECT_EQ(GetStockInfoName(row.Stock).GetNsString(), "股票0"); // the list's name stays
    EXPECT_EQ(row.Stock.m_lPrevClose, 10000);
    // Slots 0, 9, 3 and 10 hold the price, open, volume and hand size given to StockTail, and 21
    // the fifth ask count. Slots 22, 4 and 23 hold the 321, 9 and 10000 given to StockRecord.
    const int32_t* v = row.pValue();
    EXPECT_EQ(v[0], 10500);
    EXPECT_EQ(v[3], 1000000000);
    EXPECT_EQ(v[4], 9);
    EXPECT_EQ(v[7], 10490);
    EXPECT_EQ(v[9], 10100);
    EXPECT_EQ(v[10], 100);
    EXPECT_EQ(v[11], 123456);
    EXPECT_EQ(v[12], 11);
    EXPECT_EQ(v[15], 22);
    EXPECT_EQ(v[21], 55);
    EXPECT_EQ(v[22], 321);
    EXPECT_EQ(v[23], 10000);
    // A Hong Kong record sets the row's code, not its values.
    EXPECT_EQ(QPVComCodeInfo(&r.m_pData[1]->Stock.m_ciStockCode, &hk), 0);
    EXPECT_EQ(r.m_pData[1]->Stock.m_lPrevClose, 4321);
    EXPECT_EQ(r.m_pData[1]->pValue()[0], 0);

    // Cells of the page: change, percent, volume in hands, code.
    auto page = r.GetGridData();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nRowCount, 3);
    EXPECT_EQ(page->pHeads->at(1).GetNsString(), "最新");
    EXPECT_EQ(Cell(0, 0), "股票0");
    // Prices are held in thousandths: 10500 shows as 10.50, the change 10500 - 10000 as 0.50, and
    // 500 / 10000 as 5.00%.
    EXPECT_EQ(Cell(0, 1), "+10.50");
    EXPECT_EQ(Cell(0, 2), " 0.50");
    EXPECT_EQ(Cell(0, 3), " 5.00%"); // no plus on the percent
    EXPECT_EQ(Cell(0, 12), " 600000");
    EXPECT_EQ(report->m_pGridData.IsChangeAt(0, 1), 0);
}

// An answer without records is still taken and reported, so empty ones are enough to see the page
// kind in wParam: 5 for recent stocks, 4 for a block.
TEST_F(ReportBase, RecentAndBlockPagesReportTheirKind) {
    StockUserInfo s = MakeStock(0x1101, "600000", "浦发银行", 1000);
    QPVCMsgWnd::AddRecentBrowse(&s, 0);
    auto& recent = MakeReport(4, 0x1101, 0, 3);
    ASSERT_EQ(recent.m_nRowCount, 1);
    recent.RequestData(nullptr);
    Feed(ReportAnswer(recent.GetLastPacketIndex(), recent.GetKey(), {}));
    ASSERT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), 1);
    EXPECT_EQ(sink->events.back().wParam, 5u);

    std::vector<StockUserInfo> ay{s};
    // The block is really saved, so the next check finds no rows because of the path in the name
    // and not because the block is missing.
    QPVUserDefineBlock::SaveBlockStockInfo("我的板块", &ay);
    // A block name that is no plain file name reads nothing.
    EXPECT_EQ(MakeReport(4, 0x1101, 0, 0, "../Block/我的板块").m_nRowCount, 0);
    auto& block = MakeReport(4, 0x1101, 0, 0, "我的板块");
    ASSERT_EQ(block.m_nRowCount, 1);
    block.RequestData(nullptr);
    Feed(ReportAnswer(block.GetLastPacketIndex(), block.GetKey(), {}));
    EXPECT_EQ(sink->events.back().wParam, 4u);
}

// The codes on a ranking page are known only from the answer, so nothing can be subscribed with
// the ask. The subscription follows as a second packet once the answer is in.
TEST_F(ReportBase, RankingAnswerRowsAndTheFirstPush) {
    auto& r = MakeReport(1, 0x1101, 0);
    r.RequestData(nullptr);
    ASSERT_EQ(r.m_cSendAutoPush, 0);
    PaimingRecord fut = Ranked(0x4001, "IF01", 3500000, 3510000, 28);
    // Differs from the previous close, so a mix-up of slots 4 and 21 would show.
    fut.m_lCurrent = 99;
    std::vector<PaimingRecord> rows{Ranked(0x1101, "600000", 10000, 11000, 1000),
                                    Ranked(0x1101, "600001", 10000, 10500, 500), fut};
    ASSERT_EQ(Feed(RankingAnswer(r.GetLastPacketIndex(), r.GetKey(), rows, 20)), 1);
    EXPECT_EQ(sink->events.back().code, QPV_BACK_DATA_ARRIVED);
    EXPECT_EQ(sink->events.back().wParam, 2u);
    EXPECT_TRUE(r.IsTimerPending());
    // The subscription of the page went out inside a compound, with no key.
    ASSERT_EQ(wnd->sent.size(), 2u);
    const auto parts = Parts(wnd->sent[1]);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(AskI16(parts[0], 0), RT_AUTOPUSH_ASK);
    EXPECT_EQ(AskU32(parts[0], 4), 0u);
    EXPECT_EQ(AskI16(parts[0], 16), 20);
    EXPECT_EQ(r.m_cSendAutoPush, 1);
    // A futures row's reference is its previous close, not the current volume.
    EXPECT_EQ(r.m_pData[2]->pValue()[21], 3500000);
    EXPECT_EQ(r.m_pData[2]->pValue()[4], 99);

    // Before a push the ranking column shows the server's figure.
    r.GetGridData();
    EXPECT_EQ(Cell(0, 1), "+11.00");
    EXPECT_EQ(Cell(0, 2), " 1.00"); // the change; a rise shows no plus
    // The answer ranks 600000 with the figure 1000, which shows as 1.00%. Its prices, 10000 to
    // 11000, would give 10.00%, so the cell can only come from the server's figure.
    EXPECT_EQ(Cell(0, 3), " 1.00%");
    // A push moves the second stock to the top: re-sorted, figures computed here, changes marked.
    ASSERT_EQ(Feed(PushAnswer({StockRecord(rows[1].m_ciStockCode, StockTail(12000, 10000), 10000)})), 1);
    // 600001 now stands 20% up against the 10% of 600000, so the local sort swaps the two.
    EXPECT_EQ(QPVCodeInfoText(r.m_pData[0]->Stock.m_ciStockCode), "600001");
    r.GetGridData();
    EXPECT_EQ(Cell(0, 3), " 20.00%");
    EXPECT_EQ(r.m_pGridData.IsChangeAt(0, 3), 1);

    // Auto-push off: a ranking page never subscribes.
    g_pDefStyle->m_nAutoPush = 0;
    wnd->sent.clear();
    r.RequestData(nullptr);
    Feed(RankingAnswer(r.GetLastPacketIndex(), r.GetKey(), rows, 20));
    EXPECT_EQ(wnd->sent.size(), 1u);
    EXPECT_EQ(r.m_cSendAutoPush, 0);
    EXPECT_EQ(Feed(PushAnswer({StockRecord(rows[1].m_ciStockCode, StockTail(12000, 10000), 10000)})), 0);
}

TEST_F(ReportBase, ReSortKeepsFlatPagesAndPutsMissingOpensAtTheEnd) {
    auto& r = MakeReport(1, 0x1101, 0);
    r.RequestData(nullptr);
    std::vector<PaimingRecord> rows{Ranked(0x1101, "600000", 10000, 10000, 0),
                                    Ranked(0x1101, "600001", 10000, 10000, 0),
                                    Ranked(0x1101, "600002", 10000, 10000, 0)};
    Feed(RankingAnswer(r.GetLastPacketIndex(), r.GetKey(), rows, 3));
    auto order = [&] {
        std::string s;
        for (const auto& row : r.m_pData)
            s += QPVCodeInfoText(row->Stock.m_ciStockCode).substr(5);
        return s;
    };
    // SortPaimingRow sorts only while this state is not 0; setting it here makes the test
    // independent of what the answer did.
    r.m_cSendAutoPush = 1;
    // Every change within 1e-5: left as the server ordered it.
    r.m_pData[2]->pValue()[1] = 10000;
    r.SortPaimingRow(0, 3);
    EXPECT_EQ(order(), "012");
    // Row 0 without an open price sorts as missing: last when descending, first ascending.
    r.m_pData[0]->pValue()[9] = 0;
    // Row 1 now stands 10% below its close and row 2 10% above, so descending gives 2, 1 and then
    // row 0, which has no open.
    r.m_pData[1]->pValue()[1] = 9000;
    r.m_pData[2]->pValue()[1] = 11000;
    r.m_bAscending = 0;
    r.SortPaimingRow(0, 3);
    EXPECT_EQ(order(), "210");
    r.m_bAscending = 1;
    r.SortPaimingRow(0, 3);
    EXPECT_EQ(order(), "012");
    // No subscription: no local sort.
    r.m_cSendAutoPush = 0;
    // Descending would give 210 again; the order staying 012 shows that the rows were not sorted.
    r.m_bAscending = 0;
    r.SortPaimingRow(0, 3);
    EXPECT_EQ(order(), "012");
}

// Each case uses either the server's figure, 1234 in slot 22, or one worked out from the row. The
// unit, decimals, close and value are passed by address and rewritten by the call, so they are set
// anew per case; the returned mask tells how to print them.
TEST_F(ReportBase, RankingFigurePerItem) {
    auto& r = MakeReport(1, 0x1101, 0);
    QPVUserReportData row;
    row.Data(QPVCReportBase::kValueCount);
    row.Stock = MakeStock(0x1101, "600000", "x", 10000, 2000000);
    int32_t* v = row.pValue();
    // Chosen for round results: a rise of 1000 on 10000 is 10.00%, the span 11500 - 9500 on 10000
    // is 20.00, 10^9 over a hand of 100 is 10000000, and the book (300 - 100) / (300 + 100) is
    // 50.00%.
    v[0] = v[1] = v[2] = 11000;
    v[3] = 1000000000; // 10^9 hands
    v[5] = 11500;
    v[6] = 9500;
    v[10] = 100;
    v[11] = 2000000000;
    v[12] = 300;
    v[15] = 100;
    v[22] = 1234;
    wnd->m_othData.m_nTimeOld = 119;
    struct Case {
        int16_t item;
        bool server;
        int32_t mask;
        const char* text;
    } cases[] = {
        {0, false, 69, "+10.00%"}, {0, true, 69, "+1.23%"},  {1, false, 65, "+20.00"},
        {1, true, 65, "+12.34"},   {2, false, 17, "+10000000"}, {2, true, 17, "+12"},
        {3, false, 65, "+10.00"},  {3, true, 65, "+12.34"},  {4, false, 65, "+200000"},
        {5, false, 69, "+50.00%"}, {6, true, 69, "+0.00%"},  {7, false, 65, "+1.23"},
        {4104, false, 65, "+1.23"}, {9, false, 0, ""},
    };
    for (const auto& c : cases) {
        r.m_nPageItem = c.item;
        int64_t unit = 1000, close = 10000, value = v[2];
        int16_t dec = 2;
        const int32_t mask = r.GetPaimingCalData(&row, &unit, &dec, &close, &value, c.server);
        EXPECT_EQ(mask, c.mask) << c.item << c.server;
        if (!mask)
            continue;
        // LongToString is given 32-bit values. Both numbers are divided by 10 together, so their
        // quotient stays the same but for the digits dropped.
        while (std::llabs(value) > INT32_MAX || unit > INT32_MAX) {
            value /= 10;
            unit /= 10;
        }
        QPVCHqDataBuffer text;
        EXPECT_EQ(std::string(QPVCMsgWnd::LongToString(static_cast<int32_t>(value), static_cast<int32_t>(close),
                                                       static_cast<int32_t>(unit), dec, &text, mask & ~1)),
                  c.text)
            << c.item << c.server;
    }
    // Zero divisors give no figure: no close, no five-day volume, an empty book.
    struct Guard {
        int16_t item;
        int64_t close;
        uint32_t fiveDay;
    } guards[] = {{0, 0, 1}, {1, 0, 1}, {3, 10000, 0}};
    for (const auto& g : guards) {
        r.m_nPageItem = g.item;
        row.Stock.m_l5DayVol = g.fiveDay;
        // value starts at 11000, so a 0 afterwards was written by the call and is not left over.
        int64_t unit = 1000, close = g.close, value = v[2];
        int16_t dec = 2;
        r.GetPaimingCalData(&row, &unit, &dec, &close, &value, false);
        EXPECT_EQ(value, 0) << g.item;
    }
    r.m_nPageItem = 5;
    v[12] = v[15] = 0;
    int64_t unit = 1000, close = 0, value = v[2];
    int16_t dec = 2;
    r.GetPaimingCalData(&row, &unit, &dec, &close, &value, false);
    EXPECT_EQ(value, 0);
    // No latest price: no figure at all.
    v[0] = 0;
    EXPECT_EQ(r.GetPaimingCalData(&row, &unit, &dec, &close, &value, false), 0);
}

// In share and futures rankings column 1 carries the name of the ranking item, and the market can
// change the word: item 4 is 总值 for shares and 总持仓 for futures. Fund markets bring heads of their
// own. Column 12 stays the code in these cases.
TEST_F(ReportBase, HeadsPerPageAndMarket) {
    struct Case {
        int kind;
        uint16_t market;
        int16_t item;
        const char* h1;
        const char* h2;
        const char* h3;
    } cases[] = {
        {3, 0x1101, 0, "最新", "涨幅", "涨跌"},        {1, 0x1101, 0, "涨幅", "最新", "涨跌"},
        {1, 0x1101, 4, "总值", "最新", "涨跌"},        {1, 0x4001, 4, "总持仓", "最新", "涨跌"},
        {1, 0x1101, 6, "换手率", "最新", "涨跌"},      {1, 0x1101, 4104, "市盈率", "最新", "涨跌"},
        {1, 0x4604, 8, "万份收益", " ", "七日年化收益"}, {1, 0x4601, 0, "净值", "累计净值", "涨跌"},
        {1, 0x8100, 1, "振幅", "最新", "涨跌"},
    };
    for (const auto& c : cases) {
        auto& r = MakeReport(c.kind, c.market, c.item);
        EXPECT_EQ(r.m_strHeadName[1].GetNsString(), c.h1) << c.market << " " << c.item;
        EXPECT_EQ(r.m_strHeadName[2].GetNsString(), c.h2) << c.market;
        EXPECT_EQ(r.m_strHeadName[3].GetNsString(), c.h3) << c.market;
        EXPECT_EQ(r.m_strHeadName[12].GetNsString(), "代码");
    }
}

TEST_F(ReportBase, ColumnPagesOfANarrowScreen) {
    auto& r = MakeReport(3);
    EXPECT_EQ(r.m_nColWidth, (std::vector<int32_t>{60, 102, 72, 70, 56, 56, 56, 56, 56, 56, 56, 56, 56}));
    const QPVReportShared& s = QPVReportSharedState();
    ASSERT_EQ(s.g_cColPageCount, 4);
    // The ranges are half-open: {1, 4} is columns 1 to 3. Column 0 takes its 60 on each page, so
    // 60 + 102 + 72 + 70 = 304 fits into 312 and another 56 does not. The second page takes 60 + 4
    // * 56 = 284.
    const std::vector<std::pair<int, int>> want{{1, 4}, {4, 8}, {8, 12}, {12, 13}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(s.g_nReportColPage[i].first, want[i].first) << i;
        EXPECT_EQ(s.g_nReportColPage[i].last, want[i].second) << i;
    }
    // Too narrow for any two columns: one page per column.
    r.m_rectDisp = {0, 0, 100, 416};
    r.AutoScaleColWidth();
    // Twelve columns besides the first, one page each: a page gets at least one column even where
    // the room is too small for it.
    ASSERT_EQ(s.g_cColPageCount, 12);
    EXPECT_EQ(s.g_nReportColPage[11].first, 12);
    EXPECT_EQ(s.g_nReportColPage[11].last, 13);
    // An exact fit ends a page after the column: 60 + 102 + 72 + 70 = 304 of 312.
    r.m_rectDisp = {0, 0, 304 + 8 + 7, 416};
    r.AutoScaleColWidth();
    EXPECT_EQ(s.g_nReportColPage[0].last, 4);
    EXPECT_EQ(s.g_nReportColPage[1].first, 4);
}

TEST_F(ReportBase, OpenedRowGoesUpAfterATenthOfASecond) {
    const auto stocks = WriteOwnStocks(3);
    auto& r = MakeReport(3);
    r.m_nCurSelT = 1;
    r.OnMessageClick(0, 1);
    // 0.05 and then 0.06 more pass the tenth of a second, so the first check sees the event still
    // waiting and the second sees it arrive.
    advance(0.05);
    EXPECT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 0);
    advance(0.06);
    ASSERT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 1);
    EXPECT_EQ(std::memcmp(&sink->events.back().stock, &stocks[1], sizeof(StockUserInfo)), 0);
    // The redraw timer after a ranking answer, and nothing pending once the pane goes.
    r.startTimer(3.0, 0, true);
    const int before = view.full;
    advance(3.0);
    EXPECT_EQ(view.full, before + 1);
    r.startTimer(3.0, 0, true);
    r.OnMessageClick(0, 1);
    // The window and the fixture both let go, so the pane is destroyed with a timer and an opened
    // row still pending. Five seconds later the count must still be 1.
    wnd->m_pPrice.reset();
    report.reset();
    advance(5.0);
    EXPECT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 1);
}

// Neighbours wrap around at both ends. A code that is not among the rows has none, and the result
// is then null, so it must be checked before use.
TEST_F(ReportBase, NeighboursWithinThePage) {
    const auto stocks = WriteOwnStocks(3);
    auto& r = MakeReport(3);
    EXPECT_EQ(QPVCodeInfoText(r.GetNextStock(&stocks[2].m_ciStockCode)->m_ciStockCode), "600000");
    EXPECT_EQ(QPVCodeInfoText(r.GetPreviousStock(&stocks[0].m_ciStockCode)->m_ciStockCode), "600002");
    EXPECT_EQ(QPVCodeInfoText(r.GetNextStock(&stocks[0].m_ciStockCode)->m_ciStockCode), "600001");
    const CodeInfo other = QPVMakeCodeInfo(0x1201, "000001");
    EXPECT_EQ(r.GetNextStock(&other), nullptr);
}

} // namespace

namespace {

class ReportCommands : public ReportTest {};

TEST_F(ReportCommands, FundHeadsChooseTheRankingItem) {
    struct Case {
        uint16_t market;
        int col;
        // -1 marks a head that selects nothing: the item stays and no ask goes out.
        int16_t item;
    } cases[] = {{0x4604, 1, 8}, {0x4604, 3, 9}, {0x4604, 2, -1}, {0x4601, 1, 8},
                 {0x4601, 2, 16}, {0x4601, 3, 0}, {0x4601, 4, -1}};
    for (const auto& c : cases) {
        // With 9 and 16 as start items, the cases {0x4604, 3, 9} and {0x4601, 2, 16} tap the item
        // already shown; it stays, yet an ask is still sent.
        auto& r = MakeReport(1, c.market, c.market == 0x4604 ? 9 : 16);
        const int16_t before = r.m_nPageItem;
        wnd->sent.clear();
        r.OnClickHeadCol(c.col);
        EXPECT_EQ(r.m_nPageItem, c.item < 0 ? before : c.item) << c.market << " " << c.col;
        EXPECT_EQ(wnd->sent.size(), c.item < 0 ? 0u : 1u);
        if (c.item >= 0) {
            EXPECT_EQ(wnd->m_sStartPage.m_riReportInfo.m_nPageItem, c.item);
        }
    }
    // The item already shown reverses the order; stock rankings ignore head taps.
    auto& r = MakeReport(1, 0x4601, 8);
    const int8_t asc = r.m_bAscending;
    r.OnClickHeadCol(1);
    EXPECT_NE(r.m_bAscending, asc);
    auto& s = MakeReport(1, 0x1101, 0);
    s.OnClickHeadCol(1);
    EXPECT_EQ(s.m_nPageItem, 0);
}

TEST_F(ReportCommands, MenuIds) {
    auto& r = MakeReport(1, 0x1101, 0);
    r.OnMenuMsg(1743); // volume
    EXPECT_EQ(r.m_nPageItem, 2);
    EXPECT_EQ(r.m_strHeadName[1].GetNsString(), "成交量");
    r.OnMenuMsg(1750); // beyond the market's items: back to the default
    EXPECT_EQ(r.m_nPageItem, 0);
    const int8_t asc = r.m_bAscending;
    // 1740 selects item 0, which is current again after the fallback, so choosing it turns the
    // order round instead of changing the item.
    r.OnMenuMsg(1740);
    EXPECT_NE(r.m_bAscending, asc);
    EXPECT_EQ(r.OnMenuMsg(1761), 0); // 涨速 is not the pane's
    auto& futures = MakeReport(1, 0x4001, 0);
    futures.OnMenuMsg(1744); // no volume ratio for futures
    EXPECT_EQ(futures.m_nPageItem, 0);
    EXPECT_EQ(futures.m_strHeadName[4].GetNsString(), "成交量");
}

TEST_F(ReportCommands, FundCells) {
    auto& r = MakeReport(1, 0x4601, 0);
    r.RequestData(nullptr);
    // Fund values carry four decimals: 15230 shows as 1.5230, and (15230 - 15000) / 15000 gives
    // 1.53%.
    PaimingRecord fund = Ranked(0x4601, "519999", 15000, 15230, 0);
    fund.m_lBuyPrice = 25100; // the accumulated net value travels in the best-bid slot
    Feed(RankingAnswer(r.GetLastPacketIndex(), r.GetKey(), {fund}, 1));
    // GetGridData prepares the cells from the rows, so it has to run after Feed and before Cell
    // reads them.
    r.GetGridData();
    EXPECT_EQ(Cell(0, 1), "+1.5230"); // the sign is the view's to hide, as for prices
    EXPECT_EQ(Cell(0, 2), " 2.5100");
    EXPECT_EQ(Cell(0, 3), " 1.53%");
    EXPECT_EQ(Cell(0, 12), " 519999");
    EXPECT_EQ(r.m_pGridData.GetColorDataAt(0, 1), static_cast<int32_t>(g_pDefStyle->m_UpColor));
    // A money-market fund: income per 10,000 units and the seven-day yield.
    auto& m = MakeReport(1, 0x4604, 8);
    m.RequestData(nullptr);
    PaimingRecord money = Ranked(0x4604, "519888", 10000, 12345, 0);
    money.m_lTotal = 23456; // the yield travels in the volume slot
    Feed(RankingAnswer(m.GetLastPacketIndex(), m.GetKey(), {money}, 1));
    m.GetGridData();
    // 12345 shows as 1.2345 and 23456 as 2.35%, rounded from 2.3456; the column between them stays
    // empty for this market.
    EXPECT_EQ(Cell(0, 1), "+1.2345");
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(Cell(0, 3), " 2.35%");
}

// SetCode takes short digit strings as page numbers: 63 opens the 0x1201 ranking and 88 the own
// stocks. A six-digit stock code changes nothing, so the pane stays on the page it had.
TEST_F(ReportCommands, KeypadPages) {
    auto& r = MakeReport(0);
    r.SetCode("63", 9);
    EXPECT_EQ(r.m_nKeyPos, 1);
    EXPECT_EQ(r.m_nReportType, 0x1201);
    EXPECT_TRUE(r.IsPaiming());
    EXPECT_EQ(r.m_strPageName.GetNsString(), "深证A股排名");
    r.SetCode("88", 2);
    EXPECT_TRUE(r.IsUserStock());
    r.SetCode("600000", 1); // a stock code is no page
    EXPECT_TRUE(r.IsUserStock());
}

} // namespace
