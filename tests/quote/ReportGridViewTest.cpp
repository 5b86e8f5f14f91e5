// The list pane drawn offscreen and tapped: selection and opening a row,
// the paging images and track, the sort images of the first column page, and
// snapshots of a list page, a ranking, the stock detail box and the ladder in
// both themes for a person to look at.
#include "ReportFixture.h"

#include "base/QPVCVraCDC.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Recorder.h"
#include "quote/QPVCNowAndTrace.h"

using namespace reporttest;

namespace {

constexpr uint32_t kBlackBack = 0x1D1D1D;
constexpr uint32_t kWhiteBack = 0xF5F5F5;

class ReportGridView : public ReportTest {
protected:
    void setUpPlatform() override {
        ReportTest::setUpPlatform();
        core::Paths::setBundleDir(projectResourcesDir()); // the skin images
    }
    // Draws the pane at 2x on a background; the recorded texts stay in `rec`.
    std::unique_ptr<gfx::Canvas> DrawPane(QPVCBase& pane, uint32_t back = kBlackBack, int w = 320, int h = 416) {
        auto canvas = std::make_unique<gfx::Canvas>(w, h, 2.0f);
        gfx::ContextScope pass(canvas->context()); // images draw into the current pass
        QPVCVraCDC dc;
        dc.InitDC(&canvas->context());
        dc.FillRect(QPVCVraRect{0, 0, w, h}, back);
        rec.clear();
        rec.start();
        pane.Draw(&dc);
        rec.stop();
        return canvas;
    }
    void Snapshot(gfx::Canvas& c, const std::string& name) {
        const char* env = std::getenv("QPV_SNAPSHOT_DIR");
        const std::string dir = env && *env ? env : core::Paths::join(core::Paths::executableDir(), "snapshots");
        core::makeDirectories(dir);
        EXPECT_TRUE(c.writePNG(core::Paths::join(dir, name + ".png")));
    }
    // An own-stock page of n stocks with quotes around their closes.
    QPVCReportBase& FilledList(int n, bool bLayout) {
        const auto stocks = WriteOwnStocks(n);
        auto& r = MakeReport(3, 0x1101, 0, 0, "", bLayout);
        r.RequestData(nullptr);
        std::vector<std::string> recs;
        for (int i = 0; i < std::min(n, 20); ++i) {
            const int32_t close = stocks[static_cast<std::size_t>(i)].m_lPrevClose;
            const int32_t last = close + (i % 3 - 1) * (50 + 37 * i);
            recs.push_back(StockRecord(stocks[static_cast<std::size_t>(i)].m_ciStockCode,
                                       StockTail(last, close + 20, 150000 + 1000u * static_cast<uint32_t>(i)), static_cast<uint32_t>(close)));
        }
        Feed(ReportAnswer(r.GetLastPacketIndex(), r.GetKey(), recs));
        return r;
    }
    const gfx::RecordedText* Find(const std::string& t) const { return rec.find(t); }
    static QPVCVraPoint At(const gfx::RecordedText& t, float dx = 2) {
        return {static_cast<int32_t>(t.rect.origin.x + dx), static_cast<int32_t>(t.rect.origin.y + t.rect.size.height / 2)};
    }
    static QPVCVraPoint Centre(const QPVCVraRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    gfx::Recorder rec;
};

TEST_F(ReportGridView, ATapSelectsASecondTapOrTheRightEdgeOpens) {
    auto& r = FilledList(5, true);
    auto canvas = DrawPane(r);
    const gfx::RecordedText* row2 = Find("股票2");
    ASSERT_TRUE(row2);
    EXPECT_TRUE(Find("+10.05") || Find("10.05") || Find("9.87") || Find("10.13"));
    EXPECT_EQ(r.MouseDown(0, At(*row2)), 1);
    EXPECT_EQ(r.m_nCurSelT, 2);
    advance(0.2);
    EXPECT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 0); // selected only
    r.MouseDown(0, At(*row2));
    advance(0.05);
    EXPECT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 0);
    advance(0.06);
    ASSERT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 1);
    EXPECT_EQ(QPVCodeInfoText(sink->events.back().stock.m_ciStockCode), "600002");
    // Within 60 pixels of the right edge a row opens at the first tap.
    const gfx::RecordedText* row4 = Find("股票4");
    ASSERT_TRUE(row4);
    r.MouseDown(0, QPVCVraPoint{320 - 30, At(*row4).y});
    advance(0.11);
    ASSERT_EQ(sink->Count(QPV_BACK_OPEN_STOCK), 2);
    EXPECT_EQ(QPVCodeInfoText(sink->events.back().stock.m_ciStockCode), "600004");
    // Below the rows nothing is hit.
    EXPECT_EQ(r.MouseMove(0, QPVCVraPoint{100, 400}), 0);
}

