/*
 * Turns touches on a quote page into calls on the message window the view owns, and puts prompts
 * in front of own-stock list changes. Each touch handler updates the finger slots and offers them
 * to the window first; if the window declines, the gesture goes on as a single-finger drag or tap,
 * tracked by startTouchPosition, iMouseMove and bHaveDealMove. A prompt is raised with a function
 * number, and clickedButtonAtIndex sends that number to the dispatcher once confirmed. The static
 * helpers look up the quote view on top of the navigation stack, so callers can feed it without
 * holding a pointer.
 */
#include "shell/QPVUIBaseView.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "base/VraMsgBox.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseViewController.h"

namespace {
// Coordinates are cut toward zero, not rounded: 12.9 becomes 12.
QPVCVraPoint toEngine(ui::Point p) {
    return QPVCVraPointMake(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

// Stands for an empty finger slot in OnTwoPointMove calls.
constexpr QPVCVraPoint kNoFinger = {-1, -1};

// Falls back to an empty string when the name buffer is invalid, so prompts can still be built.
std::string nameOf(const StockUserInfo& s) {
    QPVCHqDataBuffer b = GetStockInfoName(s);
    return b.IsValid() && b.m_lpszBuffer() ? std::string(b.m_lpszBuffer()) : std::string();
}

// Null when there is no navigation controller or the top screen is of another class; callers must
// check.
QPVUIBaseViewController* topBaseController() {
    return dynamic_cast<QPVUIBaseViewController*>(QPVUIBaseView::GetTopViewController());
}
} // namespace

QPVUIBaseView::QPVUIBaseView() {
    setMultipleTouchEnabled(true);
    // Starts the view on a filled record, so GetStock has a code and type to offer before the
    // first SetStock.
    m_pStock.m_ciStockCode.m_cCodeType = 0x1101;
    std::memcpy(m_pStock.m_ciStockCode.m_cCode, "600000", 6);
    SetStockInfoName("浦发银行", &m_pStock);
}

QPVUIBaseView::~QPVUIBaseView() {
    startTouchPosition = ui::Point();
    // The window's own release call must come before the pointer is reset, because the reset
    // destroys it.
    if (m_pMsgDraw)
        m_pMsgDraw->CMsgWndRelease();
    m_pMsgDraw.reset();
    nstouchArray = {};
}

// Takes ownership and releases the former window first. The new window isn't told the current
// stock here; that takes a SetStock call.
void QPVUIBaseView::SetMsgWnd(std::unique_ptr<QPVQuoteWindow> w) {
    if (m_pMsgDraw)
        m_pMsgDraw->CMsgWndRelease();
    m_pMsgDraw = std::move(w);
}

void QPVUIBaseView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    (void)rc;
    (void)nRefresh;
}

void QPVUIBaseView::drawRect(const ui::Rect& rect) {
    (void)rect;
    // A one-shot request: the flag is cleared after drawing, so later redraws skip the background
    // until it is set again.
    if (bDrawBack) {
        drawBack();
        bDrawBack = false;
    }
}

void QPVUIBaseView::drawBack() {
    if (m_pMsgDraw)
        m_pMsgDraw->DrawBack();
}

// Null keeps the present stock in both the view and the window.
void QPVUIBaseView::SetStock(const StockUserInfo* pStock) {
    if (!pStock)
        return;
    m_pStock = *pStock;
    if (m_pMsgDraw)
        m_pMsgDraw->SetStock(pStock);
}

void QPVUIBaseView::RequestData(const StockUserInfo* pStock) {
    if (m_pMsgDraw)
        m_pMsgDraw->RequestData(pStock);
}

ui::ViewController* QPVUIBaseView::GetTopViewController() {
    return g_navigationController ? g_navigationController->topViewController() : nullptr;
}

QPVUIBaseView* QPVUIBaseView::GetTopUIView() {
    ui::ViewController* top = GetTopViewController();
    if (!top || !top->isViewLoaded())
        return nullptr;
    return dynamic_cast<QPVUIBaseView*>(top->view().get());
}

// pCode wins when both are given; its fields go into a zeroed record, so whatever isn't copied
// stays zero. With both null the stock is left alone and the window gets a null request.
void QPVUIBaseView::ForceRequestData(const StockInitInfo* pCode, const StockUserInfo* pStock) {
    QPVUIBaseView* v = GetTopUIView();
    if (!v)
        return;
    if (pCode) {
        StockUserInfo s{};
        s.m_ciStockCode = pCode->m_ciStockCode;
        // Copies as many bytes as the destination holds, so the name field of StockInitInfo must
        // be at least that long.
        std::memcpy(s.m_cStockName, pCode->m_cStockName, sizeof s.m_cStockName);
        s.m_lPrevClose = pCode->m_lPrevClose;
        s.m_l5DayVol = pCode->m_l5DayVol;
        v->SetStock(&s);
        v->RequestData(&s);
        return;
    }
    // The view may replace its record: request with a copy.
    std::optional<StockUserInfo> copy;
    if (pStock) {
        copy = *pStock;
        v->SetStock(&*copy);
    }
    v->RequestData(copy ? &*copy : nullptr);
}

void QPVUIBaseView::OnMenuMsgID(uint32_t nID) {
    if (nID != 0 && m_pMsgDraw)
        m_pMsgDraw->OnMenuMsg(nID, nullptr);
}

void QPVUIBaseView::OnMenuMsg(const std::string& name) {
    if (!m_pMsgDraw)
        return;
    // An id of 0 means the window has no command for this name, and nothing is sent.
    int32_t id = m_pMsgDraw->GetTechCmd(name);
    if (id != 0)
        m_pMsgDraw->OnMenuMsg(static_cast<uint32_t>(id), nullptr);
}

int32_t QPVUIBaseView::GetActiveDate() const { return m_pMsgDraw ? m_pMsgDraw->GetHisActiveDate() : 0; }

void QPVUIBaseView::SetHisActiveDate(int32_t nDate, const StockUserInfo* pStock) {
    if (!m_pMsgDraw)
        return;
    // The stock goes in before the date, so the window applies the date to the right stock. A null
    // stock keeps the current one.
    SetStock(pStock);
    m_pMsgDraw->SetHisActiveDate(nDate);
    QPVUIBaseVCMsg::OnMsg(3438, QPVMsgParam::Stock(pStock), static_cast<std::uintptr_t>(nDate));
}

// Forgets touches whose end may never have reached this view and reports both fingers as absent;
// the controller calls it whenever the screen appears.
void QPVUIBaseView::ClearTouchPoint() {
    nstouchArray = {};
    if (m_pMsgDraw) {
        m_pMsgDraw->OnTwoPointMove(kNoFinger, kNoFinger);
        m_pMsgDraw->OnTwoPointMove(kNoFinger, kNoFinger);
    }
}

void QPVUIBaseView::ClearRecentList() { QPVGetQuoteLists().ClearRecentList(); }

void QPVUIBaseView::ClearUserStockList() { VraMsgBox6("确定删除所有自选股？", this, 3458, 1); }

// A non-zero nMode changes the list at once; 0 only asks. For the lookup, -1 means not listed
// (offer to add), 0 or more means listed (offer to remove), and -2 or less gives up.
void QPVUIBaseView::AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) {
    if (!m_pMsgDraw)
        return;
    if (nMode != 0) {
        QPVGetQuoteLists().AddDelUserStock(nMode, pStock, nIdx, nPrompt);
        return;
    }
    int32_t pos = QPVGetQuoteLists().FindUserStock(false, pStock, nIdx);
    if (pos <= -2 || !pStock)
        return;
    m_pPromptStock = *pStock;
    std::string text = (pos == -1 ? "您确定添加自选股：" : "您确定删除自选股：") + nameOf(*pStock) + "吗？";
    VraMsgBox6(text, this, 3405, 1);
}

