/*
 * Test doubles and a fixture for driving a message window without real chart pages. The fixture
 * installs the recording maker, whose fake pages log calls as short strings that tests can
 * compare, and the window keeps a copy of the bytes it sends before passing them on. The maker and
 * the display object are installed through static calls and so outlast a single window, which is
 * why tear-down clears both.
 */
#pragma once
// Shared pieces of the page container and message window tests: chart pages
// that record what reaches them, made by a recording chart page maker, and a
// display object whose neighbours the test sets.
#include "ReportFixture.h"

#include "quote/QPVCFenShiObj.h"
#include "quote/QPVChartPageMaker.h"

#include <optional>
#include <string>
#include <vector>

namespace hubtest {

using namespace reporttest;

// A null stock is logged as "-", which keeps it apart from a stock whose code is empty.
inline std::string CodeOf(const StockUserInfo* s) {
    return s ? QPVCodeInfoText(s->m_ciStockCode) : std::string("-");
}

// A chart page: keeps its stock and records the calls of the pane protocol.
class FakeChart : public QPVCBase {
public:
    FakeChart(const QPVCVraRect& r, QPVCMsgWnd* w, const char* n) : QPVCBase(r, w, nullptr), name(n) {}
    int RequestData(const StockUserInfo* p) override {
        requests.push_back(CodeOf(p));
        return 1;
    }
    int GetRequestData(const StockUserInfo* p, int, std::vector<std::vector<char>>* ay, std::vector<int32_t>*,
                       std::vector<const StockUserInfo*>*) override {
        // The ask is logged even when no packet list is given. Otherwise one single-byte packet is
        // added, and the other two output lists are left untouched.
        asked.push_back(CodeOf(p));
        if (ay)
            ay->push_back({'x'});
        return 1;
    }
    // A null stock keeps the previous one but is still logged, as "-/0" for k = 0. Code 600000
    // with k = 2 gives "600000/2".
    void SetStock(const StockUserInfo* p, int32_t k) override {
        if (p)
            stock = *p;
        sets.push_back(CodeOf(p) + "/" + std::to_string(k));
    }
    void SetStock(const StockUserInfo* p) override { SetStock(p, 0); }
    // A zero market type means no stock was set yet, hence null. Otherwise the pointer refers to
    // this page's own member, so a later set changes what it shows.
    StockUserInfo* GetCurrentStock() override { return stock.m_ciStockCode.m_cCodeType ? &stock : nullptr; }
    // Unlike SetStock, this changes the stock without adding to the log.
    void SetCurrentStock(const StockUserInfo* p) override {
        if (p)
            stock = *p;
    }
    int OnUpdateData(const char*, int32_t) override {
        ++answers;
        return 1;
    }
    int OnKey(const VraMSG& m) override {
        // A key is logged as message, wParam and lParam in decimal, joined by colons.
        keys.push_back(std::to_string(m.message) + ":" + std::to_string(m.wParam) + ":" +
                       std::to_string(m.lParam));
        return 1;
    }
    void Draw(QPVCVraCDC*) override { ++draws; }
    void SetSize(const QPVCVraRect& r) override { m_DrawRect = r; }
    // Returns the raised counter, so the result is nonzero from the first call on.
    int MouseDown(uint32_t, QPVCVraPoint) override { return ++downs; }
    int MouseMove(uint32_t, QPVCVraPoint) override { return ++moves; }
    int OnTwoPointMove(QPVCVraPoint, QPVCVraPoint) override { return ++pinches; }
    void Delete() override { ++deletes; }

