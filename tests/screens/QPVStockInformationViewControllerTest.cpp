// The quote information page of a stock over the quote simulator.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "QuoteScreenFixture.h"
#include "base/QPVCMenuData.h"
#include "screens/quote/QPVStockInformationViewController.h"
#include "screens/quote/QPVUIPriceView.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using Price = QPVStockInformationViewController;

namespace {

class PriceScreenTest : public QuoteScreenTest {};

// Formats a scaled integer price as two-decimal text: 3120 with a unit of 100 gives "31.20". The
// cast to double comes before the division, which would otherwise drop the decimals.
std::string Figure(std::int32_t v, std::int32_t unit) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v) / unit);
    return b;
}

TEST_F(PriceScreenTest, PriceLadderOfAStockShowsTheMarketsLevels) {
    for (bool black : {true, false}) {
        SCOPED_TRACE(black);
        ASSERT_EQ(RestartService("3400", black), 1);
        ASSERT_TRUE(Settle([&] { return quote->requestCount() >= 1; }, 5));
        // Type and code come from the simulated market itself, so the screen and the expected
        // prices below refer to the same security.
        const quotesim::Security* sec = market->findCode("600000");
        ASSERT_NE(sec, nullptr);
        StockUserInfo s{};
        s.m_ciStockCode.m_cCodeType = sec->type;
        // Copies no more than the code holds and no more than six bytes; a shorter code leaves the
        // zeros of the initialised struct behind it.
        std::memcpy(s.m_ciStockCode.m_cCode, sec->code.data(), std::min<std::size_t>(6, sec->code.size()));
        QPVUIBaseVCMsg::OnMsg(3418, QPVMsgParam::Stock(&s), 0);
        ASSERT_TRUE(Settle([&] { return Top<Price>() != nullptr; }));
        Idle(1);
        Price* p = Top<Price>();
        ASSERT_TRUE(p->m_bHaveToolbar);
        auto* v = dynamic_cast<QPVUIPriceView*>(p->view().get());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_ShowNowAndTrace, 2u);
        EXPECT_TRUE(findText("报价") && findText("分时") && findText("下单") && findText("F10"));
        // The expected figures are read from the market and not from the screen's own data. Index
        // 0 is the first ask level and index 4 the fifth bid level.
        quotesim::Snapshot snap = market->snapshot(*sec);
        EXPECT_TRUE(findText(Figure(snap.ask[0], sec->priceUnit))) << Figure(snap.ask[0], sec->priceUnit);
        EXPECT_TRUE(findText(Figure(snap.bid[4], sec->priceUnit))) << Figure(snap.bid[4], sec->priceUnit);
        Shot(black ? "price-screen-black" : "price-screen-white");
        // The options carry the quote screens' entries.
        ASSERT_EQ(p->m_pOptional->GetCount(), 6);
        EXPECT_EQ(p->m_pOptional->GetDataAt(0)->m_nID, 3404u);
    }
}

// Here the page is created directly instead of through OnMsg. A missing toolbar and a hidden one
// are both accepted, and the options list must stay empty.
TEST(QPVStockInformationViewControllerTest, NoToolbarWithoutTheRegistrysFlag) {
    auto p = std::make_shared<Price>();
    p->view();
    EXPECT_TRUE(!p->toolBar || p->toolBar->isHidden());
    EXPECT_EQ(p->m_pOptional->GetCount(), 0);
}

} // namespace
