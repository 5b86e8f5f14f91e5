// Volume and accumulation indicators: VR, OBV, ASI, EMV and WVAD.

#include <algorithm>
#include <vector>

#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechArith.h"

using qpvtech::Abs64;
using qpvtech::kNoValue;
using qpvtech::StoreInt;
using qpvtech::ToInt;

namespace {
// No bounds check happens here, so each caller must keep i from 0 to the last bar. Formulas that
// look at bar j - 1 therefore start at bar 1.
inline const StockCompDayDataEx& At(std::span<const StockCompDayDataEx> d, int32_t i) {
    return d[static_cast<std::size_t>(i)];
}

// Volume totals of a window, split by the direction of the close. Being integers, they let -= undo
// an earlier += of the same bar exactly, which floating-point totals would not guarantee.
struct Sum3 {
    uint64_t up = 0, down = 0, flat = 0;
    Sum3& operator+=(const Sum3& o) { return up += o.up, down += o.down, flat += o.flat, *this; }
    Sum3& operator-=(const Sum3& o) { return up -= o.up, down -= o.down, flat -= o.flat, *this; }
};
} // namespace

// Each bar is classed against the close before it, so a window of n bars needs n + 1 bars and the
// first value stands at bar n.
void QPVCTechMasterObj::CalculateValueVR(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* out = Curve(0);
    const auto div = static_cast<uint32_t>(m_iDiv);
    // Nothing can be divided by zero, so the whole range is marked missing rather than left with
    // the numbers of an earlier run.
    if (div == 0) {
        std::fill(out + nStart, out + nEnd, kNoValue);
        return;
    }
    for (int32_t i = nStart; i < std::min(nEnd, n); ++i)
        out[i] = kNoValue;
    auto parts = [&](int32_t j) {
        const uint64_t v = At(pData, j).m_lTotal / div;
        const int32_t c = At(pData, j).m_lClosePrice, pc = At(pData, j - 1).m_lClosePrice;
        // The bar's volume goes into exactly one of the three sums; the other two stay 0.
        Sum3 s;
        (c > pc ? s.up : c < pc ? s.down : s.flat) = v;
        return s;
    };
    qpvtech::SlideWindow<Sum3>(nStart, nEnd, n, n, parts, [&](int32_t i, const Sum3& s) {
        // Volume of unchanged closes counts half for each side. With up 300, down 100 and flat 200
        // the result is (300 + 100) * 10000 / (100 + 100) = 20000. A window with neither falling
        // nor flat volume has no divisor and gives 0.
        const double f = static_cast<double>(s.flat) * 0.5;
        const double d = static_cast<double>(s.down) + f;
        out[i] = d != 0 ? ToInt((static_cast<double>(s.up) + f) * 10000 / d) : 0;
    });
}

// A running total: each bar builds on the stored value of the bar before. A start above 0
// therefore continues from out[nStart - 1], which must still hold the result of the earlier run.
void QPVCTechMasterObj::CalculateValueOBV(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 0))
        return;
    int32_t* out = Curve(0);
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i == 0) {
            out[i] = 0;
            continue;
        }
        const auto& b = At(pData, i);
        const int32_t pc = At(pData, i - 1).m_lClosePrice;
        // The step is turnover in millions: a volume of 50000 at a close of 1200 gives 60. A
        // higher close adds it, a lower one subtracts it, and an equal close carries the total on.
        const int64_t step =
            ToInt(static_cast<double>(b.m_lTotal) * static_cast<double>(b.m_lClosePrice) / 1000000);
        const int64_t prev = out[i - 1];
        out[i] = StoreInt(b.m_lClosePrice > pc ? prev + step : b.m_lClosePrice < pc ? prev - step : prev);
    }
}

// Also a running total, so a start above 0 relies on the value already stored for the bar before
// it.
void QPVCTechMasterObj::CalculateValueASI(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 0))
        return;
    int32_t* out = Curve(0);
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i == 0) {
            out[i] = kNoValue;
            continue;
        }
        const auto& b = At(pData, i);
        const auto& p = At(pData, i - 1);
        const int64_t h = b.m_lMaxPrice, l = b.m_lMinPrice, c = b.m_lClosePrice, o = b.m_lOpenPrice;
        const int64_t pc = p.m_lClosePrice, pl = p.m_lMinPrice, po = p.m_lOpenPrice;
        // Example: high 110, low 100, close 108, open 102 after a bar with close 104, low 98, open
        // 100. The distances are a = 6, bb = 4, cc = 12 and d = 4, so the last branch gives r = 12
        // + 1 = 13.
        const int64_t a = Abs64(h - pc), bb = Abs64(l - pc), cc = Abs64(h - pl), d = Abs64(pc - po);
        int64_t r;
        if (a >= bb && a >= cc)
            r = a + bb / 2 + d / 4;
        else if (bb >= a && bb >= cc)
            r = bb + a / 2 + d / 4;
        else
            r = cc + d / 4;
        // In the same example x = 8 + 3 = 11 and k = 6. Only a and bb compete for k; cc takes part
        // in r alone.
        const int64_t x = (c - po) + (c - o) / 2;
        const int64_t k = std::max(a, bb);
        // Bar 0 holds the missing-value mark, not a number, so bar 1 must start from 0 instead of
        // reading it.
        const int64_t prev = i == 1 ? 0 : out[i - 1];
        // r is 0 only when a, bb and cc are all 0. Then k is 0 too, so the bar adds nothing and
        // the division is avoided.
        if (r == 0) {
            out[i] = StoreInt(prev);
            continue;
        }
        // The product of two price differences and 50 can pass 64 bits, hence the wider type. The
        // example gives 3300 / 494, cut to 6.
        const qpvtech::Int128 si = (qpvtech::Int128{50} * k * x) / (qpvtech::Int128{38} * r);
        out[i] = StoreInt(prev + static_cast<int64_t>(si));
    }
}

