/*
 * Feeds engine page events to the page sink by hand and looks at what the dispatcher then opens.
 * Records cross this boundary as an address packed into an integer, so the message number alone
 * tells ParamOf what the address points to. The bridge test goes the other way: the engine asks
 * the page registry for a neighbouring stock. Each fixture test starts with a running shell and
 * registered quote pages, and the sink pointer leaves QPVCMsgWnd before the shell goes down.
 */
#include "ShellFixture.h"

#include "quote/QPVCMsgWnd.h"
#include "shell/QPVMsgWndAdapter.h"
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
    // The source is overwritten after ParamOf, so 000002 can be read below only because the
    // parameter holds its own copy.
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
    // 3599 carries a plain integer, so 7 must not be taken for an address, while a stock number
    // with address 0 gives an empty parameter.
    EXPECT_EQ(QPVShellPageSink::ParamOf(3599, 7).GetInteger(), 7);
    EXPECT_TRUE(QPVShellPageSink::ParamOf(3401, 0).IsNone());
}

TEST_F(PageSink, ASwipeOnAListOpensThePriceOfTheRow) {
    QPVReportInfo r;
    g_pDisplayObj->InitReport(&r, true);
    Push(g_pDisplayObj->m_pReport);
    // Cleared so that the count below covers just the page the swipe opens.
    made.clear();
    StockUserInfo row = MakeStock(0x1101, "600036");
    sink.OnBackMsg(3598, reinterpret_cast<std::uintptr_t>(&row), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Last()->kind, QPVCDisplayObject::kNewPriceKind);
    EXPECT_NE(std::find(Last()->log->begin(), Last()->log->end(), "RequestData 600036"), Last()->log->end());
}

TEST_F(PageSink, TheEngineAsksTheRegistryForNeighbours) {
    QPVInstallQuoteBridge(true);
    QPVDisplayObject* neighbours = QPVCMsgWnd::GetDisplayObject();
    ASSERT_NE(neighbours, nullptr);
    StockUserInfo s = MakeStock(0x1101, "600000");
    EXPECT_FALSE(neighbours->GetNextStock(&s).has_value()); // no current list
    QPVReportInfo r;
    g_pDisplayObj->InitReport(&r, true);
    auto next = neighbours->GetNextStock(&s);
    ASSERT_TRUE(next.has_value()); // the list page's window answered
    EXPECT_EQ(CodeOf(*next), "600036");
    // The neighbours object outlives the registry: with the registry gone it still takes the call
    // and answers with no stock.
    g_pDisplayObj.reset();
    EXPECT_FALSE(neighbours->GetPreviousStock(&s).has_value());
    QPVInstallQuoteBridge(false);
    EXPECT_EQ(QPVCMsgWnd::GetDisplayObject(), nullptr);
}

TEST_F(PageSink, AnEngineWindowBehindTheViewIsReleasedOnce) {
    auto adapter = std::make_unique<QPVMsgWndAdapter>(std::make_unique<QPVCMsgWnd>());
    EXPECT_EQ(adapter->GetTechCmd("MACD"), 1677);
    EXPECT_EQ(adapter->GetTechCmd("VOLUME"), 22);
    adapter->SetHisActiveDate(20240102);
    EXPECT_EQ(adapter->GetHisActiveDate(), 20240102);
    // Released twice and then destroyed: the adapter has to remember that its window is gone.
    // Nothing is compared afterwards, so getting through these calls is the check.
    adapter->CMsgWndRelease();
    adapter->CMsgWndRelease();
    adapter.reset();
}
