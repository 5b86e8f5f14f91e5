// The page container: its four pages, page types, the menu table, routing of
// stocks, answers, keys and touches, the layout against the boxes, drawing
// by mode, and the 0.05 s deferred page request in virtual time.
#include "HubFixture.h"

#include "base/QPVCVraCDC.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVRealInfoF10.h"

using namespace hubtest;

namespace {

class FenShiObjTest : public HubTest {};

TEST_F(FenShiObjTest, FourPagesInOrderAndPageTypes) {
    QPVCFenShiObj c(QPVCVraRect{0, 0, 320, 400}, hw.get());
    // What the maker logs is not the child list. It records four makes, two of them "spl0", while
    // the children are the intraday, K-line, report and F10 pages in that order.
    EXPECT_EQ(maker->made, (std::vector<std::string>{"fenshi", "spl0", "tech", "spl0"}));
    ASSERT_EQ(c.GetObjCount(), 4);
    EXPECT_EQ(c.GetAtObj(0), c.GetFenshiObj());
    EXPECT_EQ(c.GetAtObj(1), c.GetTechObj());
    EXPECT_EQ(c.GetAtObj(2), c.GetReport());
    EXPECT_EQ(c.GetAtObj(3), static_cast<QPVCBase*>(c.GetRealInfo()));
    EXPECT_EQ(c.GetPageType(), QPV_PAGE_FENSHI);
    c.SetPageType(QPV_PAGE_TECH, false);
    EXPECT_TRUE(c.IsTechPage());
    c.SetPageType(0, false);
    EXPECT_TRUE(c.IsFenShiPage()) << "0 is the intraday page";
    c.SetPageType(QPV_PAGE_REPORT, false);
    const StockUserInfo s = MakeStock(0x1101, "600000", "A", 1);
    c.SetCurrentStock(&s);
    EXPECT_EQ(c.GetCurrentStock(), nullptr) << "the report page has no stock";
    // With no window SetPageType returns without effect, so the container stays on the intraday
    // page it started with.
    QPVCFenShiObj orphan(QPVCVraRect{0, 0, 1, 1}, nullptr);
    orphan.SetPageType(QPV_PAGE_TECH, false);
    EXPECT_TRUE(orphan.IsFenShiPage()) << "without a message window nothing changes";
}

TEST_F(FenShiObjTest, MenuTable) {
    const StockUserInfo stock = MakeStock(0x1101, "600000", "浦发银行", 1000);
    const StockUserInfo shIdx = MakeStock(0x1100, "1A0002", "A股指数", 1000);
    // Both Shenzhen indexes share market 0x1200, so the code decides the chart: 2a01 gives kind 2
    // and 2C01 gives kind 1. The lead codes 2a01 and 1a0001 are written in lower case here and
    // must still be recognised.
    const StockUserInfo szIdx = MakeStock(0x1200, "2a01", "深证成指", 1000);
    const StockUserInfo sz2 = MakeStock(0x1200, "2C01", "深证综指", 1000);
    const StockUserInfo sh1 = MakeStock(0x1100, "1a0001", "上证指数", 1000);
    // One row sends a single menu id to a container on startPage, then states the page it ends on,
    // the maker's log and the last stock set. In that last text the number after the slash goes
    // with the sub chart: 1641 logs "sub 2" and sets "600000/2".
    struct Case {
        uint32_t id;
        const StockUserInfo* p;
        int32_t startPage;
        int32_t page;
        std::vector<std::string> calls; // of the maker
        std::string set;                // last SetStock of the page shown ("" none)
    } cases[] = {
        {22, &stock, 1, 2, {"tech 22"}, "600000/0"},
        {1688, &stock, 1, 2, {"tech 1688"}, "600000/0"},
        {1658, &stock, 1, 2, {"F8 0"}, "600000/0"},
        {1664, nullptr, 1, 2, {"F8 6"}, ""},
        {2676, &stock, 1, 2, {}, "600000/0"},
        {2677, &stock, 1, 3, {}, ""},
        {2679, &stock, 1, 6, {}, ""},
        {2675, &stock, 2, 1, {}, "600000/0"},
        {2675, nullptr, 2, 1, {}, ""},
        {2675, &szIdx, 2, 1, {"kind 2"}, "2a01/0"}, // the Shenzhen lead chart
        {2675, &sh1, 2, 1, {"kind 2", "sub 0"}, "1a0001/0"},
        {2675, &shIdx, 2, 1, {"kind 1", "sub 0"}, "1A0002/0"}, // another index: its chart on the intraday
                                                               // page
        {2675, &sz2, 3, 1, {"kind 1", "sub 0"}, "2C01/0"},
        {1640, nullptr, 2, 1, {"sub 0"}, "600000/0"}, // the page's own stock again
        {1641, nullptr, 2, 1, {"sub 2"}, "600000/2"},
        {1642, nullptr, 2, 1, {"sub 1", "SetData fenshi"}, ""},
        {1700, &shIdx, 2, 1, {"kind 1", "sub 0"}, "1A0002/0"},
        {1706, &shIdx, 2, 1, {"kind 1"}, "1A0002/0"},
        {1707, &shIdx, 2, 1, {"kind 1", "sub 3"}, "1A0002/3"},
        {1717, &szIdx, 2, 1, {"kind 1", "sub 4"}, "2a01/4"},
        {1709, &shIdx, 2, 1, {"kind 1", "sub 5"}, "1A0002/5"},
        {1719, &szIdx, 2, 2, {"kind 1", "sub 0"}, "2a01/0"},
        {1720, &stock, 2, 2, {}, ""},
        {1742, &stock, 1, 1, {}, ""}, // list commands reach only the report page
        {1745, &stock, 2, 2, {}, ""},
        {3000, &stock, 2, 2, {}, "600000/0"},
    };
    for (const Case& c : cases) {
        // A new container for each row also brings new pages, so no stock set by an earlier row is
        // left in their lists.
        QPVCFenShiObj obj(QPVCVraRect{0, 0, 320, 400}, hw.get());
        obj.SetPageType(c.startPage, false);
        // Ids 1640 and 1641 come without a stock and fall back to this one, which is why those
        // rows expect 600000.
        maker->fenshi->stock = stock;
        // Cleared after the container is built and its start page chosen, so that the log holds
        // the work of OnMenuMsg alone.
        maker->calls.clear();
        obj.OnMenuMsg(c.id, c.p);
        const std::string what = std::to_string(c.id) + " " + CodeOf(c.p);
        EXPECT_EQ(obj.GetPageType(), c.page) << what;
        EXPECT_EQ(maker->calls, c.calls) << what;
        // The list is taken from the page shown at the end, not from startPage: 1719 ends on the
        // K-line page and is read there. For the report and F10 pages the intraday list is read,
        // which must then be empty.
        const std::vector<std::string>& sets = obj.IsTechPage() ? maker->tech->sets : maker->fenshi->sets;
        EXPECT_EQ(sets.empty() ? "" : sets.back(), c.set) << what;
    }
}

TEST_F(FenShiObjTest, ListCommandsReachTheGridOnlyOnTheReportPage) {
    QPVCFenShiObj obj(QPVCVraRect{0, 0, 320, 400}, hw.get());
    // The direction is compared with its starting value, so the test holds whichever way the grid
    // sorts at first.
    const int32_t before = obj.GetReport()->m_bAscending;
    obj.OnMenuMsg(1740, nullptr);
    EXPECT_EQ(obj.GetReport()->m_bAscending, before);
    obj.SetPageType(QPV_PAGE_REPORT, false);
    obj.OnMenuMsg(1740, nullptr);
    EXPECT_NE(obj.GetReport()->m_bAscending, before);
}

TEST_F(FenShiObjTest, ThreeRequestsWithinTheDelaySendOnceForTheLastStock) {
    Make(2675);
    QPVCFenShiObj& c = Container();
    const int32_t recent = QPVCMsgWnd::GetRecentBrowseCount(true);
    const StockUserInfo a = MakeStock(0x1101, "600000", "A", 1), b = MakeStock(0x1101, "600001", "B", 1),
                        d = MakeStock(0x1201, "000001", "D", 1);
    // Each call restarts the 0.05 s delay. The calls come at 0, 0.02 and 0.06 s, which moves the
    // due time to 0.05, 0.07 and finally 0.11 s.
    c.RequestData(&a);
    advance(0.02);
    c.RequestData(&b);
    advance(0.04);
    c.RequestData(&d);
    EXPECT_TRUE(c.IsRequestPending());
    // This reaches 0.109 s, just before the request is due, and the next step reaches 0.111 s,
    // just after. Without the restart an earlier stock would already have been requested.
    advance(0.049);
    EXPECT_TRUE(maker->fenshi->requests.empty());
    advance(0.002);
    EXPECT_EQ(maker->fenshi->requests, std::vector<std::string>{"000001"});
    EXPECT_FALSE(c.IsRequestPending());
    EXPECT_EQ(c.GetFiredRequests(), 1);
    // The three stocks all count as browsed, although just the last one was requested.
    EXPECT_EQ(QPVCMsgWnd::GetRecentBrowseCount(false), recent + 3);
    advance(1.0);
    EXPECT_EQ(maker->fenshi->requests.size(), 1u);

    // On the report page the grid asks, without a stock.
    c.SetPageType(QPV_PAGE_REPORT, false);
    c.RequestData(&a);
    advance(0.06);
    // The count of fired requests rises to 2 while the intraday page stays at one, so the timer
    // did run but went to another page.
    EXPECT_EQ(c.GetFiredRequests(), 2);
    EXPECT_EQ(maker->fenshi->requests.size(), 1u);

    // Delete cancels what is pending; so does the window's release.
    c.SetPageType(QPV_PAGE_FENSHI, false);
    c.RequestData(&b);
    // Delete comes inside the delay. Waiting 0.1 s afterwards shows that the timer was cancelled
    // and not merely late.
    c.Delete();
    advance(0.1);
    EXPECT_EQ(maker->fenshi->requests.size(), 1u);
    EXPECT_EQ(maker->fenshi->deletes, 1);
    Make(2675);
    hw->RequestData(&a);
    // Keeps the page alive after the window is released, so that its request list can still be
    // read.
    auto fenshi = maker->fenshi;
    hw.reset();
    advance(0.1);
    EXPECT_TRUE(fenshi->requests.empty()) << "no timer reaches a dead window";
}

TEST_F(FenShiObjTest, RoutingByPage) {
    Make(2675);
    QPVCFenShiObj& c = Container();
    const StockUserInfo s = MakeStock(0x1101, "600000", "A", 1);
    // A 1 or 0 says whether the intraday or the K-line page is reached. On pages 3 and 6 neither
    // is.
    struct Case {
        int32_t page;
        int fenshi, tech; // touches and answers that reach each
    } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {6, 0, 0}};
    for (const Case& k : cases) {
        c.SetPageType(k.page, false);
        // The same pages serve all rows, so their counters go back to zero before each one.
        maker->fenshi->downs = maker->fenshi->moves = maker->fenshi->answers = 0;
        maker->tech->downs = maker->tech->moves = maker->tech->answers = 0;
        maker->tech->keys.clear();
        maker->tech->pinches = 0;
        // The container's own results are the same on all four pages: 0 for a press and 1 for a
        // release, whether or not a chart receives the touch.
        EXPECT_EQ(c.MouseDown(0, {10, 10}), 0);
        c.MouseMove(0, {10, 10});
        EXPECT_EQ(c.MouseUp(0, {10, 10}), 1);
        c.OnUpdateData("x", 1);
        c.OnKey(VraMSG{256, 37, 0});
        c.OnTwoPointMove({1, 1}, {2, 2});
        EXPECT_EQ(maker->fenshi->downs, k.fenshi) << k.page;
        // One move comes from MouseMove and one from MouseUp, so the intraday page counts 2 when
        // it is shown and 0 otherwise.
        EXPECT_EQ(maker->fenshi->moves, 2 * k.fenshi) << "MouseUp passes on as a move";
        EXPECT_EQ(maker->fenshi->answers, k.fenshi);
        EXPECT_EQ(maker->tech->downs, k.tech) << k.page;
        EXPECT_EQ(maker->tech->answers, k.tech);
        EXPECT_EQ(maker->tech->keys.size(), static_cast<std::size_t>(k.tech))
            << "keys go to the K-line page only";
        EXPECT_EQ(maker->tech->pinches, k.tech);
    }
    // Bundled asks: the chart page's, the grid's without a stock, and F10 sends its own at once.
    std::vector<std::vector<char>> ay;
    c.SetPageType(QPV_PAGE_TECH, false);
    EXPECT_EQ(c.GetRequestData(&s, 1, &ay, nullptr, nullptr), 1);
    EXPECT_EQ(maker->tech->asked, std::vector<std::string>{"600000"});
    c.SetPageType(QPV_PAGE_REALINFO, false);
    // Emptied after the page switch, so that anything found below was sent by GetRequestData
    // itself. It returns 0 here because nothing was added to the bundle.
    hw->sent.clear();
    EXPECT_EQ(c.GetRequestData(&s, 1, &ay, nullptr, nullptr), 0);
    ASSERT_FALSE(hw->sent.empty());
    EXPECT_EQ(hw->SentType(hw->sent.size() - 1), RT_F10_LIST);
}

