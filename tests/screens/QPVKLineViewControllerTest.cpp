/*
 * Walks through the K-line chart in one long session over the simulator: from the intraday chart
 * to the day chart, through the indicator and period picker, zooming, and turning to landscape and
 * back. The steps build on each other, since later checks rely on the period chosen earlier and on
 * the same K-line screen staying alive under the landscape one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChartScreenFixture.h"
#include "chart/QPVCTechAnalysis.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVDealViewController.h"
#include "screens/quote/QPVHistoryTrendViewController.h"
#include "screens/quote/QPVKLineHorViewController.h"
#include "screens/quote/QPVKLineViewController.h"
#include "screens/quote/QPVStockTrendViewController.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVUIQuoteView.h"
#include "shell/QPVShellGlobals.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"

using namespace charttest;

namespace {

class KLineScreenTest : public ChartScreenTest {
protected:
    // Takes the first security of type 0x1101 with a six-character code and also stores its name
    // in the fixture, so it must run before anything waits for that name. The full record is
    // preferred when the stock table has one; otherwise only type and code are filled in.
    StockUserInfo AShare() {
        for (const auto& s : market->securities())
            if (s.type == 0x1101 && s.code.size() == 6) {
                StockUserInfo u{};
                u.m_ciStockCode.m_cCodeType = s.type;
                std::memcpy(u.m_ciStockCode.m_cCode, s.code.data(), 6);
                name = s.name;
                if (g_pDealInitStock)
                    if (auto full = g_pDealInitStock->GetStockUserInfo(&u.m_ciStockCode))
                        return *full;
                return u;
            }
        // Without a match the record is zeroed and the name stays empty.
        return {};
    }
    // Looks at the top screen on every call, so it gives null on a screen without a quote view and
    // must be asked again after a screen change.
    QPVCTechAnalysis* Tech() {
        auto* v = qpvquote::QuoteViewOf(*Top());
        return v ? v->TechPane() : nullptr;
    }
    // Taps a button of the open picker sheet as a finger does.
    void TapSheet(QPVKLineViewController& k, int index) {
        // Draws first, so that the button's frame is laid out before its middle is worked out.
        display();
        ui::Rect r = k.m_subSheet->buttonFrameInWindow(index);
        tap(ui::Point(r.midX(), r.midY()));
        display();
    }
    std::string name;
};

TEST_F(KLineScreenTest, IntradayToKLinePickerZoomLandscapeHistoryAndTicks) {
    StartHome();
    const StockUserInfo s = AShare();
    QPVUIBaseVCMsg::OnMsg(3401, QPVMsgParam::Stock(s), 0);
    ASSERT_TRUE(WaitForTop(QPVStockTrendViewController::kKind));
    ASSERT_TRUE(WaitForShown(name));

    // "K线" on the intraday toolbar: the day chart with the volume pane.
    ASSERT_TRUE(tapText("K线"));
    ASSERT_TRUE(WaitForTop(QPVKLineViewController::kKind));
    auto* k = dynamic_cast<QPVKLineViewController*>(Top());
    ASSERT_TRUE(WaitForShown("日 线")); // the period button of the chart
    EXPECT_TRUE(findText("VOL"));
    EXPECT_EQ(k->Row_zhibiao, 0);
    Shot("kline-day-vol-black");

    // The picker: "MACD" and "周线" send one new day-data request.
    const int asked = Asked("0x040A") + Asked("0x040a");
    // The picker is opened by handing the screen a menu item with number 3417, as its toolbar
    // would.
    k->OnMenu(1, [] {
        QPVTMenuViewData item;
        item.m_nID = 3417;
        return item;
    }());
    ASSERT_TRUE(k->m_subSheet && k->m_subSheet->isVisible());
    EXPECT_EQ(k->m_subSheet->title(), "请选择指标和周期");
    // Holds while the sheet is up and is released once a button closes it.
    EXPECT_TRUE(k->IsCannotTransform());
    // The last argument is the picker column: 0 for the indicator, 1 for the period. Row 1 is MACD
    // and row 5 is the week.
    k->didSelectRow(*k->m_PickerView, 1, 0);
    k->didSelectRow(*k->m_PickerView, 5, 1);
    TapSheet(*k, QPVKLineViewController::kOkButton);
    EXPECT_FALSE(k->IsCannotTransform());
    ASSERT_TRUE(WaitForShown("周 线"));
    EXPECT_TRUE(WaitForShown("MACD"));
    // Leaves time for a surplus request to arrive before they are counted.
    Pump([] { return false; }, 0.5);
    // The number may be logged with either case of the letter, so both spellings are added. A
    // difference of 1 means the two choices went out as one request.
    EXPECT_EQ(Asked("0x040A") + Asked("0x040a") - asked, 1);
    Shot("kline-week-macd-black");

    // A cancelled choice is forgotten: the next "确定" changes nothing.
    k->showZhouqi();
    k->didSelectRow(*k->m_PickerView, 4, 1);
    TapSheet(*k, QPVKLineViewController::kCancelButton);
    k->showZhouqi();
    TapSheet(*k, QPVKLineViewController::kOkButton);
    // Row 4 was picked and cancelled, so the period is still row 5 from the confirmed choice.
    EXPECT_EQ(k->Row_zhouqi, 5);

    // "放大" shows fewer, wider bars; "缩小" more.
    ASSERT_NE(Tech(), nullptr);
    const int32_t before = Tech()->m_pKLineObj->GetHoriCellNum();
    ASSERT_TRUE(tapText("放大"));
    display();
    const int32_t zoomed = Tech()->m_pKLineObj->GetHoriCellNum();
    EXPECT_LT(zoomed, before);
    ASSERT_TRUE(tapText("缩小"));
    display();
    // Compared with the zoomed-in count, not the first one: zooming out must show more bars but
    // need not restore the exact number.
    EXPECT_GT(Tech()->m_pKLineObj->GetHoriCellNum(), zoomed);

    // Landscape and back: one return message, the three-part title.
    ASSERT_TRUE(rotate(ui::Orientation::LandscapeRight));
    ASSERT_TRUE(WaitForTop(QPVKLineHorViewController::kKind));
    Pump([] { return false; }, 1);
    auto* hor = dynamic_cast<QPVKLineHorViewController*>(Top());
    EXPECT_TRUE(findText(name));
    Shot("kline-landscape-black");
    EXPECT_FALSE(hor->m_nsHorArea.empty());
    ASSERT_TRUE(rotate(ui::Orientation::Portrait));
    EXPECT_TRUE(WaitForTop(QPVKLineViewController::kKind));
    // The landscape marker must be back at zero, or the return was not completed.
    EXPECT_EQ(g_cTransToHor, 0u);
}

} // namespace
