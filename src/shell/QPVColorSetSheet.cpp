/*
 * Shows an action sheet with a colour panel on it and hands the chosen colour to a delegate. The
 * constructor builds and shows the sheet; a button click schedules OnOK or OnCancel, then takes
 * panel and view down. The panel is held weakly, so its owner must keep it alive until OnOK has
 * read the colour.
 */
#include "shell/QPVColorSetSheet.h"

#include "platform/core/Timer.h"
#include "widgets/ChooserSheet.h"

QPVColorSetSheet::QPVColorSetSheet(const ui::Rect& frame, const std::shared_ptr<QPVColorSetSubView>& panel)
    : ui::View(frame), m_pSubView(panel) {
    CreateSheetAndPicker(frame);
}

QPVColorSetSheet::~QPVColorSetSheet() {
    // The sheet is shared and may outlive this view, so it must not keep a pointer to it.
    if (m_baseSheet)
        m_baseSheet->setDelegate(nullptr);
}

void QPVColorSetSheet::CreateSheetAndPicker(const ui::Rect&) {
    setAlpha(0.8f);
    setOpaque(false);
    setBackgroundColor(gfx::Color::black());
    // A second call just reapplies the look; sheet and panel are set up once.
    if (m_baseSheet)
        return;
    m_baseSheet = chooser::MakeSheet(this);
    if (auto panel = m_pSubView.lock()) {
        panel->setFrame(ui::Rect(0, -40, QPVColorSetSubView::kWidth, QPVColorSetSubView::kHeight));
        // The sheet's own buttons answer here, not the panel's toolbar.
        if (panel->m_tbToolbar)
            panel->m_tbToolbar->setHidden(true);
        m_baseSheet->addSubview(panel);
    }
    m_baseSheet->showInView(this);
}

void QPVColorSetSheet::setTitle(const std::string& title) {
    if (m_baseSheet)
        m_baseSheet->setTitle(title);
}

void QPVColorSetSheet::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Keeps this view alive to the end of the method, as removeFromSuperview may drop the last
    // other reference.
    std::shared_ptr<ui::View> self = weak_from_this().lock();
    if (self && buttonIndex == kOKIndex)
        chooser::DeliverLater(self, &QPVColorSetSheet::OnOK);
    else if (self && buttonIndex == kCancelIndex)
        chooser::DeliverLater(self, &QPVColorSetSheet::OnCancel);
    if (auto panel = m_pSubView.lock())
        panel->removeFromSuperview();
    removeFromSuperview();
}

void QPVColorSetSheet::OnOK() {
    QPVCChooseColorMsg* d = m_delegate.get();
    auto panel = m_pSubView.lock();
    if (!d || !panel)
        return;
    d->OnColorChange(this, panel->m_nColorID, panel->m_nColor);
}
