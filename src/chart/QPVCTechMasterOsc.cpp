// Oscillators and directional indicators: RSI, W%R, KDJ, CCI, ROC, DMI, BRAR
// and CR. Ratios are stored times 10000.

#include <algorithm>
#include <vector>

#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechArith.h"

using qpvtech::Abs64;
using qpvtech::kNoValue;
using qpvtech::StoreInt;
using qpvtech::ToInt;

namespace {
// Turns price bars into oscillator curves held as whole numbers. Each CalculateValue method first
// asks CanCompute, then fills its curves up to bar nEnd - 1, with kNoValue where too few bars lie
// behind. RSI resumes from m_rsiState and may rewrite bars before nStart, while W%R, CCI and ROC
// work from the price bars alone. KDJ, the ADX curves of DMI and the averages of CR read curve
// values stored before nStart, so those bars must already be computed with the same parameters.
// DMI, BRAR and CR sum their windows through SlideWindow.
inline const StockCompDayDataEx& At(std::span<const StockCompDayDataEx> d, int32_t i) {
    return d[static_cast<std::size_t>(i)];
}

// Highest high and lowest low over bars a .. b.
void HighLow(std::span<const StockCompDayDataEx> d, int32_t a, int32_t b, int64_t& hh, int64_t& ll) {
    // Bar a must exist, since its prices start the search. Bar b is included, so a window of n
    // bars ending at i is passed as i - n + 1 and i.
    hh = At(d, a).m_lMaxPrice;
    ll = At(d, a).m_lMinPrice;
    for (int32_t j = a + 1; j <= b; ++j) {
        hh = std::max<int64_t>(hh, At(d, j).m_lMaxPrice);
        ll = std::min<int64_t>(ll, At(d, j).m_lMinPrice);
    }
}

// A pair of running sums for SlideWindow, zero at the start. Being integers, they return exactly
// to their former value when a bar added earlier is subtracted again.
struct Sum2 {
    int64_t a = 0, b = 0;
    Sum2& operator+=(const Sum2& o) { return a += o.a, b += o.b, *this; }
    Sum2& operator-=(const Sum2& o) { return a -= o.a, b -= o.b, *this; }
};
// DMI fills three of the four sums, BRAR all four.
struct Sum4 {
    int64_t v[4] = {};
    Sum4& operator+=(const Sum4& o) {
        for (int k = 0; k < 4; ++k)
            v[k] += o.v[k];
        return *this;
    }
    Sum4& operator-=(const Sum4& o) {
        for (int k = 0; k < 4; ++k)
            v[k] -= o.v[k];
        return *this;
    }
};
} // namespace

// Sums gains and losses of the close up to bar n, turns them into averages there, then smooths
// these bar by bar. Both periods share one state entry per bar, so a resumed run restores both
// curves together.
void QPVCTechMasterObj::CalculateValueRSI(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 2))
        return;
    const int32_t period[2] = {m_pParamValue[0], m_pParamValue[1]};
    // resize keeps the existing entries, so the states of an earlier run survive when bars are
    // appended.
    m_rsiState.resize(static_cast<std::size_t>(m_nValueNum));

    // May be 0 although nStart is later; the loop then rewrites the curves from the first bar.
    const int32_t from = ResumeBar(nStart);
    RsiState st{};
    if (from > 0)
        st = m_rsiState[static_cast<std::size_t>(from - 1)];
    for (int32_t i = from; i < nEnd; ++i) {
        if (i == 0) {
            Curve(0)[0] = Curve(1)[0] = kNoValue;
            // Bar 0 has no earlier close and so no change, but its zero state is still kept for a
            // run that resumes at bar 1.
            m_rsiState[0] = st;
            continue;
        }
        const int64_t change = int64_t{At(pData, i).m_lClosePrice} - At(pData, i - 1).m_lClosePrice;
        const double gain = change > 0 ? static_cast<double>(change) : 0.0;
        const double loss = change < 0 ? static_cast<double>(-change) : 0.0;
        for (std::size_t k = 0; k < 2; ++k) {
            const int32_t n = period[k];
            double& x = st.x[k];
            double& y = st.y[k];
            int32_t& out = Curve(k)[i];
            if (i < n) {
                x += gain;
                y += loss;
                out = kNoValue;
            } else if (i == n) {
                const double u = x + gain, d = y + loss;
                // The averages are held times 10 from here on, which is why the smoothing below
                // adds 10 * gain and 10 * loss.
                x = u * 10 / n;
                y = d * 10 / n;
                if (k == 1) {
                    // The longer curve seeds from whole numbers.
                    x = ToInt(x);
                    y = ToInt(y);
                }
                // The 5 adds half a unit of the stored value: gains of 30 and losses of 10 give
                // (75000 + 5) / 10 = 7500.5 before ToInt. A window without any change stores 0
                // instead of dividing by zero.
                out = x + y != 0 ? ToInt((u * 100000 / (u + d) + 5) / 10) : 0;
            } else {
                // The old average weighs n - 1 parts and the new change one: with n = 6, x = 50
                // and a gain of 11, x becomes (250 + 110) / 6 = 60.
                x = ((n - 1) * x + 10 * gain) / n;
                y = ((n - 1) * y + 10 * loss) / n;
                out = x + y != 0 ? ToInt((x * 100000 / (x + y) + 5) / 10) : 0;
            }
        }
        m_rsiState[static_cast<std::size_t>(i)] = st;
    }
    KeepState(nEnd);
}

