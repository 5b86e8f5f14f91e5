// The stock search runs on every keystroke: pinyin-initial search over the
// local tables of 10,000 stocks, for keys that stop early (many hits) and
// keys that scan every table (few or no hits).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "quote/QPVCDealInitStock.h"
#include "quote/QPVStockTypeEx.h"

namespace {

// One block of n stocks with seeded four-letter initials.
std::string MakeBlock(uint16_t market, int n, std::mt19937& rng) {
    std::string b(36 + 32 * static_cast<std::size_t>(n), '\0');
    std::memcpy(&b[20], &market, 2);
    const int16_t count = static_cast<int16_t>(n);
    std::memcpy(&b[32], &count, 2);
    for (int i = 0; i < n; ++i) {
        char* r = &b[36 + 32 * static_cast<std::size_t>(i)];
        std::memcpy(r, "\xd6\xd0\xb9\xfa", 4); // a GBK name
        for (int k = 0; k < 4; ++k)
            r[12 + k] = static_cast<char>('A' + rng() % 26);
        const uint16_t type = static_cast<uint16_t>(market);
        std::memcpy(r + 16, &type, 2);
        char code[16];
        std::snprintf(code, sizeof code, "%06d", (market == 0x1101 ? 600000 : 0) + i);
        std::memcpy(r + 18, code, 6);
    }
    return b;
}

QPVCDealInitStock& Tables() {
    static std::unique_ptr<QPVCDealInitStock> d = [] {
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
        auto p = std::make_unique<QPVCDealInitStock>();
        std::mt19937 rng(7);
        // 10,000 stocks: Shenzhen, Shanghai and funds, as the search walks them.
        for (auto [market, n] : {std::pair<uint16_t, int>{0x1201, 4500}, {0x1101, 4500}, {0x4600, 1000}}) {
            const std::string b = MakeBlock(market, n, rng);
            p->AddMarketData(b.data(), 0, static_cast<int32_t>(b.size()));
        }
        return p;
    }();
    return *d;
}

void Keystrokes(benchmark::State& state, const char* word) {
    QPVCDealInitStock& d = Tables();
    const std::string w = word;
    for (auto _ : state) {
        // One search per keystroke, as the screen does while the user types.
        for (std::size_t k = 1; k <= w.size(); ++k) {
            QPVCDealInitStock::QueriedData rows;
            QPVCDealInitStock::QueriedStocks stocks;
            benchmark::DoNotOptimize(d.Search(rows, stocks, w.substr(0, k), 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size()));
}

void BM_PinyinManyHits(benchmark::State& state) { Keystrokes(state, "ZS"); }
void BM_PinyinScanAll(benchmark::State& state) { Keystrokes(state, "QXYZ"); }
void BM_CodePrefix(benchmark::State& state) { Keystrokes(state, "600999"); }

BENCHMARK(BM_PinyinManyHits);
BENCHMARK(BM_PinyinScanAll);
BENCHMARK(BM_CodePrefix);

} // namespace

BENCHMARK_MAIN();
