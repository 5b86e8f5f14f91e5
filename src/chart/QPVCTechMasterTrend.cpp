// Trend indicators: MACD, DMA, EXPMA, TRIX, BOLL, SAR and MIKE.

#include <algorithm>
#include <cmath>

#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechArith.h"

using qpvtech::kNoValue;
using qpvtech::StoreInt;
using qpvtech::ToInt;
using qpvtech::TrimDouble;

namespace {
// Computes the trend curves from price bars, writing whole numbers up to bar nEnd - 1. MACD, TRIX
// and SAR carry unrounded or hidden state from bar to bar, so they resume through ResumeBar and
// store it again with KeepState, and may rewrite bars before nStart. EXPMA continues from its own
// stored curve, and the AMA curve of DMA also reads values before nStart. BOLL and MIKE work from
// the price bars alone. DMA and TRIX put their two parameters in order inside m_pParamValue
// itself, so the object keeps the swapped values.
inline const StockCompDayDataEx& At(std::span<const StockCompDayDataEx> d, int32_t i) {
    return d[static_cast<std::size_t>(i)];
}
} // namespace

// Runs a fast and a slow average of the weighted price; DIF is their difference, DEA the average
// of DIF, and the third curve twice the distance between them. Each average first serves as a
// plain sum, becomes a mean at its seed bar, and is smoothed after that.
void QPVCTechMasterObj::CalculateValueMACD(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 3, 3))
        return;
    const int64_t n1 = m_pParamValue[0], n2 = m_pParamValue[1], n3 = m_pParamValue[2];
    // DIF starts at bar n2 - 1, so its n3-th value is at n2 + n3 - 2: with 26 and 9, bars 25 to 33
    // form the first DEA.
    const int64_t nSignalSeed = n3 + n2 - 2;
    int32_t* dif = Curve(0);
    int32_t* dea = Curve(1);
    int32_t* macd = Curve(2);
    m_macdState.resize(static_cast<std::size_t>(m_nValueNum));

    const int32_t from = ResumeBar(nStart);
    double f = 0, s = 0, e = 0;
    if (from > 0) {
        const MacdState& st = m_macdState[static_cast<std::size_t>(from - 1)];
        f = st.f, s = st.s, e = st.e;
    }
    for (int32_t i = from; i < nEnd; ++i) {
        const auto& bar = At(pData, i);
        // The close counts twice: high 110, low 100 and close 104 give 418 * 0.25 = 104.5.
        const double t =
            static_cast<double>(int64_t{bar.m_lMaxPrice} + bar.m_lMinPrice + 2 * int64_t{bar.m_lClosePrice}) *
            0.25;
        if (i < n1 - 1)
            f += t;
        else if (i == n1 - 1)
            f = (f + t) / static_cast<double>(n1);
        else
            f = f + (t - f) * 0.1538;

        if (i < n2 - 1) {
            s += t;
            dif[i] = dea[i] = macd[i] = kNoValue;
        } else if (i == n2 - 1) {
            s = (s + t) / static_cast<double>(n2);
            const double d = f - s;
            dif[i] = TrimDouble(d);
            dea[i] = macd[i] = kNoValue;
            // Before the signal seed, e holds a sum of DIF values, and this first one starts it.
            e = d;
        } else {
            s = s + (t - s) * 0.0741;
            const double d = f - s;
            dif[i] = TrimDouble(d);
            if (i < nSignalSeed) {
                e += d;
                dea[i] = macd[i] = kNoValue;
            } else {
                if (i == nSignalSeed)
                    e = (e + d) / static_cast<double>(n3);
                else
                    e = e + (d - e) * 0.2;
                dea[i] = TrimDouble(e);
                macd[i] = TrimDouble(2 * (d - e));
            }
        }
        // The doubles are kept because the curves hold integers; resuming from the curves would
        // lose the fractions.
        m_macdState[static_cast<std::size_t>(i)] = {f, s, e};
    }
    KeepState(nEnd);
}

