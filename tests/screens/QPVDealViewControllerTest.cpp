// The small screens around the intraday chart: tick deals, a past day and
// the wealth-product chart, each opened by its function number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChartScreenFixture.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVDealViewController.h"
#include "screens/quote/QPVHistoryTrendViewController.h"
#include "screens/quote/QPVKLineWYLCViewController.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVUIKLineWYLCView.h"
#include "screens/quote/QPVUIQuoteView.h"
#include "shell/QPVCDisplayObject.h"

using namespace charttest;

namespace {

class SmallScreenTest : public ChartScreenTest {
protected:
    StockUserInfo AShare() {
        for (const auto& s : market->securities())
            if (s.type == 0x1101 && s.code.size() == 6) {
                CodeInfo c{};
                c.m_cCodeType = s.type;
                std::memcpy(c.m_cCode, s.code.data(), 6);
                name = s.name;
                if (auto full = g_pDealInitStock->GetStockUserInfo(&c))
                    return *full;
            }
        return {};
    }
    std::string name;
};

TEST_F(SmallScreenTest, TickDealsPageThroughTheMarketsTicks) {
    StartHome();
    const StockUserInfo s = AShare();
    QPVUIBaseVCMsg::OnMsg(3419, QPVMsgParam::Stock(s), 0);
    ASSERT_TRUE(WaitForTop(QPVDealViewController::kKind));
    auto* deal = dynamic_cast<QPVDealViewController*>(Top());
    ASSERT_TRUE(deal->m_bHaveToolbar);
    ASSERT_TRUE(WaitForShown(name));
    QPVUIQuoteView* v = qpvquote::QuoteViewOf(*deal);
    ASSERT_TRUE(v && v->Wnd());
    EXPECT_EQ(v->Wnd()->m_ShowNowAndTrace, 3);
    ASSERT_TRUE(Pump([&] { return v->Wnd()->m_nCurTraceDataCount > 0; }, 5));
    for (const char* t : {"选项", "分时", "下单", "F10", "刷新", "返回"})
        EXPECT_TRUE(findText(t)) << t;
    Shot("deal-ticks-black");

    const std::size_t before = log.size();
    deal->OnPageUp();
    Pump([&] { return log.size() > before; }, 2);
    deal->OnPageDown();
    Pump([] { return false; }, 0.5);
    EXPECT_GE(log.size(), before + 1); // each page is asked of the server
    EXPECT_TRUE(findText(name)); // the screen stays usable

    // The intraday chart is the next screen; the deals go with "分时".
    ASSERT_TRUE(tapText("分时"));
    EXPECT_TRUE(WaitForTop(QPVCDisplayObject::kTrendKind));
}

TEST_F(SmallScreenTest, HistoryDayIsTitledWithItsDate) {
    StartHome(false);
    const StockUserInfo s = AShare();
    int day = 0, seconds = 0;
    market->clock(day, seconds);
    day = market->dayAtIndex(market->tradingDaysFromFirst(day) - 1); // the trading day before today
    QPVUIBaseVCMsg::OnMsg(3438, QPVMsgParam::Stock(s), static_cast<std::uintptr_t>(day));
    ASSERT_TRUE(WaitForTop(QPVHistoryTrendViewController::kKind));
    auto* h = dynamic_cast<QPVHistoryTrendViewController*>(Top());
    QPVUIQuoteView* v = qpvquote::QuoteViewOf(*h);
    ASSERT_TRUE(v && v->Wnd());
    EXPECT_EQ(v->Wnd()->m_ShowNowAndTrace, 5);
    EXPECT_EQ(v->GetActiveDate(), day);
    ASSERT_TRUE(WaitForShown(std::to_string(day)));
    EXPECT_TRUE(findText("返回"));
    Pump([] { return false; }, 0.5);
    Shot("history-day-white");
}

std::vector<uint8_t> Series(const std::string& code, const std::string& gbkName, int n) {
    std::vector<uint8_t> b(36 + 12 * static_cast<std::size_t>(n), 0);
    std::memcpy(b.data(), code.data(), 6);
    std::memcpy(b.data() + 6, gbkName.data(), std::min<std::size_t>(30, gbkName.size()));
    for (int i = 0; i < n; ++i) {
        int32_t rec[3] = {20261101 + i, 10000 + 10 * (i % 7), 12000 + 10 * (i % 7)};
        std::memcpy(b.data() + 36 + 12 * i, rec, 12);
    }
    return b;
}

TEST_F(SmallScreenTest, WealthProductChartTakesItsSeriesAndRefusesABrokenOne) {
    StartHome();
    // "柯翎稳健一号" in GBK.
    const std::string gbk = "\xBF\xC2\xF4\xE1\xCE\xC8\xBD\xA1\xD2\xBB\xBA\xC5";
    auto bad = Series("900001", gbk, 3);
    bad.pop_back();
    QPVUIBaseVCMsg::OnMsg(3443, QPVMsgParam::Bytes(bad), bad.size());
    Pump([] { return false; }, 0.3);
    EXPECT_FALSE(TopIs(QPVKLineWYLCViewController::kKind));

    auto good = Series("900001", gbk, 20);
    QPVUIBaseVCMsg::OnMsg(3443, QPVMsgParam::Bytes(good), good.size());
    ASSERT_TRUE(WaitForTop(QPVKLineWYLCViewController::kKind));
    auto* w = dynamic_cast<QPVKLineWYLCViewController*>(Top());
    auto* v = dynamic_cast<QPVUIKLineWYLCView*>(qpvquote::QuoteViewOf(*w));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Data().size(), good.size());
    EXPECT_TRUE(WaitForShown("900001"));
    EXPECT_TRUE(findText(v->ProductName()));
    for (const char* t : {"放大", "缩小", "返回"})
        EXPECT_TRUE(findText(t)) << t;
    Shot("wealth-product-black");
}

} // namespace
