/*
 * Builds a list pane on a message window, answers it with hand-made byte strings and keeps what
 * comes back out. Setup resets the shared report and class state and installs a style and an event
 * sink before it creates the window; MakeReport then puts a pane on that window, and Feed passes
 * an answer straight to the pane. The answer builders work in layers: structs become record bytes,
 * and these follow a common head and a count. Style, sink and class state outlive a single test
 * object, so teardown clears them again.
 */
#pragma once
// Shared pieces of the list pane and box tests: a message window whose page
// facts and sent bytes a test controls, a view and an event sink that record
// what reaches them, and builders of real-time, push and ranking answers.
#include "QuoteRefFixture.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVUserDefineBlock.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace reporttest {

using namespace qreftest;

struct Event {
    uint16_t code;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    StockUserInfo stock{}; // 3401: the record the event carried, copied during the call
};

class RecordingSink : public QPVPageEventSink {
public:
    void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) override {
        Event e{nCode, wParam, lParam};
        // For this code a nonzero wParam is an address, so the record is copied before the call
        // returns; other codes leave stock zeroed.
        if (nCode == QPV_BACK_OPEN_STOCK && wParam)
            std::memcpy(&e.stock, reinterpret_cast<const void*>(wParam), sizeof e.stock);
        // Unlike stock, there is one price for the whole sink: a later tap overwrites it.
        if (nCode == QPV_BACK_PRICE_TAPPED && wParam)
            std::memcpy(&price, reinterpret_cast<const void*>(wParam), sizeof price);
        events.push_back(e);
    }
    void StarProcess() override { ++started; }
    void StopProcess() override { ++stopped; }
    // Counts over the sink's whole life, so a test compares running totals: the first opened row
    // gives 1, the next gives 2.
    int Count(uint16_t code) const {
        int n = 0;
        for (const auto& e : events)
            n += e.code == code;
        return n;
    }
    std::vector<Event> events;
    ClickMaiMaiPrice price{};
    int started = 0, stopped = 0;
};

class RecordingView : public QPVCMsgWndView, public QPVListDataView {
public:
    void setNeedsDisplay() override { ++full; }
    void setNeedsDisplayInRect(const QPVCVraRect&) override { ++parts; }
    void LoadData() override { ++loads; }
    int full = 0, parts = 0, loads = 0;
};

// A window whose page facts are set by the test and whose sent asks are kept
// (and, with a manager, really sent).
class FixtureWnd : public QPVCMsgWnd {
public:
    int SendData(const char* pData, int32_t nLen) override {
        // Stored before the base call, so the ask is kept whatever sending returns.
        sent.emplace_back(pData, pData + nLen);
        return QPVCMsgWnd::SendData(pData, nLen);
    }
    // The flag can only force a yes; while it is false the base still decides, unlike the page
    // facts below, which replace the base answer.
    bool HasPage() const override { return bHasPage || QPVCMsgWnd::HasPage(); }
    bool IsTechPage() const override { return bTech; }
    bool IsFenShiPage() const override { return bFenShi; }
    bool IsReportPage() const override { return bReport; }
    bool IsStockType(int32_t nKind) const override { return nKind == chartKind; }
    std::string GetNewTime() const override { return newTime; }
    int32_t GetTraceCount() const override { return traceCount; }
    // Hands out the address of the member itself, so changes a caller makes show up in current.
    StockUserInfo* GetCurrentStock() override { return bHasStock ? &current : nullptr; }

    std::vector<std::vector<char>> sent;
    bool bHasPage = false, bTech = false, bFenShi = false, bReport = false;
    int32_t chartKind = -1; // the price pane's chart: 0 a stock, 1 or 2 an index
    bool bHasStock = false;
    StockUserInfo current{};
    std::string newTime;
    int32_t traceCount = 0;
};

inline StockUserInfo MakeStock(uint16_t type, const std::string& code, const std::string& name,
                               int32_t prevClose, uint32_t fiveDay = 0) {
    StockUserInfo s{};
    s.m_ciStockCode = QPVMakeCodeInfo(type, code.c_str());
    const std::string gbk = Gbk(name);
    // The limit counts GBK bytes, not characters: "股票2" takes 2 + 2 + 1 = 5 bytes, the rest stay
    // zero, and a name over 16 bytes is cut.
    std::memcpy(s.m_cStockName, gbk.data(), std::min<std::size_t>(gbk.size(), 16));
    s.m_lPrevClose = prevClose;
    s.m_l5DayVol = fiveDay;
    return s;
}