// Stores the short mean of the closes minus the long one, and the mean of the last p1 differences
// as the second curve.
void QPVCTechMasterObj::CalculateValueDMA(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 2))
        return;
    // With p1 not above p2, the short window always fits inside the long one, so its first bar
    // cannot fall below 0.
    if (m_pParamValue[1] < m_pParamValue[0])
        std::swap(m_pParamValue[0], m_pParamValue[1]);
    const int32_t p1 = m_pParamValue[0], p2 = m_pParamValue[1];
    int32_t* dma = Curve(0);
    int32_t* ama = Curve(1);
    for (int32_t i = nStart; i < std::min(nEnd, p2 - 1); ++i)
        dma[i] = ama[i] = kNoValue;

    // The short mean slides along with the long one.
    auto close = [&](int32_t j) { return int64_t{At(pData, j).m_lClosePrice}; };
    const int32_t first = std::max(nStart, p2 - 1);
    if (first >= nEnd)
        return;
    // Holds the short window that ends at the first computed bar, ready for the first callback.
    int64_t shortSum = 0;
    for (int32_t j = first - p1 + 1; j <= first; ++j)
        shortSum += close(j);
    qpvtech::SlideWindow<int64_t>(nStart, nEnd, p2, p2 - 1, close, [&](int32_t i, int64_t longSum) {
        // At first, the sum is already complete; each later bar adds its close and drops the one
        // p1 bars back. This relies on the callback visiting the bars in order without gaps.
        if (i > first)
            shortSum += close(i) - close(i - p1);
        dma[i] = ToInt(static_cast<double>(shortSum) / p1 - static_cast<double>(longSum) / p2);
        // With 10 and 50, differences exist from bar 49 and the tenth is at bar 58, which is 10 +
        // 50 - 2.
        if (int64_t{i} >= int64_t{p1} + p2 - 2) {
            double sum = 0;
            for (int32_t j = i - p1 + 1; j <= i; ++j)
                sum += dma[j];
            ama[i] = ToInt(sum / p1);
        } else {
            ama[i] = kNoValue;
        }
    });
}

// Each curve starts at the first close and moves toward the close by 2 / (n + 1) of the distance.
// A start above bar 0 needs out[nStart - 1] from a run with the same period.
void QPVCTechMasterObj::CalculateValueEXPMA(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 2))
        return;
    for (std::size_t k = 0; k < 2; ++k) {
        const int64_t n = m_pParamValue[k];
        int32_t* out = Curve(k);
        for (int32_t i = nStart; i < nEnd; ++i) {
            const int64_t c = At(pData, i).m_lClosePrice;
            if (i == 0) {
                out[i] = StoreInt(c);
            } else {
                const int64_t prev = out[i - 1];
                // Integer division drops the fraction: with n = 12, a distance of 100 moves the
                // curve by 200 / 13 = 15, and a distance of 6 does not move it.
                out[i] = StoreInt(prev + (2 * (c - prev)) / (n + 1));
            }
        }
    }
}

// Smooths the close three times and stores the relative change of the third average, then a plain
// mean of that curve.
void QPVCTechMasterObj::CalculateValueTRIX(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 2))
        return;
    // Done before ResumeBar, so that the kept state is compared with the parameters in the order
    // used for computing.
    if (m_pParamValue[0] < m_pParamValue[1])
        std::swap(m_pParamValue[0], m_pParamValue[1]);
    const int32_t p1 = m_pParamValue[0], p2 = m_pParamValue[1];
    const float div = static_cast<float>(int64_t{p1} + 1);
    int32_t* trix = Curve(0);
    int32_t* tma = Curve(1);
    m_trixState.resize(static_cast<std::size_t>(m_nValueNum));

    const int32_t from = ResumeBar(nStart);
    TrixState st{};
    if (from > 0)
        st = m_trixState[static_cast<std::size_t>(from - 1)];
    for (int32_t i = from; i < nEnd; ++i) {
        const int32_t c = At(pData, i).m_lClosePrice;
        if (i == 0) {
            // All three averages start at the first close; no change can be stored yet.
            st.e1 = st.e2 = static_cast<float>(c);
            st.third = c;
            trix[i] = kNoValue;
        } else {
            const int32_t prev3 = st.third;
            st.e1 = st.e1 + (2 * (static_cast<float>(c) - st.e1)) / div;
            st.e2 = st.e2 + (2 * (st.e1 - st.e2)) / div;
            const auto fPrev3 = static_cast<float>(prev3);
            // The third average is made whole at each bar and the next bar builds on that whole
            // number, so it belongs in the state in this form.
            st.third = ToInt(static_cast<double>(fPrev3 + (2 * (st.e2 - fPrev3)) / div));
            // A zero previous average cannot be a divisor; such a bar becomes a gap in the curve.
            if (i < p1 - 1 || prev3 == 0) {
                trix[i] = kNoValue;
            } else {
                const auto diff = static_cast<float>(int64_t{st.third} - prev3);
                // A third average going from 2000 to 2010 gives 10 / 2000 * 100000 = 500.
                trix[i] = ToInt(static_cast<double>(diff / fPrev3 * 100000.0f));
            }
        }
        m_trixState[static_cast<std::size_t>(i)] = st;
    }
    KeepState(nEnd);

    // The average needs a value at every bar of its window.
    for (int32_t i = from; i < nEnd; ++i) {
        tma[i] = kNoValue;
        if (i < p2 - 1)
            continue;
        double sum = 0;
        bool bGap = false;
        for (int32_t j = i - p2 + 1; j <= i && !bGap; ++j) {
            bGap = trix[j] == kNoValue;
            // A gap marker may enter the sum, but the loop then ends and the sum is not used.
            sum += trix[j];
        }
        if (!bGap)
            tma[i] = ToInt(sum / p2);
    }
}

