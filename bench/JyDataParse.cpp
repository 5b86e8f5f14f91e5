// Trading reply parsing throughput: a field-only reply, a page of an ASCII
// query grid, and a grid of GB18030 names (the common case on the wire).
#include "comm/QPVCJyDataParse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Measures how fast a fresh QPVCJyDataParse gets through a whole reply held in memory. Grid builds
// replies with header fields and a table of the asked number of rows, and Run parses the same text
// in each iteration.
std::string Grid(int rows, bool chinese) {
    // 浦江银行 in GB18030.
    const std::string name = chinese ? "\xc6\xd6\xbd\xad\xd2\xf8\xd0\xd0" : "PUJIANG BANK";
    std::string s = "Action=117\r\nIphoneKey=5\r\nErrorNo=0\r\nMaxCount=" + std::to_string(rows) +
                    "\r\nStockIndex=0\r\nStockName=1\r\n<GRID0>\r\n";
    s += "CODE|NAME|BALANCE|USABLE|COST|PRICE|VALUE|PROFIT|HOLDER\r\n";
    for (int i = 0; i < rows; ++i)
        s += std::to_string(600000 + i) + "|" + name + "|300|300|5.000|10.00|3000.00|1500.00|A100\r\n";
    s += "</GRID0>\r\n";
    return s;
}

void Run(benchmark::State& state, const std::string& reply) {
    for (auto _ : state) {
        // A new parser per pass keeps results from piling up; its construction and destruction are
        // part of the time.
        QPVCJyDataParse parse;
        parse.Execute(reply.data(), static_cast<int32_t>(reply.size()));
        benchmark::DoNotOptimize(parse.m_ayRetGrid.size());
    }
    // Reports bytes per second, so replies of different length compare: the Chinese name takes 8
    // bytes, the ASCII one 12.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}

void BM_ParseFields(benchmark::State& state) {
    Run(state, "Action=100\r\nIphoneKey=5\r\nErrorNo=0\r\nErrorMessage=OK\r\nToken=0123456789abcdef\r\n"
               "Name=LIN\r\n<GRID0>\r\n</GRID0>\r\n");
}

void BM_ParseGridAscii(benchmark::State& state) {
    Run(state, Grid(static_cast<int>(state.range(0)), false));
}

void BM_ParseGridGb18030(benchmark::State& state) {
    Run(state, Grid(static_cast<int>(state.range(0)), true));
}

} // namespace

BENCHMARK(BM_ParseFields);
BENCHMARK(BM_ParseGridAscii)->Arg(10)->Arg(200);
BENCHMARK(BM_ParseGridGb18030)->Arg(10)->Arg(200);
BENCHMARK_MAIN();
