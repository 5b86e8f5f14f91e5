// GB18030 <-> UTF-8 of a 1 MB text: downloaded reference files and long
// server texts are converted whole.
#include <benchmark/benchmark.h>

#include <string>

#include "base/QPVVraFunc.h"

namespace {

// About 1 MB of GB18030: Chinese names, digits and ASCII, as in the code tables.
std::string MakeGbk() {
    const std::string line =
        "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD 600000 \xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0 PFYH\r\n";
    std::string text;
    while (text.size() < (1u << 20))
        text += line;
    return text;
}

void BM_GbkToUtf8(benchmark::State& state) {
    const std::string gbk = MakeGbk();
    for (auto _ : state) {
        QPVCHqDataBuffer out;
        benchmark::DoNotOptimize(ChangeGBKToUTF8(gbk.data(), static_cast<int32_t>(gbk.size()), &out));
        benchmark::DoNotOptimize(out.m_lpszBuffer());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gbk.size()));
}

void BM_Utf8ToGbk(benchmark::State& state) {
    const std::string gbk = MakeGbk();
    QPVCHqDataBuffer utf8;
    ChangeGBKToUTF8(gbk.data(), static_cast<int32_t>(gbk.size()), &utf8);
    for (auto _ : state) {
        QPVCHqDataBuffer out;
        benchmark::DoNotOptimize(ChangeUTF8ToGBK(utf8.m_lpszBuffer(), utf8.GetLength(), &out));
        benchmark::DoNotOptimize(out.m_lpszBuffer());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8.GetLength()));
}

} // namespace

BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToGbk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
