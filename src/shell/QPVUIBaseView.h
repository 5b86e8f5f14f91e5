#pragma once
// The base of every quote view: owns the view's message window, keeps its
// stock, turns touches into the engine's mouse-style calls, asks before the
// own-stock list changes, and finds the top screen and its quote view.
#include <array>
#include <cstdint>
#include <memory>

#include "base/QPVCVraRect.h"
#include "protocol/QPVhqstruct.h"
#include "shell/QPVQuoteWindow.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class QPVReportInfo;

// What a quote view hands its screen (all optional).
class QPVUIBaseViewDelegate {
public:
    virtual ~QPVUIBaseViewDelegate() = default;
    virtual void QPVUIBaseViewSetStock(const StockUserInfo* pStock) { (void)pStock; }
};

class QPVUIBaseView : public ui::View, public ui::AlertViewDelegate {
public:
    // Drags longer than this many points have a direction.
    static constexpr int kMoveThreshold = 25;
    static constexpr uint32_t kMouseMoved = 0x1000;

    QPVUIBaseView();
    ~QPVUIBaseView() override;

    // Hook: subclasses create and set up m_pMsgDraw here.
    virtual void NewDispObject(const QPVCVraRect& rc, int nRefresh);
    // Hook for list views: the report the page shows.
    virtual void setReportInfo(const QPVReportInfo& info) { (void)info; }
    void drawRect(const ui::Rect& rect) override;
    void drawBack();

    virtual void SetStock(const StockUserInfo* pStock);
    StockUserInfo* GetStock() { return &m_pStock; }
    void RequestData(const StockUserInfo* pStock);

    static void ForceRequestData(const StockInitInfo* pCode, const StockUserInfo* pStock);
    static ui::ViewController* GetTopViewController();
    static QPVUIBaseView* GetTopUIView();

    void OnMenuMsgID(uint32_t nID);
    void OnMenuMsg(const std::string& name);
    int32_t GetActiveDate() const;
    void SetHisActiveDate(int32_t nDate, const StockUserInfo* pStock);
    void ClearTouchPoint();

    virtual void ClearRecentList();
    void ClearUserStockList();
    virtual void AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt);
    void FindAddUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt);
    void SetFindStock(const StockUserInfo* pStock);
    StockUserInfo* GetFindStock() { return &m_pFindStock; }

    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    int GetMouseMoveType(ui::Point end) const;
    // kind 0 began, 1 moved, 2 ended. True when the engine took the touches.
    bool OnTwoPointMove(const ui::TouchSet& touches, int kind);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

    QPVQuoteWindow* GetMsgWnd() const { return m_pMsgDraw.get(); }
    void SetMsgWnd(std::unique_ptr<QPVQuoteWindow> w);

    std::unique_ptr<QPVQuoteWindow> m_pMsgDraw;
    StockUserInfo m_pStock{};
    ui::Point startTouchPosition;
    QPVUIBaseViewDelegate* delegate = nullptr;
    uint32_t iMouseMove = 0;
    bool bHaveDealMove = false;
    // Two finger slots; a slot holds the touch by identity, null when empty.
    std::array<const ui::Touch*, 2> nstouchArray{};
    bool bDrawBack = false;
    StockUserInfo m_pFindStock{};
    // The stock a pending add/remove prompt names: the confirmation acts on it.
    StockUserInfo m_pPromptStock{};
};
