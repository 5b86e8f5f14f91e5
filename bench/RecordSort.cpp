// The record sorts on a million records: K-line histories and whole market
// lists go through them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/QPVQuickSort.h"

namespace {

struct Bar {
    int32_t m_lDate;
    int32_t m_values[7]; // a 32-byte period bar
};

enum Shape { kRandom, kEqual, kSorted, kReversed };

std::vector<Bar> Make(Shape shape, std::size_t n) {
    std::vector<Bar> v(n);
    std::mt19937 gen(7);
    for (std::size_t i = 0; i < n; ++i) {
        int32_t key = 0;
        switch (shape) {
        case kRandom:
            key = static_cast<int32_t>(gen() & 0x7FFFFFFF);
            break;
        case kEqual:
            key = 20240101;
            break;
        case kSorted:
            key = static_cast<int32_t>(i);
            break;
        case kReversed:
            key = static_cast<int32_t>(n - i);
            break;
        }
        v[i].m_lDate = key;
        v[i].m_values[0] = static_cast<int32_t>(i);
    }
    return v;
}

template <void (*Sort)(QuickSortInfo*)> void BM_Sort(benchmark::State& state) {
    const std::vector<Bar> input = Make(static_cast<Shape>(state.range(0)), 1000000);
    std::vector<Bar> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = input;
        state.ResumeTiming();
        QuickSortInfo info{work.data(), static_cast<int16_t>(sizeof(Bar)),    0, -3,
                           0,           static_cast<int32_t>(work.size()) - 1};
        Sort(&info);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shape"});
    for (int s : {kRandom, kEqual, kSorted, kReversed})
        b->Arg(s);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Sort<QPVQuickSortAscend2>)->Apply(Shapes);
// The recursive sort keeps the last-record pivot of its order: reversed input
// is its quadratic case and is left out.
BENCHMARK(BM_Sort<QPVQuickSortAscend>)
    ->Arg(kRandom)
    ->Arg(kEqual)
    ->Arg(kSorted)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort<QPVQuickSortDescend>)->Arg(kRandom)->Arg(kReversed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
