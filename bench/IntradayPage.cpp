// The intraday page's pushed minute: the push handled by the page and the
// strip it dirtied repainted by the window at 2x, against a full repaint of
// the page after the same push. A stock at mid-day (120 minutes) and near the
// close (239 minutes); every push stays inside the day's range, so no scale
// moves.
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCPriceAVG.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVStockTypeEx.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times one pushed snapshot and the repaint that follows it. Page builds a window, a Host view and
// an intraday page, and loads the day so far as raw bytes through OnUpdateData. In each iteration
// Run hands the page one more packet from Push. Redraw requests reach Host through the window
// object and mark the view dirty; displayIfNeeded then has Host draw the page. main has to create
// the market table and the style before the benchmarks run, and frees them afterwards.
class Wnd : public QPVCMsgWnd {
public:
    StockUserInfo* GetCurrentStock() override { return m_pPrice ? m_pPrice->GetCurrentStock() : nullptr; }
};

// The quote view: draws the page and passes the window's redraws on.
class Host : public ui::View, public QPVCMsgWndView {
public:
    explicit Host(Wnd* w) : m_wnd(w) { w->SetView(this); }
    void drawRect(const ui::Rect&) override {
        QPVCVraCDC dc;
        dc.InitDC(nullptr);
        // The host joins the window before the page is assigned to m_pPrice, so a draw in between
        // finds no page and leaves the view empty.
        if (m_wnd->m_pPrice)
            m_wnd->m_pPrice->Draw(&dc);
    }
    void setNeedsDisplay() override { ui::View::setNeedsDisplay(); }
    void setNeedsDisplayInRect(const QPVCVraRect& r) override {
        // Turns edges into origin and size: left 10 and right 14 give x 10, width 4.
        ui::View::setNeedsDisplayInRect(ui::Rect(static_cast<float>(r.left), static_cast<float>(r.top),
                                                 static_cast<float>(r.right - r.left),
                                                 static_cast<float>(r.bottom - r.top)));
    }

private:
    Wnd* m_wnd;
};

