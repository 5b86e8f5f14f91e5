// The message window as the hub of a quote view: creation of pages and
// boxes by menu id, mode and "WANTHEAD", layout, swipes, double taps, menu
// ids (keys, the 1607 cycle, the previous/next stock chain), indicator names,
// requests and release.
#include "HubFixture.h"

#include "base/QPVCDisStyleObj.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"

using namespace hubtest;

namespace {

// Builds a message window with the fixture's Make, drives it through menu ids, touches and
// requests, and checks the outcome in four places: the window's own boxes and rectangles, the
// packets in hw->sent, the events in sink, and the calls logged by the fake pages behind maker.
// Each Make starts with an empty hw->sent, but sink and the fake display keep what they recorded,
// so loops clear those by hand. Settings go into the shared g_pDefStyle and take part in the next
// creation, so a value written by SetParam lasts until it is written again.
class MsgWndHub : public HubTest {
protected:
    void SetParam(const char* key, int32_t v) { g_pDefStyle->m_pParam->SetValue(key, v); }
    static bool Same(const QPVCVraRect& a, const QPVCVraRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    const StockUserInfo stock = MakeStock(0x1101, "600000", "浦发银行", 1000);
};

// On page 1 the mode decides the boxes: 0 and 5 give trace and bottom box, 8 only the bottom box,
// 10 only the trace box, and 1, 3 and 9 replace both with the detail box. "WANTHEAD" takes the
// trace box from mode 0 and leaves the bottom box.
TEST_F(MsgWndHub, CreationPicksThePageAndTheBoxes) {
    struct Case {
        uint32_t menu;
        int16_t mode;
        int32_t wantHead;
        int32_t page;
        bool trace, bottom, detail;
    } cases[] = {
        {2675, 0, 0, 1, true, true, false},
        {2675, 5, 0, 1, true, true, false},
        {2675, 8, 0, 1, false, true, false},
        {2675, 1, 0, 1, false, false, true},
        {2675, 3, 0, 1, false, false, true},
        {2675, 9, 0, 1, false, false, true},
        {2675, 0, 1, 1, false, true, false},
        {2675, 10, 0, 1, true, false, false},
        {2676, 0, 0, 2, true, false, false},
        {22, 0, 0, 2, true, false, false},
        {1662, 1, 0, 2, false, false, false},
        {1690, 0, 0, 2, true, false, false},
        // The report page keeps the trace box: it draws the list's title.
        {2677, 0, 0, 3, true, false, false},
        {2677, 1, 0, 3, false, false, false},
        {2679, 0, 0, 6, true, true, false},
        {1704, 2, 0, 1, false, false, true},
    };
    for (const Case& c : cases) {
        // Written for each row, zeros included, because the row with 1 would otherwise leave its
        // setting behind for the rows after it.
        SetParam("WANTHEAD", c.wantHead);
        Make(c.menu, c.mode, &stock);
        const std::string what = std::to_string(c.menu) + " mode " + std::to_string(c.mode) + " head " +
                                 std::to_string(c.wantHead);
        // Ends the test when no page object was made, before the page type is read through the
        // container.
        ASSERT_TRUE(hw->GetFenShiObj()) << what;
        EXPECT_EQ(Container().GetPageType(), c.page) << what;
        EXPECT_EQ(hw->GetTraceBox() != nullptr, c.trace) << what;
        EXPECT_EQ(hw->GetTraceBottom() != nullptr, c.bottom) << what;
        EXPECT_EQ(hw->GetNowAndTrace() != nullptr, c.detail) << what;
        // 2676 is not kept as the current command: it is replaced by the id of the stored
        // indicator, 22 with the default setting. The other menu ids are kept as given.
        EXPECT_EQ(hw->m_nCmd, c.menu == 2676 ? 22 : static_cast<int32_t>(c.menu)) << what;
    }
}

// The lookup is exact: "macd" in lower case and the empty name both give 0, while the two
// spellings of one indicator share an id.
TEST_F(MsgWndHub, IndicatorNamesTakeBothStoredSpellings) {
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {{"VOL", 22},    {"VOLUME", 22},    {"WR", 1688},           {"W%R", 1688}, {"MACD", 1677},
                 {"日线", 1662}, {"沪深300", 1721}, {"深证领先指标", 1713}, {"macd", 0},   {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hw->GetTechCmd(c.name), c.id) << c.name;
    // Menu 2676 opens the saved indicator; the default setting is the volume chart.
    Make(2676, 0, &stock);
    EXPECT_EQ(hw->m_nCmd, 22);
    // The stored name is resolved when the window is created, so the change needs a second Make.
    // "W%R" then gives 1688, the same id as in the table above.
    g_pDefStyle->m_pParam->SetValue("ZBKIND", "W%R");
    Make(2676, 0, &stock);
    EXPECT_EQ(hw->m_nCmd, 1688);
}

// The trace band is cut from the top of the whole rectangle and the page gets the rest. With h =
// 16, mode 0 has its band at 20..36, the page at 36..436 and the bottom box at 356..436; mode 10
// has a band of 24, so its page starts at 44.
TEST_F(MsgWndHub, LayoutBands) {
    // Font sizes have to be calculated before h is read, since each expected band is a multiple of
    // it. A height of 0 would make the bands empty and the checks meaningless, hence the
    // assertion.
    g_pDefStyle->CalcFontSize();
    const int32_t h = m_szFont.cy;
    ASSERT_GT(h, 0);
    struct Case {
        uint32_t menu;
        int16_t mode;
        int32_t traceH; // 0: no band
        bool bottom;
    } cases[] = {{2675, 0, h, true},
                 {2675, 10, h * 3 / 2, false},
                 {2677, 0, h, false},
                 {2675, 1, 0, false},
                 {2675, 8, 0, true}};
    // The top is 20 and not 0, so a band measured from zero instead of from the rectangle's own
    // top fails.
    const QPVCVraRect whole{0, 20, 320, 436};
    for (const Case& c : cases) {
        Make(c.menu, c.mode, &stock, whole);
        const std::string what = std::to_string(c.menu) + " mode " + std::to_string(c.mode);
        if (c.traceH) {
            EXPECT_TRUE(Same(hw->GetTraceBox()->GetRect(), QPVCVraRect{0, 20, 320, 20 + c.traceH})) << what;
        }
        EXPECT_TRUE(Same(hw->GetRect(), QPVCVraRect{0, 20 + c.traceH, 320, 436})) << what;
        // The prompt rectangle keeps the whole area, even where a trace band has made the page
        // smaller.
        EXPECT_TRUE(Same(hw->m_PromptRect, whole)) << what;
        // Outside mode 8 the bottom box lies over the last five text lines of the page area: the
        // page rectangle still reaches 436 and is not shortened for it. In mode 8 the box fills
        // the page area.
        if (c.bottom && c.mode != 8) {
            EXPECT_TRUE(Same(hw->GetTraceBottom()->GetRect(), QPVCVraRect{0, 436 - 5 * h, 320, 436})) << what;
        } else if (c.bottom) {
            EXPECT_TRUE(Same(hw->GetTraceBottom()->GetRect(), hw->GetRect())) << "split: " << what;
        }
        if (hw->GetNowAndTrace()) {
            EXPECT_TRUE(Same(hw->GetNowAndTrace()->GetRect(), hw->GetRect())) << what;
        }
        EXPECT_TRUE(Same(Container().GetRect(), hw->GetRect())) << what;
    }
    // The same rectangle again lays nothing out unless forced; an empty one means the last.
    Make(2675, 0, &stock, whole);
    // This odd rectangle is a marker. It survives the unforced update, which shows that the layout
    // was skipped, and the forced one replaces it.
    hw->GetTraceBox()->SetSize(QPVCVraRect{1, 1, 2, 2});
    hw->UpdateRect(whole, false);
    EXPECT_TRUE(Same(hw->GetTraceBox()->GetRect(), QPVCVraRect{1, 1, 2, 2}));
    hw->UpdateRect(whole, true);
    EXPECT_TRUE(Same(hw->GetTraceBox()->GetRect(), QPVCVraRect{0, 20, 320, 20 + h}));
    hw->SetRect(QPVCVraRect{0, 0, 0, 0});
    EXPECT_TRUE(Same(hw->m_rcWhole, whole));

    // With "WANTHEAD" there is no trace band and the page starts below the title line.
    SetParam("WANTHEAD", 1);
    Make(2675, 0, &stock, whole);
    EXPECT_EQ(hw->m_Titlebuffer, "浦发银行600000");
    // The height of the title line is not fixed here; the page only has to start more than 0 and
    // less than 40 below the top of the whole rectangle.
    EXPECT_GT(hw->GetRect().top, 20);
    EXPECT_LT(hw->GetRect().top, 20 + 40);
    SetParam("NOTWANTCODE", 1);
    Make(2675, 0, &stock, whole);
    EXPECT_EQ(hw->m_Titlebuffer, "浦发银行");
}

TEST_F(MsgWndHub, SwipesAndTheTickPages) {
    Make(2675, 0, &stock);
    maker->fenshi->stock = stock;
    // The first argument carries the swipe direction: 37 is left, 39 is right, and 0 is a plain
    // tap that must raise no event. So three calls leave two events.
    hw->OnLButtonUp(37, {0, 0});
    hw->OnLButtonUp(39, {0, 0});
    hw->OnLButtonUp(0, {0, 0});
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].code, QPV_BACK_SWIPE_LEFT);
    EXPECT_EQ(sink->events[1].code, QPV_BACK_SWIPE_RIGHT);
    EXPECT_NE(sink->events[0].wParam, 0u);