TEST_F(FenShiObjTest, IntradayChartEndsAtTheBottomBoxAndNoChartBesideTheDetailBox) {
    // The mode decides what shares the window with the chart. Modes 0 and 5 have a bottom box,
    // modes 1, 2, 3 and 9 show the detail box and draw no chart, and mode 6 has neither, so the
    // chart runs to the window's bottom edge.
    struct Case {
        int16_t mode;
        bool bottom, detailShown;
        int draws;
    } cases[] = {{0, true, false, 1}, {5, true, false, 1}, {1, false, true, 0}, {2, false, true, 0},
                 {3, false, true, 0}, {9, false, true, 0}, {6, false, false, 1}};
    for (const Case& k : cases) {
        Make(2675, k.mode);
        QPVCFenShiObj& c = Container();
        ASSERT_EQ(hw->GetTraceBottom() != nullptr, k.bottom) << k.mode;
        const QPVCVraRect page = maker->fenshi->GetRect();
        if (k.bottom)
            EXPECT_EQ(page.bottom, hw->GetTraceBottom()->GetRect().top) << k.mode;
        else
            EXPECT_EQ(page.bottom, hw->GetRect().bottom) << k.mode;
        // The detail box may not exist in a mode, so its visibility is checked just when there is
        // one.
        if (hw->GetNowAndTrace()) {
            EXPECT_EQ(hw->GetNowAndTrace()->IsShow() != 0, k.detailShown) << k.mode;
        }
        QPVCVraCDC dc;
        c.Draw(&dc);
        // Make gives each row a new page, so the draw count starts at zero and 1 means drawn
        // exactly once.
        EXPECT_EQ(maker->fenshi->draws, k.draws) << k.mode;
    }
}

} // namespace
