// The indicators on 100,000 bars: a full run per code against a plain C loop
// of the same arithmetic (checked once to give the same values), and the
// last-bar update at 1,000 and 100,000 bars, which must cost the same.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "chart/QPVCTechMasterObj.h"

// The volume divisor, read at run time as the objects read theirs.
unsigned g_div = 1;

namespace {

// Marks a bar for which a curve has no value yet. The two clamps below stop at NONE - 1, so a
// computed number, however large, can't be mistaken for the marker.
constexpr int32_t NONE = 0x7FFFFFFF;
using Bar = StockCompDayDataEx;

// A random walk from a fixed seed: std::mt19937 gives the same sequence on each run, so timings
// and the loop check work on the same bars.
std::vector<Bar> MakeBars(int n) {
    std::mt19937 rng(20261219);
    std::vector<Bar> bars(static_cast<std::size_t>(n));
    int32_t close = 10000;
    for (auto& b : bars) {
        const int32_t o = close + static_cast<int32_t>(rng() % 201) - 100;
        int32_t c = o + static_cast<int32_t>(rng() % 401) - 200;
        // About one bar in ten repeats the previous close, which exercises the equal-close
        // branches of c_vr and c_obv.
        if (rng() % 10 == 0)
            c = close;
        // The floor keeps closes at 100 or more, so the divisions by an earlier close have a
        // nonzero divisor. It must come before the high and low are set, or the new close could
        // lie outside the bar's range.
        if (c < 100)
            c = 100 + static_cast<int32_t>(rng() % 100);
        b.m_lDate = 20000101;
        b.m_lOpenPrice = o;
        b.m_lClosePrice = c;
        b.m_lMaxPrice = (o > c ? o : c) + static_cast<int32_t>(rng() % 100);
        b.m_lMinPrice = (o < c ? o : c) - static_cast<int32_t>(rng() % 100);
        b.m_lTotal = 1000 + rng() % 5000000;
        close = c;
    }
    return bars;
}

// ---- the plain loops: arrays in, arrays out ----

int32_t cl(long long v) {
    // Clamps to plus or minus NONE - 1 instead of letting the narrowing to 32 bits wrap.
    return v > NONE - 1 ? NONE - 1 : v < -(NONE - 1) ? -(NONE - 1) : static_cast<int32_t>(v);
}
// Turns a double into a curve value, cutting toward zero: 2.7 gives 2 and -2.7 gives -2. The range
// tests come before the cast because casting an out-of-range double to int32_t is undefined, and
// NaN, the one value unequal to itself, becomes NONE.
int32_t ci(double x) {
    if (x != x)
        return NONE;
    if (x >= NONE - 1)
        return NONE - 1;
    if (x <= -(NONE - 1))
        return -(NONE - 1);
    return static_cast<int32_t>(x);
}
// Rounds to the nearest integer with halves away from zero: 2.5 gives 3, -2.5 gives -3. Zero takes
// the second branch, and -0.5 is cut to 0.
int32_t trim(double x) {
    return x > 0 ? ci(x + 0.5) : ci(x - 0.5);
}
long long labs64(long long v) {
    return v < 0 ? -v : v;
}
// This and the next three accessors widen the price to 64 bits, so that sums and differences in
// the loops can't overflow int32_t.
long long H(const Bar* b, int i) {
    return b[i].m_lMaxPrice;
}
long long L(const Bar* b, int i) {
    return b[i].m_lMinPrice;
}
long long O(const Bar* b, int i) {
    return b[i].m_lOpenPrice;
}
long long Cl(const Bar* b, int i) {
    return b[i].m_lClosePrice;
}

using Curves = std::vector<std::vector<int32_t>>;
// __extension__ keeps pedantic builds from warning about the non-standard 128-bit type, which
// c_asi needs for its product.
__extension__ typedef __int128 i128;

// One running sum per period: each bar adds its close and drops the one that leaves the window.
// With a period of 5 the first value is at bar 4, and bar 5 drops bar 0. The periods must be at
// least 1.
void c_ma(const Bar* b, int n, const int* p, Curves& out) {
    for (int k = 0; k < 3; ++k) {
        long long s = 0;
        for (int j = 0; j < n; ++j) {
            s += Cl(b, j);
            if (j >= p[k])
                s -= Cl(b, j - p[k]);
            out[k][j] = j < p[k] - 1 ? NONE : cl(s / p[k]);
        }
    }
}

// Same sliding sum as c_ma, over volumes. Each volume is divided by g_div before it is added, and
// the same quotient is subtracted later; dividing the sum instead would round differently. With a
// divisor of 3, volumes 5 and 5 add up to 2, not 3.
void c_vol(const Bar* b, int n, const int* p, Curves& out) {
    for (int k = 0; k < 3; ++k) {
        unsigned long long s = 0;
        for (int j = 0; j < n; ++j) {
            s += b[j].m_lTotal / g_div;
            if (j >= p[k])
                s -= b[j - p[k]].m_lTotal / g_div;
            out[k][j] = j < p[k] - 1 ? NONE : cl(static_cast<long long>(s / static_cast<unsigned>(p[k])));
        }
    }
}

// Two smoothed prices f and s, their difference in curve 0, the smoothed difference in curve 1 and
// twice the gap in curve 2. Each average starts as a plain mean of its first p values. The later
// smoothing factors are fixed and don't follow p. Needs p[0] <= p[1], or f would still be a bare
// sum when the first difference is taken.
void c_macd(const Bar* b, int n, const int* p, Curves& out) {
    double f = 0, s = 0, e = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(H(b, i) + L(b, i) + 2 * Cl(b, i)) * 0.25;
        // One variable serves two phases: it holds the sum until bar p[0] - 1, where the division
        // makes it a mean, and is smoothed from there on.
        f = i < p[0] - 1 ? f + t : i == p[0] - 1 ? (f + t) / p[0] : f + (t - f) * 0.1538;
        out[0][i] = out[1][i] = out[2][i] = NONE;
        if (i < p[1] - 1) {
            s += t;
            continue;
        }
        double d;
        if (i == p[1] - 1) {
            s = (s + t) / p[1];
            d = f - s;
            // The first difference starts the sum for e. With p[1] = 26 and p[2] = 9, bars 25 to
            // 33 supply the nine differences, and curves 1 and 2 begin at bar 33.
            e = d;
            out[0][i] = trim(d);
            continue;
        }
        s = s + (t - s) * 0.0741;
        d = f - s;
        out[0][i] = trim(d);
        if (i < p[2] + p[1] - 2) {
            e += d;
            continue;
        }
        e = i == p[2] + p[1] - 2 ? (e + d) / p[2] : e + (d - e) * 0.2;
        out[1][i] = trim(e);
        out[2][i] = trim(2 * (d - e));
    }
}

