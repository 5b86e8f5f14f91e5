/*
 * Exercises the registry that creates quote and list pages and remembers the latest page of each
 * kind. The Init methods return true when they made a page and false when they reused the one on
 * top or could make none. Fake pages log the calls they receive, which lets the tests check the
 * order of set-up as well as the result. The registry also tracks the current list through a weak
 * pointer, and stepping to the next stock depends on it.
 */
#include "ShellFixture.h"

using namespace shelltest;
using DO = QPVCDisplayObject;

namespace {
class Registry : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        RegisterQuotePages();
    }
    DO& R() { return *g_pDisplayObj; }
    // Makes a list request in which just the market varies; the name becomes the title of the
    // page.
    QPVReportInfo Report(int16_t market) {
        QPVReportInfo r;
        QPVCHqDataBuffer name("沪A");
        r.SetData(&name, market, 0, 1, 0, nullptr);
        return r;
    }
};
} // namespace

TEST_F(Registry, TheIntradayPageOnTopIsReusedForAnotherStock) {
    StockUserInfo a = MakeStock(0x1101, "600000"), b = MakeStock(0x1101, "600036");
    EXPECT_TRUE(R().InitTrend(&a, 0, true));
    auto first = R().m_pTrend;
    // Not on top yet: a second call makes a new page.
    EXPECT_TRUE(R().InitTrend(&a, 0, true));
    Push(R().m_pTrend);
    auto onTop = R().m_pTrend;
    // False means no new page: the one on top receives the other stock and the pane 1703, and its
    // earlier log entries stay in front.
    EXPECT_FALSE(R().InitTrend(&b, 1703, true));
    EXPECT_EQ(R().m_pTrend, onTop);
    EXPECT_NE(first, onTop);
    auto& log = *dynamic_cast<FakePage&>(*onTop).log;
    // Toolbar before the quote objects (made without a refresh), then stock, pane and request.
    EXPECT_EQ(log.front(), "Toolbar 1");
    EXPECT_EQ(log[1], "NewDisp 320x372 0");
    EXPECT_EQ(log.back(), "RequestData 600036");
    EXPECT_NE(std::find(log.begin(), log.end(), "Menu 1703"), log.end());
    EXPECT_EQ(R().m_nDisplayObjID, DO::kTrend);
}

TEST_F(Registry, TheListPageUnderANewStockPageBecomesTheCurrentList) {
    QPVReportInfo r = Report(0x1101);
    R().InitReport(&r, true);
    Push(R().m_pReport);
    EXPECT_EQ(R().m_pCurReport.lock(), R().m_pReport);
    // Cleared by hand, so that InitKLine has to find the list again from the screen on top.
    R().m_pCurReport.reset();
    StockUserInfo s = MakeStock(0x1101, "600000");
    EXPECT_TRUE(R().InitKLine(&s, true));
    EXPECT_EQ(R().m_pCurReport.lock(), R().m_pReport);
    EXPECT_EQ(R().GetNextStock(&s).has_value(), true);

    // From the search screen the list is forgotten; other screens leave it.
    Push(R().m_pKLine);
    R().InitNewPrice(&s, 0, true);
    EXPECT_EQ(R().m_pCurReport.lock(), R().m_pReport);
    Push(QPVScreenTable::Make(DO::kSearchKind));
    R().InitNewPrice(&s, 0, true);
    EXPECT_TRUE(R().m_pCurReport.expired());
    // The next stock is taken from the current list, so without one there is no answer.
    EXPECT_FALSE(R().GetNextStock(&s).has_value());
}

TEST_F(Registry, CurrentListIsNotKeptAlive) {
    QPVReportInfo r = Report(0x1101);
    R().InitReport(&r, true);
    // The registry and the fixture's list of made pages hold the strong references, and the page
    // was never pushed. Once both let go, the weak pointer must expire.
    R().m_pReport.reset();
    made.clear();
    EXPECT_TRUE(R().m_pCurReport.expired());
}

