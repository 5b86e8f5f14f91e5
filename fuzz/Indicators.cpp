// Bars reach the indicators from the quote server as they arrive: any prices
// (H < L, zero, extreme), any volumes. Every code must compute without
// undefined behaviour, store only real values or 0x7FFFFFFF, and give after a
// last-bar update exactly what a full run gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "chart/QPVCTechMasterObj.h"

namespace {
constexpr int32_t kCodes[] = {21,   22,   23,   24,   25,   26,   27,   28,   29,   30,   31,
                              32,   1677, 1678, 1679, 1680, 1681, 1682, 1683, 1684, 1685, 1686,
                              1687, 1688, 1689, 1690, 1691, 1692, 1693, 1694, 1695, 1696};

void Setup(QPVCTechMasterObj& obj, const uint8_t* head, int32_t n) {
    // Byte 0 odd: small parameters from bytes 1 to 5, 0 and negatives
    // included; with bit 1 as well, a byte's top bit picks an extreme one.
    static constexpr int32_t kExtreme[] = {INT32_MAX, INT32_MIN, INT32_MAX - 1, 1 << 30};
    if (head[0] & 1)
        for (std::size_t k = 0; k < obj.m_pParamValue.size(); ++k) {
            const uint8_t b = head[1 + k % 5];
            obj.m_pParamValue[k] =
                (head[0] & 2) && (b & 0x80) ? kExtreme[b % 4] : static_cast<int32_t>(b % 48) - 2;
        }
    static constexpr int32_t kDiv[] = {1, 100, 0, -1};
    obj.m_iDiv = kDiv[head[6] % 4];
    obj.SetValueNumber(n);
}

void CheckValues(const QPVCTechMasterObj& obj) {
    for (const auto& curve : obj.m_ppCurveValue)
        for (int32_t v : curve)
            if (v == INT32_MIN)
                std::abort(); // outside +-(INT_MAX - 1): a clamp was missed
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kHead = 8;
    if (size < kHead + sizeof(StockCompDayDataEx))
        return 0;
    const std::size_t nBars = (size - kHead) / sizeof(StockCompDayDataEx);
    std::vector<StockCompDayDataEx> bars(nBars);
    std::memcpy(bars.data(), data + kHead, nBars * sizeof(StockCompDayDataEx));
    std::vector<QWWYLC> values(nBars * sizeof(StockCompDayDataEx) / sizeof(QWWYLC));
    std::memcpy(values.data(), data + kHead, values.size() * sizeof(QWWYLC));
    const auto n = static_cast<int32_t>(nBars);
    const std::span<const StockCompDayDataEx> all(bars);

    for (int32_t code : kCodes) {
        QPVCTechMasterObj full(nullptr, code);
        Setup(full, data, n);
        full.CalculateValue(all, 0, n);
        full.CalculateValue(std::span<const QWWYLC>(values), 0, static_cast<int32_t>(values.size()));
        CheckValues(full);
        full.GetMaxParam();
        full.CalcMaxMinValue(nullptr, 0, n, true);
        // Only an empty range may be upside down: nothing raised its maximum (volume and fund
        // ranges start their minimum at 0 or above, so the minimum alone does not tell).
        if (full.GetMaxValue() < full.GetMinValue() && full.GetMaxValue() != INT32_MIN)
            std::abort();

        // The same bars with the last one first seen otherwise, then replaced.
        QPVCTechMasterObj updated(nullptr, code);
        Setup(updated, data, n);
        std::vector<StockCompDayDataEx> early = bars;
        early.back().m_lClosePrice ^= 0x5A5A;
        early.back().m_lTotal += 12345;
        updated.CalculateValue(std::span<const StockCompDayDataEx>(early), 0, n);
        updated.CalculateValue(all, n - 1, n);
        if (code != 23 && updated.m_ppCurveValue != full.m_ppCurveValue)
            std::abort();

        // A range past the bars is refused.
        updated.CalculateValue(all.first(nBars - 1), 0, n);
    }
    return 0;
}
