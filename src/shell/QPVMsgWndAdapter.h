/*
 * Declares the bridge between the shell's QPVQuoteWindow interface and an engine window held by
 * unique_ptr. Whoever uses the raw pointers from Window or GetCommListener borrows them, and they
 * end with the adapter.
 */
#pragma once
// A quote view's message window as the shell sees it: the engine's window
// behind the shell's small interface. The view owns it; the window is
// released (CMsgWndRelease) before it goes.
#include <memory>

#include "quote/QPVCMsgWnd.h"
#include "shell/QPVQuoteWindow.h"

class QPVMsgWndAdapter : public QPVQuoteWindow {
public:
    explicit QPVMsgWndAdapter(std::unique_ptr<QPVCMsgWnd> pWnd);
    ~QPVMsgWndAdapter() override;

    QPVCMsgWnd* Window() const { return m_pWnd.get(); }

    void SetStock(const StockUserInfo* pStock) override;
    void RequestData(const StockUserInfo* pStock) override;
    void DrawBack() override;
    void SetRect(const QPVCVraRect& rc) override;
    void ChangeDCFontSize() override;
    void CMsgWndRelease() override;
    // Takes a signed number and ignores 0, unlike OnMenuMsg below.
    void OnPageMenuMsg(int32_t nMessage, const StockUserInfo* pStock) override;
    void OnMenuMsg(uint32_t nMenu, const StockUserInfo* pStock) override;
    int32_t GetTechCmd(const std::string& name) override;
    int32_t GetHisActiveDate() const override;
    void SetHisActiveDate(int32_t nDate) override;
    bool OnTwoPointMove(QPVCVraPoint p1, QPVCVraPoint p2) override;
    bool OnMouseMove(int nFlag, QPVCVraPoint pt) override;
    void OnLButtonDown(int nFlag, QPVCVraPoint pt) override;
    void OnLButtonUp(int nKey, QPVCVraPoint pt) override;
    bool OnLButtonDblClk(int nFlag, QPVCVraPoint pt) override;
    // The answer is a copy, empty when there is no window or the window names no stock.
    std::optional<StockUserInfo> GetNextStock(const StockUserInfo* pStock) override;
    std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* pStock) override;
    // The same object as Window(), seen as a listener; null when the adapter has no window.
    CCommMsg* GetCommListener() override { return m_pWnd.get(); }

private:
    std::unique_ptr<QPVCMsgWnd> m_pWnd;
    // Turns true at the first CMsgWndRelease and makes later ones do nothing. The window object
    // itself stays owned until the adapter goes.
    bool m_bReleased = false;
};