void QPVUIBaseView::FindAddUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) {
    (void)nMode;
    (void)nPrompt;
    if (!m_pMsgDraw)
        return;
    int32_t pos = QPVGetQuoteLists().FindUserStock(false, pStock, nIdx);
    if (pos <= -2 || !pStock)
        return;
    if (pos == -1) {
        // Message 3455 goes out without a stock, so the record has to be stored before the prompt
        // appears.
        SetFindStock(pStock);
        VraMsgBox6("您确定添加自选股：" + nameOf(*pStock) + "吗？", this, 3455, 1);
    } else {
        VraMsgBox(("已存在股票：" + nameOf(*pStock)).c_str());
    }
}

void QPVUIBaseView::SetFindStock(const StockUserInfo* pStock) {
    if (pStock)
        m_pFindStock = *pStock;
    else
        m_pFindStock = StockUserInfo{};
}

// Only button 0 confirms. The lParam of 1 sets a confirmed 3405 apart from the one
// showSelfSelection sends with 0.
void QPVUIBaseView::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    if (buttonIndex != 0)
        return;
    auto tag = static_cast<int32_t>(alert.tag());
    switch (tag) {
    case 3405:
        // The stock the prompt named, whatever the view shows by now.
        QPVUIBaseVCMsg::OnMsg(3405, QPVMsgParam::Stock(m_pPromptStock), 1);
        break;
    case 3455:
    case 3458:
        QPVUIBaseVCMsg::OnMsg(tag, QPVMsgParam(), 1);
        break;
    default:
        break;
    }
}

