/*
 * Drives a K-line page without a host view. Page creates the window, its read-out box and the
 * page; Feed wraps bars in an answer carrying that page's key and code and passes it directly to
 * OnUpdateData. What the page sends collects in the window and what it reports collects in the
 * sink, where tests read both back. The style, the sink and the shared K-line state are global, so
 * they are set up before each test and cleared after it.
 */
#pragma once
// A message window for the K-line page tests: it keeps what the page sends
// (and really sends it when asked to), holds a read-out box, and records the
// page events that reach the sink.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCDisStyleObj.h"
#include "chart/QPVCTechAnalysis.h"
#include "platform/testing/HeadlessApp.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBox.h"

namespace klinetest {

class KWnd : public QPVCMsgWnd {
public:
    int SendData(const char* pData, int32_t nLen) override {
        sent.emplace_back(pData, pData + nLen);
        // With the network off, the full length is returned, so the page sees a send that
        // succeeded.
        return bNetwork ? QPVCMsgWnd::SendData(pData, nLen) : nLen;
    }
    QPVCTraceBox* GetTraceBox() const override { return box.get(); }
    // The K-line requests sent so far.
    std::vector<std::vector<char>> Requests() const {
        std::vector<std::vector<char>> out;
        // The type 0x040A lies low byte first, as 0A 04. Testing the size first also keeps empty
        // records from being indexed.
        for (const auto& s : sent)
            if (s.size() == 44 && static_cast<uint8_t>(s[0]) == 0x0A && s[1] == 0x04)
                out.push_back(s);
        return out;
    }
    std::vector<std::vector<char>> sent;
    std::unique_ptr<QPVCTraceBox> box;
    bool bNetwork = false;
};

class Sink : public QPVPageEventSink {
public:
    void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) override {
        events.push_back({nCode, wParam, lParam});
    }
    void StarProcess() override { ++started; }
    void StopProcess() override {}
    int Count(uint16_t code) const {
        int n = 0;
        for (const auto& e : events)
            n += e.code == code;
        return n;
    }
    struct Event {
        uint16_t code;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Event> events;
    int started = 0;
};

// Copies the bytes because the offset need not be aligned for T. The value must lie wholly inside
// the buffer.
template <class T> T At(const std::vector<char>& b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

inline StockUserInfo Stock(uint16_t type, const char* code, const char* name = "") {
    StockUserInfo s{};
    s.m_ciStockCode = QPVMakeCodeInfo(type, code);
    std::strncpy(s.m_cStockName, name, sizeof s.m_cStockName);
    // Matches the default first close of Days.
    s.m_lPrevClose = 10000;
    return s;
}

// The other prices follow from the close, so a bar is consistent in itself: a close of 10000 gives
// open 9990, high 10030 and low 9960, a rising day. The volume times 10 must fit a signed 32-bit
// integer, so it can be at most 214748364.
inline StockCompDayDataEx DayBar(int32_t date, int32_t close, uint32_t volume = 1000) {
    StockCompDayDataEx b;
    b.m_lDate = date;
    b.m_lOpenPrice = close - 10;
    b.m_lMaxPrice = close + 30;
    b.m_lMinPrice = close - 40;
    b.m_lClosePrice = close;
    b.m_lMoney = static_cast<int32_t>(volume) * 10;
    b.m_lTotal = volume;
    return b;
}

// A 0x040A answer for the page (key, code) with the given bars.
inline std::string DayAnswer(const QPVCTechAnalysis& page, const std::vector<StockCompDayDataEx>& bars,
                             uint8_t srv = 0, int32_t count = -1) {
    DataHead h{};
    h.m_nType = RT_TECHDATA;
    h.m_cSrv = srv;
    // Key and code are read from the page at this moment, so an answer built before the page
    // changes its stock keeps the old ones.
    h.m_lKey = page.GetKey();
    h.m_nPrivateKey.m_pCode = page.m_stockInfo.m_ciStockCode;
    std::string s(reinterpret_cast<const char*>(&h), sizeof h);
    // A count of 0 or more is announced as given, whatever the number of bars; count 5 with two
    // bars makes a short answer. A negative one means the real number.
    const int32_t n = count >= 0 ? count : static_cast<int32_t>(bars.size());
    s.append(reinterpret_cast<const char*>(&n), 4);
    s.append(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(StockCompDayDataEx));
    return s;
}

inline std::string Answer(uint16_t type, int32_t key, const CodeInfo& code, const std::string& body = {}) {
    DataHead h{};
    h.m_nType = type;
    h.m_lKey = key;
    h.m_nPrivateKey.m_pCode = code;
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + body;
}

class KLinePageTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        g_pDefStyle->CalcFontSize();
        QPVResetKLineShared();
        sink = std::make_shared<Sink>();
        QPVCMsgWnd::SetPageEventSink(sink);
    }
    void tearDownPlatform() override {
        // The window's m_pPrice still shares the page, so the page itself goes when the window is
        // reset on the next line.
        page.reset();
        wnd.reset();
        QPVCMsgWnd::SetPageEventSink(nullptr);
        g_pDefStyle.reset();
        QPVResetKLineShared();
    }
    // A page in the window mode (0 portrait, 10 landscape, 6 split) with a read-out box.
    QPVCTechAnalysis& Page(int16_t mode = 0, QPVCVraRect rect = {0, 40, 320, 420}) {
        // The window comes first, with its mode and box in place, because both the box and the
        // page are constructed with a pointer to it.
        wnd = std::make_unique<KWnd>();
        wnd->setM_ShowNowAndTrace(mode);
        wnd->box = std::make_unique<QPVCTraceBox>(QPVCVraRect{0, 0, rect.right, 20}, wnd.get());
        page = std::make_shared<QPVCTechAnalysis>(rect, wnd.get());
        wnd->m_pPrice = page;
        page->SetSize(rect);
        return *page;
    }
    // Needs a page made by Page beforehand.
    void Feed(const std::vector<StockCompDayDataEx>& bars, uint8_t srv = 0) {
        const std::string a = DayAnswer(*page, bars, srv);
        page->OnUpdateData(a.data(), static_cast<int32_t>(a.size()));
    }
    std::unique_ptr<KWnd> wnd;
    std::shared_ptr<QPVCTechAnalysis> page;
    std::shared_ptr<Sink> sink;
};

// Makes a fixed, repeatable series whose closes wander from 20 below to 160 above the starting
// close and repeat after 85 bars. Bar 18 gets 10000 + 10 - 15 = 9995 and volume 1000 + 666 = 1666.
// Dates simply count up as integers, so they keep rising but stop being calendar days after a
// month: the 32nd bar has 20250132.
inline std::vector<StockCompDayDataEx> Days(int32_t n, int32_t firstDate = 20250101, int32_t close = 10000) {
    std::vector<StockCompDayDataEx> bars;
    for (int32_t i = 0; i < n; ++i)
        bars.push_back(DayBar(firstDate + i, close + 10 * (i % 17) - 5 * (i % 5),
                              1000 + 37u * static_cast<uint32_t>(i)));
    return bars;
}

} // namespace klinetest
