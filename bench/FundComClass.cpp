// The fund company file is parsed whole each time the fund list is shown and
// filtered on every choice: both are measured per line of the file, the
// parse beside a bare split of the same bytes into lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/core/Codec.h"
#include "screens/fund/QPVFundComClassFile.h"
#include "screens/fund/QPVFundListModel.h"

namespace {

// 200 companies of 25 funds each, all four types: 5200 lines of GBK.
std::string MakeFile() {
    std::string t = ";开放式基金公司列表\r\n";
    char line[64];
    for (int c = 0; c < 200; ++c) {
        std::snprintf(line, sizeof line, "[第%d基金管理公司]\r\n", c);
        t += line;
        for (int f = 0; f < 25; ++f) {
            std::snprintf(line, sizeof line, "%06d=%d|成长混合%d号\r\n", c * 100 + f, 17921 + f % 4, f);
            t += line;
        }
    }
    std::string gbk;
    core::utf8ToGb18030(t, gbk);
    return gbk;
}

constexpr int64_t kLines = 1 + 200 * 26;

void BM_FundComClassParse(benchmark::State& state) {
    const std::string data = MakeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(QPVParseFundComClass(data));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FundComClassParse);

void BM_FundListFilter(benchmark::State& state) {
    QPVFundListModel m;
    m.Load(MakeFile());
    m.SelectCompany(0);
    int k = 0;
    for (auto _ : state) {
        m.SelectMarket(k = (k + 1) % 5);
        benchmark::DoNotOptimize(m.Rows().data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FundListFilter);

// Baseline: only finding the line ends of the same bytes.
void BM_LineSplitBaseline(benchmark::State& state) {
    const std::string data = MakeFile();
    for (auto _ : state) {
        std::size_t n = 0;
        for (std::size_t at = data.find('\n'); at != std::string::npos; at = data.find('\n', at + 1))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LineSplitBaseline);

} // namespace

BENCHMARK_MAIN();
