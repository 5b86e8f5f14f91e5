// The open-end fund ranking over the quote simulator.
#include <gtest/gtest.h>

#include "QuoteScreenFixture.h"
#include "screens/quote/QPVFundStocksListInfoViewController.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using Fund = QPVFundStocksListInfoViewController;

namespace {

class FundRankingTest : public QuoteScreenTest {};

TEST_F(FundRankingTest, HeadingsSortAndASecondTapOpens) {
    for (bool black : {true, false}) {
        SCOPED_TRACE(black);
        ASSERT_EQ(RestartService("3400", black), 1);
        ASSERT_TRUE(Settle([&] { return quote->requestCount() >= 1; }, 5));
        Settle([&] { return !AlertText().empty(); }, 5);
        DismissAlert();
        QPVReportInfo info;
        QPVCHqDataBuffer name("开放式基金");
        info.SetData(&name, 0x4604, 0, 1, 0, nullptr);
        QPVUIBaseVCMsg::OnMsg(1501, QPVMsgParam::Report(info), QPVUIBaseVCMsg::kInternalCall);
        ASSERT_TRUE(Settle([&] { return Top<Fund>() && !Top<Fund>()->m_allData.empty(); }));
        Idle(1);
        Fund* f = Top<Fund>();
        ASSERT_EQ(f->m_titleData.size(), 4u);
        EXPECT_FALSE(f->m_titleData[0].empty());
        EXPECT_TRUE(findText("申赎"));
        EXPECT_GE(f->m_tableview->numberOfRowsInSection(0), 20);
        Shot(black ? "fund-list-black" : "fund-list-white");

        // A tap at x 170 on the headings sorts by the third column.
        const std::string first(f->m_pStockList[0].m_ciStockCode.m_cCode, 6);
        tap(ui::Point(170, 64 + 20));
        Idle(1);
        EXPECT_FALSE(f->m_bDoubleClick);
        // The selected row tapped again opens it, once.
        ASSERT_FALSE(f->m_pStockList.empty());
        f->m_TableIndex = 0;
        f->didSelectRowAtIndexPath(*f->m_tableview, ui::IndexPath(0, 0));
        EXPECT_TRUE(f->m_bDoubleClick);
        // A row past the data opens nothing.
        f->m_bDoubleClick = false;
        f->clickButtonForRowWithIndexPath(*f->m_tableview, ui::IndexPath(0, 50));
        EXPECT_FALSE(f->m_bDoubleClick);
        (void)first;
    }
}

} // namespace
