// A K-line page fed random answers: day-data answers whose counts need not
// match their bytes, "no data", circulating capital and wealth-product
// images. Everything must be read inside what arrived, and after each answer
// the bars must hold valid prices in strictly rising date order, with the
// panes, cursor, zoom and date texts working on them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/QPVCTechAnalysis.h"
#include "platform/core/Clock.h"
#include "quote/QPVCMsgWnd.h"

namespace {

struct Page {
    Page() {
        core::Clock::useVirtual();
        wnd = std::make_unique<QPVCMsgWnd>();
        page = std::make_shared<QPVCTechAnalysis>(QPVCVraRect{0, 20, 320, 400}, wnd.get());
        page->SetSize(QPVCVraRect{0, 20, 320, 400});
    }
    std::unique_ptr<QPVCMsgWnd> wnd;
    std::shared_ptr<QPVCTechAnalysis> page;
};

// After a merge the dates strictly rise; the first load keeps the order
// received, and an answer that brings no bar merges nothing.
void CheckBars(const QPVCTechAnalysis& p, bool merged) {
    if (p.m_nValueNum != static_cast<int32_t>(p.m_pData.size()))
        std::abort();
    for (std::size_t i = 0; i < p.m_pData.size(); ++i) {
        const StockCompDayDataEx& b = p.m_pData[i];
        if (p.VraIsNotDayData(&b))
            std::abort();
        if (i == 0)
            continue;
        const int32_t a = p.m_pData[i - 1].m_lDate;
        const bool rising =
            p.IsMinutePeriod() ? static_cast<uint32_t>(a) < static_cast<uint32_t>(b.m_lDate) : a < b.m_lDate;
        if (merged && !rising)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Page holder;
    QPVCTechAnalysis& p = *holder.page;
    if (size < 2)
        return 0;
    // A fresh page state for each input: a stock, a period and no bars.
    const uint16_t types[] = {0x1101, 0x4601, 0x4604, 0x1100};
    StockUserInfo stock{};
    stock.m_ciStockCode = QPVMakeCodeInfo(types[data[0] & 3], (data[0] & 4) ? "1A0001" : "600000");
    if (p.GetKLineType() == KLINE_WYLC)
        p.SetKLineType(KLINE_STOCK);
    p.SetStock(&stock);
    p.m_nPKLineType = static_cast<int16_t>(data[1] % 7);
    int16_t len = 0;
    p.GetRequestData(nullptr, 1, &len, false);

    // The rest: records of [kind][length lo][length hi][bytes].
    std::size_t at = 2;
    while (at + 3 <= size) {
        const uint8_t kind = data[at];
        const std::size_t n = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        const uint8_t* body = data + at + 3;
        at += 3 + n;
        if ((kind & 7) == 7) {
            p.SetKLineType(KLINE_WYLC);
            p.SetWYLCData(reinterpret_cast<const char*>(body), static_cast<int32_t>(n));
            p.DrawCursorLine({static_cast<int32_t>(kind), 1}, true, false);
            (void)p.GetTime(kind);
            continue;
        }
        static constexpr uint16_t kTypes[] = {
            RT_TECHDATA, RT_TECHDATA, RT_TECHDATA, RT_NO_DATA, RT_CIRCULATING_CAPITAL,
            RT_TECHDATA, RT_TECHDATA};
        DataHead head{};
        head.m_nType = kTypes[kind & 7];
        head.m_cSrv = (kind & 0x80) ? DATAHEAD_FROM_DISK : 0;
        head.m_lKey = p.GetKey();
        head.m_nPrivateKey.m_pCode = p.m_stockInfo.m_ciStockCode;
        std::vector<char> answer(sizeof head + n);
        std::memcpy(answer.data(), &head, sizeof head);
        if (n)
            std::memcpy(answer.data() + sizeof head, body, n);
        const bool held = p.m_nValueNum > 0;
        const std::vector<StockCompDayDataEx> before = p.m_pData;
        p.OnUpdateData(answer.data(), static_cast<int32_t>(answer.size()));
        if (p.GetKLineType() != KLINE_WYLC) {
            const bool same = before.size() == p.m_pData.size() &&
                              (before.empty() || std::memcmp(before.data(), p.m_pData.data(),
                                                             before.size() * sizeof before[0]) == 0);
            CheckBars(p, held && !same);
        }
        p.ZoomInOut((kind & 0x40) ? 1 : -1);
        p.DrawCursorLine({static_cast<int32_t>(kind) * 2, 0}, false, false);
        p.MouseMove(0, {static_cast<int32_t>(kind) * 3, 100});
        (void)p.GetTime(p.m_nCursorPos);
        (void)p.m_pKLineObj->GetHoriPos({static_cast<int32_t>(kind) * 5 - 40, 0});
    }
    return 0;
}
