/*
 * Passes the shell's window calls on to an owned engine window and converts values on the way:
 * flags to unsigned, non-zero results to true, stock pointers to optional copies. The window may
 * be null; commands then do nothing and queries answer 0, false or nullopt. Release is passed on
 * once, either by the owner's call or by the destructor.
 */
#include "shell/QPVMsgWndAdapter.h"

#include "comm/QPVCCommDataManager.h"

QPVMsgWndAdapter::QPVMsgWndAdapter(std::unique_ptr<QPVCMsgWnd> pWnd) : m_pWnd(std::move(pWnd)) {}

// The order matters: the window is released while it is still alive, then taken off g_pComm, and
// m_pWnd destroys it after this body ends. If the owner has released it already, the first call
// does nothing.
QPVMsgWndAdapter::~QPVMsgWndAdapter() {
    CMsgWndRelease();
    // A window that listened to the quote connection leaves it before it goes.
    if (m_pWnd && g_pComm)
        g_pComm->Remove(m_pWnd.get());
}

void QPVMsgWndAdapter::SetStock(const StockUserInfo* pStock) {
    if (m_pWnd)
        m_pWnd->SetStock(pStock);
}
void QPVMsgWndAdapter::RequestData(const StockUserInfo* pStock) {
    if (m_pWnd)
        m_pWnd->RequestData(pStock);
}
void QPVMsgWndAdapter::DrawBack() {
    if (m_pWnd)
        m_pWnd->DrawBack();
}
void QPVMsgWndAdapter::SetRect(const QPVCVraRect& rc) {
    if (m_pWnd)
        m_pWnd->SetRect(rc);
}
void QPVMsgWndAdapter::ChangeDCFontSize() {
    if (m_pWnd)
        m_pWnd->ChangeDCFontSize();
}
void QPVMsgWndAdapter::CMsgWndRelease() {
    if (m_pWnd && !m_bReleased) {
        // Set before the call, so a release that comes back here from inside the window ends at
        // once.
        m_bReleased = true;
        m_pWnd->CMsgWndRelease();
    }
}
void QPVMsgWndAdapter::OnPageMenuMsg(int32_t nMessage, const StockUserInfo* pStock) {
    // A page menu number of 0 counts as no command and is dropped, while OnMenuMsg passes 0 on.
    if (m_pWnd && nMessage != 0)
        m_pWnd->OnMenuMsg(static_cast<uint32_t>(nMessage), pStock);
}
void QPVMsgWndAdapter::OnMenuMsg(uint32_t nMenu, const StockUserInfo* pStock) {
    if (m_pWnd)
        m_pWnd->OnMenuMsg(nMenu, pStock);
}
int32_t QPVMsgWndAdapter::GetTechCmd(const std::string& name) { return m_pWnd ? m_pWnd->GetTechCmd(name) : 0; }
int32_t QPVMsgWndAdapter::GetHisActiveDate() const { return m_pWnd ? m_pWnd->m_nHisActiveDate : 0; }
void QPVMsgWndAdapter::SetHisActiveDate(int32_t nDate) {
    if (m_pWnd)
        m_pWnd->m_nHisActiveDate = nDate;
}
bool QPVMsgWndAdapter::OnTwoPointMove(QPVCVraPoint p1, QPVCVraPoint p2) {
    return m_pWnd && m_pWnd->OnTwoPointMove(p1, p2) != 0;
}
bool QPVMsgWndAdapter::OnMouseMove(int nFlag, QPVCVraPoint pt) {
    return m_pWnd && m_pWnd->OnMouseMove(static_cast<uint32_t>(nFlag), pt) != 0;
}
void QPVMsgWndAdapter::OnLButtonDown(int nFlag, QPVCVraPoint pt) {
    if (m_pWnd)
        m_pWnd->OnLButtonDown(static_cast<uint32_t>(nFlag), pt);
}
void QPVMsgWndAdapter::OnLButtonUp(int nKey, QPVCVraPoint pt) {
    if (m_pWnd)
        m_pWnd->OnLButtonUp(nKey, pt);
}
bool QPVMsgWndAdapter::OnLButtonDblClk(int nFlag, QPVCVraPoint pt) {
    return m_pWnd && m_pWnd->OnLButtonDblClk(static_cast<uint32_t>(nFlag), pt) != 0;
}
std::optional<StockUserInfo> QPVMsgWndAdapter::GetNextStock(const StockUserInfo* pStock) {
    // The window answers with a pointer to a record. It is copied below, so the caller does not
    // depend on how long the window keeps that record.
    const StockUserInfo* s = m_pWnd ? m_pWnd->GetNextStock(pStock) : nullptr;
    return s ? std::optional<StockUserInfo>(*s) : std::nullopt;
}
std::optional<StockUserInfo> QPVMsgWndAdapter::GetPreviousStock(const StockUserInfo* pStock) {
    const StockUserInfo* s = m_pWnd ? m_pWnd->GetPreviousStock(pStock) : nullptr;
    return s ? std::optional<StockUserInfo>(*s) : std::nullopt;
}
