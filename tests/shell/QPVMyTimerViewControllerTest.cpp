/*
 * Follows a trading screen's wait from request to answer, cancel or time-out on the virtual clock.
 * OnSendDataState marks a request as pending and makes the screen busy, OnRequestData writes it,
 * and an answer, a cancel, leaving the screen or the clock ends the wait. The pending flag decides
 * whether a later notice still writes, so ending a wait must also clear it. Further cases cover
 * the progress bar's measures, the options menu and the lookup of a screen by key.
 */
#include "ShellFixture.h"

#include "base/QPVCMenuData.h"

using namespace shelltest;

namespace {
// A trading screen: writes its request on the first connected notice.
class Sender : public FakePage {
public:
    using FakePage::FakePage;
    // The flag is cleared after the first look, so a second notice finds nothing to write.
    void OnRequestData() {
        if (m_cBeSending)
            ++writes;
        m_cBeSending = 0;
    }
    // Keeps each argument in order: false comes with the request, true with the answer, so the
    // last entry tells whether the screen can be used again.
    void LockInterface(bool enabled) override { locks.push_back(enabled); }
    int writes = 0;
    std::vector<bool> locks;
};

class Progress : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        // Each test gets a new display object, so no page remembered by an earlier test is carried
        // over.
        g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
        screen = std::make_shared<Sender>("Sender", QPVScreenRequest{});
        Push(screen);
        display();
    }
    std::shared_ptr<Sender> screen;
};
} // namespace

TEST_F(Progress, BarLengths) {
    screen->InitBarRect(ui::Rect(0, 0, 30, 10));
    EXPECT_EQ(screen->m_maxPos, 100);
    // An empty rect falls back to the default bar, 320 points wide with a maximum of 640.
    screen->InitBarRect(ui::Rect());
    EXPECT_EQ(screen->m_maxPos, 640);
    // The kit keeps a default-style bar at its own height.
    ui::Rect f = screen->m_progbar->frame();
    EXPECT_EQ(f.x(), 0);
    EXPECT_EQ(f.y(), 362);
    EXPECT_EQ(f.width(), 320);
    // 275 ticks make the bar's 55 s limit, 0.2 s each.
    EXPECT_EQ(screen->m_nTimeOutTicks, 275);
}

TEST_F(Progress, ARequestIsWrittenOnce) {
    screen->OnSendDataState();
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_EQ(screen->locks, std::vector<bool>{false});
    screen->OnRequestData();
    screen->OnRequestData();
    EXPECT_EQ(screen->writes, 1);
    screen->OnRecvDataState();
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_EQ(screen->locks.back(), true);
}

TEST_F(Progress, ACancelledOrAbandonedRequestIsNeverWritten) {
    screen->OnSendDataState();
    screen->OnDealCancel();
    screen->OnRequestData();
    EXPECT_EQ(screen->writes, 0);
    screen->OnSendDataState();
    // The fixture still holds the screen after the pop, so the late notice can be sent to it.
    g_navigationController->popViewControllerAnimated(false); // the screen goes
    screen->OnRequestData();
    EXPECT_EQ(screen->writes, 0);
    EXPECT_FALSE(screen->IsBusy());
    // 60 s runs past both limits, the 50 s of the overlay and the 55 s of the bar.
    advance(60);
    EXPECT_EQ(AlertText(), ""); // nothing shown later
}

TEST_F(Progress, AnUnansweredTradingWaitEndsAt50SecondsWithTheTimeOutText) {
    screen->OnSendDataState();
    advance(49.9);
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_EQ(AlertText(), "");
    advance(0.2);
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_FALSE(screen->IsBarRunning());
    EXPECT_EQ(AlertText(), QPVMyTimerViewController::kTimeOutText);
    EXPECT_EQ(ui::AlertView::queuedAlerts().size(), 1u);
    screen->OnRequestData();
    EXPECT_EQ(screen->writes, 0);
    // This passes the 55 s mark, where a bar still running would put up a second alert.
    advance(10);
    EXPECT_EQ(ui::AlertView::queuedAlerts().size(), 1u); // not twice
}

TEST_F(Progress, TheBarAloneTimesOutAt55Seconds) {
    // A bar running without an overlay (as when the overlay was dropped).
    screen->StarProcessBar(true);
    // With the overlay gone its 50 s limit no longer applies, so the bar's own limit can be seen
    // between 54.9 and 55.05 s.
    screen->endLoadingAnimation();
    advance(54.9);
    EXPECT_EQ(AlertText(), "");
    advance(0.15);
    EXPECT_EQ(AlertText(), QPVMyTimerViewController::kTimeOutText);
    EXPECT_FALSE(screen->IsBarRunning());
}

TEST_F(Progress, AQuoteWaitEndsSilently) {
    Register({QPVCDisplayObject::kTrendKind});
    StockUserInfo s = MakeStock(0x1101, "600000");
    g_pDisplayObj->InitTrend(&s, 0, true);
    // The wait is started through the class, not through the screen, and still shows on the
    // screen.
    QPVUIBaseVCMsg::StarProcess();
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_FALSE(screen->IsBarRunning());
    advance(50.1);
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_EQ(AlertText(), "");
    EXPECT_EQ(g_pDisplayObj->m_nDisplayObjID, -1); // the page is forgotten
}

TEST_F(Progress, ANewRequestRestartsFromZero) {
    screen->OnSendDataState();
    advance(30);
    screen->OnSendDataState();
    EXPECT_EQ(screen->m_nCurTicks, 0);
    // 60 s have passed since the first request but only 30 since the second, which is the one that
    // counts.
    advance(30);
    EXPECT_TRUE(screen->IsBusy());
}

TEST_F(Progress, TheOptionsMenuClosingLetsTheScreenTurnAgain) {
    screen->m_pOptional->AppendMenu(0, 3405, "加入自选");
    screen->m_pOptional->AppendMenu(0, 3402, "K线");
    // A stock found at place 0 is already in the list, so the first row changes from adding to
    // removing.
    lists->found = 0;
    screen->OnOptional();
    EXPECT_EQ(screen->m_cOpenOptional, 1);
    EXPECT_EQ(screen->m_pOptional->GetDataAt(0)->m_strName, "移出自选");
    screen->OnMenuClosed(1);
    EXPECT_EQ(screen->m_cOpenOptional, 0);
    // An empty menu does not open.
    auto empty = std::make_shared<Sender>("Sender", QPVScreenRequest{});
    empty->view();
    empty->m_pOptional->ClearMenu();
    empty->OnOptional();
    EXPECT_EQ(empty->m_cOpenOptional, 0);
}

TEST_F(Progress, TheIphoneKeyFindsTheScreenWhileItLives) {
    int32_t key = screen->GetIphoneKey();
    EXPECT_GT(key, 0);
    EXPECT_EQ(QPVMyTimerViewController::FromIphoneKey(key), screen.get());
    auto other = std::make_shared<Sender>("Sender", QPVScreenRequest{});
    EXPECT_NE(other->GetIphoneKey(), key);
    // The key is kept before the screen is destroyed; looking it up afterwards must give null, not
    // the old address.
    int32_t gone = other->GetIphoneKey();
    other.reset();
    EXPECT_EQ(QPVMyTimerViewController::FromIphoneKey(gone), nullptr);
    EXPECT_EQ(QPVMyTimerViewController::FromIphoneKey(0), nullptr);
}