// First finds the range and the directional moves of each bar, then slides N-bar sums over them
// for curves 0 and 1. Curve 2 is built from those two and curve 3 from curve 2, so the passes must
// stay in this order.
void c_dmi(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    std::vector<long long> tr(static_cast<std::size_t>(n)), pd(static_cast<std::size_t>(n)),
        md(static_cast<std::size_t>(n));
    for (int j = 1; j < n; ++j) {
        // The widest of three spans: high to low, high to the previous close, low to the previous
        // close. Bar 0 has no previous bar and keeps zeros.
        long long t = labs64(H(b, j) - L(b, j));
        if (labs64(H(b, j) - Cl(b, j - 1)) > t)
            t = labs64(H(b, j) - Cl(b, j - 1));
        if (labs64(L(b, j) - Cl(b, j - 1)) > t)
            t = labs64(L(b, j) - Cl(b, j - 1));
        long long u = H(b, j) - H(b, j - 1), d = L(b, j - 1) - L(b, j);
        if (u < 0)
            u = 0;
        if (d < 0)
            d = 0;
        // Only the larger move counts: 30 up and 10 down leaves 30 and 0. Equal moves cancel to
        // zero on both sides.
        if (u > d)
            d = 0;
        else if (d > u)
            u = 0;
        else
            u = d = 0;
        tr[j] = t, pd[j] = u, md[j] = d;
    }
    long long st = 0, sp = 0, sm = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= 1)
            st += tr[i], sp += pd[i], sm += md[i];
        if (i - N >= 1)
            st -= tr[i - N], sp -= pd[i - N], sm -= md[i - N];
        if (i < N) {
            out[0][i] = out[1][i] = NONE;
        } else {
            // A zero range sum, as when all prices in the window are the same, gives 0 instead of
            // a division by zero.
            out[0][i] = st ? ci(static_cast<double>(sp) * 10000 / static_cast<double>(st)) : 0;
            out[1][i] = st ? ci(static_cast<double>(sm) * 10000 / static_cast<double>(st)) : 0;
        }
    }
    // Gap between curves 0 and 1 relative to their sum, scaled by 10000: 3000 and 1000 give 5000.
    // It must not be called below bar N, where both hold NONE; the loop below starts it at N + 1.
    auto dx = [&](int j) -> long long {
        long long a = out[0][j], c = out[1][j];
        return labs64(a + c) ? labs64(a - c) * 10000 / labs64(a + c) : 0;
    };
    for (int i = 0; i < n; ++i) {
        if (i < 2 * N) {
            out[2][i] = NONE;
        } else if (i == 2 * N) {
            long long s = 0;
            for (int j = i - N + 1; j <= i; ++j)
                s += dx(j);
            out[2][i] = ci(static_cast<double>(s) / N);
        } else {
            // Smooths from the stored, already truncated previous value, not from a kept double.
            // With N = 14, a previous 2000 and a new 3400 give (26000 + 3400) / 14 = 2100.
            out[2][i] = ci(static_cast<double>(static_cast<long long>(out[2][i - 1]) * (N - 1) + dx(i)) / N);
        }
        // Bar 3N is the first whose partner N bars back, at 2N, has a value. The cast to double
        // keeps the addition from overflowing int32_t.
        out[3][i] = i < 3 * N ? NONE : ci((static_cast<double>(out[2][i]) + out[2][i - N]) * 0.5);
    }
}