// Appends the bytes of v just as they lie in memory, padding included, so T must be trivially
// copyable and the order of the Put calls is the packet layout.
template <class T> void Put(std::string& s, const T& v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Page {
    // Declared first and so destroyed last: Host keeps a raw pointer to it.
    Wnd wnd;
    std::shared_ptr<QPVCFenshiAnalysis> page;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Host> host;
    StockUserInfo stock{};
    uint32_t total = 0;

    explicit Page(int minutes) {
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        host = std::make_shared<Host>(&wnd);
        host->setFrame(ui::Rect(0, 40, 320, 300));
        window->addSubview(host);
        page = std::make_shared<QPVCFenshiAnalysis>(QPVCVraRect{0, 0, 320, 300}, &wnd);
        wnd.m_pPrice = page;
        stock.m_ciStockCode = QPVMakeCodeInfo(0x1101, "600000");
        stock.m_lPrevClose = 10000;
        stock.m_l5DayVol = 5000;
        page->SetStock(&stock, 0);
        page->SetCurrentStock(&stock);
        page->ReqSetStockType(&stock.m_ciStockCode);
        page->SetSize(QPVCVraRect{0, 0, 320, 300});
        // The day so far, between 9800 and 10300.
        std::string a(16, '\0');
        // The 16-byte header holds the type at 0, the page's own key at 4 and the stock code at 8;
        // bytes 2 and 3 stay zero.
        const uint16_t type = RT_TREND;
        std::memcpy(a.data(), &type, 2);
        const int32_t key = page->GetKey();
        std::memcpy(a.data() + 4, &key, 4);
        std::memcpy(a.data() + 8, &stock.m_ciStockCode, 8);
        Put(a, static_cast<int16_t>(minutes));
        Put(a, int16_t{0});
        StockOtherData oth{};
        oth.m_lPreClose = 10000;
        Put(a, oth);
        ShareRealTimeData rt{};
        rt.m_nowData.m_lMaxPrice = 10300;
        rt.m_nowData.m_lMinPrice = 9800;
        Put(a, rt);
        for (int i = 0; i < minutes; ++i) {
            // Volume is a running total: each minute adds 1000 to 2200, and the record stores the
            // sum so far.
            total += 1000 + static_cast<uint32_t>(i % 7) * 200;
            // The first two minutes touch the day's low and high given above; the rest stay
            // between 10000 and 10195.
            Put(a, static_cast<int32_t>(i == 0 ? 9800 : i == 1 ? 10300 : 10000 + (i % 40) * 5));
            Put(a, total);
        }
        page->OnUpdateData(a.data(), static_cast<int32_t>(a.size()));
        host->setNeedsDisplay();
        // Paints once here, so the first timed repaint does not include the initial full draw.
        window->displayIfNeeded();
    }
    // A snapshot of the last minute at another price (its volume stays, so
    // no scale moves however long the benchmark runs).
    std::string Push(int minute, int second, int32_t price) {
        std::string a(16, '\0');
        const uint16_t type = RT_AUTOPUSH_ASK;
        std::memcpy(a.data(), &type, 2);
        // Unlike the reply above, the stock code follows the 16-byte header, after a record count
        // of 1.
        Put(a, int32_t{1});
        Put(a, stock.m_ciStockCode);
        StockOtherData oth{};
        oth.m_sDetailTime.m_nTime = static_cast<uint16_t>(minute);
        oth.m_sDetailTime.m_nSecond = static_cast<uint16_t>(second);
        Put(a, oth);
        HqStockRealTime d{};
        d.m_lNewPrice = price;
        d.m_lMaxPrice = 10300;
        d.m_lMinPrice = 9800;
        d.m_lTotal = total;
        d.m_lBuyCount1 = 100;
        d.m_lSellCount1 = 200;
        d.m_nHand = 100;
        Put(a, d);
        return a;
    }
};

void Run(benchmark::State& state, bool full) {
    Page p(static_cast<int>(state.range(0)));
    const int minute = static_cast<int>(state.range(0)) - 1;
    int k = 0;
    float width = 0;
    for (auto _ : state) {
        // Prices cycle from 10000 to 10095 and seconds from 3 to 52, so consecutive pushes differ:
        // k = 21 gives second 24 and price 10005. Building the packet is timed in both variants
        // alike.
        const std::string a = p.Push(minute, 3 + k % 50, 10000 + (k % 20) * 5);
        ++k;
        p.page->OnUpdateData(a.data(), static_cast<int32_t>(a.size()));
        // Widens the dirty area from what the push marked to the whole view.
        if (full)
            p.host->setNeedsDisplay();
        p.window->displayIfNeeded();
        width = p.window->paintStats().lastDirty.size.width;
    }
    // Holds the width from the last iteration only, not an average.
    state.counters["dirty_width_pt"] = width;
}

void BM_IntradayPushStrip(benchmark::State& state) {
    Run(state, false);
}
void BM_IntradayPushFullPage(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_IntradayPushStrip)->Arg(120)->Arg(239)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntradayPushFullPage)->Arg(120)->Arg(239)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    ui::Application::shared().setDisplayScale(2);
    const std::string home = core::makeTempDirectory("qpv-bench-intraday-");
    core::Paths::setDocumentsDir(home);
    // Must follow setDocumentsDir, so that paths cached earlier give way to the temporary
    // directory.
    QPVCMacFilePath::ResetCachedPaths();
    g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    g_pStockTypeEx->InitMarketInfo();
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->InitStyle();
    g_pDefStyle->CalcFontSize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Frees the globals while the application host still exists, not during static destruction
    // after main.
    g_pDefStyle.reset();
    g_pStockTypeEx.reset();
    return 0;
}
