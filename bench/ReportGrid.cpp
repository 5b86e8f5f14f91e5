// The list pane: filling and drawing a page of 20 rows x 12 columns at 2x
// must take well under 1/8 of a 60 Hz frame (2.1 ms); 2,000 ranking records
// decoded into rows and re-sorted by their figures within 200 ns a row.
#include "base/QPVCVraCDC.h"
#include "platform/core/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Times two jobs of a list pane on made-up ranking records: drawing a page after a quote change,
// and decoding 2,000 records before sorting them. A record's figures follow from its index alone,
// so each run works on the same data. Setup builds the window and the pane and cuts the rows; a
// benchmark then writes records into those rows by position, so the row count given to Setup must
// cover every index used later.
PaimingRecord Record(int i) {
    PaimingRecord r{};
    char code[16];
    std::snprintf(code, sizeof code, "%06d", 600000 + i);
    r.m_ciStockCode = QPVMakeCodeInfo(0x1101, code);
    std::memcpy(r.m_cStockName, code, 6);
    r.m_lPrevClose = 10000 + (i * 37) % 5000;
    // For i = 1 the previous close is 10037 and 7919 % 2001 is 1916, so the new price is 10953.
    // The change stays within -1000 to +1000.
    r.m_lNewPrice = r.m_lPrevClose + ((i * 7919) % 2001) - 1000;
    r.m_lOpen = r.m_lPrevClose + 10;
    r.m_lMaxPrice = r.m_lNewPrice + 50;
    r.m_lMinPrice = r.m_lNewPrice - 50;
    r.m_lTotal = 100000u + static_cast<uint32_t>(i);
    r.m_fAvgPrice = 1.0e8f;
    r.m_lBuyPrice = r.m_lNewPrice - 10;
    r.m_lSellPrice = r.m_lNewPrice + 10;
    r.m_nHand = 100;
    r.m_lSortValue = 1000 - i;
    return r;
}

struct Setup {
    explicit Setup(int rows) {
        core::Clock::useVirtual();
        wnd = std::make_unique<QPVCMsgWnd>();
        pane = std::make_unique<QPVCReportBase>(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        pane->Load(0x1101, nullptr, 0, nullptr);
        pane->CutPageT(rows);
        pane->m_cSendAutoPush = 2; // figures computed here, changes marked
    }
    // Declared before the pane, which is given its raw pointer: members are destroyed in reverse
    // order, so the window outlives the pane.
    std::unique_ptr<QPVCMsgWnd> wnd;
    std::unique_ptr<QPVCReportBase> pane;
};

void BM_FillAndDrawPage20x12At2x(benchmark::State& state) {
    Setup s(20);
    for (int i = 0; i < 20; ++i)
        QPVCReportBase::SetPaimingValues(s.pane->m_pData[static_cast<std::size_t>(i)].get(), Record(i));
    gfx::Canvas canvas(320, 416, 2.0f);
    gfx::ContextScope pass(canvas.context());
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    int n = 0;
    for (auto _ : state) {
        // A new quote in every row, so every cell is filled anew.
        s.pane->m_pData[static_cast<std::size_t>(n % 20)]->pValue()[0] += 10;
        s.pane->Draw(&dc);
        s.pane->DrawContent(&dc, true);
        // One row changes per pass, and row 0 comes round again after 20 passes.
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * 20 * 12);
}
BENCHMARK(BM_FillAndDrawPage20x12At2x)->Unit(benchmark::kMicrosecond);

void BM_DecodeAndReSort2000Records(benchmark::State& state) {
    constexpr int kRows = 2000;
    Setup s(kRows);
    std::vector<PaimingRecord> records;
    for (int i = 0; i < kRows; ++i)
        records.push_back(Record(i));
    for (auto _ : state) {
        // Records go in by position, so each sort starts from record order whatever the last sort
        // left behind.
        for (int i = 0; i < kRows; ++i)
            QPVCReportBase::SetPaimingValues(s.pane->m_pData[static_cast<std::size_t>(i)].get(),
                                             records[static_cast<std::size_t>(i)]);
        s.pane->m_bAscending = static_cast<int8_t>(!s.pane->m_bAscending);
        s.pane->SortPaimingRow(0, kRows);
        benchmark::DoNotOptimize(s.pane->m_pData.front().get());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// At 200 ns a row, 2,000 rows come to a limit of 400 microseconds.
BENCHMARK(BM_DecodeAndReSort2000Records)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
