/*
 * Drives page changes by sending numbered messages to QPVUIBaseVCMsg and checking the navigation
 * stack. A test first asks the shared registry for a page, which also makes the shell wait for
 * that page, and then reports its arrival with 3599. The checks read the depth, the kind on top
 * and the last flip mode. The home screen counts as one level, so a depth of 2 means a single page
 * above it.
 */
#include "ShellFixture.h"

using namespace shelltest;
using DO = QPVCDisplayObject;

namespace {
class Navigation : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        RegisterQuotePages();
    }
    StockUserInfo stock = MakeStock(0x1101, "600000");
    // A page of kind `d`, made by the registry, pushed.
    void Show(int32_t d) {
        Request(d);
        Push(g_pDisplayObj->GetDisplayObjPtr(d));
    }
    // Calls the registry's Init method for the kind with the refresh argument true, which makes
    // the page and leaves the shell waiting for it. Nothing is pushed here; that is left to Show
    // or Arrive.
    void Request(int32_t d) {
        QPVReportInfo r;
        switch (d) {
        case DO::kTrend: g_pDisplayObj->InitTrend(&stock, 0, true); break;
        case DO::kKLine: g_pDisplayObj->InitKLine(&stock, true); break;
        case DO::kNewPrice: g_pDisplayObj->InitNewPrice(&stock, 0, true); break;
        case DO::kDetail: g_pDisplayObj->InitDetail(&stock, 0, true); break;
        case DO::kReport: g_pDisplayObj->InitReport(&r, true); break;
        case DO::kUserStock: g_pDisplayObj->InitUserStock(&r, true); break;
        default: break;
        }
    }
    void Arrive(int32_t d) { QPVUIBaseVCMsg::OnMsg(3599, QPVMsgParam::Integer(d), 0); }
};
} // namespace

TEST_F(Navigation, ArrivedPagesReplaceEachOtherWithAFlip) {
    struct Case {
        int32_t onTop, arrives, mode;
    } cases[] = {
        {DO::kKLine, DO::kTrend, 2},    {DO::kNewPrice, DO::kTrend, 1}, {DO::kTrend, DO::kKLine, 1},
        {DO::kNewPrice, DO::kKLine, 2}, {DO::kTrend, DO::kNewPrice, 2}, {DO::kKLine, DO::kNewPrice, 1},
    };
    // 3400 first takes the stack back to home, so pages of the case before cannot add to the
    // depth.
    for (auto& c : cases) {
        QPVUIBaseVCMsg::OnMsg(3400);
        Show(c.onTop);
        Request(c.arrives);
        Arrive(c.arrives);
        EXPECT_EQ(Depth(), 2u) << c.onTop << "->" << c.arrives; // replaced, not stacked
        EXPECT_EQ(Top(), g_pDisplayObj->GetDisplayObj(c.arrives));
        // Trend, K-line, new price and back to trend is the forward ring and gives 1; the opposite
        // direction gives 2. Trend to K-line is 1, K-line to trend is 2.
        EXPECT_EQ(QPVUIBaseVCMsg::s_nLastFlipMode, c.mode) << c.onTop << "->" << c.arrives;
    }
}

TEST_F(Navigation, OnlyTheAwaitedPageAppears) {
    Request(DO::kTrend);
    QPVUIBaseVCMsg::OnMsg(3413); // another number since the request
    Arrive(DO::kTrend);
    EXPECT_EQ(Depth(), 1u);

    Request(DO::kTrend);
    // While this flag is set, even the awaited page must not appear.
    g_nQPVOpenFirst = 1;
    Arrive(DO::kTrend);
    EXPECT_EQ(Depth(), 1u);

    g_nQPVOpenFirst = 0;
    Request(DO::kTrend);
    // A page that was not asked for is ignored without ending the wait, so the trend page arriving
    // next is still shown.
    Arrive(DO::kKLine);
    EXPECT_EQ(Depth(), 1u);
    Arrive(DO::kTrend);
    EXPECT_EQ(Depth(), 2u);
    // Cancel on the busy overlay forgets it too.
    Request(DO::kKLine);
    g_pDisplayObj->CancelObj();
    Arrive(DO::kKLine);
    EXPECT_EQ(TopKind(), DO::kTrendKind);
}

TEST_F(Navigation, OwnStocksGoOverHomeUnlessOnTop) {
    Show(DO::kTrend);
    Request(DO::kUserStock);
    Arrive(DO::kUserStock);
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(TopKind(), DO::kListKind);
    // Set by hand to say that own stocks is on top, so the second arrival must not add a level.
    g_pDisplayObj->m_nDisplayObjID = DO::kUserStock;
    Arrive(DO::kUserStock);
    EXPECT_EQ(Depth(), 2u);
}

TEST_F(Navigation, ASearchOverAListOfTheSameKindGoesWithIt) {
    Show(DO::kReport);
    // The stack is now home, list and search, three deep. The arriving list has to remove both
    // upper screens to end at 2, and no flip is used.
    Push(QPVScreenTable::Make(DO::kSearchKind));
    Request(DO::kReport);
    Arrive(DO::kReport);
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(Top(), g_pDisplayObj->m_pReport.get());
    EXPECT_EQ(QPVUIBaseVCMsg::s_nLastFlipMode, 0);
}

TEST_F(Navigation, TickDealsGoBeforeTheArrivedPage) {
    Show(DO::kTrend);
    // Tick deals lies over the trend page, so the depth is 3. Both have to go for the K-line page
    // to end at 2.
    Show(DO::kDetail);
    Request(DO::kKLine);
    Arrive(DO::kKLine);
    EXPECT_EQ(Depth(), 2u);
    EXPECT_EQ(TopKind(), DO::kKLineKind);
}

TEST_F(Navigation, NextAndPreviousPageKinds) {
    struct Case {
        int32_t onTop, n;
        const char* opens; // "" nothing
    } cases[] = {
        {DO::kTrend, 3598, DO::kNewPriceKind}, {DO::kTrend, 3597, DO::kKLineKind},
        {DO::kKLine, 3598, DO::kTrendKind},    {DO::kKLine, 3597, DO::kNewPriceKind},
        {DO::kReport, 3598, DO::kNewPriceKind}, {DO::kReport, 3597, DO::kTrendKind},
        {DO::kNewPrice, 3598, DO::kKLineKind}, {DO::kNewPrice, 3597, DO::kTrendKind},
        {DO::kDetail, 3598, ""},
    };
    for (auto& c : cases) {
        QPVUIBaseVCMsg::OnMsg(3400);
        Show(c.onTop);
        // Drops the page made by Show, so the count below covers what the message opened.
        made.clear();
        QPVUIBaseVCMsg::OnMsg(c.n, QPVMsgParam::Stock(stock), 0);
        if (*c.opens == 0) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << c.onTop << " " << c.n;
        EXPECT_EQ(Last()->kind, c.opens) << c.onTop << " " << c.n;
    }
    // An open-end fund stays where it is.
    QPVUIBaseVCMsg::OnMsg(3400);
    Show(DO::kKLine);
    made.clear();
    // The K-line page with 3598 opens the trend page in the table above; here the stock's market
    // 0x4604 prevents it.
    QPVUIBaseVCMsg::OnMsg(3598, QPVMsgParam::Stock(MakeStock(0x4604, "000001")), 0);
    EXPECT_TRUE(made.empty());
}
