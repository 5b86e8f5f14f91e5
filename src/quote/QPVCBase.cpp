/*
 * Gives panes their shared state and neutral answers to input, drawing and data calls. The
 * constructor takes the rectangle and back pointers, then DefaultBase fills in the rest and draws
 * a control number from the static counter that SetID also raises. Children sit in m_pObjList,
 * which shares their ownership and hands out plain pointers. The margin methods read the current
 * display style through one helper.
 */
#include "quote/QPVCBase.h"

#include "base/QPVCDisStyleObj.h"

#include <utility>

uint32_t QPVCBase::atlObjectID = 0;

QPVCBase::QPVCBase(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCBase* pParent)
    : m_DrawRect(rect), m_pMsgWnd(pMsgWnd), m_pParent(pParent) {
    DefaultBase();
}

QPVCBase::~QPVCBase() = default;

void QPVCBase::DefaultBase() {
    // Each call uses up a number, so calling this again on a live pane changes its id, and GetObj
    // no longer finds it under the old one.
    m_ctrlId = ++atlObjectID;
    // 2 is neither the 1 that IsVer tests nor the 0 of IsHor, so a new pane is neither.
    m_splitterType = 2;
    m_bShow = 1;
    m_prevx = 0;
    m_prevy = 0;
    m_minWidth = 10;
    m_minHeight = 10;
    m_bMin = 0;
    m_oMinRect = {0, 0, 0, 0};
    m_nForceInner = 0;
}

int QPVCBase::MouseDown(uint32_t, QPVCVraPoint) {
    return 0;
}

int QPVCBase::MouseMove(uint32_t, QPVCVraPoint) {
    return m_bShow ? 1 : 0;
}

int QPVCBase::OnCursor(uint32_t, QPVCVraPoint) {
    return 1;
}

void QPVCBase::Draw(QPVCVraCDC*) {}

void QPVCBase::SplitterUp(void*) {}

int QPVCBase::MouseUp(uint32_t, QPVCVraPoint) {
    return m_bShow ? 1 : 0;
}

void QPVCBase::SetSize(const QPVCVraRect& rect) {
    m_DrawRect = rect;
    // A minimised pane keeps its earlier box. With right 300 and top 20 the box becomes {288, 20,
    // 300, 32}.
    if (!IsMinisize())
        m_oMinRect = {rect.right - 12, rect.top, rect.right, rect.top + 12};
}

int QPVCBase::RequestData(const StockUserInfo*) {
    return 0;
}

int QPVCBase::GetRequestData(const StockUserInfo*, int, std::vector<std::vector<char>>*, std::vector<int32_t>*,
                             std::vector<const StockUserInfo*>*) {
    return 0;
}

int QPVCBase::OnUpdateData(const char*, int32_t) {
    return 0;
}

void QPVCBase::SetStock(const StockUserInfo*) {}

void QPVCBase::SetStock(const StockUserInfo*, int32_t) {}

void QPVCBase::SetCurrentStock(const StockUserInfo*) {}

int QPVCBase::OnMenuMsg(uint32_t) {
    return 0;
}

int QPVCBase::OnMenuMsg(uint32_t, const StockUserInfo*) {
    return 0;
}

int QPVCBase::OnKey(const VraMSG&) {
    return 0;
}

int QPVCBase::OnDblClk(uint32_t, QPVCVraPoint) {
    return 0;
}

int QPVCBase::OnLButtonDblClk(uint32_t, QPVCVraPoint) {
    return 0;
}

int QPVCBase::OnTwoPointMove(QPVCVraPoint, QPVCVraPoint) {
    return 0;
}

int QPVCBase::IsClickPrice(uint32_t, QPVCVraPoint) {
    return 0;
}

int QPVCBase::SetID(uint32_t nID, int32_t eType) {
    if (nID <= atlObjectID)
        return 0;
    // The base SetSplitterType does nothing, so eType matters only to a pane that overrides it.
    SetSplitterType(eType);
    m_ctrlId = nID;
    atlObjectID = nID;
    return 1;
}

int16_t QPVCBase::GetObjCount() const {
    return static_cast<int16_t>(m_pObjList.size());
}

QPVCBase* QPVCBase::GetAtObj(int16_t nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_pObjList.size())
        return nullptr;
    return m_pObjList[static_cast<std::size_t>(nIndex)].get();
}

QPVCBase* QPVCBase::GetObj(uint32_t nID) const {
    // Only direct children are searched, not their own children.
    for (const auto& p : m_pObjList)
        if (p && p->GetID() == nID)
            return p.get();
    return nullptr;
}

void QPVCBase::AddObj(std::shared_ptr<QPVCBase> pObj) {
    if (pObj)
        m_pObjList.push_back(std::move(pObj));
}

namespace {

// The display parameter, or -1 while no display style (or store) exists.
int32_t styleParam(int32_t (QPVCHqDataBufferArray_Gvu::*get)() const) {
    // -1 differs from the 0 that means "off", so without a style the margins fall through to a *
    // b.
    if (!g_pDefStyle || !g_pDefStyle->m_pParam)
        return -1;
    return ((*g_pDefStyle->m_pParam).*get)();
}

} // namespace

int32_t QPVCBase::nLeftMargin(int32_t a, int32_t b) const {
    return styleParam(&QPVCHqDataBufferArray_Gvu::GetGifLeftPrice) == 0 ? 1 : a * b;
}

int32_t QPVCBase::nRightMargin(int32_t a, int32_t b) const {
    return styleParam(&QPVCHqDataBufferArray_Gvu::GetGifRightRate) == 0 ? 0 : a * b;
}

int32_t QPVCBase::nBottomMargin(int32_t a, int32_t b) const {
    return styleParam(&QPVCHqDataBufferArray_Gvu::GetGifClock) == 0 ? 5 : a * b;
}

void QPVCBase::clickedButtonAtIndex(ui::AlertView&, int) {}