void QPVCTechMasterObj::CalculateValueWR(Bars pData, int32_t nStart, int32_t nEnd) {
    // Its own rule instead of the parameter guard: a curve whose period is
    // below 1 has no values, the others still compute.
    if (!CanCompute(nStart, nEnd, pData.size(), 0, 0, true))
        return;
    // Curve k belongs to parameter k, so a curve without a parameter, or the reverse, is left
    // alone.
    const std::size_t nCurves = std::min(m_ppCurveValue.size(), m_pParamValue.size());
    for (std::size_t k = 0; k < nCurves; ++k) {
        const int32_t n = m_pParamValue[k];
        int32_t* out = Curve(k);
        for (int32_t j = nStart; j < nEnd; ++j) {
            // The test for n below 1 also keeps HighLow from being given an empty window.
            if (n < 1 || j < n - 1) {
                out[j] = kNoValue;
                continue;
            }
            int64_t hh, ll;
            HighLow(pData, j - n + 1, j, hh, ll);
            // Measures how far the close lies below the high, then stores the complement: high
            // 120, low 100 and close 115 give v = 2500 and a stored 7500. A flat window has no
            // range to divide by; v is 0 and 10000 is stored.
            const int32_t v = hh == ll ? 0
                                       : ToInt(static_cast<double>(hh - At(pData, j).m_lClosePrice) * 10000 /
                                               static_cast<double>(hh - ll));
            out[j] = StoreInt(10000 - int64_t{v});
        }
    }
}

// K and D are recursive through their own curves: each bar reads kk[i - 1] and dd[i - 1]. A start
// after the seed bar therefore needs the bar before nStart filled in.
void QPVCTechMasterObj::CalculateValueKDJ(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 3, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* kk = Curve(0);
    int32_t* dd = Curve(1);
    int32_t* jj = Curve(2);
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i < n - 1) {
            kk[i] = dd[i] = jj[i] = kNoValue;
        } else if (i == n - 1) {
            // The first full window is not evaluated; it only sets the middle value from which the
            // recursion starts.
            kk[i] = dd[i] = jj[i] = 5000;
        } else {
            int64_t hh, ll;
            HighLow(pData, i - n + 1, i, hh, ll);
            const int64_t rsv = hh == ll ? 0
                                         : ToInt(static_cast<double>(At(pData, i).m_lClosePrice - ll) *
                                                 10000 / static_cast<double>(hh - ll));
            // With rsv = 8000 after the seed, k = (8000 + 10000) / 3 = 6000, d = (6000 + 10000) /
            // 3 = 5333 and J = 18000 - 10666 = 7334. J may leave the range 0 to 10000.
            const int64_t k = (rsv + 2 * int64_t{kk[i - 1]}) / 3;
            const int64_t d = (k + 2 * int64_t{dd[i - 1]}) / 3;
            kk[i] = StoreInt(k);
            dd[i] = StoreInt(d);
            jj[i] = StoreInt(3 * k - 2 * d);
        }
    }
}

