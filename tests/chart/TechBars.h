#pragma once
// Bar fixtures for the indicator tests.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechRecords.h"

namespace techtest {

constexpr int32_t kNone = 0x7FFFFFFF;

inline StockCompDayDataEx Bar(int32_t o, int32_t h, int32_t l, int32_t c, uint32_t v = 0, int32_t date = 0) {
    StockCompDayDataEx b;
    b.m_lDate = date;
    b.m_lOpenPrice = o;
    b.m_lMaxPrice = h;
    b.m_lMinPrice = l;
    b.m_lClosePrice = c;
    b.m_lTotal = v;
    return b;
}

// Bars whose open is the close, high one above it and low one below.
inline std::vector<StockCompDayDataEx> FromCloses(std::initializer_list<int32_t> closes,
                                                  uint32_t volume = 0) {
    std::vector<StockCompDayDataEx> bars;
    for (int32_t c : closes)
        bars.push_back(Bar(c, c + 1, c - 1, c, volume, 20260101 + static_cast<int32_t>(bars.size())));
    return bars;
}

// A seeded walk around 10.000 with flat bars, repeated closes, zero and
// 2^31-sized volumes sprinkled in.
inline std::vector<StockCompDayDataEx> RandomBars(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<StockCompDayDataEx> bars;
    int32_t close = 10000;
    for (int i = 0; i < n; ++i) {
        const int32_t open = close + static_cast<int32_t>(rng() % 201) - 100;
        int32_t c = open + static_cast<int32_t>(rng() % 401) - 200;
        if (rng() % 10 == 0)
            c = close; // unchanged close
        int32_t h = std::max(open, c) + static_cast<int32_t>(rng() % 100);
        int32_t l = std::min(open, c) - static_cast<int32_t>(rng() % 100);
        if (rng() % 15 == 0)
            h = l = c = open; // flat bar
        uint32_t v = 1000 + rng() % 5000000;
        if (rng() % 20 == 0)
            v = 0;
        if (rng() % 50 == 0)
            v = 0x80000000u + rng() % 1000;
        bars.push_back(Bar(open, h, l, c, v, 20200101 + i));
        close = c;
    }
    return bars;
}

inline std::unique_ptr<QPVCTechMasterObj> Compute(int32_t code, const std::vector<StockCompDayDataEx>& bars,
                                                  std::initializer_list<int32_t> params = {},
                                                  int32_t div = 1) {
    auto obj = std::make_unique<QPVCTechMasterObj>(nullptr, code);
    std::size_t k = 0;
    for (int32_t p : params)
        obj->m_pParamValue.at(k++) = p;
    obj->m_iDiv = div;
    obj->SetValueNumber(static_cast<int32_t>(bars.size()));
    obj->CalculateValue(std::span<const StockCompDayDataEx>(bars), 0, static_cast<int32_t>(bars.size()));
    return obj;
}

// The index of the first bar of the curve that holds a value, -1 for none.
inline int FirstValue(const QPVCTechObj& obj, std::size_t curve) {
    const auto& v = obj.m_ppCurveValue.at(curve);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] != kNone)
            return static_cast<int>(i);
    return -1;
}

inline const std::vector<int32_t>& C(const QPVCTechObj& obj, std::size_t curve) {
    return obj.m_ppCurveValue.at(curve);
}

// Every indicator code and chart kind that computes from period bars.
inline const std::vector<int32_t>& BarCodes() {
    static const std::vector<int32_t> codes = {21,   22,   31,   32,   1677, 1678, 1679, 1680,
                                               1681, 1682, 1683, 1684, 1685, 1686, 1687, 1688,
                                               1689, 1690, 1691, 1692, 1693, 1694, 1695, 1696};
    return codes;
}

} // namespace techtest