void c_dma(const Bar* b, int n, const int* p, Curves& out) {
    // Sorts the two periods, so their order in p doesn't matter: a is the shorter, z the longer.
    const int a = p[0] < p[1] ? p[0] : p[1], z = p[0] < p[1] ? p[1] : p[0];
    long long s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        s1 += Cl(b, i), s2 += Cl(b, i);
        if (i >= a)
            s1 -= Cl(b, i - a);
        if (i >= z)
            s2 -= Cl(b, i - z);
        if (i < z - 1) {
            out[0][i] = out[1][i] = NONE;
            continue;
        }
        out[0][i] = ci(static_cast<double>(s1) / a - static_cast<double>(s2) / z);
        out[1][i] = NONE;
        // The second curve averages the last a values of the first, which begins at z - 1. For
        // periods 10 and 50 the curves start at bars 49 and 58.
        if (i >= a + z - 2) {
            double s = 0;
            for (int j = i - a + 1; j <= i; ++j)
                s += out[0][j];
            out[1][i] = ci(s / a);
        }
    }
}

// Smooths the close three times and gives the relative change of the third result. The mix of
// float steps and an integer t3 is part of the result: CheckLoops compares exactly, so widening a
// step to double could break the match.
void c_trix(const Bar* b, int n, const int* p, Curves& out) {
    const int a = p[0] > p[1] ? p[0] : p[1], m = p[0] > p[1] ? p[1] : p[0];
    const float dv = static_cast<float>(a + 1);
    float e1 = 0, e2 = 0;
    int32_t t3 = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t c = b[i].m_lClosePrice;
        out[0][i] = NONE;
        if (i == 0) {
            e1 = e2 = static_cast<float>(c);
            t3 = c;
            continue;
        }
        const int32_t prev = t3;
        e1 = e1 + (2 * (static_cast<float>(c) - e1)) / dv;
        e2 = e2 + (2 * (e1 - e2)) / dv;
        t3 = ci(static_cast<double>(static_cast<float>(prev) + (2 * (e2 - static_cast<float>(prev))) / dv));
        // A zero previous value leaves NONE, as there is nothing to divide by. Otherwise a step
        // from 10000 to 10010 gives 100.
        if (i >= a - 1 && prev != 0)
            out[0][i] = ci(static_cast<double>(static_cast<float>(static_cast<long long>(t3) - prev) /
                                               static_cast<float>(prev) * 100000.0f));
    }
    for (int i = 0; i < n; ++i) {
        out[1][i] = NONE;
        if (i < m - 1)
            continue;
        double s = 0;
        int j = i - m + 1;
        // Stops at the first NONE in the window. Only when j has run past i were all m values
        // present, so a single gap leaves this bar without an average.
        for (; j <= i && out[0][j] != NONE; ++j)
            s += out[0][j];
        if (j > i)
            out[1][i] = ci(s / m);
    }
}

// Keeps four sums over N bars and gives two ratios of them. The parts of a leaving bar are
// computed again from the prices, so nothing needs to be stored per bar.
void c_brar(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    long long s[4] = {0, 0, 0, 0};
    // Negative distances count as 0. Reads bar j - 1, so j must be at least 1; both guards in the
    // loop below ensure that.
    auto part = [&](int j, long long* v) {
        long long pc = Cl(b, j - 1);
        v[0] = H(b, j) - pc > 0 ? H(b, j) - pc : 0;
        v[1] = pc - L(b, j) > 0 ? pc - L(b, j) : 0;
        v[2] = H(b, j) - O(b, j) > 0 ? H(b, j) - O(b, j) : 0;
        v[3] = O(b, j) - L(b, j) > 0 ? O(b, j) - L(b, j) : 0;
    };
    for (int i = 0; i < n; ++i) {
        long long v[4];
        if (i >= 1) {
            part(i, v);
            for (int k = 0; k < 4; ++k)
                s[k] += v[k];
        }
        if (i - N >= 1) {
            part(i - N, v);
            for (int k = 0; k < 4; ++k)
                s[k] -= v[k];
        }
        if (i < N) {
            out[0][i] = out[1][i] = NONE;
            continue;
        }
        // Either sum being zero gives 0, which covers the empty divisor as well. Sums of 300 and
        // 200 give 30000.
        out[0][i] = s[0] && s[1] ? ci(static_cast<double>(s[0]) * 20000 / static_cast<double>(s[1])) : 0;
        out[1][i] = s[2] && s[3] ? ci(static_cast<double>(s[2]) * 20000 / static_cast<double>(s[3])) : 0;
    }
}