// The middle curve is the mean close of n bars; the outer ones lie k standard deviations above and
// below.
void QPVCTechMasterObj::CalculateValueBOLL(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 3, 2))
        return;
    const int32_t n = m_pParamValue[0];
    const double k = m_pParamValue[1];
    int32_t* mb = Curve(0);
    int32_t* up = Curve(1);
    int32_t* down = Curve(2);
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i < n - 1) {
            mb[i] = up[i] = down[i] = kNoValue;
            continue;
        }
        double sum = 0;
        for (int32_t j = i - n + 1; j <= i; ++j)
            sum += At(pData, j).m_lClosePrice;
        // The mean is made whole before the deviations are taken from it, so band and middle curve
        // use the same number.
        const int32_t m = ToInt(sum / n);
        double sq = 0;
        for (int32_t j = i - n + 1; j <= i; ++j) {
            const double dev = static_cast<double>(At(pData, j).m_lClosePrice) - m;
            sq += dev * dev;
        }
        // The squares are divided by n, not n - 1: closes 98 and 102 with k = 2 give m = 100,
        // sqrt(8 / 2) = 2, width 4 and bands at 104 and 96.
        const int64_t width = ToInt(k * std::sqrt(sq / n));
        mb[i] = m;
        up[i] = StoreInt(m + width);
        down[i] = StoreInt(m - width);
    }
}