    std::string name;
    StockUserInfo stock{};
    std::vector<std::string> requests, asked, sets, keys;
    int answers = 0, draws = 0, downs = 0, moves = 0, pinches = 0, deletes = 0;
};

// Stands in for the page maker. Page creation and split positions share one log, which keeps their
// relative order visible, while the other recorded calls go to a second log.
class RecordingMaker : public QPVChartPageMaker {
public:
    std::shared_ptr<QPVCBase> MakeFenshiPage(const QPVCVraRect& r, QPVCMsgWnd* w) override {
        made.push_back("fenshi");
        // The maker keeps its own reference, so a test can inspect the page the window received.
        // Making another page of this kind replaces it.
        fenshi = std::make_shared<FakeChart>(r, w, "fenshi");
        return fenshi;
    }
    std::shared_ptr<QPVCBase> MakeTechPage(const QPVCVraRect& r, QPVCMsgWnd* w) override {
        made.push_back("tech");
        tech = std::make_shared<FakeChart>(r, w, "tech");
        return tech;
    }
    void SetSplPos(QPVCBase&, int16_t n) override { made.push_back("spl" + std::to_string(n)); }
    void SetData(QPVCBase& p) override { calls.push_back("SetData " + Name(p)); }
    void SetTechAnaObj(QPVCBase&, uint32_t n) override { calls.push_back("tech " + std::to_string(n)); }
    void OnF8(QPVCBase&, int32_t n) override { calls.push_back("F8 " + std::to_string(n)); }
    void SetStockType(QPVCBase&, int32_t n) override {
        // Remembered so that IsStockType answers according to the last kind set, whichever page is
        // asked about.
        kind = n;
        calls.push_back("kind " + std::to_string(n));
    }
    void SetLiangBi(QPVCBase&, int16_t n) override { calls.push_back("sub " + std::to_string(n)); }
    bool IsStockType(const QPVCBase&, int32_t n) const override { return n == kind; }
    void RequestTrace(QPVCBase&, const StockUserInfo* p, int32_t d, int32_t c) override {
        calls.push_back("trace " + CodeOf(p) + " " + std::to_string(d) + " " + std::to_string(c));
    }
    int32_t GetTraceCount(const QPVCBase&) const override { return 17; }
    // The unchecked cast relies on each page passed in being a FakeChart, the one type this maker
    // creates.
    static std::string Name(const QPVCBase& p) { return static_cast<const FakeChart&>(p).name; }

    std::shared_ptr<FakeChart> fenshi, tech;
    std::vector<std::string> made, calls;
    int32_t kind = 0;
};

// Answers neighbour queries from two optionals the test fills in. Left empty, they mean there is
// no neighbour on that side. Both directions write to one log, so their order can be checked.
class FakeDisplay : public QPVDisplayObject {
public:
    std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* p) override {
        asked.push_back("prev " + CodeOf(p));
        return prev;
    }
    std::optional<StockUserInfo> GetNextStock(const StockUserInfo* p) override {
        asked.push_back("next " + CodeOf(p));
        return next;
    }
    std::optional<StockUserInfo> prev, next;
    std::vector<std::string> asked;
};

// A message window whose sent asks are kept (and, with a manager, really sent).
class HubWnd : public QPVCMsgWnd {
public:
    int SendData(const char* pData, int32_t nLen) override {
        // The bytes are copied before the base class runs, so the ask is kept whatever the base
        // returns.
        sent.emplace_back(pData, pData + nLen);
        return QPVCMsgWnd::SendData(pData, nLen);
    }
    // Reads the first two bytes of a sent ask as its type, in host byte order. A missing or
    // shorter ask gives 0, so a test can probe an index without checking the count first.
    uint16_t SentType(std::size_t i) const {
        uint16_t t = 0;
        if (i < sent.size() && sent[i].size() >= 2)
            std::memcpy(&t, sent[i].data(), 2);
        return t;
    }
    std::vector<std::vector<char>> sent;
};

class HubTest : public ReportTest {
protected:
    void setUpPlatform() override {
        ReportTest::setUpPlatform();
        maker = std::make_shared<RecordingMaker>();
        // The maker goes in before any window exists, so pages created later can come from it.
        QPVChartPageMaker::Install(maker);
        hw = std::make_unique<HubWnd>();
        hw->SetView(&view);
    }
    void tearDownPlatform() override {
        // The window goes first, while the maker is still installed and the base fixture is still
        // up. The base is torn down last.
        hw.reset();
        QPVChartPageMaker::Install(nullptr);
        QPVCMsgWnd::SetDisplayObject(nullptr);
        maker.reset();
        ReportTest::tearDownPlatform();
    }
    // A window made as a quote view makes it: mode first, then Create.
    HubWnd& Make(uint32_t menu, int16_t mode = 0, const StockUserInfo* stock = nullptr,
                 QPVCVraRect rect = QPVCVraRect{0, 0, 320, 416}) {
        // Replaces the window from set-up or an earlier call, so references returned before become
        // invalid.
        hw = std::make_unique<HubWnd>();
        hw->SetView(&view);
        hw->setM_ShowNowAndTrace(mode);
        hw->Create(rect, menu, stock, nullptr, 0, 1);
        return *hw;
    }
    // Dereferences without a check, so the current window must already have its container.
    QPVCFenShiObj& Container() { return *hw->GetFenShiObj(); }
    std::shared_ptr<RecordingMaker> maker;
    std::unique_ptr<HubWnd> hw;
};

} // namespace hubtest
