// The real-time information screen of a stock over the quote simulator.
#include <gtest/gtest.h>

#include <cstring>

#include "QuoteScreenFixture.h"
#include "screens/quote/QPVRealInfoViewController.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using RealInfo = QPVRealInfoViewController;

namespace {

class RealInfoTest : public QuoteScreenTest {
protected:
    // The code must point to at least six bytes, because exactly six are copied and no terminator
    // is looked for. Every other field stays zero from the value initialisation.
    StockUserInfo Stock(uint16_t type, const char* code) {
        StockUserInfo s{};
        s.m_ciStockCode.m_cCodeType = type;
        std::memcpy(s.m_ciStockCode.m_cCode, code, 6);
        return s;
    }
};

TEST_F(RealInfoTest, TitlesTextAndLayouts) {
    for (bool black : {true, false}) {
        SCOPED_TRACE(black);
        ASSERT_EQ(RestartService("3400", black), 1);
        ASSERT_TRUE(Settle([&] { return quote->requestCount() >= 1; }, 5));
        StockUserInfo s = Stock(0x1101, "600000");
        QPVUIBaseVCMsg::OnMsg(3445, QPVMsgParam::Stock(&s), 0);
        // Both the list and the first title's text are awaited. Eight titles alone would let the
        // checks below run while the content is still empty or shows the placeholder.
        ASSERT_TRUE(Settle([&] {
            auto* r = Top<RealInfo>();
            return r && r->m_ayInfoList.size() == 8 && r->m_pInfoContent->text() != RealInfo::kWaitText &&
                   !r->m_pInfoContent->text().empty();
        }));
        RealInfo* r = Top<RealInfo>();
        // With position 0, rfind can match only at the very start, so the title has to begin with
        // this time.
        EXPECT_EQ(r->m_ayInfoList[0].rfind("09:00 ", 0), 0u) << r->m_ayInfoList[0];
        EXPECT_EQ(r->m_pInfoTitle->text(), r->m_ayInfoList[0]);
        Idle(1);
        EXPECT_EQ(r->m_pTitleTable->frame(), ui::Rect(0, 0, 320, 180));
        Shot(black ? "realinfo-black" : "realinfo-white");

        ASSERT_TRUE(Tap("标题"));
        EXPECT_EQ(r->m_pTitleTable->frame(), ui::Rect(0, 0, 320, 372));
        EXPECT_TRUE(r->m_pInfoContent->isHidden() && r->m_pInfoTitle->isHidden());
        // No text shown: a title tap asks for nothing.
        const std::string shown = r->m_pInfoTitle->text();
        r->didSelectRowAtIndexPath(*r->m_pTitleTable, ui::IndexPath(0, 1));
        EXPECT_EQ(r->m_pInfoTitle->text(), shown);
        ASSERT_TRUE(Tap("内容"));
        EXPECT_TRUE(r->m_pTitleTable->isHidden());
        // The content begins 44 points down and ends where the full-height table ended: 44 + 328 =
        // 372.
        EXPECT_EQ(r->m_pInfoContent->frame(), ui::Rect(0, 44, 320, 328));
        ASSERT_TRUE(Tap("正常"));
        // Another title in the normal layout: its text.
        r->didSelectRowAtIndexPath(*r->m_pTitleTable, ui::IndexPath(0, 1));
        // Nothing is pumped between the selection and this check, so the selection itself must put
        // the placeholder in. The wait two lines below then proves that an answer replaced it.
        EXPECT_EQ(r->m_pInfoContent->text(), RealInfo::kWaitText);
        EXPECT_EQ(r->m_pInfoTitle->text(), r->m_ayInfoList[1]);
        ASSERT_TRUE(Settle([&] { return r->m_pInfoContent->text() != RealInfo::kWaitText; }));
    }
}

TEST_F(RealInfoTest, AnIndexWithoutInformationEndsTheWait) {
    ASSERT_EQ(StartService("3400"), 1);
    ASSERT_TRUE(Settle([&] { return quote->requestCount() >= 1; }, 5));
    StockUserInfo s = Stock(0x1100, "1A0001");
    QPVUIBaseVCMsg::OnMsg(3445, QPVMsgParam::Stock(&s), 0);
    // A fixed pause, because there is no particular result to wait for.
    Idle(3);
    // Whatever the server has for an index, nothing waits on.
    auto* base = dynamic_cast<QPVMyTimerViewController*>(g_navigationController->topViewController());
    // The cast gives null when another kind of screen is on top, and that counts as not busy.
    EXPECT_FALSE(base && base->IsBusy());
    EXPECT_FALSE(findText("正在请求数据，请稍候 ...") && !Top<RealInfo>());
}

TEST(QPVRealInfoViewControllerTest, ListWithoutRequestAndEmptyLists) {
    auto r = std::make_shared<RealInfo>();
    r->view();
    r->SetRealInfoList({}, true);
    EXPECT_TRUE(r->m_ayInfoList.empty());
    // With false the titles are stored but no text is requested, so the content stays empty.
    r->SetRealInfoList({"09:00 a", "09:30 b"}, false);
    EXPECT_EQ(r->m_ayInfoList.size(), 2u);
    EXPECT_EQ(r->m_pInfoContent->text(), ""); // nothing asked
    // The index counts from zero, so 1 picks "09:30 b". Title and placeholder are set at once,
    // although this test starts no service.
    r->SetRequestInfo(1);
    EXPECT_EQ(r->m_pInfoTitle->text(), "09:30 b");
    EXPECT_EQ(r->m_pInfoContent->text(), "正在请求数据，请稍候 ...");
}

} // namespace
