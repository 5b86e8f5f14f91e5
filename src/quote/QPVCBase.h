#pragma once
// The base of every pane inside a quote message window: the page container,
// the report grid, the boxes, the F10 pane and every chart pane. It holds the
// pane state and gives every operation the window or the page container may
// call a neutral default, so a caller never has to ask what a pane is.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/QPVCVraRect.h"
#include "platform/ui/AlertView.h"
#include "protocol/QPVhqstruct.h"

class QPVCMsgWnd;
class QPVCVraCDC;

// A key message handed to a page: 256 key down, 257 key up; wParam the
// virtual-key code.
struct VraMSG {
    uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

class QPVCBase : public ui::AlertViewDelegate {
public:
    // The process-wide counter of control numbers; the first pane gets 1.
    static uint32_t atlObjectID;
    // Back to 0 (test fixtures).
    static void ResetObjectID() { atlObjectID = 0; }

    // The window and the parent are back references: the owner (window, then
    // page container, then panes) destroys downwards, so neither is owned.
    QPVCBase(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCBase* pParent);
    ~QPVCBase() override;
    QPVCBase(const QPVCBase&) = delete;
    QPVCBase& operator=(const QPVCBase&) = delete;

    // The constructor's defaults, with a fresh control number.
    void DefaultBase();

    // ---------------------------------------------------------------- overridables
    virtual void Delete() {}
    virtual int MouseDown(uint32_t nFlags, QPVCVraPoint point);
    virtual QPVCVraRect GetRect() const { return m_DrawRect; }
    virtual int MouseMove(uint32_t nFlags, QPVCVraPoint point);
    virtual void Show(int32_t bShow) { m_bShow = bShow; }
    virtual int OnCursor(uint32_t nFlags, QPVCVraPoint point);
    virtual void Draw(QPVCVraCDC* pDC);
    virtual void SplitterUp(void* pSplitter);
    virtual int MouseUp(uint32_t nFlags, QPVCVraPoint point);
    // The drawing rectangle, and the minimise box at its top-right corner
    // unless the pane is minimised.
    virtual void SetSize(const QPVCVraRect& rect);

    // ---------------------------------------------------------------- pane protocol
    // Sent by the message window and the page container to the pages; a pane
    // that is a target overrides what it takes.
    virtual int RequestData(const StockUserInfo* pStock);
    // Appends the asks the pane would send (with their lengths, and the stock
    // when that list is given), without sending. The number appended.
    virtual int GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                               std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                               std::vector<const StockUserInfo*>* ayStock);
    // An answer of nLen bytes, starting with its DataHead. 1 when taken.
    virtual int OnUpdateData(const char* pData, int32_t nLen);
    virtual void SetStock(const StockUserInfo* pStock);
    virtual void SetStock(const StockUserInfo* pStock, int32_t nType);
    // The pane's current stock (a record inside the pane), or null.
    virtual StockUserInfo* GetCurrentStock() { return nullptr; }
    virtual void SetCurrentStock(const StockUserInfo* pStock);
    virtual int OnMenuMsg(uint32_t nMenuID);
    virtual int OnMenuMsg(uint32_t nMenuID, const StockUserInfo* pStock);
    virtual int OnKey(const VraMSG& msg);
    virtual int OnDblClk(uint32_t nFlags, QPVCVraPoint point);
    virtual int OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point);
    virtual int OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2);
    virtual int IsClickPrice(uint32_t nFlags, QPVCVraPoint point);
    // Recompute the layout from the message window's rectangle.
    virtual void SetSize() {}

    // ---------------------------------------------------------------- state
    bool IsMinisize() const { return m_bMin != 0; }
    void Minisize(int32_t bMin) { m_bMin = static_cast<uint8_t>(bMin & 0xFF); }
    uint32_t GetID() const { return m_ctrlId; }
    // Takes the id only when it is above the counter, and raises the counter
    // to it, so no later pane can be given the same number. 1 when taken.
    int SetID(uint32_t nID, int32_t eType);
    int32_t IsShow() const { return m_bShow; }
    bool IsBoth() const { return m_splitterType == 1; }
    bool IsVer() const { return m_splitterType == 1; }
    bool IsHor() const { return m_splitterType == 0; }
    int32_t GetMinWidth() const { return m_minWidth; }
    int32_t GetMinHeight() const { return m_minHeight; }
    void SetMinWidth(int32_t nWidth, int32_t nRightBelow) {
        m_minWidth = nWidth;
        m_minHeight = nRightBelow;
    }

    // ---------------------------------------------------------------- children
    int16_t GetObjCount() const;
    // Null for a negative index or one at or beyond the count.
    QPVCBase* GetAtObj(int16_t nIndex) const;
    // The first child with that control number, or null.
    QPVCBase* GetObj(uint32_t nID) const;
    void AddObj(std::shared_ptr<QPVCBase> pObj);

    // ---------------------------------------------------------------- margins
    // a x b, except 1 when the left price scale ("PRICE") is off, 0 when the
    // right percentage scale ("RATE") is off, 5 when the time axis ("CLOCK")
    // is off; a x b also while no display style exists.
    int32_t nLeftMargin(int32_t a, int32_t b) const;
    int32_t nRightMargin(int32_t a, int32_t b) const;
    int32_t nBottomMargin(int32_t a, int32_t b) const;

    // ---------------------------------------------------------------- kept for the layout framework
    virtual int IsShowTip() { return 1; }
    virtual int IsDraw() { return 1; }
    virtual int IsSplitter() { return 0; }
    virtual int AttachAsLeftPane(QPVCBase*) { return 0; }
    virtual int AttachAsRightPane(QPVCBase*) { return 0; }
    virtual int AttachAsAbovePane(QPVCBase*) { return 0; }
    virtual int AttachAsBelowPane(QPVCBase*) { return 0; }
    virtual void Unbind() {}
    virtual void RecalcLayout() {}
    virtual void SetSplitterType(int32_t) {}
    virtual void SetMagin(QPVCVraSize) {}
    virtual void OnTipMsg(uint32_t, std::uintptr_t, std::intptr_t) {}
    virtual void OnTipUpdata(uint32_t, std::uintptr_t, std::intptr_t) {}
    virtual void DrawTrace() {}
    virtual void UnDrawTrace() {}

    // Alerts a pane shows keep themselves alive until dismissed; nothing to release.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    // ---------------------------------------------------------------- fields
    int32_t m_bShow = 1;
    uint32_t m_ctrlId = 0;
    std::vector<std::shared_ptr<QPVCBase>> m_pObjList;
    int32_t m_splitterType = 2;
    int32_t m_prevx = 0;
    int32_t m_prevy = 0;
    int32_t m_minWidth = 10;
    int32_t m_minHeight = 10;
    QPVCVraRect m_DrawRect{0, 0, 0, 0};
    QPVCMsgWnd* m_pMsgWnd = nullptr;
    QPVCBase* m_pParent = nullptr;
    uint8_t m_bMin = 0;
    QPVCVraRect m_oMinRect{0, 0, 0, 0};
    int32_t m_nForceInner = 0;
};