// The longer axis decides, and a tie counts as vertical. From (100,100) to (140,110), dx is 40 and
// dy 10, giving 39; to (130,130) gives 38. A drag of exactly 25 points still gives 0.
int QPVUIBaseView::GetMouseMoveType(ui::Point end) const {
    int dx = static_cast<int>(end.x - startTouchPosition.x);
    int dy = static_cast<int>(end.y - startTouchPosition.y);
    if (std::abs(dy) < std::abs(dx)) {
        if (std::abs(dx) > kMoveThreshold)
            return dx > 0 ? 39 : 37;
    } else if (std::abs(dy) > kMoveThreshold) {
        return dy > 0 ? 38 : 40;
    }
    return 0;
}

// A new finger takes the first empty slot, and a third finger is ignored. Kinds 1 and 2 share one
// path where the touch's phase decides: Moved keeps the slot, anything else frees it. If the
// second finger lifts, the window gets the first position and (-1,-1).
bool QPVUIBaseView::OnTwoPointMove(const ui::TouchSet& touches, int kind) {
    for (const ui::Touch* t : touches) {
        if (kind == 0) {
            for (auto& slot : nstouchArray)
                if (!slot) {
                    slot = t;
                    break;
                }
            continue;
        }
        // The kit keeps one object per finger, so a slot is matched by identity.
        for (auto& slot : nstouchArray)
            if (slot == t) {
                slot = t->phase() == ui::TouchPhase::Moved ? t : nullptr;
                break;
            }
    }
    if (!m_pMsgDraw)
        return false;
    QPVCVraPoint p1 = nstouchArray[0] ? toEngine(nstouchArray[0]->locationInView(this)) : kNoFinger;
    QPVCVraPoint p2 = nstouchArray[1] ? toEngine(nstouchArray[1]->locationInView(this)) : kNoFinger;
    return m_pMsgDraw->OnTwoPointMove(p1, p2);
}

void QPVUIBaseView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    (void)event;
    if (QPVUIBaseViewController* top = topBaseController())
        top->ChangeMouseFlag(true);
    if (OnTwoPointMove(touches, 0))
        return;
    // Reached only when the window declined the touches, so a gesture it took doesn't start a drag
    // or tap.
    if (const ui::Touch* t = touches.anyObject())
        startTouchPosition = t->locationInView(this);
    iMouseMove = 0;
}

void QPVUIBaseView::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    (void)event;
    if (OnTwoPointMove(touches, 1))
        return;
    // Marks the gesture as a drag; touchesEnded then won't treat it as a tap.
    iMouseMove = kMouseMoved;
    if (m_pMsgDraw)
        if (const ui::Touch* t = touches.anyObject())
            bHaveDealMove = m_pMsgDraw->OnMouseMove(0, toEngine(t->locationInView(this)));
}

void QPVUIBaseView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    (void)event;
    if (QPVUIBaseViewController* top = topBaseController())
        top->ChangeMouseFlag(false);
    if (!m_pMsgDraw || OnTwoPointMove(touches, 2))
        return;
    const ui::Touch* t = touches.anyObject();
    if (!t)
        return;
    // A double tap the window declines falls through and is handled as an ordinary drag or tap.
    if (t->tapCount() > 1 && m_pMsgDraw->OnLButtonDblClk(2, toEngine(startTouchPosition)))
        return;
    ui::Point end = t->locationInView(this);
    int d = GetMouseMoveType(end);
    if (iMouseMove == kMouseMoved) {
        // The window already acted on the last move, so no OnLButtonUp follows.
        if (bHaveDealMove)
            return;
        m_pMsgDraw->OnLButtonUp(d, toEngine(end));
        iMouseMove = 0;
        bHaveDealMove = false;
    } else {
        // A tap is reported only when the finger lifts, since until then it could still become a
        // drag; it uses the point where the finger went down.
        m_pMsgDraw->OnLButtonDown(0, toEngine(startTouchPosition));
    }
}
