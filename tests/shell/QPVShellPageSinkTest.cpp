#include "ShellFixture.h"

#include "quote/QPVCMsgWnd.h"
#include "shell/QPVShellPageSink.h"

using namespace shelltest;

namespace {
class PageSink : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        RegisterQuotePages();
    }
    void tearDownPlatform() override {
        QPVCMsgWnd::SetPageEventSink(nullptr);
        ShellTest::tearDownPlatform();
    }
    QPVShellPageSink sink;
};
} // namespace

TEST_F(PageSink, ArrivalReachesTheDispatcherUnderAHostScreen) {
    // The top screen is the host's plain one, not a screen of the service.
    StockUserInfo s = MakeStock(0x1101, "600000");
    g_pDisplayObj->InitTrend(&s, 0, true);
    sink.OnBackMsg(3599, 0, 0);
    EXPECT_EQ(TopKind(), QPVCDisplayObject::kTrendKind);
}

TEST_F(PageSink, RecordsArriveAsCopiesOfTheirKind) {
    StockUserInfo s = MakeStock(0x1201, "000002");
    QPVMsgParam p = QPVShellPageSink::ParamOf(3401, reinterpret_cast<std::uintptr_t>(&s));
    s = MakeStock(0x1101, "600000");
    ASSERT_NE(p.GetStock(), nullptr);
    EXPECT_EQ(CodeOf(*p.GetStock()), "000002");
    ClickMaiMaiPrice rec{};
    rec.m_cValid = 2;
    EXPECT_NE(QPVShellPageSink::ParamOf(3813, reinterpret_cast<std::uintptr_t>(&rec)).GetMaiMaiPrice(), nullptr);
    std::vector<std::string> titles = {"09:30 a", "10:00 b"};
    auto list = QPVShellPageSink::ParamOf(3450, reinterpret_cast<std::uintptr_t>(&titles));
    ASSERT_NE(list.GetTexts(), nullptr);
    EXPECT_EQ(list.GetTexts()->size(), 2u);
    EXPECT_EQ(QPVShellPageSink::ParamOf(3599, 7).GetInteger(), 7);
    EXPECT_TRUE(QPVShellPageSink::ParamOf(3401, 0).IsNone());
}

TEST_F(PageSink, ASwipeOnAListOpensThePriceOfTheRow) {
    QPVReportInfo r;
    g_pDisplayObj->InitReport(&r, true);
    Push(g_pDisplayObj->m_pReport);
    made.clear();
    StockUserInfo row = MakeStock(0x1101, "600036");
    sink.OnBackMsg(3598, reinterpret_cast<std::uintptr_t>(&row), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Last()->kind, QPVCDisplayObject::kNewPriceKind);
    EXPECT_NE(std::find(Last()->log->begin(), Last()->log->end(), "RequestData 600036"), Last()->log->end());
}