// Compares each bar's average price with the mean of its window, in units of the window's mean
// absolute deviation.
void QPVCTechMasterObj::CalculateValueCCI(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* out = Curve(0);
    auto total = [&](int32_t j) {
        const auto& b = At(pData, j);
        // The first price is widened to 64 bits so that the sum of four cannot overflow.
        return int64_t{b.m_lOpenPrice} + b.m_lClosePrice + b.m_lMaxPrice + b.m_lMinPrice;
    };
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i < n - 1) {
            out[i] = kNoValue;
            continue;
        }
        int64_t quarters = 0;
        for (int32_t j = i - n + 1; j <= i; ++j)
            quarters += total(j) / 4;
        const double ma = static_cast<double>(quarters) / n;
        int64_t dev = 0;
        for (int32_t j = i - n + 1; j <= i; ++j)
            dev += Abs64(ToInt(static_cast<double>(total(j)) * 0.25 - ma));
        const double md = static_cast<double>(dev) / n;
        // The stored value is 100 times the usual index with its factor 0.015: a distance of 30
        // and md = 20 give 30 * 100000 / 300 = 10000, an index of 100. With no deviation, 0 is
        // stored.
        out[i] = md > 0 ? ToInt((static_cast<double>(total(i)) * 0.25 - ma) * 100000 / (md * 15)) : 0;
    }
}

void QPVCTechMasterObj::CalculateValueROC(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* out = Curve(0);
    for (int32_t i = nStart; i < nEnd; ++i) {
        // Zero stands both for a missing bar and for a zero close; neither can be a divisor, and
        // both end as kNoValue.
        const int64_t c0 = i >= n ? At(pData, i - n).m_lClosePrice : 0;
        // A close going from 2000 to 2100 gives 100 * 10000 / 2000 = 500, that is 5 percent.
        out[i] = c0 != 0 ? StoreInt((At(pData, i).m_lClosePrice - c0) * 10000 / c0) : kNoValue;
    }
}

// Works in stages: directional moves per bar, their window sums as +DI and -DI, then the smoothed
// ADX and its average ADXR. The order matters, because dx reads the two DI curves that SlideWindow
// has just filled.
void QPVCTechMasterObj::CalculateValueDMI(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 4, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* pdi = Curve(0);
    int32_t* mdi = Curve(1);
    int32_t* adx = Curve(2);
    int32_t* adxr = Curve(3);

    for (int32_t i = nStart; i < std::min(nEnd, n); ++i)
        pdi[i] = mdi[i] = kNoValue;
    // Per bar: true range, +DM, -DM (against the bar before).
    auto moves = [&](int32_t j) {
        const auto& b = At(pData, j);
        const auto& p = At(pData, j - 1);
        const int64_t h = b.m_lMaxPrice, l = b.m_lMinPrice, pc = p.m_lClosePrice;
        Sum4 m;
        m.v[0] = std::max({Abs64(h - l), Abs64(h - pc), Abs64(l - pc)});
        int64_t up = std::max<int64_t>(h - p.m_lMaxPrice, 0);
        int64_t down = std::max<int64_t>(int64_t{p.m_lMinPrice} - l, 0);
        // Only the larger move counts: a high up by 5 and a low down by 3 leave up = 5 and down =
        // 0. A tie clears both.
        if (up > down)
            down = 0;
        else if (down > up)
            up = 0;
        else
            up = down = 0;
        m.v[1] = up;
        m.v[2] = down;
        return m;
    };
    // Each bar's moves once, then slid.
    const int32_t first = std::max(nStart - n + 1, 1);
    // A negative length would become a huge size in the cast, so it is held at 0.
    std::vector<Sum4> barMoves(static_cast<std::size_t>(std::max(nEnd - first, 0)));
    for (int32_t j = first; j < nEnd; ++j)
        barMoves[static_cast<std::size_t>(j - first)] = moves(j);
    auto moveAt = [&](int32_t j) { return barMoves[static_cast<std::size_t>(j - first)]; };
    qpvtech::SlideWindow<Sum4>(nStart, nEnd, n, n, moveAt, [&](int32_t i, const Sum4& s) {
        const double tr = static_cast<double>(s.v[0]);
        pdi[i] = s.v[0] != 0 ? ToInt(static_cast<double>(s.v[1]) * 10000 / tr) : 0;
        mdi[i] = s.v[0] != 0 ? ToInt(static_cast<double>(s.v[2]) * 10000 / tr) : 0;
    });

    auto dx = [&](int32_t j) -> int64_t {
        const int64_t sum = Abs64(int64_t{pdi[j]} + mdi[j]);
        // DI values of 3000 and 1000 give 2000 * 10000 / 4000 = 5000; two zeros give 0.
        return sum != 0 ? Abs64(int64_t{pdi[j]} - mdi[j]) * 10000 / sum : 0;
    };
    // Held in 64 bits because a large period would overflow when multiplied.
    const int64_t n2 = 2 * int64_t{n}, n3 = 3 * int64_t{n};
    for (int32_t i = nStart; i < nEnd; ++i) {
        if (i < n2) {
            adx[i] = kNoValue;
        } else if (i == n2) {
            // The seed is the plain mean of the n values at bars n + 1 to 2n.
            int64_t sum = 0;
            for (int32_t j = i - n + 1; j <= i; ++j)
                sum += dx(j);
            adx[i] = ToInt(static_cast<double>(sum) / n);
        } else {
            adx[i] = ToInt(static_cast<double>(int64_t{adx[i - 1]} * (n - 1) + dx(i)) / n);
        }
        // From bar 3n on, adx[i - n] lies at bar 2n or later, where ADX has its first value.
        adxr[i] = i < n3 ? kNoValue : ToInt((static_cast<double>(adx[i]) + adx[i - n]) * 0.5);
    }
}