// A head of a type with the sequence byte and key.
inline std::string Head(uint16_t type, uint8_t index, int32_t key) {
    // The pieces add up to 2 + 1 + 1 + 4 + 8 = 16 bytes, which is why the count of each answer
    // starts at offset 16.
    return Le16(type) + std::string(1, static_cast<char>(index)) + std::string(1, '\0') +
           Le32(static_cast<uint32_t>(key)) + std::string(8, '\0');
}

// The explicit length keeps zero bytes inside a struct, where building from a C string would stop
// at the first one.
inline std::string Bytes(const void* p, std::size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// One real-time record of a stock: prefix and the 112-byte tail.
inline std::string StockRecord(const CodeInfo& code, const HqStockRealTime& d, uint32_t preClose,
                               int32_t sortValue = 0, uint32_t current = 0) {
    StockOtherData oth{};
    oth.m_lCurrent = current;
    oth.m_lPreClose = preClose;
    oth.m_lSortValue = sortValue;
    return Bytes(&code, 8) + Bytes(&oth, sizeof oth) + Bytes(&d, sizeof d);
}
// Same layout for other tail types, so the record length follows sizeof T; sort value and current
// stay 0.
template <class T> std::string TailRecord(const CodeInfo& code, const T& d, uint32_t preClose) {
    StockOtherData oth{};
    oth.m_lPreClose = preClose;
    return Bytes(&code, 8) + Bytes(&oth, sizeof oth) + Bytes(&d, sizeof d);
}

// Derives the day's range and best prices: last 33600 and open 33100 give high 33700, low 33000,
// buy 33590 and sell 33610. The range holds both inputs while last is at most 100 below open.
inline HqStockRealTime StockTail(int32_t last, int32_t open, uint32_t total = 1000, int32_t hand = 100) {
    HqStockRealTime d{};
    d.m_lNewPrice = last;
    d.m_lOpen = open;
    d.m_lMaxPrice = last + 100;
    d.m_lMinPrice = open - 100;
    d.m_lTotal = total;
    d.m_nHand = hand;
    d.m_lBuyPrice1 = last - 10;
    d.m_lSellPrice1 = last + 10;
    d.m_lBuyCount1 = 11;
    d.m_lSellCount1 = 22;
    d.m_fAvgPrice = 123456.0f;
    return d;
}

// 0x0201: i16 count at 16, records from 20.
inline std::string ReportAnswer(uint8_t index, int32_t key, const std::vector<std::string>& records) {
    // Tests take index and key from the pane after RequestData, so the answer carries the marks of
    // the ask it replies to.
    std::string s = Head(RT_REPORT_DATA, index, key) + Le16(static_cast<uint16_t>(records.size())) + Le16(0);
    for (const auto& r : records)
        s += r;
    return s;
}
// 0x0A01 push: i32 count at 16.
inline std::string PushAnswer(const std::vector<std::string>& records) {
    // Index and key are 0 because no ask came before; the four-byte count again puts the records
    // at offset 20.
    std::string s = Head(RT_AUTOPUSH_ASK, 0, 0) + Le32(static_cast<uint32_t>(records.size()));
    for (const auto& r : records)
        s += r;
    return s;
}

inline PaimingRecord Ranked(uint16_t type, const std::string& code, int32_t prevClose, int32_t last,
                            int32_t sortValue, int32_t open = 0) {
    PaimingRecord r{};
    r.m_ciStockCode = QPVMakeCodeInfo(type, code.c_str());
    std::memcpy(r.m_cStockName, code.data(), std::min<std::size_t>(code.size(), 16));
    r.m_lPrevClose = prevClose;
    r.m_lNewPrice = last;
    // An open of 0 means "not given" and becomes the previous close, so a row with a real open of
    // 0 can't be built here.
    r.m_lOpen = open ? open : prevClose;
    r.m_lMaxPrice = last + 50;
    r.m_lMinPrice = last - 50;
    r.m_lSortValue = sortValue;
    r.m_lTotal = 5000;
    r.m_nHand = 100;
    r.m_lCurrent = 7;
    return r;
}
inline std::string RankingAnswer(uint8_t index, int32_t key, const std::vector<PaimingRecord>& rows,
                                 int16_t total) {
    // The row count and total are separate: a page of 20 rows can announce a ranking of 57.
    std::string s = Head(RT_RANKING, index, key) + Le16(static_cast<uint16_t>(rows.size())) +
                    Le16(static_cast<uint16_t>(total));
    for (const auto& r : rows)
        s += Bytes(&r, sizeof r);
    return s;
}

class ReportTest : public QuoteRefTest {
protected:
    void setUpPlatform() override {
        QuoteRefTest::setUpPlatform();
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        // Set after InitStyle, so that call can't overwrite the values the tests rely on.
        g_pDefStyle->m_nAutoPush = 1;
        g_pDefStyle->m_nReportFontSize = 16; // w = 8
        // Tests write to this state, such as the current column page, and a leftover would change
        // the next test's pane.
        QPVReportSharedState().Reset();
        QPVCMsgWnd::ResetClassState();
        QPVResetPacketIndex();
        sink = std::make_shared<RecordingSink>();
        QPVCMsgWnd::SetPageEventSink(sink);
        wnd = std::make_unique<FixtureWnd>();
        wnd->SetView(&view);
    }
    void tearDownPlatform() override {
        // The window and the fixture both refer to the pane. Both let go before wnd is destroyed,
        // because the pane was built with the raw window pointer.
        if (wnd)
            wnd->m_pPrice.reset();
        report.reset();
        wnd.reset();
        QPVCMsgWnd::SetPageEventSink(nullptr);
        QPVCMsgWnd::ResetClassState();
        QPVReportSharedState().Reset();
        g_pDefStyle.reset();
        QuoteRefTest::tearDownPlatform();
    }

    // A pane of the given kind over a 320-wide screen, as the list screen makes it.
    QPVCReportBase& MakeReport(int kind, uint16_t market = 0x1101, int16_t item = 0, int cur = 0,
                               const std::string& file = "", bool bLayout = true) {
        // A second call replaces the pane here and in the window, so don't use a reference from an
        // earlier call.
        report = std::make_shared<QPVCReportBase>(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        wnd->m_pPrice = report;
        // The list screens lay the pane out over the whole view (no frame, no head band).
        if (bLayout)
            report->SetSize(QPVCVraRect{0, 0, 320, 416});
        QPVReportInfo info;
        QPVCHqDataBuffer fileName(file.c_str());
        // An empty file name is passed as null, not as an empty buffer; fileName is a local and
        // stays alive until LoadReportInfo returns.
        info.SetData(nullptr, market, item, kind, cur, file.empty() ? nullptr : &fileName);
        report->LoadReportInfo(&info, 0);
        return *report;
    }
    // Own-stock list 0 of n stocks "600000" + i.
    std::vector<StockUserInfo> WriteOwnStocks(int n) {
        // The previous close grows with the index, so rows differ: stock 2 is "600002" with 10002.
        std::vector<StockUserInfo> ay;
        for (int i = 0; i < n; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d", 600000 + i);
            ay.push_back(MakeStock(0x1101, code, "股票" + std::to_string(i), 10000 + i));
        }
        QPVCHqDataBuffer name = QPVCMsgWnd::GetUserStockListName(0);
        QPVUserDefineBlock::SaveStockUserInfo(name.m_lpszBuffer(), &ay);
        // Runs after the save, so this read of list 0 finds the new stocks.
        QPVCMsgWnd::GetUserStock(0, true);
        return ay;
    }
    int Feed(const std::string& answer) {
        // Goes directly to the pane and not through wnd, so MakeReport must have run first.
        return report->OnUpdateData(answer.data(), static_cast<int32_t>(answer.size()));
    }
    // The text of a cell of the prepared page.
    std::string Cell(int row, int col) {
        const ReportContent* c = report->m_pGridData.GetDataAt(row, col);
        // The marker tells a missing cell from one whose text is empty.
        return c ? std::string(c->m_szText) : std::string("<none>");
    }

    std::shared_ptr<RecordingSink> sink;
    // Declared before wnd and so destroyed after it, since the window is given this address.
    RecordingView view;
    std::unique_ptr<FixtureWnd> wnd;
    std::shared_ptr<QPVCReportBase> report;
};

} // namespace reporttest
