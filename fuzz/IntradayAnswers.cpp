// Intraday answers and pushes come from the network: any bytes, as the body
// of each answer type the page takes (with the page's own key and code, so
// they are read), must leave nine equal arrays, counts inside them, panes
// that point into them, and a page that still lays out and draws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCLiangBi.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCVolume.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/ApplicationHost.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVStockTypeEx.h"

namespace {

class Wnd : public QPVCMsgWnd {
public:
    StockUserInfo* GetCurrentStock() override { return m_pPrice ? m_pPrice->GetCurrentStock() : nullptr; }
};

constexpr uint16_t kTypes[] = {0x0301, 0x030A, 0x030B, 0x030C, 0x0303, 0x0304, 0x0309, 0x0702,
                               0x0703, 0x0704, 0x0705, 0x0706, 0x0603, 0x060C, 0x0A01, 0x050C};
constexpr uint16_t kMarkets[] = {0x1101, 0x1100, 0x2101, 0x4601, 0x5101, 0x8100, 0x3000, 0x1201};

void Check(const QPVCFenshiAnalysis& p) {
    const int32_t range = p.m_nCurFenShiRang;
    if (range < 241 || p.m_nValueNum < 0 || p.m_nValueNum > range)
        std::abort();
    for (const int32_t* a :
         {p.m_pPriceValues, p.m_pChengJiaoValues, p.m_pAvePriceValues, p.m_pLiangBiValues, p.m_pBuyValues,
          p.m_pSellValues, p.m_pADLValues, p.m_pDuoKongValues, p.m_pRealInfoFlag})
        if (!a)
            std::abort();
    auto owned = [&](const int32_t* q) {
        for (int i = 0; i < QPVCFenshiAnalysis::kArrays; ++i)
            if (q == p.Array(i))
                return true;
        return q == nullptr;
    };
    if (!owned(p.m_pPrice->m_pPriceValues) || !owned(p.m_pPrice->m_pAvePriceValues) ||
        !owned(p.m_pPrice->m_pTrendValues) || !owned(p.m_pVolume->m_pValues) ||
        !owned(p.m_pVolume->m_pPriceValues) || !owned(p.m_pLiangBi->m_pBuyValues) ||
        !owned(p.m_pLiangBi->m_pSellValues))
        std::abort();
    if (p.m_pPrice->m_nValueNum > range || p.m_pVolume->m_nValueNum > range ||
        static_cast<std::size_t>(p.m_pLiangBi->m_nValueNum) > p.m_pLiangBi->m_pValues.size())
        std::abort();
}

} // namespace

// The font library's caches and the headless application live until the
// process ends; they are not the page's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:LLVMFuzzerInitialize\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Lives to the end of the process: Qt's exit handlers need it past the fuzzer's.
    new ui::ApplicationHost(*argc, *argv, /*headless=*/true);
    const std::string home = core::makeTempDirectory("qpv-fuzz-intraday-");
    core::Paths::setDocumentsDir(home);
    core::Paths::setBundleDir(home + "/none");
    QPVCMacFilePath::ResetCachedPaths();
    g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    g_pStockTypeEx->InitMarketInfo();
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->InitStyle();
    g_pDefStyle->CalcFontSize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    static gfx::Canvas* canvas = new gfx::Canvas(320, 320, 1);
    const uint16_t market = kMarkets[data[2] % std::size(kMarkets)];
    Wnd wnd;
    auto page = std::make_shared<QPVCFenshiAnalysis>(QPVCVraRect{0, 0, 320, 300}, &wnd);
    wnd.m_pPrice = page;
    StockUserInfo s{};
    s.m_ciStockCode = QPVMakeCodeInfo(market, "600000");
    s.m_lPrevClose = 10000;
    s.m_l5DayVol = data[1] & 0x80 ? 0 : 240;
    page->SetStock(&s, data[1] & 7);
    page->SetCurrentStock(&s);
    page->m_pPrice->SetLiangBi(static_cast<int16_t>(data[1] % 6));
    page->ReqSetStockType(&s.m_ciStockCode);
    if (data[1] & 0x40)
        page->m_pPrice->SetStockType(2);
    wnd.m_ShowNowAndTrace = (data[1] & 0x08) ? 5 : (data[1] & 0x10) ? 6 : 0;
    page->SetSize(QPVCVraRect{0, 0, 320, 300});

    // The rest splits into answers at each 0xFF 0xFE pair; each takes the type its first byte picks.
    const uint8_t* p = data + 3;
    const uint8_t* end = data + size;
    while (p < end) {
        const uint8_t* q = p;
        while (q + 1 < end && !(q[0] == 0xFF && q[1] == 0xFE))
            ++q;
        const uint8_t* stop = q + 1 < end ? q : end;
        if (stop > p) {
            const uint16_t type = kTypes[p[0] % std::size(kTypes)];
            std::vector<char> a(16, 0);
            std::memcpy(a.data(), &type, 2);
            const int32_t key = page->GetKey();
            std::memcpy(a.data() + 4, &key, 4);
            std::memcpy(a.data() + 8, &s.m_ciStockCode, 8);
            a.insert(a.end(), p + 1, stop);
            // Pushes: the first record names the page's code, so it is read.
            if (type == 0x0A01 && a.size() >= 28)
                std::memcpy(a.data() + 20, &s.m_ciStockCode, 8);
            page->OnUpdateData(a.data(), static_cast<int32_t>(a.size()));
            Check(*page);
        }
        p = stop + 2;
    }
    page->m_bNeedDrawCurLine = 1;
    page->DrawCursorLine(QPVCVraPoint{200, 50}, false);
    page->SetCurrentPoint(page->m_nCursorPos);
    QPVCVraCDC dc;
    dc.InitDC(&canvas->context());
    page->Draw(&dc);
    wnd.m_pPrice.reset();
    return 0;
}