    // Down and up: the previous and next stock, here from the server for want of local tables.
    EXPECT_EQ(hw->OnLButtonUp(38, {0, 0}), 1);
    EXPECT_EQ(hw->OnLButtonUp(40, {0, 0}), 1);
    ASSERT_EQ(hw->sent.size(), 2u);
    EXPECT_EQ(hw->SentType(0), RT_SEARCH_CODE);
    // Byte 18 of the search packet holds the direction. Code 38 asks for the previous stock with
    // 2, code 40 for the next one with 1.
    EXPECT_EQ(hw->sent[0][18], 2) << "previous";
    EXPECT_EQ(hw->sent[1][18], 1) << "next";

    // Mode 3 pages the ticks and never changes the stock.
    Make(2675, 3, &stock);
    maker->fenshi->stock = stock;
    maker->calls.clear();
    hw->OnLButtonUp(38, {0, 0});
    hw->OnLButtonUp(40, {0, 0});
    // Here 38 gives 1 and 40 gives 2, the reverse of the direction byte in the search packet, so
    // the two numberings must not be merged.
    EXPECT_EQ(maker->calls, (std::vector<std::string>{"trace 600000 1 17", "trace 600000 2 17"}));
    EXPECT_TRUE(hw->sent.empty());
    EXPECT_EQ(sink->Count(QPV_BACK_LOCAL_NEIGHBOUR), 0);
    // Outside mode 3 a tick page request sends nothing.
    Make(2675, 1, &stock);
    maker->calls.clear();
    hw->RequestTrace(1);
    EXPECT_TRUE(maker->calls.empty());
}

TEST_F(MsgWndHub, PreviousAndNextStockChain) {
    // The start-up tables must be loaded before the loop, because the rows where the display has
    // no neighbour look for one there.
    ASSERT_GT(Take(InitAnswer({ShBlock(), SzBlock()})), 0);
    auto display = std::make_shared<FakeDisplay>();
    // The display is set on the class, not on one window, so it also serves the windows that Make
    // creates for each row.
    QPVCMsgWnd::SetDisplayObject(display);
    const StockUserInfo listed = MakeStock(0x1101, "600036", "招商银行", 1000);
    const StockUserInfo unknown = MakeStock(0x1101, "609999", "X", 1000);
    struct Case {
        const StockUserInfo* current;
        bool displayHas;
        uint32_t menu;
        std::string event; // 3441's stock, or "server"
    } cases[] = {
        {&listed, true, 3440, "000002"},  // the list screen's neighbour first
        {&listed, false, 3439, "600004"}, // then the start-up tables
        {&listed, false, 3440, "000001"},
        {&unknown, false, 3440, "server"}, // the server only when both fail
        {&unknown, false, 3439, "server"},
    };
    for (const Case& c : cases) {
        Make(2675, 0, c.current);
        maker->fenshi->stock = *c.current;
        // Both neighbours are emptied for each row; otherwise the answer set for the first row
        // would satisfy the later ones and the tables would never be reached.
        display->prev = display->next = std::nullopt;
        if (c.displayHas)
            display->next = display->prev = MakeStock(0x1201, "000002", "万科Ａ", 1);
        sink->events.clear();
        display->asked.clear();
        hw->OnMenuMsg(c.menu);
        const std::string what = CodeOf(c.current) + " " + std::to_string(c.menu);
        // The display is asked once in each row, also where it has no answer, and the question
        // names the current stock. 3439 asks for the previous neighbour, 3440 for the next.
        EXPECT_EQ(display->asked,
                  std::vector<std::string>{(c.menu == 3439 ? "prev " : "next ") + CodeOf(c.current)})
            << what;
        if (c.event == "server") {
            EXPECT_EQ(sink->Count(QPV_BACK_LOCAL_NEIGHBOUR), 0) << what;
            ASSERT_EQ(hw->sent.size(), 1u) << what;
            EXPECT_EQ(hw->SentType(0), RT_SEARCH_CODE);
        } else {
            ASSERT_EQ(sink->events.size(), 1u) << what;
            EXPECT_EQ(sink->events[0].code, QPV_BACK_LOCAL_NEIGHBOUR);
            EXPECT_TRUE(hw->sent.empty()) << what;
        }
    }
    // On the report page the grid pages instead.
    Make(2677, 0, nullptr);
    display->asked.clear();
    hw->OnMenuMsg(3440);
    hw->OnMenuMsg(3439);
    EXPECT_TRUE(display->asked.empty());
    EXPECT_TRUE(hw->sent.empty());
}

TEST_F(MsgWndHub, KeysAndTheDetailModeCycle) {
    Make(2676, 0, &stock);
    // Each menu id is passed to the K-line page as a key call, logged as three numbers. 1650 and
    // 1652 both send 256 with 37 and differ only in the last number, 0 against 17.
    for (uint32_t id : {1604u, 1605u, 1650u, 1651u, 1652u, 1653u, 1654u, 1655u})
        hw->OnMenuMsg(id);
    EXPECT_EQ(maker->tech->keys,
              (std::vector<std::string>{"257:33:0", "257:34:0", "256:37:0", "256:39:0", "256:37:17",
                                        "256:39:17", "256:38:0", "256:40:0"}));
    struct Case {
        uint32_t menu;
        int16_t from, to;
    } cases[] = {{2675, 0, 1}, {2675, 1, 2}, {2675, 2, 3}, {2675, 3, 0},
                 {2675, 5, 0}, {2677, 0, 0}, {2677, 3, 3}};
    for (const Case& c : cases) {
        Make(c.menu, c.from, &stock);
        // Read after Make, so that a redraw asked for during creation is not counted as one caused
        // by menu 1607.
        const int full = view.full;
        hw->OnMenuMsg(1607);
        EXPECT_EQ(hw->m_ShowNowAndTrace, c.to) << c.menu << " " << c.from;
        // On page menu 2677 the mode stays as it was and no full redraw is asked for; on 2675 each
        // step of the cycle asks for one.
        EXPECT_EQ(view.full > full, c.menu != 2677) << c.menu << " " << c.from;
    }
    // A window made in mode 0 gets the detail box it never had, laid out in the page area.
    Make(2675, 0, &stock);
    ASSERT_EQ(hw->GetNowAndTrace(), nullptr);
    hw->OnMenuMsg(1607);
    ASSERT_NE(hw->GetNowAndTrace(), nullptr);
    // Creating the box is not enough: it must also be shown and have a drawing rectangle at once,
    // with no later layout call to supply one.
    EXPECT_EQ(hw->GetNowAndTrace()->IsShow(), 1);
    EXPECT_FALSE(QPVIsRectEmpty(&hw->GetNowAndTrace()->m_DrawRect));
}

TEST_F(MsgWndHub, TouchesAndDoubleTapsReachTheRightPane) {
    Make(2675, 0, &stock);
    EXPECT_EQ(hw->OnLButtonDown(0, {10, 100}), 0);
    EXPECT_EQ(maker->fenshi->downs, 1);
    EXPECT_EQ(hw->OnMouseMove(0, {10, 100}), 1);
    const QPVCVraRect bottom = hw->GetTraceBottom()->GetRect();
    // The point lies 2 inside the bottom left corner of the bottom box, so it follows the box if
    // the font height changes.
    EXPECT_EQ(hw->OnLButtonDblClk(0, {bottom.left + 2, bottom.bottom - 2}), 1);
    EXPECT_EQ(hw->OnLButtonDblClk(0, {10, 100}), 1) << "the page container's area";
    EXPECT_EQ(hw->OnLButtonDblClk(0, {400, 900}), 0);
    // Without a page container: the neutral results.
    HubWnd bare;
    // The neutral results are the opposite of those above: a press gives 1 where a page gives 0,
    // and a move gives 0 where a page gives 1.
    EXPECT_EQ(bare.OnLButtonDown(0, {1, 1}), 1);
    EXPECT_EQ(bare.OnMouseMove(0, {1, 1}), 0);
    EXPECT_EQ(bare.OnTwoPointMove({1, 1}, {2, 2}), 0);
    EXPECT_EQ(bare.OnLButtonDblClk(0, {1, 1}), 0);
    bare.OnMenuMsg(3440);
    bare.RequestData(&stock);
    // Either outcome is accepted: nothing sent, or a search for a neighbour. The empty check comes
    // first because SentType(0) needs a packet.
    EXPECT_TRUE(bare.sent.empty() || bare.SentType(0) == RT_SEARCH_CODE);
}

TEST_F(MsgWndHub, PagesSwitchAndReleaseIsHarmlessTwice) {
    Make(2675, 0, &stock);
    maker->fenshi->stock = stock;
    hw->OnTech();
    EXPECT_TRUE(hw->IsTechPage());
    ASSERT_FALSE(maker->tech->sets.empty());
    EXPECT_EQ(maker->tech->sets.back(), "600000/0") << "the stock goes with the page";
    hw->OnFenShi();
    EXPECT_TRUE(hw->IsFenShiPage());
    const StockUserInfo other = MakeStock(0x1201, "000001", "平安银行", 1);
    hw->SetStock(&other);
    ASSERT_FALSE(maker->fenshi->sets.empty());
    EXPECT_EQ(maker->fenshi->sets.back(), "000001/0");
    // With no stock given the page's own is used, here 000001 from SetStock. The request is
    // deferred, so the clock must advance before the log is read; its single entry also shows that
    // switching pages asked for nothing.
    hw->RequestData(nullptr);
    advance(0.06);
    EXPECT_EQ(maker->fenshi->requests, std::vector<std::string>{"000001"});

    // Created outside a drawing pass with mask 0: the view is asked to redraw.
    const int full = view.full;
    hw->Create(QPVCVraRect{0, 0, 320, 416}, 2675, &stock, nullptr, 0, 0);
    EXPECT_GT(view.full, full);

    // Leaves a request waiting on its delay, so that the release below has something to cancel.
    hw->RequestData(&stock);
    hw->CMsgWndRelease();
    hw->CMsgWndRelease();
    EXPECT_FALSE(hw->GetFenShiObj());
    EXPECT_FALSE(hw->GetTraceBox());
    advance(0.1);
    EXPECT_EQ(maker->fenshi->requests.size(), 1u) << "the pending request went with the pages";
    // Menu ids and swipes may still arrive after the release and must cope with having no pages,
    // and so must the destructor that follows.
    hw->OnMenuMsg(1607);
    hw->OnLButtonUp(38, {0, 0});
    hw.reset();
}

} // namespace