// Sorts volume into rising, falling and unchanged closes over N bars. Unchanged volume counts half
// on each side: sums of 600, 200 and 100 give 650 * 10000 / 250 = 26000.
void c_vr(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    unsigned long long s[3] = {0, 0, 0};
    auto add = [&](int j, int sign) {
        const int k = b[j].m_lClosePrice > b[j - 1].m_lClosePrice   ? 0
                      : b[j].m_lClosePrice < b[j - 1].m_lClosePrice ? 1
                                                                    : 2;
        // A sign of -1 becomes the largest unsigned value. Unsigned arithmetic wraps, so adding
        // the product subtracts the volume exactly.
        s[k] += static_cast<unsigned long long>(sign) * (b[j].m_lTotal / g_div);
    };
    for (int i = 0; i < n; ++i) {
        if (i >= 1)
            add(i, 1);
        if (i - N >= 1)
            add(i - N, -1);
        if (i < N) {
            out[0][i] = NONE;
            continue;
        }
        const double f = static_cast<double>(s[2]) * 0.5, d = static_cast<double>(s[1]) + f;
        out[0][i] = d != 0 ? ci((static_cast<double>(s[0]) + f) * 10000 / d) : 0;
    }
}

// Running total that adds a bar's turnover on a higher close and subtracts it on a lower one; an
// equal close leaves it as it was. It uses the raw volume, without g_div: 2,000,000 at a close of
// 10,000 moves the total by 20,000.
void c_obv(const Bar* b, int n, const int*, Curves& out) {
    long long v = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            long long st =
                ci(static_cast<double>(b[i].m_lTotal) * static_cast<double>(b[i].m_lClosePrice) / 1000000);
            if (Cl(b, i) > Cl(b, i - 1))
                v = cl(v + st);
            else if (Cl(b, i) < Cl(b, i - 1))
                v = cl(v - st);
        }
        out[0][i] = static_cast<int32_t>(v);
    }
}

// Adds up one step per bar from bar 1 on. Bar 0 is written without a test, so n must be at least
// 1.
void c_asi(const Bar* b, int n, const int*, Curves& out) {
    long long asi = 0;
    out[0][0] = NONE;
    for (int i = 1; i < n; ++i) {
        long long a = labs64(H(b, i) - Cl(b, i - 1)), bb = labs64(L(b, i) - Cl(b, i - 1)),
                  c = labs64(H(b, i) - L(b, i - 1)), d = labs64(Cl(b, i - 1) - O(b, i - 1));
        // The largest of the three spans picks the formula, with ties going to the earlier one.
        // Each fraction is cut on its own: a = 300, bb = 100, c = 200, d = 40 give 300 + 50 + 10 =
        // 360.
        long long r = a >= bb && a >= c    ? a + bb / 2 + d / 4
                      : bb >= a && bb >= c ? bb + a / 2 + d / 4
                                           : c + d / 4;
        long long x = (Cl(b, i) - O(b, i - 1)) + (Cl(b, i) - O(b, i)) / 2, k = a > bb ? a : bb;
        // A zero r leaves the total as it was. The product is taken in 128 bits because 50 * k * x
        // can exceed 64 bits at extreme prices. With k = 300, x = 150 and r = 360 the step is
        // 2250000 / 13680, cut to 164.
        if (r != 0)
            asi = cl(asi + static_cast<long long>(i128{50} * k * x / (i128{38} * r)));
        out[0][i] = static_cast<int32_t>(asi);
    }
}

void c_emv(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0], M = p[1];
    std::vector<double> t(static_cast<std::size_t>(n), 0.0);
    for (int j = 1; j < n; ++j) {
        // Skipped bars keep the 0 they were created with and still count in the averages. Equal
        // high and low would divide by zero. The cast makes a volume of 2^31 or more negative, so
        // such bars are skipped too.
        if (H(b, j) == L(b, j) || static_cast<int32_t>(b[j].m_lTotal) <= 0)
            continue;
        double a = static_cast<double>(b[j].m_lTotal) *
                   static_cast<double>((2 * Cl(b, j) + L(b, j) + H(b, j)) / 4) /
                   static_cast<double>(H(b, j) - L(b, j));
        if (a != 0)
            t[j] = static_cast<double>((H(b, j) + L(b, j)) / 2 - (H(b, j - 1) + L(b, j - 1)) / 2) *
                   1000000000 / a;
    }
    for (int i = 0; i < n; ++i) {
        out[0][i] = out[1][i] = NONE;
        if (i < N)
            continue;
        double s = 0;
        // The first window, at bar N, covers bars 1 to N, so the unused entry 0 stays out. Summing
        // afresh avoids the rounding error that a sliding sum of doubles would carry along. For N
        // = 14 and M = 9 the curves start at bars 14 and 22.
        for (int j = i - N + 1; j <= i; ++j)
            s += t[j];
        out[0][i] = ci(s / N);
        if (i >= N + M - 1) {
            s = 0;
            for (int j = i - M + 1; j <= i; ++j)
                s += out[0][j];
            out[1][i] = ci(s / M);
        }
    }
}