// Follows the price with a level that is seeded from n bars, stepped toward the window's high, and
// seeded anew after each change of direction. The level at bar i depends on bars before i only.
void QPVCTechMasterObj::CalculateValueSAR(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 4, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* sar = Curve(0);
    int32_t* dir = Curve(1);
    m_sarState.resize(static_cast<std::size_t>(m_nValueNum));

    const int32_t from = ResumeBar(nStart);
    // A negative a means that the next bar with enough history must seed; the first seed takes
    // direction 1 and so the lowest low.
    SarState st{-1.0, 1, 0};
    if (from > 0)
        st = m_sarState[static_cast<std::size_t>(from - 1)];
    auto highest = [&](int32_t a, int32_t b) {
        int32_t h = At(pData, a).m_lMaxPrice;
        for (int32_t j = a + 1; j <= b; ++j)
            h = std::max(h, At(pData, j).m_lMaxPrice);
        return h;
    };
    for (int32_t i = from; i < nEnd; ++i) {
        if (i < n) {
            sar[i] = dir[i] = kNoValue;
        } else if (st.a < 0) {
            int32_t ll = At(pData, i - n).m_lMinPrice;
            for (int32_t j = i - n + 1; j <= i - 1; ++j)
                ll = std::min(ll, At(pData, j).m_lMinPrice);
            const int32_t hh = highest(i - n, i - 1);
            dir[i] = st.d;
            sar[i] = StoreInt(st.d == 1 ? ll : hh);
            st.a = 0;
            st.x = hh;
        } else {
            // One bar behind the seed's window, so right after a seed h equals st.x and the factor
            // does not grow.
            const int32_t h = highest(i - 1 - n, i - 2);
            if (h != st.x)
                st.a += 0.02;
            // In direction 1 the first step uses 0.02: from 1000 with h = 1100 the level moves to
            // 1002. Each change of the window's high adds 0.02, up to 0.2.
            if (st.d == 1 && st.a < 0.02)
                st.a = 0.02;
            else if (st.a > 0.2)
                st.a = 0.2;
            const double prev = sar[i - 1];
            sar[i] = ToInt(prev + (h - prev) * st.a);
            // Judged by the close of the bar before, with a close equal to the level counting as
            // direction 1.
            const int32_t d = At(pData, i - 1).m_lClosePrice >= sar[i] ? 1 : 0;
            dir[i] = d;
            st.x = h;
            if (d != st.d) {
                st.d = d;
                // The bar of the change keeps its stepped level but already shows the new
                // direction; the next bar seeds.
                st.a = -1.0;
            }
        }
        m_sarState[static_cast<std::size_t>(i)] = st;
    }
    KeepState(nEnd);

    // Curves 2 and 3 split the dots by direction.
    int32_t* rising = Curve(2);
    int32_t* falling = Curve(3);
    for (int32_t i = from; i < nEnd; ++i) {
        // Both get the level and the branches clear what does not apply. A level below 1 gets no
        // dot, yet stays in curve 0, where the next bar continues from it.
        rising[i] = falling[i] = sar[i];
        if (sar[i] == kNoValue || dir[i] == kNoValue || sar[i] < 1)
            rising[i] = falling[i] = kNoValue;
        else if (dir[i] == 1)
            falling[i] = kNoValue;
        else
            rising[i] = kNoValue;
    }
}

// Derives six levels from the mean typical price, highest high and lowest low of the window, and
// adds the close as a seventh curve. Bars without a full window hold 0 here, not kNoValue.
void QPVCTechMasterObj::CalculateValueMIKE(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 7, 1))
        return;
    const int32_t n = m_pParamValue[0];
    for (int32_t i = nStart; i < std::min(nEnd, n); ++i)
        for (std::size_t k = 0; k < 7; ++k)
            Curve(k)[i] = 0;
    // The window is the n bars before bar i: bar i itself is left out.
    auto typical = [&](int32_t j) {
        const auto& b = At(pData, j);
        return (int64_t{b.m_lMaxPrice} + b.m_lMinPrice + b.m_lClosePrice) / 3;
    };
    // SlideWindow works on the window's last bar, one before the bar being filled, so its range is
    // moved back by one and must not start at -1.
    qpvtech::SlideWindow<int64_t>(
        nStart == 0 ? 0 : nStart - 1, nEnd - 1, n, n - 1, typical, [&](int32_t last, int64_t w) {
            const int32_t i = last + 1;
            if (i < nStart)
                return;
            int64_t hh = At(pData, i - n).m_lMaxPrice, ll = At(pData, i - n).m_lMinPrice;
            for (int32_t j = i - n + 1; j <= i - 1; ++j) {
                hh = std::max<int64_t>(hh, At(pData, j).m_lMaxPrice);
                ll = std::min<int64_t>(ll, At(pData, j).m_lMinPrice);
            }
            const int64_t nn = n;
            // Multiplying by n first leaves one division at the end. With n = 2, w = 200, high 110
            // and low 95, curves 0 to 5 get 105, 115, 125, 90, 85 and 80.
            Curve(0)[i] = StoreInt((2 * w - nn * ll) / nn);
            Curve(1)[i] = StoreInt((w + (hh - ll) * nn) / nn);
            Curve(2)[i] = StoreInt((2 * nn * hh - nn * ll) / nn);
            Curve(3)[i] = StoreInt((2 * w - nn * hh) / nn);
            Curve(4)[i] = StoreInt((w - (hh - ll) * nn) / nn);
            Curve(5)[i] = StoreInt((2 * nn * ll - nn * hh) / nn);
            Curve(6)[i] = StoreInt(At(pData, i).m_lClosePrice);
        });
}