void QPVCTechMasterObj::CalculateValueEMV(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 2))
        return;
    const int32_t n = m_pParamValue[0], m = m_pParamValue[1];
    int32_t* emv = Curve(0);
    int32_t* emva = Curve(1);
    // A volume of 2^31 or more is negative as a signed number and adds nothing.
    auto term = [&](int32_t j) {
        const auto& b = At(pData, j);
        const auto& p = At(pData, j - 1);
        const int64_t h = b.m_lMaxPrice, l = b.m_lMinPrice;
        // Without a high-low spread the division below would be by zero.
        if (h == l || static_cast<int32_t>(b.m_lTotal) <= 0)
            return 0.0;
        // The close weighs double: high 110, low 100 and close 106 give 422 / 4 = 105. With a
        // volume of 20000, a is 20000 * 105 / 10 = 210000.
        const int64_t quarter = (2 * int64_t{b.m_lClosePrice} + l + h) / 4;
        const double a =
            static_cast<double>(b.m_lTotal) * static_cast<double>(quarter) / static_cast<double>(h - l);
        if (a == 0)
            return 0.0;
        // Rise of the bar's midpoint over the previous one. From 102 to 105 the move is 3, and 3 *
        // 1000000000 / 210000 is about 14286.
        const int64_t move = (h + l) / 2 - (int64_t{p.m_lMaxPrice} + p.m_lMinPrice) / 2;
        return static_cast<double>(move) * 1000000000 / a;
    };
    // The first bar whose m-bar average covers only real values, as emv itself begins at bar n.
    // With n = 14 and m = 9 that is bar 22, averaging bars 14 to 22.
    const int64_t firstAverage = int64_t{n} + m - 1;
    // Each bar's term once; the window sums still run in bar order.
    const int32_t first = std::max(nStart - n + 1, 1);
    std::vector<double> terms(static_cast<std::size_t>(std::max(nEnd - first, 0)));
    for (int32_t j = first; j < nEnd; ++j)
        terms[static_cast<std::size_t>(j - first)] = term(j);
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i < n) {
            emv[i] = emva[i] = kNoValue;
            continue;
        }
        double s = 0;
        for (int32_t j = i - n + 1; j <= i; ++j)
            s += terms[static_cast<std::size_t>(j - first)];
        emv[i] = ToInt(s / n);
        if (i < firstAverage) {
            emva[i] = kNoValue;
            continue;
        }
        double sum = 0;
        // The average reads the stored integers of emv, and for bars near nStart these come from
        // the earlier run.
        for (int32_t j = i - m + 1; j <= i; ++j)
            sum += emv[j];
        emva[i] = ToInt(sum / m);
    }
}

// Every window is summed afresh from the bars, so no value depends on earlier output. A term uses
// its own bar only, hence the first value at bar n - 1.
void QPVCTechMasterObj::CalculateValueWVAD(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* out = Curve(0);
    const auto div = static_cast<uint32_t>(m_iDiv);
    for (int32_t i = nStart; i < nEnd; ++i) {
        // The zero divisor is caught here, before the volume division in the loop below.
        if (i < n - 1 || div == 0) {
            out[i] = kNoValue;
            continue;
        }
        double s = 0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            const auto& b = At(pData, j);
            // Integer division drops the remainder, so a volume smaller than the divisor counts as
            // none. For a reduced volume of 200, open 101, close 105 and a spread of 8, the term
            // is 4 * 200 / 8 = 100.
            const double vd = static_cast<double>(b.m_lTotal / div);
            if (b.m_lMaxPrice != b.m_lMinPrice && vd > 0)
                s += static_cast<double>(int64_t{b.m_lClosePrice} - b.m_lOpenPrice) * vd /
                     static_cast<double>(int64_t{b.m_lMaxPrice} - b.m_lMinPrice);
        }
        // Skipped bars still count in n, so they pull the average towards 0.
        out[i] = ToInt(s * 100 / n);
    }
}