// Weights each volume by where the bar closed: the full volume if it ran from its low to its high,
// the negative of it the other way round. Flat bars and bars whose divided volume is 0 add
// nothing, yet the sum is still divided by N.
void c_wvad(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    for (int i = 0; i < n; ++i) {
        out[0][i] = NONE;
        if (i < N - 1)
            continue;
        double s = 0;
        for (int j = i - N + 1; j <= i; ++j)
            if (H(b, j) != L(b, j) && b[j].m_lTotal / g_div > 0)
                s += static_cast<double>(Cl(b, j) - O(b, j)) * static_cast<double>(b[j].m_lTotal / g_div) /
                     static_cast<double>(H(b, j) - L(b, j));
        out[0][i] = ci(s * 100 / N);
    }
}

// Both curves average gains x and losses y, held at ten times their size once bar N is reached.
// Before that they are bare sums. Bar 0 is written without a test, so n must be at least 1.
void c_rsi(const Bar* b, int n, const int* p, Curves& out) {
    for (int k = 0; k < 2; ++k) {
        const int N = p[k];
        double x = 0, y = 0;
        out[k][0] = NONE;
        for (int i = 1; i < n; ++i) {
            const long long ch = Cl(b, i) - Cl(b, i - 1);
            const double g = ch > 0 ? static_cast<double>(ch) : 0, l = ch < 0 ? static_cast<double>(-ch) : 0;
            if (i < N) {
                x += g, y += l;
                out[k][i] = NONE;
            } else if (i == N) {
                const double u = x + g, d = y + l;
                x = u * 10 / N, y = d * 10 / N;
                // Only the second curve cuts its starting averages to integers. This affects the
                // later bars through the smoothing, so the two curves can't share one path.
                if (k == 1)
                    x = ci(x), y = ci(y);
                // Adding 5 before dividing by 10 rounds to the nearest unit once ci cuts the rest.
                // Gains of 30 and losses of 10 give 75005 / 10, stored as 7500.
                out[k][i] = x + y != 0 ? ci((u * 100000 / (u + d) + 5) / 10) : 0;
            } else {
                x = ((N - 1) * x + 10 * g) / N, y = ((N - 1) * y + 10 * l) / N;
                out[k][i] = x + y != 0 ? ci((x * 100000 / (x + y) + 5) / 10) : 0;
            }
        }
    }
}

// Highest high and lowest low of bars a to z, both ends included. Starts from bar a, so the range
// must hold at least one bar.
void hilo(const Bar* b, int a, int z, long long& hh, long long& ll) {
    hh = H(b, a), ll = L(b, a);
    for (int j = a + 1; j <= z; ++j) {
        if (H(b, j) > hh)
            hh = H(b, j);
        if (L(b, j) < ll)
            ll = L(b, j);
    }
}

void c_wr(const Bar* b, int n, const int* p, Curves& out) {
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < n; ++j) {
            out[k][j] = NONE;
            // A period below 1 leaves the whole curve at NONE.
            if (p[k] < 1 || j < p[k] - 1)
                continue;
            long long hh, ll;
            hilo(b, j - p[k] + 1, j, hh, ll);
            const int v =
                hh == ll ? 0 : ci(static_cast<double>(hh - Cl(b, j)) * 10000 / static_cast<double>(hh - ll));
            // Distance of the close above the window's low, on a scale of 10000. For a high of
            // 120, a low of 100 and a close of 115, v is 2500 and the result 7500. A flat window
            // gives 10000.
            out[k][j] = 10000 - v;
        }
}

