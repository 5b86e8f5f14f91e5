/*
 * Drives the quote views without a server: each view makes its engine window in NewDispObject, and
 * the tests then look at the window, its page and the state the view keeps. The fixture installs a
 * page maker for each test and removes it afterwards, because the maker is shared by the whole
 * program. Most setters are tried both before and after the window exists, since the window takes
 * its start values when it is made and later changes must reach it separately. Input that is
 * refused must leave the earlier state in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/QPVCTechAnalysis.h"
#include "comm/QPVCCommDataManager.h"
#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVChartPageMaker.h"
#include "screens/quote/QPVUIDetailView.h"
#include "screens/quote/QPVUIHistoryTrendView.h"
#include "screens/quote/QPVUIIndexReportView.h"
#include "screens/quote/QPVUIKLineHorView.h"
#include "screens/quote/QPVUIKLineView.h"
#include "screens/quote/QPVUIKLineWYLCView.h"
#include "screens/quote/QPVUIPriceView.h"
#include "screens/quote/QPVUIReportView.h"
#include "screens/quote/QPVUIStockTrendView.h"
#include "platform/testing/UiTest.h"

namespace {

// The K-line page is the real one, so the wealth-product steps reach a chart.
class TechMaker : public QPVChartPageMaker {
public:
    // Keeps a reference to the page it hands out, so a test can inspect the chart behind the
    // window. Each new page replaces the one remembered.
    std::shared_ptr<QPVCBase> MakeTechPage(const QPVCVraRect& r, QPVCMsgWnd* w) override {
        tech = std::make_shared<QPVCTechAnalysis>(r, w);
        return tech;
    }
    std::shared_ptr<QPVCTechAnalysis> tech;
};

class QPVUIQuoteViewTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        // Installed after the base set-up and before any view makes its window, because the window
        // gets its page from the maker.
        maker = std::make_shared<TechMaker>();
        QPVChartPageMaker::Install(maker);
    }
    void tearDownPlatform() override {
        // Taken out before the base tear-down, so no later test meets a maker from this fixture.
        QPVChartPageMaker::Install(nullptr);
        UiTest::tearDownPlatform();
    }
    std::shared_ptr<TechMaker> maker;
    const QPVCVraRect rc{0, 0, 320, 372};
};

// One row per view: how to make it, and the display mode and page type its window must end up
// with.
struct Case {
    const char* name;
    std::function<std::shared_ptr<QPVUIQuoteView>()> make;
    int16_t mode;
    int32_t pageType;
};

TEST_F(QPVUIQuoteViewTest, EachViewMakesOneWindowOnItsPageAndAsksOnlyWhenTold) {
    const std::vector<Case> cases = {
        {"trend", [] { return std::make_shared<QPVUIStockTrendView>(); }, 0, QPV_PAGE_FENSHI},
        {"detail", [] { return std::make_shared<QPVUIDetailView>(); }, 3, QPV_PAGE_FENSHI},
        {"history", [] { return std::make_shared<QPVUIHistoryTrendView>(); }, 5, QPV_PAGE_FENSHI},
        {"kline", [] { return std::make_shared<QPVUIKLineView>(); }, 0, QPV_PAGE_TECH},
        {"wylc", [] { return std::make_shared<QPVUIKLineWYLCView>(); }, 0, QPV_PAGE_TECH},
        {"horizontal", [] { return std::make_shared<QPVUIKLineHorView>(); }, 10, QPV_PAGE_TECH},
        {"price", [] { return std::make_shared<QPVUIPriceView>(); }, 2, QPV_PAGE_FENSHI},
        {"report", [] { return std::make_shared<QPVUIReportView>(); }, 0, QPV_PAGE_REPORT},
    };
    for (const Case& c : cases) {
        // Flag 0 builds the window and page only; flag 1 also leaves a data request pending.
        for (int flag : {0, 1}) {
            auto v = c.make();
            EXPECT_EQ(v->Wnd(), nullptr) << c.name;
            v->NewDispObject(rc, flag);
            QPVCMsgWnd* w = v->Wnd();
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->m_ShowNowAndTrace, c.mode) << c.name;
            ASSERT_NE(v->PageObj(), nullptr) << c.name;
            EXPECT_EQ(v->PageObj()->GetPageType(), c.pageType) << c.name;
            EXPECT_EQ(w->m_pView != nullptr, true) << c.name;
            // The pending request is checked on the trend and K-line pages only.
            if (c.pageType != QPV_PAGE_REPORT) {
                EXPECT_EQ(v->PageObj()->IsRequestPending(), flag == 1) << c.name << " flag " << flag;
            }
            // A second call keeps the window and asks nothing more.
            v->NewDispObject(QPVCVraRect{0, 0, 480, 268}, 1);
            EXPECT_EQ(v->Wnd(), w) << c.name;
            // The second call asked for a width of 480, so a right edge still at 320 shows that
            // its rectangle was ignored.
            EXPECT_EQ(w->GetRect().right, 320) << c.name;
        }
    }
}

TEST_F(QPVUIQuoteViewTest, MenuIdsOfTheTrendAndPriceViews) {
    // The menu id is not set here: the trend view fills in its own.
    QPVUIStockTrendView trend;
    trend.NewDispObject(rc, 0);
    EXPECT_EQ(trend.nMenuID, 2675u);

    QPVUIDetailView detail;
    detail.nMenuID = 1703; // kept, but not what the window is made with
    detail.NewDispObject(rc, 0);
    EXPECT_EQ(detail.nMenuID, 1703u);
    EXPECT_TRUE(detail.PageObj()->IsFenShiPage());

    QPVUIPriceView price;
    // Values set beforehand steer the price view. Left alone it gets mode 2 and a trend page, as
    // in the table above; with 2675 preset, the id moves on to 2676, the page becomes a K-line
    // page and mode 7 is kept.
    price.m_ShowNowAndTrace = 7;
    price.nMenuID = 2675;
    price.NewDispObject(rc, 0);
    EXPECT_EQ(price.nMenuID, 2676u);
    EXPECT_TRUE(price.PageObj()->IsTechPage());
    EXPECT_EQ(price.Wnd()->m_ShowNowAndTrace, 7);
}

// Builds a series in the layout the view reads: 6 bytes of code, 30 of name, then 12 bytes for
// each record. Three records make 36 + 36 = 72 bytes. Longer texts are cut to their fields and
// shorter ones are padded with zeros.
std::vector<uint8_t> Series(const std::string& code, const std::string& gbkName, int records) {
    std::vector<uint8_t> s(36 + 12 * static_cast<std::size_t>(records), 0);
    std::memcpy(s.data(), code.data(), std::min<std::size_t>(code.size(), 6));
    std::memcpy(s.data() + 6, gbkName.data(), std::min<std::size_t>(gbkName.size(), 30));
    for (int i = 0; i < records; ++i) {
        int32_t rec[3] = {20260101 + i, 10000 + i, 10000 + 2 * i};
        std::memcpy(s.data() + 36 + 12 * i, rec, 12);
    }
    return s;
}

TEST_F(QPVUIQuoteViewTest, WealthProductSeriesIsCheckedCopiedAndNamed) {
    QPVUIKLineWYLCView v;
    auto good = Series("900001", "ABC", 3);
    // The same bytes are accepted further down, so it is the missing window that makes this call
    // fail.
    EXPECT_FALSE(v.SetKLineData(good.data(), good.size())); // no window yet
    EXPECT_EQ(v.m_pData, nullptr);

    v.NewDispObject(rc, 0);
    ASSERT_TRUE(maker->tech);
    EXPECT_EQ(maker->tech->GetKLineType(), 2);
    // 0 and 35 are too short for the header; 37 and 47 leave part of a record at the end. All lie
    // below the 72 bytes really there, so no refused call can read past the buffer.
    for (std::size_t bad : {std::size_t{0}, std::size_t{35}, std::size_t{37}, std::size_t{36 + 11}})
        EXPECT_FALSE(v.SetKLineData(good.data(), bad)) << bad;
    EXPECT_EQ(v.m_pData, nullptr);

    ASSERT_TRUE(v.SetKLineData(good.data(), good.size()));
    good[0] = 'X'; // the caller's buffer changes or goes: the view's copy stays
    EXPECT_EQ(v.ProductCode(), "900001");
    EXPECT_EQ(v.ProductName(), "ABC");
    EXPECT_EQ(v.Data().size(), 36u + 36u);

    // A full 30-byte name is shown whole; one cut inside a two-byte character loses that byte.
    const std::string gbkFull = std::string(28, 'A') + "\xC0\xED"; // "...理"
    // A header with no records is a valid series of exactly 36 bytes.
    auto full = Series("900002", gbkFull, 0);
    ASSERT_TRUE(v.SetKLineData(full.data(), full.size()));
    EXPECT_EQ(v.ProductName(), std::string(28, 'A') + "理");
    // 29 letters and the first byte of a two-byte character fill the 30 bytes, so the second byte
    // has no room.
    const std::string gbkCut = std::string(29, 'A') + "\xC0";
    auto cut = Series("900003", gbkCut, 0);
    ASSERT_TRUE(v.SetKLineData(cut.data(), cut.size()));
    EXPECT_EQ(v.ProductName(), std::string(29, 'A'));
}

// Makes a descriptor in which only the two values that the tests vary differ: the page type and
// the current report type.
QPVReportInfo Info(int pageType, int cur) {
    QPVReportInfo i;
    QPVCHqDataBuffer name("列表");
    i.SetData(&name, 0x1101, 0, pageType, cur, nullptr);
    return i;
}

TEST_F(QPVUIQuoteViewTest, ReportViewKeepsItsDescriptorAndItsStockAway) {
    QPVUIReportView inCode(false);
    EXPECT_FALSE(inCode.IsRectBrowse());
    EXPECT_FALSE(inCode.IsUserStock());
    inCode.setReportInfo(Info(4, 3));
    EXPECT_EQ(inCode.ReportInfo(), nullptr); // a view made in code keeps none
    EXPECT_FALSE(inCode.IsRectBrowse());

    QPVUIReportView v;
    // Set before the window exists; the window made next must start with page type 3 from this
    // descriptor.
    v.setReportInfo(Info(3, 0));
    EXPECT_TRUE(v.IsUserStock());
    EXPECT_FALSE(v.IsRectBrowse());
    v.NewDispObject(rc, 0);
    QPVCMsgWnd* w = v.Wnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_sStartPage.m_riReportInfo.m_nPageType, 3);

    // Null is ignored rather than taken as a reset, so the view still shows the user's stocks.
    v.setReportInfo(nullptr);
    EXPECT_TRUE(v.IsUserStock());
    // An invalid descriptor leaves the window's start page as it was.
    QPVReportInfo invalid;
    v.setReportInfo(invalid);
    EXPECT_EQ(w->m_sStartPage.m_riReportInfo.m_nPageType, 3);
    // A valid descriptor replaces the old one and also reaches the start page of the window
    // already made.
    v.setReportInfo(Info(4, 3));
    EXPECT_TRUE(v.IsRectBrowse());
    EXPECT_EQ(w->m_sStartPage.m_riReportInfo.m_nCurReportType, 3);

    StockUserInfo s{};
    s.m_ciStockCode.m_cCodeType = 0x1201;
    std::memcpy(s.m_ciStockCode.m_cCode, "000001", 6);
    v.SetStock(&s);
    // The code fills its six bytes without a terminator, so the string is built with an explicit
    // length.
    EXPECT_EQ(std::string(v.GetStock()->m_ciStockCode.m_cCode, 6), "000001");
    EXPECT_EQ(v.PageObj()->GetCurrentStock(), nullptr); // the report page has no stock
    // Null leaves the remembered stock alone, just as it does for the descriptor.
    v.SetStock(nullptr);
    EXPECT_EQ(std::string(v.GetStock()->m_ciStockCode.m_cCode, 6), "000001");
}

TEST_F(QPVUIQuoteViewTest, IndexStripStoresItsWholeHeight) {
    QPVUIIndexReportView v;
    v.setFrame(ui::Rect(0, 0, 320, 44));
    // The area to redraw is only 5 high and starts at 10, yet the stored height must be the 44 of
    // the frame. A partial redraw must not change it.
    v.drawRect(ui::Rect(0, 10, 320, 5));
    EXPECT_EQ(g_nIndexViewHeight, 44);
    // The height is a global, so it is put back to zero for the tests that run after this one.
    g_nIndexViewHeight = 0;
}

} // namespace
