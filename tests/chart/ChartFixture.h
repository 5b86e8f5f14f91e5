#pragma once
// The fixture window of the chart pages: a message window whose modes,
// history date and snapshots a test sets, that sends through the quote
// manager (and keeps what it sent) and hands every answer, through the
// window's own dispatch, to the page as its one pane; a read-out box and a
// bottom box it shows; a recording page-event sink; and a ui::View host that
// forwards touches, keys and drawing to the page. Also builders of answers,
// pushes and market records.
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCNIRecord.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "quote/QPVCBase.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"
#include "quote/QPVStockTypeEx.h"
#include "quote/QuoteRefFixture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace charttest {

inline std::string Le16(uint16_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 2);
}
inline std::string Le32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
inline std::string LeF(float v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
template <class T> std::string Bytes(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T> T Get(const std::string& s, std::size_t at) {
    T v{};
    std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

struct Event {
    uint16_t code;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

class RecordingSink : public QPVPageEventSink {
public:
    void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) override {
        events.push_back({nCode, wParam, lParam});
    }
    void StarProcess() override { ++started; }
    void StopProcess() override { ++stopped; }
    // The wParams of the events of a code, in order.
    std::vector<std::uintptr_t> Of(uint16_t code) const {
        std::vector<std::uintptr_t> out;
        for (const auto& e : events)
            if (e.code == code)
                out.push_back(e.wParam);
        return out;
    }
    std::vector<Event> events;
    int started = 0, stopped = 0;
};

class FixtureWnd : public QPVCMsgWnd {
public:
    FixtureWnd() {
        traceBox = std::make_shared<QPVCTraceBox>(QPVCVraRect{0, 0, 0, 0}, this);
        bottomBox = std::make_shared<QPVCTraceBottomBox>(QPVCVraRect{0, 0, 0, 0}, this);
    }
    int SendData(const char* pData, int32_t nLen) override {
        sent.emplace_back(pData, static_cast<std::size_t>(nLen));
        return QPVCMsgWnd::SendData(pData, nLen);
    }
    bool IsFenShiPage() const override { return fenShi; }
    bool IsTechPage() const override { return tech; }
    bool IsStockType(int32_t nKind) const override { return chartKind && chartKind() == nKind; }
    std::string GetNewTime() const override { return newTime ? newTime() : std::string(); }
    int32_t GetTraceCount() const override { return m_pPrice ? 16 : 0; }
    // The page container's stock is the page's.
    StockUserInfo* GetCurrentStock() override { return m_pPrice ? m_pPrice->GetCurrentStock() : nullptr; }
    QPVCTraceBox* GetTraceBox() const override { return traceBox.get(); }
    QPVCTraceBottomBox* GetTraceBottom() const override { return bottomBox.get(); }

    // Makes the pane the window's page.
    void SetPage(std::shared_ptr<QPVCBase> page) { m_pPrice = std::move(page); }
    void SetMode(int16_t mode) { m_ShowNowAndTrace = mode; }
    void SetHistoryDate(int32_t yyyymmdd) { m_nHisActiveDate = yyyymmdd; }
    // An answer as the quote manager hands it on: a complete receive record
    // through the window's dispatch (compound answers split there).
    void Deliver(const std::string& answer) {
        CNI_ReceiveData rec;
        rec.m_nType = CNI_TYPE_RECEIVE;
        rec.m_nStatus = CNI_STATUS_COMPLETE;
        rec.m_nTotal = rec.m_nDone = static_cast<int32_t>(answer.size());
        rec.m_pData = answer.data();
        OnCommNotify(nullptr, &rec);
    }

    std::vector<std::string> sent;
    std::shared_ptr<QPVCTraceBox> traceBox;
    std::shared_ptr<QPVCTraceBottomBox> bottomBox;
    bool fenShi = false, tech = false;
    std::function<int()> chartKind;
    std::function<std::string()> newTime;
};

// Tells the host view what the window wants redrawn.
class ViewBridge : public QPVCMsgWndView {
public:
    explicit ViewBridge(ui::View* v) : m_view(v) {}
    void setNeedsDisplay() override {
        ++full;
        m_view->setNeedsDisplay();
    }
    void setNeedsDisplayInRect(const QPVCVraRect& r) override {
        ++parts;
        m_view->setNeedsDisplayInRect(ui::Rect(static_cast<float>(r.left), static_cast<float>(r.top),
                                               static_cast<float>(r.right - r.left),
                                               static_cast<float>(r.bottom - r.top)));
    }
    int full = 0, parts = 0;

private:
    ui::View* m_view;
};

// The on-screen view of the window: draws the read-out box and the page,
// and turns touches and keys into the page's mouse and key calls.
class ChartHost : public ui::View {
public:
    explicit ChartHost(FixtureWnd* w) : bridge(this), m_wnd(w) {
        w->SetView(&bridge);
        setBackgroundColor(gfx::Color::fromRGB255(0, 0, 0));
    }
    void drawRect(const ui::Rect&) override {
        QPVCVraCDC dc;
        dc.InitDC(nullptr);
        ++draws;
        if (m_wnd->traceBox->IsShow() && !QPVIsRectEmpty(&m_wnd->traceBox->m_DrawRect))
            m_wnd->traceBox->Draw(&dc);
        if (m_wnd->m_pPrice)
            m_wnd->m_pPrice->Draw(&dc);
    }
    void touchesBegan(const ui::TouchSet& t, const ui::Event*) override { Forward(t, 0); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event*) override { Forward(t, 1); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event*) override { Forward(t, 2); }
    // A key press (virtual-key code), as the toolbar commands send them.
    int Key(uint32_t code) { return m_wnd->m_pPrice ? m_wnd->m_pPrice->OnKey(VraMSG{256, code, 0}) : 0; }
    int draws = 0;
    ViewBridge bridge;

private:
    void Forward(const ui::TouchSet& t, int kind) {
        const ui::Touch* touch = t.anyObject();
        if (!touch || !m_wnd->m_pPrice)
            return;
        const ui::Point p = touch->locationInView(this);
        const QPVCVraPoint pt{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
        if (kind == 0)
            m_wnd->m_pPrice->MouseDown(0, pt);
        else if (kind == 1)
            m_wnd->m_pPrice->MouseMove(0, pt);
        else
            m_wnd->m_pPrice->MouseUp(0, pt);
    }
    FixtureWnd* m_wnd;
};

// A market record for the session table.
inline std::unique_ptr<StockType> Market(uint16_t code, std::vector<std::pair<int16_t, int16_t>> sessions) {
    auto t = std::make_unique<StockType>();
    std::memset(t.get(), 0, sizeof *t);
    t->m_nStockType = static_cast<int16_t>(code);
    t->m_nTotal = 1;
    int16_t total = 0;
    for (std::size_t i = 0; i < sessions.size() && i < 11; ++i) {
        t->m_nNewTimes[i] = {sessions[i].first, sessions[i].second};
        total = static_cast<int16_t>(total + sessions[i].second - sessions[i].first);
    }
    t->m_nTotalTime = total;
    return t;
}

inline StockUserInfo Stock(uint16_t type, const char* code, int32_t prevClose, uint32_t fiveDay = 0) {
    StockUserInfo s{};
    s.m_ciStockCode = QPVMakeCodeInfo(type, code);
    std::memcpy(s.m_cStockName, code, std::min<std::size_t>(std::strlen(code), 16));
    s.m_lPrevClose = prevClose;
    s.m_l5DayVol = fiveDay;
    return s;
}

// An answer head: type, sequence byte, key and the code.
inline std::string Head(uint16_t type, int32_t key, const CodeInfo& code, uint8_t index = 0) {
    return Le16(type) + std::string(1, static_cast<char>(index)) + std::string(1, '\0') +
           Le32(static_cast<uint32_t>(key)) + Bytes(code);
}

// One pushed record: the code, its StockOtherData with the minute and second, the tail.
template <class T>
std::string PushRecord(const CodeInfo& code, uint16_t minute, uint16_t second, const T& tail) {
    StockOtherData oth{};
    oth.m_sDetailTime.m_nTime = minute;
    oth.m_sDetailTime.m_nSecond = second;
    return Bytes(code) + Bytes(oth) + Bytes(tail);
}
inline std::string PushAnswer(const std::vector<std::string>& records, int32_t count = -1) {
    std::string s = Le16(RT_AUTOPUSH_ASK) + std::string(14, '\0') +
                    Le32(static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(records.size()) : count));
    for (const auto& r : records)
        s += r;
    return s;
}

// The base of the chart page tests: fresh globals, the display style with
// pushes on, the built-in sessions plus a Hong Kong market, a recording sink,
// the fixture window and its host view on the key window.
class ChartTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        qpvtest::UiTest::setUpPlatform();
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        g_pDefStyle->CalcFontSize();
        g_pDefStyle->m_nAutoPush = 1;
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
        g_pStockTypeEx->InitMarketInfo();
        // Hong Kong: 9:30-12:00 and 13:00-16:00.
        g_pStockTypeEx->AddAndReplace(Market(0x2000, {{570, 720}, {780, 960}}));
        // Market blocks of the trading day, for the clock times of the minutes.
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
        using qreftest::Block;
        const std::string init = qreftest::InitAnswer(
            {Block(0x1100, {{0x1100, "上证指数", 1}, {0x1101, "上证A股", 1}}, {}, 20240103),
             Block(0x1200, {{0x1200, "深证指数", 1}, {0x1201, "深证A股", 1}}, {}, 20240103),
             Block(0x2100,
                   {{0x2100, "港股指数", 1, {{570, 720}, {780, 960}}, 330},
                    {0x2101, "港股", 1, {{570, 720}, {780, 960}}, 330}},
                   {}, 20240103)});
        g_pDealInitStock->DealAllInitData(init.data(), static_cast<int32_t>(init.size()));
        QPVCBase::ResetObjectID();
        QPVResetPacketIndex();
        QPVCMsgWnd::ResetClassState();
        sink = std::make_shared<RecordingSink>();
        QPVCMsgWnd::SetPageEventSink(sink);
        wnd = std::make_unique<FixtureWnd>();
        host = std::make_shared<ChartHost>(wnd.get());
        host->setFrame(ui::Rect(0, 20, 320, 300));
        window().addSubview(host);
    }
    void tearDownPlatform() override {
        if (host)
            host->removeFromSuperview();
        if (wnd)
            wnd->m_pPrice.reset();
        wnd.reset();
        host.reset();
        QPVCMsgWnd::SetPageEventSink(nullptr);
        QPVCMsgWnd::ResetClassState();
        QPVCDealInitStock::ResetGlobals();
        g_pStockTypeEx.reset();
        g_pDefStyle.reset();
        g_pSystermConfig.reset();
        QPVCCommDataManager::ResetAllComm();
        QPVResetSettingsState();
        qpvtest::UiTest::tearDownPlatform();
    }

    std::shared_ptr<RecordingSink> sink;
    std::unique_ptr<FixtureWnd> wnd;
    std::shared_ptr<ChartHost> host;
};

} // namespace charttest