// Both ratios use windows that start at bar 1, because BR needs the close of the bar before; AR,
// which needs the open alone, shares the window.
void QPVCTechMasterObj::CalculateValueBRAR(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 1))
        return;
    const int32_t n = m_pParamValue[0];
    int32_t* br = Curve(0);
    int32_t* ar = Curve(1);
    for (int32_t i = nStart; i < std::min(nEnd, n); ++i)
        br[i] = ar[i] = kNoValue;
    auto parts = [&](int32_t j) {
        const auto& b = At(pData, j);
        const int64_t pc = At(pData, j - 1).m_lClosePrice, h = b.m_lMaxPrice, l = b.m_lMinPrice,
                      o = b.m_lOpenPrice;
        Sum4 m;
        m.v[0] = std::max<int64_t>(h - pc, 0);
        m.v[1] = std::max<int64_t>(pc - l, 0);
        m.v[2] = std::max<int64_t>(h - o, 0);
        m.v[3] = std::max<int64_t>(o - l, 0);
        return m;
    };
    auto ratio = [](int64_t u, int64_t d) {
        // Sums of 30 and 40 store 15000. A zero in either sum stores 0, which also avoids the
        // division.
        return u == 0 || d == 0 ? 0 : ToInt(static_cast<double>(u) * 20000 / static_cast<double>(d));
    };
    qpvtech::SlideWindow<Sum4>(nStart, nEnd, n, n, parts, [&](int32_t i, const Sum4& s) {
        br[i] = ratio(s.v[0], s.v[1]);
        ar[i] = ratio(s.v[2], s.v[3]);
    });
}

// Fills the CR curve first, then four moving averages of it, each moved a number of bars to the
// right. The averages read the CR curve, so the order of the two steps must stay.
void QPVCTechMasterObj::CalculateValueCR(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 5, 5))
        return;
    const int32_t p1 = m_pParamValue[0];
    int32_t* cr = Curve(0);
    for (int32_t i = nStart; i < std::min(nEnd, p1); ++i)
        for (std::size_t k = 0; k < 5; ++k)
            Curve(k)[i] = kNoValue;
    // Against the middle price of the bar before.
    auto parts = [&](int32_t j) {
        const auto& b = At(pData, j);
        const auto& p = At(pData, j - 1);
        const int64_t m = (int64_t{p.m_lMaxPrice} + p.m_lMinPrice + p.m_lClosePrice) / 3;
        Sum2 s;
        s.a = std::max<int64_t>(b.m_lMaxPrice - m, 0);
        s.b = std::max<int64_t>(m - b.m_lMinPrice, 0);
        return s;
    };
    qpvtech::SlideWindow<Sum2>(nStart, nEnd, p1, p1, parts, [&](int32_t i, const Sum2& s) {
        cr[i] = s.b != 0 ? ToInt(static_cast<double>(s.a) / static_cast<double>(s.b) * 10000) : 0;
    });

    for (std::size_t k = 1; k < 5; ++k) {
        const int32_t c = m_pParamValue[k];
        // An average over 10 bars is drawn 10 / 2.5 + 1 = 5 bars after the bar it ends on.
        const int32_t shift = ToInt(c / 2.5 + 1);
        // The first bar with c CR values behind it: with p1 = 26 and c = 10 it is bar 35, so the
        // curve with shift 5 starts at bar 40.
        const int64_t firstAverage = int64_t{p1} + c - 1;
        int32_t* out = Curve(k);
        for (int32_t j = std::max(nStart, p1); j < nEnd; ++j) {
            const int64_t at = int64_t{j} - shift;
            if (at < firstAverage) {
                out[j] = kNoValue;
                continue;
            }
            float sum = 0;
            // Reaches back before nStart, to CR values from earlier runs.
            for (int64_t t = at - c + 1; t <= at; ++t)
                sum += static_cast<float>(cr[t]);
            out[j] = ToInt(static_cast<double>(sum / static_cast<float>(c)));
        }
    }
}