void c_kdj(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    for (int i = 0; i < n; ++i) {
        if (i < N - 1) {
            out[0][i] = out[1][i] = out[2][i] = NONE;
        } else if (i == N - 1) {
            // The recursion needs a previous value, so the first full bar is set to the middle of
            // the scale, whatever its prices.
            out[0][i] = out[1][i] = out[2][i] = 5000;
        } else {
            long long hh, ll;
            hilo(b, i - N + 1, i, hh, ll);
            const long long rsv =
                hh == ll ? 0 : ci(static_cast<double>(Cl(b, i) - ll) * 10000 / static_cast<double>(hh - ll));
            // d uses the k just computed, not the previous one. From 5000 and 5000, a rsv of 8000
            // gives k = 6000 and d = 16000 / 3 = 5333, and the third curve gets 18000 - 10666 =
            // 7334. That curve can leave the range 0 to 10000.
            const long long k = (rsv + 2LL * out[0][i - 1]) / 3, d = (k + 2LL * out[1][i - 1]) / 3;
            out[0][i] = cl(k), out[1][i] = cl(d), out[2][i] = cl(3 * k - 2 * d);
        }
    }
}

void c_cci(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    for (int i = 0; i < n; ++i) {
        out[0][i] = NONE;
        if (i < N - 1)
            continue;
        // The mean is built from bar prices cut to integers, while the deviations below use the
        // uncut quarter sums. Treating both alike would change the results.
        long long q = 0;
        for (int j = i - N + 1; j <= i; ++j)
            q += (O(b, j) + Cl(b, j) + H(b, j) + L(b, j)) / 4;
        const double ma = static_cast<double>(q) / N;
        long long dev = 0;
        for (int j = i - N + 1; j <= i; ++j)
            dev += labs64(ci(static_cast<double>(O(b, j) + Cl(b, j) + H(b, j) + L(b, j)) * 0.25 - ma));
        const double md = static_cast<double>(dev) / N;
        // A zero mean deviation gives 0 instead of a division by zero. A price 30 above the mean
        // with a deviation of 20 gives 3000000 / 300 = 10000.
        out[0][i] = md > 0 ? ci((static_cast<double>(O(b, i) + Cl(b, i) + H(b, i) + L(b, i)) * 0.25 - ma) *
                                100000 / (md * 15))
                           : 0;
    }
}

// Change against the close p[0] bars back, scaled by 10000: from 10000 to 11000 gives 1000. The
// bar index is tested before the earlier close is read, and a zero close there gives NONE.
void c_roc(const Bar* b, int n, const int* p, Curves& out) {
    for (int i = 0; i < n; ++i)
        out[0][i] =
            i >= p[0] && Cl(b, i - p[0]) ? cl((Cl(b, i) - Cl(b, i - p[0])) * 10000 / Cl(b, i - p[0])) : NONE;
}

// Six levels from the N bars before bar i, which itself is left out, and the close as the seventh
// curve. The first N bars hold 0 here, not NONE.
void c_mike(const Bar* b, int n, const int* p, Curves& out) {
    const long long N = p[0];
    for (int i = 0; i < n; ++i) {
        if (i < N) {
            for (int k = 0; k < 7; ++k)
                out[k][i] = 0;
            continue;
        }
        long long hh, ll, w = 0;
        hilo(b, i - static_cast<int>(N), i - 1, hh, ll);
        for (int j = i - static_cast<int>(N); j < i; ++j)
            w += (H(b, j) + L(b, j) + Cl(b, j)) / 3;
        // Multiplying by N first means only one cut, at the final division. With N = 10, w = 1000,
        // a high of 120 and a low of 90, the six levels are 110, 130, 150, 80, 70 and 60.
        out[0][i] = cl((2 * w - N * ll) / N);
        out[1][i] = cl((w + (hh - ll) * N) / N);
        out[2][i] = cl((2 * N * hh - N * ll) / N);
        out[3][i] = cl((2 * w - N * hh) / N);
        out[4][i] = cl((w - (hh - ll) * N) / N);
        out[5][i] = cl((2 * N * ll - N * hh) / N);
        out[6][i] = b[i].m_lClosePrice;
    }
}