TEST_F(Registry, TopScreenIds) {
    StockUserInfo s = MakeStock(0x1101, "600000");
    QPVReportInfo r = Report(0x1101);
    // With false as the last argument the pages are set up without asking for data.
    R().InitTrend(&s, 0, false);
    R().InitDetail(&s, 0, false);
    R().InitHistoryTrend(&s, 20240102, false);
    R().InitRealInfo(&s, false);
    R().InitUserStock(&r, false);
    R().setTopViewControl(R().m_pTrend.get());
    EXPECT_EQ(R().m_nDisplayObjID, 0);
    R().setTopViewControl(R().m_pUserStock.get());
    EXPECT_EQ(R().m_nDisplayObjID, 3);
    // These pages have no number of their own and share -1 with a null screen.
    for (auto* vc : {R().m_pDetail.get(), R().m_pHistory.get(), R().m_pRealInfo.get(),
                     static_cast<QPVUIBaseViewController*>(nullptr)}) {
        R().setTopViewControl(vc);
        EXPECT_EQ(R().m_nDisplayObjID, -1);
    }
    // The history day reaches the window before the request.
    auto& log = *dynamic_cast<FakePage&>(*R().m_pHistory).log;
    EXPECT_NE(std::find(log.begin(), log.end(), "Date 20240102"), log.end());
}

TEST_F(Registry, RealInformationIsReusedOnlyOnTop) {
    StockUserInfo s = MakeStock(0x1101, "600000");
    R().InitRealInfo(&s, true);
    auto first = R().m_pRealInfo;
    Push(first);
    EXPECT_FALSE(R().InitRealInfo(&s, true));
    // The page is still in the stack but now covered, and that is not enough for reuse.
    Push(QPVScreenTable::Make(DO::kSearchKind));
    EXPECT_TRUE(R().InitRealInfo(&s, true));
    EXPECT_NE(R().m_pRealInfo, first);
}

TEST_F(Registry, ListPagesTakeTheirReport) {
    EXPECT_FALSE(R().InitReport(nullptr, true));
    QPVReportInfo r = Report(0x1201);
    EXPECT_TRUE(R().InitRecentBlk(&r, false));
    auto& log = *dynamic_cast<FakePage&>(*R().m_pRecentBlk).log;
    // The report goes to the page and its view before the display object is made. 4609 is 0x1201
    // in decimal.
    EXPECT_EQ(log, (Log{"Report 4609", "ViewReport 4609", "NewDisp 320x372 1"}));
    EXPECT_EQ(R().m_pRecentBlk->title(), "沪A");
    EXPECT_TRUE(R().m_pCurReport.expired()); // no request, so not the current list
}

TEST_F(Registry, KindsNotBuiltMakeNoPage) {
    // With no kinds in the table the registry cannot make a page; it returns false and leaves its
    // pointer null.
    QPVScreenTable::Clear();
    StockUserInfo s = MakeStock(0x1101, "600000");
    EXPECT_FALSE(R().InitTrend(&s, 0, true));
    EXPECT_EQ(R().m_pTrend, nullptr);
}

TEST(QPVCDisplayObjectRect, SystemRectangles) {
    // The third rectangle is the second less this height: 268 - 44 = 224. An argument of 4 gives
    // the same rectangle as 1.
    g_nIndexViewHeight = 44;
    EXPECT_EQ(DO::GetSysDisplayRect(1), (QPVCVraRect{0, 0, 320, 372}));
    EXPECT_EQ(DO::GetSysDisplayRect(2), (QPVCVraRect{0, 0, 480, 268}));
    EXPECT_EQ(DO::GetSysDisplayRect(3), (QPVCVraRect{0, 0, 480, 224}));
    EXPECT_EQ(DO::GetSysDisplayRect(4), (QPVCVraRect{0, 0, 320, 372}));
}
