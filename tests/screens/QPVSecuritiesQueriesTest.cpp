/*
 * Drives the trading query screens by taps against a simulated trade server whose date and time
 * are fixed. Open starts the service, sets the login state and sends a function number; the grid
 * that then comes to the top of the navigation stack is what the tests work on. They compare its
 * rows, its last request and the displayed text with what the server holds or logged. Requests are
 * asynchronous, so a test keeps a copy of LastSent before a tap and then pumps until it has
 * changed and the grid is idle.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/QPVServerListDeal.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "screens/trade/QPVDayCommissionDetailViewController.h"
#include "screens/trade/QPVDealTypeSelectViewController.h"
#include "screens/trade/QPVFundsDetailsDateViewController.h"
#include "screens/trade/QPVSecuritiesQueries.h"
#include "platform/core/Clock.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/ServiceFixture.h"
#include "tradesim/Request.h"

namespace {

class QPVSecuritiesQueriesTest : public shelltest::ServiceTest {
protected:
    // The base set-up runs first; Restart then puts a server with this fixture's own options in
    // place, with an empty script.
    void setUpPlatform() override {
        ServiceTest::setUpPlatform();
        Restart("");
    }
    // The simulator at a trading moment, accepting the screens without a login token.
    void Restart(const std::string& script) {
        // Releases the old server before the new one is built. The assignment below would destroy
        // it only after the new one had been constructed.
        trade.reset();
        tradesim::TradeServer::Options to;
        to.dataDir = projectSourceDir() + "/tools/tradesim/demo";
        to.today = 20261218; // a Friday
        to.timeOfDay = "100000";
        to.checkToken = false;
        to.rejectFallingReqno = true;
        to.script = script;
        // The callback captures the fixture and appends to log, which Restart does not clear, so
        // counts run on across restarts within one test.
        to.log = [this](const std::string& line) { log.push_back(line); };
        trade = std::make_unique<tradesim::TradeServer>(to);
        std::string err;
        // A fatal assertion leaves only the function it stands in, which must return void; the
        // calling test itself goes on.
        ASSERT_TRUE(trade->start(&err)) << err;
    }
    // Returns null if no query grid is on top within 5 seconds, so callers that use the result
    // assert it first. The login state is set before the message that opens the screen.
    QPVNewSearchGird* Open(const std::string& function, bool black = true) {
        StartService("3400", black);
        QPVServerListDeal::SetTradeLogState(true, 1);
        QPVUIBaseVCMsg::OnMsg(std::stoi(function));
        runUntil([&] { display(); return Top() != nullptr; }, 5);
        return Top();
    }
    // Null both when there is no navigation controller and when the top screen is not a query
    // grid, so it also serves to tell that a grid has closed.
    QPVNewSearchGird* Top() {
        return g_navigationController ? dynamic_cast<QPVNewSearchGird*>(g_navigationController->topViewController())
                                      : nullptr;
    }
    // Waits for rows as well as for the end of the request. A query that rightly answers with no
    // rows would therefore run into the 10-second limit and return false.
    bool WaitIdle(QPVNewSearchGird* g) {
        return runUntil([&] {
            display();
            return !g->IsBusy() && !g->Rows().empty();
        }, 10);
    }
    // A tap on row k (1 = first data row) at x in the grid (0-77 the fixed column).
    void TapRow(QPVNewSearchGird* g, float x, int k) {
        // A condition that is never true makes this a plain half-second pause, which keeps the tap
        // apart from an earlier one.
        runUntil([] { return false; }, 0.5);
        DismissStartNotice();
        // Rows are 34 points high and the header is row 0, so adding 17 hits the middle: k = 3
        // gives y = 34 * 3 + 17 = 119. An x above 77 lands in the scrolling part although the
        // point is given in the fixed column's coordinates.
        tap(g->FirstColumn()->convertPointToView(ui::Point(x, 34.f * static_cast<float>(k) + 17), nullptr));
        display();
    }
    void TapToolbar(const std::string& t) {
        runUntil([] { return false; }, 0.5); // two quick taps would be one double tap
        DismissStartNotice();
        ASSERT_TRUE(tapText(t)) << t;
    }
    // The quote side's start-up notice comes when it comes.
    void DismissStartNotice() {
        display();
        auto a = ui::AlertView::visibleAlert();
        // Only the start-up notice is closed here; any other alert stays up for the test to see.
        if (a && a->message().find("初始化") != std::string::npos)
            a->dismissWithClickedButtonIndex(0, false);
        display();
    }
    void DismissAlert() {
        display();
        if (auto a = ui::AlertView::visibleAlert())
            a->dismissWithClickedButtonIndex(0, false);
        display();
    }
    std::vector<std::string> log;
    // Counts log lines, not occurrences. The space after the action keeps a shorter name from
    // matching a longer one, as 11 would match 113.
    int Sent(const std::string& action) {
        int n = 0;
        for (const auto& line : log)
            n += line.find("Action=" + action + " ") != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(QPVSecuritiesQueriesTest, OrdersPageForwardAndBack) {
    QPVNewSearchGird* g = Open("3823");
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitIdle(g));
    // The line end in the pattern makes the value exact: StartPos=0 cannot match a longer number
    // that starts with 0.
    EXPECT_NE(g->LastSent().find("Action=113\r\n"), std::string::npos);
    EXPECT_NE(g->LastSent().find("StartPos=0\r\n"), std::string::npos);
    ASSERT_FALSE(g->Titles().empty());
    const int max = g->m_MaxCount;
    // At least 25 records give at least two forward steps, to 10 and 20. The list of steps built
    // below needs at least one, since it reads the entry before the first -1.
    ASSERT_GE(max, 25);
    // A copy, so that the comparison after each page is with the first page's titles and not with
    // the grid's current ones.
    const auto titles = g->Titles();
    // What the first column shows is each row's first-column cell.
    EXPECT_TRUE(findText(g->FirstColumn()->testStringArray.at(1)));
    // Forward to the last page, one step past it, back to 1, one step before it.
    std::vector<std::pair<const char*, int>> steps;
    // A start position of -1 marks a step that must only bring up a message. With 25 records the
    // steps are 10, 20, -1 forward and then 10, 1, -1 back. Going back ends at position 1, while
    // the opening request used 0.
    for (int pos = 10; pos < max; pos += 10)
        steps.push_back({"下页", pos});
    steps.push_back({"下页", -1});
    for (int pos = steps[steps.size() - 2].second - 10; pos > 0; pos -= 10)
        steps.push_back({"上页", pos});
    steps.push_back({"上页", 1});
    steps.push_back({"上页", -1});
    for (const auto& [button, startPos] : steps) {
        const std::string before = g->LastSent();
        TapToolbar(button);
        if (startPos < 0) {
            ASSERT_TRUE(WaitForText(std::string(button) == "下页" ? QPVCSearchGrid::kLastPageText
                                                                  : QPVCSearchGrid::kFirstPageText));
            // The alert has to go before the next toolbar tap. The unchanged LastSent shows that
            // the step past the end asked the server for nothing.
            DismissAlert();
            EXPECT_EQ(g->LastSent(), before);
            continue;
        }
        // Being idle is not enough, as the grid is also idle before the tap has taken effect; the
        // request must have changed too.
        ASSERT_TRUE(runUntil([&] { return g->LastSent() != before && !g->IsBusy(); }, 10)) << button << " " << startPos;
        EXPECT_NE(g->LastSent().find("StartPos=" + std::to_string(startPos) + "\r\n"), std::string::npos);
        EXPECT_EQ(g->m_StartPos, startPos);
        EXPECT_FALSE(g->Rows().empty());
        EXPECT_LE(g->Rows().size(), 10u);
        EXPECT_EQ(g->Titles(), titles); // the first page's titles stay
    }
    TapToolbar("刷新");
    // The last request of the steps above had StartPos=1, so a 0 here can come only from the
    // refresh.
    ASSERT_TRUE(runUntil([&] { return g->LastSent().find("StartPos=0\r\n") != std::string::npos && !g->IsBusy(); }, 10));
    EXPECT_TRUE(trade->violations().empty());
}

TEST_F(QPVSecuritiesQueriesTest, TodaysOrderCancelSendsOneCancelAndReloads) {
    // A buy below the market rests in the book.
    auto rep = trade->brokerage().answer(tradesim::Request::parse(
        "Action=110\r\nDirection=B\r\nStockCode=600000\r\nWTAccount=A123456789\r\nPrice=31.20\r\nVolume=100\r\n"));
    ASSERT_EQ(rep.errorNo, 0) << rep.errorMessage;
    QPVNewSearchGird* g = Open("3823");
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitIdle(g));
    auto* d = dynamic_cast<QPVSearchDRWT*>(g);
    // The two column indexes are cast to unsigned and used as subscripts below, so a negative one
    // must stop the test here.
    ASSERT_TRUE(d && d->m_nDrawIndex >= 0 && d->m_nContactIndex >= 0);
    // A page with the open order (flag "是") and a finished one ("否").
    int open = -1, done = -1;
    // Looks through at most six pages for one that holds both kinds of order.
    for (int page = 0; page < 6 && (open < 0 || done < 0); ++page) {
        if (page > 0) {
            const std::string before = g->LastSent();
            TapToolbar("下页");
            ASSERT_TRUE(runUntil([&] { return g->LastSent() != before && !g->IsBusy(); }, 10));
        }
        // Reset on each page, because row numbers are valid only for the page now loaded; an open
        // order on one page and a finished one on the next do not count as a pair.
        open = done = -1;
        for (std::size_t i = 0; i < g->Rows().size(); ++i) {
            const auto& flag = g->Rows()[i][static_cast<std::size_t>(d->m_nDrawIndex)];
            (flag == "是" ? open : done) = static_cast<int>(i);
        }
    }
    ASSERT_GE(open, 0);
    ASSERT_GE(done, 0);
    snapshot("trade_orders_black");
    // A finished order: the message, nothing sent.
    TapRow(g, 40, done + 1);
    EXPECT_EQ(g->m_nSelectRow, done);
    TapToolbar("撤单");
    ASSERT_TRUE(WaitForText(QPVSearchDRWT::kCannotCancelText));
    DismissAlert();
    // The open one: confirm, one cancel, a message, reload from 0.
    TapRow(g, 120, open + 1);
    EXPECT_EQ(g->m_nSelectRow, open);
    // Copied before the cancel, because the reload replaces the rows.
    const std::string contract = g->Rows()[static_cast<std::size_t>(open)][static_cast<std::size_t>(d->m_nContactIndex)];
    TapToolbar("撤单");
    ASSERT_TRUE(WaitForText(contract));
    ASSERT_TRUE(ui::AlertView::visibleAlert());
    EXPECT_EQ(ui::AlertView::visibleAlert()->message().rfind(QPVCSearchGrid::kCancelQuestion, 0), 0u);
    snapshot("trade_cancel_confirm");
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(runUntil([&] { display(); return Sent("BATCHWITHDRAW") == 1; }, 10));
    // The confirmation was answered above, so the alert awaited now is the one that reports the
    // result.
    ASSERT_TRUE(runUntil([&] { display(); return ui::AlertView::visibleAlert() != nullptr; }, 10));
    DismissAlert();
    ASSERT_TRUE(runUntil([&] { return !g->IsBusy() && g->m_StartPos == 0 && !g->Rows().empty(); }, 10));
    ASSERT_TRUE(WaitForText("已撤"));
    // Counted again after the reload, to catch a cancel that was sent twice.
    EXPECT_EQ(Sent("BATCHWITHDRAW"), 1);
    EXPECT_TRUE(trade->violations().empty());
}

TEST_F(QPVSecuritiesQueriesTest, GridsInBothThemes) {
    for (bool black : {true, false}) {
        QPVNewSearchGird* g = Open("3824", black);
        ASSERT_TRUE(g);
        ASSERT_TRUE(WaitIdle(g));
        TapRow(g, 120, 3);
        // The same tap is seen in two countings: the grid keeps the data row, 2, while the
        // scrolling part records the tapped row with the header included, 3.
        EXPECT_EQ(g->m_nSelectRow, 2);
        EXPECT_EQ(g->ScrollPart()->storeTaps, std::vector<int32_t>{3});
        snapshot(black ? "trade_deals_black" : "trade_deals_white");
        // The service is stopped so that Open can start it again in the other theme.
        StopService();
    }
}

TEST_F(QPVSecuritiesQueriesTest, AnErrorAnswerClosesTheScreen) {
    Restart("error -204007 检索失败 action=114 times=1");
    // The result is not used, since the scripted error makes this screen close; the checks go by
    // the message and by Top.
    Open("3824");
    ASSERT_TRUE(WaitForText("检索失败"));
    DismissAlert();
    ASSERT_TRUE(runUntil([&] { display(); return Top() == nullptr; }, 5));
}

TEST_F(QPVSecuritiesQueriesTest, DetailPageStepsAndCancelsTheRowShown) {
    auto rep = trade->brokerage().answer(tradesim::Request::parse(
        "Action=110\r\nDirection=B\r\nStockCode=600000\r\nWTAccount=A123456789\r\nPrice=31.20\r\nVolume=100\r\n"));
    ASSERT_EQ(rep.errorNo, 0) << rep.errorMessage;
    QPVNewSearchGird* g = Open("3805"); // the cancellable orders: only the open one
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitIdle(g));
    auto* w = dynamic_cast<QPVSearchWithdraw*>(g);
    ASSERT_TRUE(w);
    // A single row means the order placed above is the one shown, and it leaves the detail page no
    // neighbour to step to.
    ASSERT_EQ(g->Rows().size(), 1u);
    TapToolbar("详细");
    using D = QPVDayCommissionDetailViewController;
    auto* d = dynamic_cast<D*>(g_navigationController->topViewController());
    ASSERT_TRUE(d);
    display();
    // Every title is listed with the row's value; one row: no stepping either way.
    EXPECT_EQ(d->subArray, g->Rows()[0]);
    EXPECT_TRUE(findText(g->Titles().front()));
    const auto& items = d->toolBar->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    snapshot("trade_detail_black");
    const std::string contract = g->Rows()[0][static_cast<std::size_t>(w->m_nContactIndex)];
    TapToolbar("撤单");
    ASSERT_TRUE(WaitForText(contract));
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(runUntil([&] { display(); return Sent("BATCHWITHDRAW") == 1; }, 10));
    // The answer's message, the page closes, the list asks its first page again.
    ASSERT_TRUE(runUntil([&] { display(); return ui::AlertView::visibleAlert() != nullptr; }, 10));
    DismissAlert();
    // The same grid object must come back to the top, so the detail page was closed and not
    // replaced by a new list.
    ASSERT_TRUE(runUntil([&] { display(); return Top() == g && !g->IsBusy(); }, 10));
    // The list may now be empty, which is why WaitIdle, which insists on rows, is not used here.
    EXPECT_TRUE(g->Rows().empty() || g->Rows()[0][static_cast<std::size_t>(w->m_nContactIndex)] != contract);
    EXPECT_EQ(Sent("BATCHWITHDRAW"), 1);
    EXPECT_TRUE(trade->violations().empty());
}

TEST_F(QPVSecuritiesQueriesTest, DatePageHandsItsDatesToTheHistoryQuery) {
    // 31 March, 01:00 in Beijing: still 30 March in UTC.
    const double wall = 1774890000;
    // Set before the page opens, since its default dates come from this clock.
    core::Clock::setWallTime(wall);
    StartService("3400");
    QPVServerListDeal::SetTradeLogState(true, 1);
    QPVUIBaseVCMsg::OnMsg(3826);
    using F = QPVFundsDetailsDateViewController;
    F* page = nullptr;
    ASSERT_TRUE(runUntil([&] {
        display();
        page = dynamic_cast<F*>(g_navigationController->topViewController());
        return page != nullptr;
    }, 5));
    EXPECT_EQ(page->title(), "历史成交");
    EXPECT_EQ(page->tfBegInput->text(), "2026-03-01");
    EXPECT_EQ(page->tfEndInput->text(), "2026-03-30");
    snapshot("trade_dates_black");
    // End before begin: the message, nothing opens.
    page->OnDateSelect(2, wall - 40 * 86400.0);
    TapToolbar("确定");
    ASSERT_TRUE(WaitForText(F::kEndBeforeBeginText));
    DismissAlert();
    EXPECT_EQ(g_navigationController->topViewController(), page);
    // Equal dates are taken and sent as numbers.
    page->OnDateSelect(2, wall - 30 * 86400.0);
    TapToolbar("确定");
    // The grid can be on top before it has sent anything, so a request is awaited too. On failure
    // the screen kind and any alert text are printed.
    ASSERT_TRUE(runUntil([&] { display(); return Top() != nullptr && !Top()->LastSent().empty(); }, 10))
        << QPVScreenTable::KindOf(g_navigationController->topViewController()) << " "
        << (ui::AlertView::visibleAlert() ? ui::AlertView::visibleAlert()->message() : "");
    EXPECT_TRUE(dynamic_cast<QPVSearchLSCJ*>(Top()));
    EXPECT_NE(Top()->LastSent().find("Action=115\r\nBeginDate=20260301\r\nEndDate=20260301\r\n"), std::string::npos)
        << Top()->LastSent();
    EXPECT_EQ(Top()->m_nQuestType, 3826);
}

TEST_F(QPVSecuritiesQueriesTest, TradingMenuRowsFollowTheLoginWhenLoadedAndDispatch) {
    StartService("3400");
    // A new menu is built on each pass because the rows are fixed when its view loads. The order
    // of the passes leaves the login set for the dispatch below.
    for (bool in : {false, true}) {
        QPVServerListDeal::SetTradeLogState(in, 1);
        QPVDealTypeSelectViewController menu;
        menu.view();
        ASSERT_EQ(menu.arrayDealName.size(), 13u);
        EXPECT_EQ(menu.arrayDealName.back(), in ? "登出交易" : "交易登录");
        EXPECT_EQ(menu.arrayDealTyps.back(), in ? 3802 : 3801);
        // Names and function numbers are parallel arrays; only the last entry, index 12, is
        // expected to differ with the login.
        EXPECT_EQ(menu.arrayDealTyps[11], 3702);
    }
    // Row 3 ("当日成交") opens today's deals.
    auto menu = std::make_shared<QPVDealTypeSelectViewController>();
    menu->view();
    menu->didSelectRowAtIndexPath(*menu->tableView(), ui::IndexPath(0, 3));
    ASSERT_TRUE(runUntil([&] { display(); return dynamic_cast<QPVSearchDRCJ*>(Top()) != nullptr; }, 5));
}

TEST_F(QPVSecuritiesQueriesTest, HoldingSellOpensTheSellForm) {
    QPVNewSearchGird* g = Open("3822");
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitIdle(g));
    auto* h = dynamic_cast<QPVCSeachStock*>(g);
    ASSERT_TRUE(h && h->m_nStockCodeIndex >= 0);
    TapRow(g, 120, 2);
    // TapRow's 2 is the second data row, hence index 1. The code is copied before the sell form
    // opens, to be looked for there.
    const std::string code = g->Rows()[1][static_cast<std::size_t>(h->m_nStockCodeIndex)];
    TapToolbar("卖出");
    ASSERT_TRUE(runUntil([&] {
        display();
        return QPVScreenTable::IsA(g_navigationController->topViewController(), "QPVStockSealOfferViewController");
    }, 5));
    EXPECT_EQ(isBuyStock, 0);
    EXPECT_TRUE(WaitForText(code, 5));
}