// A state machine over the bars: a is the step factor, with a negative value asking for a restart
// on the next bar; d is the current direction and x the high seen last. Each value builds on the
// previous bar's, so the loop can't start in the middle.
void c_sar(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    double a = -1.0;
    int d = 1;
    long long x = 0;
    for (int i = 0; i < n; ++i) {
        if (i < N) {
            out[0][i] = out[1][i] = NONE;
        } else if (a < 0) {
            long long hh, ll;
            hilo(b, i - N, i - 1, hh, ll);
            out[1][i] = d;
            out[0][i] = cl(d == 1 ? ll : hh);
            a = 0, x = hh;
        } else {
            // This window ends at bar i - 2, so right after a restart it covers the same bars as
            // the restart did. Then h equals x and the factor isn't raised: it stays 0 for d = 0
            // and becomes 0.02 for d = 1.
            long long h = H(b, i - 1 - N);
            for (int j = i - N; j <= i - 2; ++j)
                if (H(b, j) > h)
                    h = H(b, j);
            if (h != x)
                a += 0.02;
            if (d == 1 && a < 0.02)
                a = 0.02;
            else if (a > 0.2)
                a = 0.2;
            const double prev = out[0][i - 1];
            // Moves the value by the fraction a of its distance to h: from 1000 toward 1100 at
            // 0.02 gives 1002.
            out[0][i] = ci(prev + (static_cast<double>(h) - prev) * a);
            // Compares the previous bar's close, not this one's, with the new value. A change of
            // direction is stored at once, but the restart takes place on the next bar.
            const int nd = Cl(b, i - 1) >= out[0][i] ? 1 : 0;
            out[1][i] = nd;
            x = h;
            if (nd != d)
                d = nd, a = -1.0;
        }
    }
    // Splits the one line into two curves by direction, so at most one of them has a value at a
    // bar. Values below 1 are dropped from both.
    for (int i = 0; i < n; ++i) {
        const int32_t s = out[0][i];
        const bool none = s == NONE || out[1][i] == NONE || s < 1;
        out[2][i] = none || out[1][i] != 1 ? NONE : s;
        out[3][i] = none || out[1][i] == 1 ? NONE : s;
    }
}

void c_cr(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    long long u = 0, d = 0;
    // Measures bar j against the mean price of the bar before, so j must be at least 1. Distances
    // on the wrong side count as 0.
    auto part = [&](int j, long long& pu, long long& pd) {
        const long long m = (H(b, j - 1) + L(b, j - 1) + Cl(b, j - 1)) / 3;
        pu = H(b, j) - m > 0 ? H(b, j) - m : 0;
        pd = m - L(b, j) > 0 ? m - L(b, j) : 0;
    };
    for (int i = 0; i < n; ++i) {
        long long pu, pd;
        if (i >= 1)
            part(i, pu, pd), u += pu, d += pd;
        if (i - N >= 1)
            part(i - N, pu, pd), u -= pu, d -= pd;
        for (int k = 0; k < 5; ++k)
            out[k][i] = NONE;
        if (i >= N)
            out[0][i] = d ? ci(static_cast<double>(u) / static_cast<double>(d) * 10000) : 0;
    }
    for (int k = 1; k < 5; ++k) {
        // Each further curve is an average of c values of curve 0, drawn s bars later. For c = 10,
        // s is 5; with N = 26 the first full window ends at bar 35 and appears at bar 40.
        const int c = p[k], s = ci(c / 2.5 + 1);
        for (int j = N; j < n; ++j) {
            const int at = j - s;
            if (at < N + c - 1)
                continue;
            float sum = 0;
            for (int t = at - c + 1; t <= at; ++t)
                sum += static_cast<float>(out[0][t]);
            out[k][j] = ci(static_cast<double>(sum / static_cast<float>(c)));
        }
    }
}

// Starts at the first close, so n must be at least 1. The step is cut to an integer: with a period
// of 12, a close within 6 of v moves nothing, since 12 / 13 is 0.
void c_expma(const Bar* b, int n, const int* p, Curves& out) {
    for (int k = 0; k < 2; ++k) {
        long long v = Cl(b, 0);
        out[k][0] = cl(v);
        for (int i = 1; i < n; ++i) {
            v = cl(v + (2 * (Cl(b, i) - v)) / (p[k] + 1));
            out[k][i] = static_cast<int32_t>(v);
        }
    }
}

void c_boll(const Bar* b, int n, const int* p, Curves& out) {
    const int N = p[0];
    for (int i = 0; i < n; ++i) {
        out[0][i] = out[1][i] = out[2][i] = NONE;
        if (i < N - 1)
            continue;
        double s = 0;
        for (int j = i - N + 1; j <= i; ++j)
            s += static_cast<double>(b[j].m_lClosePrice);
        // The middle is cut to an integer first and the deviations are taken from that. Closes of
        // 100 and 104 with N = 2 give 102 and a root of 2; with p[1] = 2 the bands are 106 and 98.
        const int32_t mb = ci(s / N);
        double q = 0;
        for (int j = i - N + 1; j <= i; ++j)
            q += (static_cast<double>(b[j].m_lClosePrice) - mb) *
                 (static_cast<double>(b[j].m_lClosePrice) - mb);
        const long long w = ci(p[1] * std::sqrt(q / N));
        out[0][i] = mb, out[1][i] = cl(mb + w), out[2][i] = cl(mb - w);
    }
}

// Pairs an indicator code with its plain loop.
struct Case {
    int32_t code;
    void (*loop)(const Bar*, int, const int*, Curves&);
};
// This table drives both the check and the registration, so an entry added here is compared with
// its object before it is timed.
constexpr Case kCases[] = {
    {21, c_ma},     {22, c_vol},  {1677, c_macd},  {1678, c_dmi},  {1679, c_dma}, {1680, c_trix},
    {1681, c_brar}, {1682, c_vr}, {1683, c_obv},   {1684, c_asi},  {1685, c_emv}, {1686, c_wvad},
    {1687, c_rsi},  {1688, c_wr}, {1689, c_kdj},   {1690, c_cci},  {1691, c_roc}, {1692, c_mike},
    {1693, c_sar},  {1694, c_cr}, {1695, c_expma}, {1696, c_boll},
};

