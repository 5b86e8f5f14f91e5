/*
 * Passes touches on the home screen to a grid model and draws that model on a canvas made at the
 * first draw. Down and move go to the grid's Click with 1, a release with 2, and the runner set
 * here hands a cell to the message dispatcher. The result of the last down or move stays in
 * m_bReflush, which decides both whether to redraw and whether ChangeTwoView keeps its container.
 */
#include "shell/QPVUIRootView.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "platform/ui/Touch.h"
#include "shell/QPVUIBaseVCMsg.h"

QPVUIRootView::QPVUIRootView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black());
    m_pNine = std::make_unique<QPVCZZNineCell>();
    m_pNine->m_pView = this;
    m_pNine->m_rcDraw = {0, 0, 320, 416};
    m_pNine->SetCfgFilePath(QPVCMacFilePath::GetAppProfilePath() + QPVCZZNineCell::kFileName);
    // A cell goes to the dispatcher as a cell, never as a stock.
    m_pNine->m_runner = [](uint32_t nID, const QPVNineCellItem& item) {
        QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(nID),
                              QPVMsgParam::Cell({item.m_nsText, item.m_nsParam, item.m_nsSubBlock}),
                              QPVCZZNineCell::kCellTap);
    };
}

// The grid holds a plain pointer back to this view and is destroyed after this body, so the
// pointer is cleared first.
QPVUIRootView::~QPVUIRootView() {
    if (m_pNine)
        m_pNine->m_pView = nullptr;
}

void QPVUIRootView::drawRect(const ui::Rect&) {
    // The canvas takes its font once, here, and is kept for later draws; null and 0 go in if no
    // style is loaded yet.
    if (!m_pDC) {
        const char* name = nullptr;
        int size = 0;
        if (g_pDefStyle && g_pDefStyle->m_pParam) {
            name = g_pDefStyle->m_pParam->GetCommFontName();
            size = g_pDefStyle->m_pParam->GetCommFontSize();
        }
        m_pDC = std::make_unique<QPVCVraCDC>(name, size);
    }
    m_pDC->InitDC(nullptr);
    m_pNine->Draw(m_pDC.get(), this);
}

void QPVUIRootView::ChangeTwoView(const ui::Rect& rect) {
    ui::View* old = viewWithTag(kContainerTag);
    // viewWithTag also looks at the view it is called on, hence the tests against this.
    if (old && old != this && m_bReflush)
        return;
    if (old && old != this)
        old->removeFromSuperview();
    auto container = std::make_shared<ui::View>(
        ui::Rect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height - 44));
    container->setTag(kContainerTag);
    container->setOpaque(false);
    container->setBackgroundColor(gfx::Color::clear());
    // Touches must fall through to this view, which feeds them to the grid; an interactive
    // container would take those over its area.
    container->setUserInteractionEnabled(false);
    addSubview(container);
}

void QPVUIRootView::ChangeToCellByID(uint32_t nID) {
    std::string block;
    // The search fills block, which must then also pass IsValidNineCell; if either test fails the
    // grid goes to its first block.
    if (m_pNine->FindFuctionIDCell(nID, block) && m_pNine->IsValidNineCell(block))
        m_pNine->ChangeToExistLevel(block, true, -1);
    else
        m_pNine->ChangeToExistLevel(QPVCZZNineCell::kFirstBlock, true, -1);
    ChangeTwoView(bounds());
}

bool QPVUIRootView::IsFirstCell() const {
    return m_pNine->m_ayHistory.size() <= 1;
}

void QPVUIRootView::OnReturnBack() {
    m_pNine->ReturnBack();
    ChangeTwoView(bounds());
}

QPVCVraPoint QPVUIRootView::pointOf(const ui::TouchSet& touches) const {
    const ui::Touch* t = touches.anyObject();
    // Without a touch the point is (-1, -1), outside the grid's drawing area, which starts at (0,
    // 0).
    if (!t)
        return {-1, -1};
    const ui::Point p = t->locationInView(this);
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

void QPVUIRootView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    m_bReflush = m_pNine->Click(1, pointOf(touches)) ? 1 : 0;
    if (m_bReflush) {
        const QPVCVraRect rc = m_pNine->GetFocusCGRect();
        setNeedsDisplayInRect(ui::Rect(static_cast<float>(rc.left), static_cast<float>(rc.top),
                                       static_cast<float>(QPVWidth(rc)), static_cast<float>(QPVHeight(rc))));
    }
}

void QPVUIRootView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    m_bReflush = m_pNine->Click(1, pointOf(touches)) ? 1 : 0;
    if (m_bReflush)
        setNeedsDisplay();
}

void QPVUIRootView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    // A release leaves m_bReflush as the last down or move set it, so a ChangeTwoView that follows
    // a hit keeps the container.
    m_pNine->Click(2, pointOf(touches));
}

void QPVUIRootView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    m_bReflush = 0;
    if (m_pNine->m_nFocus >= 0) {
        m_pNine->m_nFocus = -1;
        m_pNine->m_nSelectBtn = -1;
        setNeedsDisplay();
    }
}
