/*
 * Replaces the shell's surroundings with fakes that write each interesting call as a short text
 * line, which tests compare literally. A fake page, its view and that view's message window share
 * one log, so the order of calls between them is kept; the list service has a log of its own.
 * ShellTest resets the global state before and after a test. StartShell and Register belong after
 * setUpPlatform, which releases the shell objects and clears the screen table.
 */
#pragma once
// Headless shell: a key window with the shared navigation controller, the
// screen table holding fake quote pages and screens that record what they
// are given, a recording message window, and a recording list service.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVReportInfo.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVServerListDeal.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/AlertView.h"
#include "quote/QPVCDealInitStock.h"
#include "shell/QPVAppObj.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVConsole.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVShellScreens.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"

namespace shelltest {

using Log = std::vector<std::string>;

// Copies at most six characters into a zeroed record and adds no terminator, so a six-character
// code fills the bytes that CodeOf reads.
inline StockUserInfo MakeStock(uint16_t type, const char* code) {
    StockUserInfo s{};
    s.m_ciStockCode.m_cCodeType = type;
    std::memcpy(s.m_ciStockCode.m_cCode, code, std::min<std::size_t>(6, std::strlen(code)));
    return s;
}

// Reads exactly six bytes without looking for a terminator. A shorter code such as "0001" comes
// back with two zero characters at its end and would not equal the plain text in a log comparison.
inline std::string CodeOf(const StockUserInfo& s) { return std::string(s.m_ciStockCode.m_cCode, 6); }

// Records every call the shell makes on a quote view's message window.
class RecordingWindow : public QPVQuoteWindow {
public:
    explicit RecordingWindow(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void SetStock(const StockUserInfo* p) override { m_log->push_back("SetStock " + (p ? CodeOf(*p) : "-")); }
    void RequestData(const StockUserInfo* p) override {
        m_log->push_back("RequestData " + (p ? CodeOf(*p) : "-"));
    }
    void OnPageMenuMsg(int32_t n, const StockUserInfo*) override { m_log->push_back("Menu " + std::to_string(n)); }
    void SetHisActiveDate(int32_t d) override { m_log->push_back("Date " + std::to_string(d)); }
    bool OnTwoPointMove(QPVCVraPoint a, QPVCVraPoint b) override {
        m_log->push_back("Two " + pt(a) + " " + pt(b));
        return twoAnswer;
    }
    bool OnMouseMove(int, QPVCVraPoint p) override {
        m_log->push_back("Move " + pt(p));
        return moveAnswer;
    }
    void OnLButtonDown(int f, QPVCVraPoint p) override { m_log->push_back("Down " + std::to_string(f) + " " + pt(p)); }
    void OnLButtonUp(int k, QPVCVraPoint p) override { m_log->push_back("Up " + std::to_string(k) + " " + pt(p)); }
    bool OnLButtonDblClk(int f, QPVCVraPoint p) override {
        m_log->push_back("Dbl " + std::to_string(f) + " " + pt(p));
        return dblAnswer;
    }
    // Gives the same stock whatever the current one is, and leaves no log entry.
    std::optional<StockUserInfo> GetNextStock(const StockUserInfo*) override { return MakeStock(0x1101, "600036"); }
    static std::string pt(QPVCVraPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    // What the window replies to the view. False means the gesture was not taken, so the view goes
    // on with its own handling; a test sets a flag before it sends the touches.
    bool twoAnswer = false, moveAnswer = false, dblAnswer = false;

private:
    std::shared_ptr<Log> m_log;
};

class FakeQuoteView : public QPVUIBaseView {
public:
    explicit FakeQuoteView(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override {
        m_log->push_back("NewDisp " + std::to_string(rc.right) + "x" + std::to_string(rc.bottom) + " " +
                         std::to_string(nRefresh));
        auto w = std::make_unique<RecordingWindow>(m_log);
        // The raw pointer is taken before the move, which leaves `w` empty. SetMsgWnd receives the
        // ownership, and a further NewDispObject points `window` at the new object.
        window = w.get();
        SetMsgWnd(std::move(w));
    }
    void setReportInfo(const QPVReportInfo& r) override {
        // The prefix differs from the page's "Report" because both write to the same log.
        m_log->push_back("ViewReport " + std::to_string(r.m_nReportType));
    }
    RecordingWindow* window = nullptr;

private:
    std::shared_ptr<Log> m_log;
};

// A screen of any kind: keeps the request it was made with.
class FakePage : public QPVMyTimerViewController, public QPVQuotePage, public QPVLoginPending, public QPVNineCellHost {
public:
    // `req.nib` is still intact when the base reads it: bases are initialised before members, so
    // the move into `request` comes later.
    FakePage(std::string k, QPVScreenRequest req)
        : QPVMyTimerViewController(req.nib), kind(std::move(k)), request(std::move(req)),
          log(std::make_shared<Log>()) {}
    void loadView() override { setView(std::make_shared<FakeQuoteView>(log)); }
    // Asks for the view through view(), so it can be the call that loads it. The result is null if
    // the view is of another type.
    FakeQuoteView* quoteView() { return dynamic_cast<FakeQuoteView*>(view().get()); }
    void setM_bHaveToolbar(bool b) override { log->push_back(std::string("Toolbar ") + (b ? "1" : "0")); }
    void setReportInfo(const QPVReportInfo& r) override { log->push_back("Report " + std::to_string(r.m_nReportType)); }
    void ForceReloadData() override { log->push_back("Reload"); }
    void SetRealInfoList(const std::vector<std::string>& l, bool) override {
        log->push_back("List " + std::to_string(l.size()));
    }
    void SetRealInfoContent(const std::string& t) override { log->push_back("Content " + t); }
    // Answers with the type from the request, so a page reports the type it was made for.
    int32_t GetPageType() const override { return request.nQuestType; }
    // Only stores the message for a test to read; nothing is replayed.
    void setMsgID(int32_t n, const QPVMsgParam& w, std::uintptr_t l) override {
        pending = n;
        pendingW = w;
        pendingL = l;
    }
    void GoToNineCellByID(int32_t n) override { log->push_back("Cell " + std::to_string(n)); }
    int SetStock(const StockUserInfo* p) override {
        log->push_back("PageStock " + (p ? CodeOf(*p) : "-"));
        // The base must get the stock as well, since inherited actions such as OnShowBuy choose by
        // it.
        return QPVMyTimerViewController::SetStock(p);
    }

    std::string kind;
    QPVScreenRequest request;
    std::shared_ptr<Log> log;
    int32_t pending = 0;
    QPVMsgParam pendingW;
    std::uintptr_t pendingL = 0;
};

class RecordingLists : public QPVQuoteLists {
public:
    int32_t GetRecentBrowseCount(bool) override { return recent; }
    // A null stock gives -2 whatever `found` holds. Otherwise the test picks the reply: -1 for a
    // stock not in the list, 0 or more for its position.
    int32_t FindUserStock(bool, const StockUserInfo* p, int32_t) override { return p ? found : -2; }
    void AddDelUserStock(int32_t m, const StockUserInfo* p, int32_t, int32_t) override {
        log.push_back("AddDel " + std::to_string(m) + " " + (p ? CodeOf(*p) : "-"));
    }
    void AddUserStock(int32_t, const StockUserInfo* p, int32_t, int32_t) override {
        log.push_back("Add " + (p ? CodeOf(*p) : "-"));
    }
    void ClearUserStockList() override { log.push_back("ClearUser"); }
    void ClearRecentList() override { log.push_back("ClearRecent"); }
    // Succeeds for any code with the same index stock, so the log is where the requested code
    // shows. `p` is written unconditionally and must point to a record.
    bool GetIndexStockInfo(const std::string& code, StockUserInfo* p) override {
        log.push_back("Index " + code);
        *p = MakeStock(0x1100, "000001");
        return true;
    }
    int32_t recent = 0;
    int32_t found = -1;
    Log log;
};

class ShellTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        // The sink captures this fixture, so tearDownPlatform has to remove it before the object
        // goes away.
        QPVSetConsoleSink([this](const std::string& s) { console.push_back(s); });
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        QPVCDealInitStock::ResetGlobals();
        QPVResetServerListState();
        QPVAppObj::ReleaseAll();
        QPVScreenTable::Clear();
        lists = std::make_shared<RecordingLists>();
        QPVSetQuoteLists(lists);
        QPVGetShellHooks() = QPVShellHooks{};
        // This static outlives a test, so the last flip mode would otherwise carry over into the
        // next one.
        QPVUIBaseVCMsg::s_nLastFlipMode = -1;
    }
    void tearDownPlatform() override {
        // Done first, while the global controller can still be reached. The null check covers
        // tests that did not call StartShell.
        if (g_navigationController && g_navigationController->view()->superview())
            g_navigationController->view()->removeFromSuperview();
        QPVAppObj::ReleaseAll();
        // The registered factories hold a pointer to this fixture and must not outlast it.
        QPVScreenTable::Clear();
        QPVSetQuoteLists(nullptr);
        QPVGetShellHooks() = QPVShellHooks{};
        QPVCDealInitStock::ResetGlobals();
        QPVCCommDataManager::ResetAllComm();
        QPVResetServerListState();
        QPVResetSettingsState();
        QPVSetConsoleSink(nullptr);
        UiTest::tearDownPlatform();
    }

    // The service as the dispatcher sees it once started: a navigation
    // controller in the window over a plain root screen, and the registry.
    void StartShell() {
        // The root is no FakePage: right after this Depth() is 1, Top() is null and TopKind() is
        // empty.
        auto root = std::make_shared<ui::ViewController>();
        g_navigationController = std::make_shared<ui::NavigationController>(root);
        window().addSubview(g_navigationController->view());
        g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
        g_nQPVOpenFirst = 0;
        display();
    }

    // Registers fake screens for these kinds; each made screen is kept in `made`.
    void Register(std::initializer_list<const char*> kinds) {
        for (const char* k : kinds) {
            // Copied into a string that both lambdas capture by value, since they are called long
            // after this loop has ended.
            std::string kind = k;
            QPVScreenTable::Register(
                kind,
                [this, kind](const QPVScreenRequest& req) {
                    auto p = std::make_shared<FakePage>(kind, req);
                    made.push_back(p);
                    return p;
                },
                [kind](const ui::ViewController& vc) {
                    // Other screen classes fail the cast and are reported as not of this kind, so
                    // a plain view controller is handled too.
                    auto* f = dynamic_cast<const FakePage*>(&vc);
                    return f && f->kind == kind;
                });
        }
    }
    void RegisterQuotePages() {
        Register({QPVCDisplayObject::kTrendKind, QPVCDisplayObject::kKLineKind, QPVCDisplayObject::kListKind,
                  QPVCDisplayObject::kDetailKind, QPVCDisplayObject::kNewPriceKind, QPVCDisplayObject::kHistoryKind,
                  QPVCDisplayObject::kHorKLineKind, QPVCDisplayObject::kRealInfoKind,
                  QPVCDisplayObject::kOutFundKind, QPVCDisplayObject::kSearchKind});
    }

    FakePage* Top() { return dynamic_cast<FakePage*>(g_navigationController->topViewController()); }
    std::string TopKind() { return Top() ? Top()->kind : std::string(); }
    std::size_t Depth() { return g_navigationController->viewControllers().size(); }
    // The newest screen made, which need not be the top one or even on the stack.
    std::shared_ptr<FakePage> Last() { return made.empty() ? nullptr : made.back(); }
    // Sees the visible alert only; one waiting behind it has to be read from queuedAlerts().
    std::string AlertText() {
        auto a = ui::AlertView::visibleAlert();
        return a ? a->message() : std::string();
    }
    void Push(const std::shared_ptr<ui::ViewController>& vc) { g_navigationController->pushViewController(vc, false); }

    // Holds shared ownership, so a page can still be examined after it was popped.
    std::vector<std::shared_ptr<FakePage>> made;
    std::shared_ptr<RecordingLists> lists;
    Log console;
};

} // namespace shelltest