TEST_F(ReportGridView, PagingImagesTrackAndSortImages) {
    auto& r = FilledList(41, false); // with its frame and head band: the paging images are placed
    auto canvas = DrawPane(r);
    ASSERT_FALSE(QPVIsRectEmpty(&r.m_oPageDown.m_rc));
    bool bImages = false;
    for (const auto& img : rec.images())
        bImages = bImages || img.name.find("QPVReportDown") != std::string::npos;
    EXPECT_TRUE(bImages);
    wnd->sent.clear();
    EXPECT_EQ(r.MouseDown(0, Centre(r.m_oPageDown.m_rc)), 1);
    EXPECT_EQ(r.m_nActivePage, 1);
    EXPECT_EQ(wnd->sent.size(), 1u);
    r.MouseDown(0, Centre(r.m_oPageUp.m_rc));
    EXPECT_EQ(r.m_nActivePage, 0);
    // The track between the two images jumps to the page at that height.
    r.MouseDown(0, QPVCVraPoint{Centre(r.m_oPageUp.m_rc).x, r.m_oPageDown.m_rc.top - 2});
    EXPECT_EQ(r.m_nActivePage, 2);
    DrawPane(r);
    EXPECT_EQ(r.m_oPageSep.m_rc.top, 416 - 2 * 40); // the thumb of the last page

    // The sort images act only while the first column page is shown.
    r.m_oSortUp.m_bShow = 1;
    r.m_oSortUp.m_rc = {100, 0, 140, 30};
    QPVReportSharedState().g_cCurColPage = 1;
    EXPECT_EQ(r.IsTabPageItem(QPVCVraPoint{120, 10}), 0);
    EXPECT_EQ(r.m_bAscending, 0);
    QPVReportSharedState().g_cCurColPage = 0;
    EXPECT_EQ(r.IsTabPageItem(QPVCVraPoint{120, 10}), 1);
    EXPECT_EQ(r.m_bAscending, 1);
    // After the screens' layout there is no frame: no images, no track.
    r.SetSize(QPVCVraRect{0, 0, 0, 0});
    EXPECT_EQ(r.m_nPerRowHeight, 35);
    EXPECT_EQ(r.m_nPreRowWidth, 0);
}

TEST_F(ReportGridView, SnapshotsInBothThemes) {
    for (uint32_t back : {kBlackBack, kWhiteBack}) {
        const std::string theme = back == kBlackBack ? "black" : "white";
        if (back == kWhiteBack) {
            // The white theme's text colours, as its settings give them.
            g_pDefStyle->m_nReportName = 0x1D1D1D;
            g_pDefStyle->m_nReportCode = 0x3050A0;
            g_pDefStyle->m_clWhite = 0x303030;
            g_pDefStyle->m_FixTextColor = 0x505050;
            g_pDefStyle->m_clXianShou = 0x806000;
            g_pDefStyle->m_clTotalHand = 0x006080;
        }
        auto& list = FilledList(12, true);
        auto c = DrawPane(list, back);
        EXPECT_TRUE(Find("股票0"));
        Snapshot(*c, "report_list_" + theme);

        auto& rank = MakeReport(1, 0x1101, 0);
        rank.RequestData(nullptr);
        std::vector<PaimingRecord> rows;
        for (int i = 0; i < 20; ++i)
            rows.push_back(Ranked(0x1101, std::to_string(600100 + i), 10000, 11000 - 55 * i, 1000 - 55 * i));
        Feed(RankingAnswer(rank.GetLastPacketIndex(), rank.GetKey(), rows, 57));
        c = DrawPane(rank, back);
        EXPECT_TRUE(Find("600100"));
        Snapshot(*c, "report_ranking_" + theme);

        QPVCNowAndTrace box(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        wnd->bHasPage = wnd->bHasStock = wnd->bFenShi = true;
        wnd->chartKind = 0;
        wnd->current = MakeStock(0x1101, "600036", "招商银行", 33000, 5000000);
        HqStockRealTime d = StockTail(33600, 33100, 2100000, 100);
        d.m_lBuyPrice2 = 33580;
        d.m_lBuyCount2 = 90000;
        d.m_lBuyCount1 = 120000;
        d.m_lSellCount1 = 45000;
        d.m_fAvgPrice = 7.056e7f; // 2.1 million shares at 33.60
        d.m_lSellPrice2 = 33620;
        d.m_lSellCount2 = 120000;
        wnd->m_nowData.m_nowData = d;
        wnd->m_othData.m_nTime = 60;
        wnd->m_othData.m_lCurrent = 300;
        wnd->m_fCaiWuLiuTong = 2.0e8f;
        wnd->newTime = "10:30";
        wnd->m_ShowNowAndTrace = 2;
        c = DrawPane(box, back);
        EXPECT_TRUE(Find("33.60"));
        Snapshot(*c, "detail_box_stock_" + theme);
        wnd->m_ShowNowAndTrace = 9;
        box.SetSize(QPVCVraRect{0, 0, 320, 120});
        c = DrawPane(box, back, 320, 120);
        EXPECT_TRUE(Find("卖① "));
        Snapshot(*c, "detail_box_ladder_" + theme);
        wnd->m_ShowNowAndTrace = 0;
    }
}

} // namespace
