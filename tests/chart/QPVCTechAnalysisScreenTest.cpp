// The K-line page on the fixture window's host view: answers through the
// window's dispatch, a finger tapped and dragged across the chart, toolbar
// keys, and the read-out box read back after each.
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "KLineFixture.h"
#include "TechBars.h"

using namespace charttest;

namespace {

class KLineScreen : public ChartTest {
protected:
    static constexpr QPVCVraRect kPage{0, 20, 320, 400};
    void setUpPlatform() override {
        ChartTest::setUpPlatform();
        QPVResetKLineShared();
        host->setFrame(ui::Rect(0, 20, 320, 400));
        wnd->traceBox->SetSize({0, 0, 320, 20});
        wnd->tech = true;
        page = std::make_shared<QPVCTechAnalysis>(kPage, wnd.get());
        wnd->SetPage(page);
        page->SetSize(kPage);
        stock = klinetest::Stock(0x1101, "600000");
        page->SetStock(&stock);
        page->RequestData(&stock);
        // A walk of 90 trading days from 2 January 2025 (weekdays only).
        bars = techtest::RandomBars(90, 5);
        int32_t day = 0;
        for (auto& b : bars) {
            while ((day + 3) % 7 >= 5) // 2025-01-02 was a Thursday
                ++day;
            const int32_t month = 1 + (2 + day) / 31, dom = 1 + (2 + day) % 31;
            b.m_lDate = 20250000 + month * 100 + dom;
            b.m_lTotal %= 5000000; // no extreme volumes on this screen
            ++day;
        }
        wnd->Deliver(klinetest::DayAnswer(*page, bars));
    }
    void tearDownPlatform() override {
        wnd->m_pPrice.reset();
        page.reset();
        QPVResetKLineShared();
        ChartTest::tearDownPlatform();
    }
    // A point of the page in window coordinates (the host sits 20 px down).
    ui::Point At(int32_t x, int32_t y) const {
        return ui::Point(static_cast<float>(x), static_cast<float>(y + 20));
    }
    std::shared_ptr<QPVCTechAnalysis> page;
    StockUserInfo stock{};
    std::vector<StockCompDayDataEx> bars;
};

} // namespace

TEST_F(KLineScreen, TapAndDragMoveTheCursorAndItsReadout) {
    ASSERT_EQ(page->m_nValueNum, 90);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), std::vector<std::uintptr_t>{1});
    QPVCDrawPKLine& k = *page->m_pKLineObj;
    const int32_t f = k.GetFirstPoint();
    // The finger going down shows the cursor under it; moving drags it.
    drag(At(k.GetDataPos(f + 2), 120), At(k.GetDataPos(f + 20), 130));
    EXPECT_TRUE(page->GetDrawCurLineFlag());
    EXPECT_EQ(page->m_nCursorPos, f + 20);
    const StockCompDayDataEx& b = bars[static_cast<std::size_t>(f + 20)];
    EXPECT_STREQ(wnd->traceBox->m_lTime.m_lpszBuffer(), std::to_string(b.m_lDate).c_str());
    EXPECT_EQ(wnd->traceBox->m_pValues[1], b.m_lMaxPrice);
    EXPECT_EQ(wnd->traceBox->m_pValues[5], b.m_lMoney);
    EXPECT_EQ(page->m_prevx, k.GetDataPos(f + 20));
    // The screen shows the read-out box with the cursor; then Left and Right
    // step the cursor, Up and Down zoom.
    qpvtest::ui_input::hostPaint(&window());
    EXPECT_TRUE(wnd->traceBox->IsShow());
    EXPECT_GT(host->draws, 0);
    host->Key(37);
    EXPECT_EQ(page->m_nCursorPos, f + 19);
    host->Key(39);
    host->Key(39);
    EXPECT_EQ(page->m_nCursorPos, f + 21);
    const int32_t cells = k.GetHoriCellNum();
    host->Key(38);
    EXPECT_LT(k.GetHoriCellNum(), cells);
    host->Key(40);
    EXPECT_EQ(k.GetHoriCellNum(), cells);
    EXPECT_FALSE(snapshot("kline_screen_cursor").empty());
    // The next tap puts the cursor away.
    tap(At(k.GetDataPos(f + 5), 120));
    EXPECT_FALSE(page->GetDrawCurLineFlag());
}