constexpr int kBars = 100000;
// Built on first use and then shared. The vector is static and const, so spans into it stay valid
// for the whole run.
const std::vector<Bar>& Bars() {
    static const std::vector<Bar> bars = MakeBars(kBars);
    return bars;
}

// A new object calculated over the first n bars, with n at most kBars. The caller owns it.
std::unique_ptr<QPVCTechMasterObj> Full(int32_t code, int n) {
    auto obj = std::make_unique<QPVCTechMasterObj>(nullptr, code);
    obj->SetValueNumber(n);
    obj->CalculateValue(std::span<const Bar>(Bars()).first(static_cast<std::size_t>(n)), 0, n);
    return obj;
}

// Time per bar, shown with an SI prefix ("12.3n" is 12.3 ns a bar).
void PerBar(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kBars);
    // A rate counter divides by the elapsed time and the invert flag turns that into seconds per
    // bar. It assumes kBars bars per iteration, so BM_LastBar doesn't use it.
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBars,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Object(benchmark::State& state, int32_t code) {
    // The first calculation happens before timing starts, so the loop measures recalculation in an
    // existing object.
    auto obj = Full(code, kBars);
    const std::span<const Bar> bars(Bars());
    for (auto _ : state) {
        obj->CalculateValue(bars, 0, kBars);
        benchmark::DoNotOptimize(obj->m_ppCurveValue[0].data());
    }
    PerBar(state);
}

void BM_CLoop(benchmark::State& state, const Case& c) {
    // Serves only to supply the parameters and the number of curves, so loop and object run with
    // the same settings.
    const QPVCTechMasterObj table(nullptr, c.code);
    Curves out(table.m_ppCurveValue.size(), std::vector<int32_t>(kBars));
    for (auto _ : state) {
        c.loop(Bars().data(), kBars, table.m_pParamValue.data(), out);
        benchmark::DoNotOptimize(out[0].data());
    }
    PerBar(state);
}

// Replacing the last bar of a series of state.range(0) bars.
void BM_LastBar(benchmark::State& state, int32_t code) {
    const int n = static_cast<int>(state.range(0));
    auto obj = Full(code, n);
    const std::span<const Bar> bars = std::span<const Bar>(Bars()).first(static_cast<std::size_t>(n));
    for (auto _ : state) {
        // Relies on the full run above for the state before the last bar. The bar is replaced by
        // itself, so the work is the same in each iteration.
        obj->CalculateValue(bars, n - 1, n);
        benchmark::DoNotOptimize(obj->m_ppCurveValue[0].data());
    }
}

// The plain loops give exactly what the objects give.
bool CheckLoops() {
    bool ok = true;
    for (const Case& c : kCases) {
        const auto obj = Full(c.code, kBars);
        Curves out(obj->m_ppCurveValue.size(), std::vector<int32_t>(kBars));
        const QPVCTechMasterObj table(nullptr, c.code);
        c.loop(Bars().data(), kBars, table.m_pParamValue.data(), out);
        for (std::size_t k = 0; k < out.size(); ++k)
            for (int i = 0; i < kBars; ++i)
                if (out[k][static_cast<std::size_t>(i)] !=
                    obj->m_ppCurveValue[k][static_cast<std::size_t>(i)]) {
                    std::fprintf(stderr, "%s curve %zu bar %d: loop %d, object %d\n", obj->GetName(), k, i,
                                 out[k][static_cast<std::size_t>(i)],
                                 obj->m_ppCurveValue[k][static_cast<std::size_t>(i)]);
                    ok = false;
                    // Ends the scan of this curve, so only its first difference is printed; the
                    // other curves are still compared.
                    i = kBars;
                }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Timings of loops that compute something else would mean nothing, so a mismatch ends the
    // program before a benchmark is registered.
    if (!CheckLoops())
        return 1;
    for (const Case& c : kCases) {
        const std::string name = QPVCTechMasterObj(nullptr, c.code).GetName();
        benchmark::RegisterBenchmark(("Object/" + name).c_str(), BM_Object, c.code);
        benchmark::RegisterBenchmark(("CLoop/" + name).c_str(), BM_CLoop, c);
        benchmark::RegisterBenchmark(("LastBar/" + name).c_str(), BM_LastBar, c.code)->Arg(1000)->Arg(kBars);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken the flags it knows out of argv, so what is left is unknown and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
