// Number texts: every cell of the report grid and every label of the boxes
// goes through LongToString, so it should cost about one printf of the same
// number. Compare LongToString/<decimals> with Snprintf/<decimals>.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "quote/QPVCMsgWnd.h"

namespace {

// Prices around 10 yuan in thousandths, with some zeros, against a reference.
const std::vector<int32_t>& Values() {
    static const std::vector<int32_t> v = [] {
        std::vector<int32_t> out(4096);
        std::mt19937 gen(11);
        for (int32_t& x : out)
            x = gen() % 16 == 0 ? 0 : static_cast<int32_t>(9000 + gen() % 2000);
        return out;
    }();
    return v;
}

void BM_LongToString(benchmark::State& state) {
    const auto d = static_cast<int16_t>(state.range(0));
    const int32_t mask = static_cast<int32_t>(state.range(1));
    const std::vector<int32_t>& v = Values();
    QPVCHqDataBuffer buffer;
    std::size_t i = 0;
    for (auto _ : state) {
        const char* sz = QPVCMsgWnd::LongToString(v[i++ & 4095], 10000, 1000, d, &buffer, mask);
        benchmark::DoNotOptimize(sz);
    }
    state.SetItemsProcessed(state.iterations());
}

// One snprintf of the same quotient: the yardstick.
void BM_Snprintf(benchmark::State& state) {
    const int d = static_cast<int>(state.range(0));
    const std::vector<int32_t>& v = Values();
    char text[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const int32_t x = v[i++ & 4095];
        if (d > 0)
            std::snprintf(text, sizeof text, "%+.*f", d, x / 1000.0);
        else
            std::snprintf(text, sizeof text, "%+d", x / 1000);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_LongToString)->Args({2, 0})->Args({3, 0x1F0 | 0x004})->Args({0, 0})->Args({-6, 0});
BENCHMARK(BM_Snprintf)->Arg(2)->Arg(3)->Arg(0);

BENCHMARK_MAIN();
