/*
 * Follows a tap in the index list to the chart it opens. Message 3410 brings up the list, and a
 * tap on an entry switches screens only after a short delay, so the test looks once before and
 * once after it.
 */
#include <gtest/gtest.h>

#include "ChartScreenFixture.h"
#include "screens/quote/QPVIndexTrendViewController.h"
#include "screens/quote/QPVStockTrendViewController.h"

using namespace charttest;

TEST_F(ChartScreenTest, IndexListOpensTheChosenIndexChartAfterAFifthOfASecond) {
    StartHome();
    QPVUIBaseVCMsg::OnMsg(3410);
    ASSERT_TRUE(WaitForTop(QPVIndexTrendViewController::kKind));
    auto* list = dynamic_cast<QPVIndexTrendViewController*>(Top());
    ASSERT_NE(list, nullptr);
    display();
    EXPECT_TRUE(findText("大盘走势"));
    ASSERT_EQ(list->m_pMenuShow->GetCount(), 17);
    for (const char* name : {"沪深300", "上证领先指标", "上证走势", "深证成指走势"})
        EXPECT_TRUE(findText(name)) << name;
    snapshot("index-list-black");

    ASSERT_TRUE(tapText("上证走势"));
    // Stays below the delay of 0.2 seconds, so the list must still be on top.
    advance(0.15);
    EXPECT_TRUE(TopIs(QPVIndexTrendViewController::kKind)); // not yet
    ASSERT_TRUE(WaitForTop(QPVStockTrendViewController::kKind));
    auto* trend = dynamic_cast<QPVStockTrendViewController*>(Top());
    EXPECT_EQ(std::string(trend->GetStock()->m_ciStockCode.m_cCode, 6), "1A0001");
    ASSERT_TRUE(WaitForShown("上证指数"));
    // The condition is never met, so this runs the full half second before the picture is taken.
    Pump([] { return false; }, 0.5);
    snapshot("index-chart-1A0001-black");
}
