/*
 * Puts an action sheet with a picker wheel on screen as soon as the view is built, and turns a tap
 * on OK into one delayed delegate call. The wheel pulls its rows from m_pickerData through the
 * data source methods, so it has none until SetCombox runs. A tap on OK copies the wheel's
 * position into members, and OnOK later reads those members together with the delegate.
 */
#include "widgets/QPVCMyComboxView.h"

QPVCMyComboxView::QPVCMyComboxView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
    CreateSheetAndPicker(frame);
}

QPVCMyComboxView::~QPVCMyComboxView() {
    // The sheet is held by shared_ptr and may outlive this view; with its delegate cleared it has
    // no way back to a destroyed object.
    if (m_baseSheet)
        m_baseSheet->setDelegate(nullptr);
}

void QPVCMyComboxView::CreateSheetAndPicker(const ui::Rect&) {
    if (m_baseSheet)
        return;
    m_baseSheet = chooser::MakeSheet(this);
    m_PickerView = std::make_shared<ui::PickerView>(ui::Rect(0, 33, 320, 220));
    m_PickerView->setDelegate(this);
    m_PickerView->setDataSource(this);
    m_PickerView->setShowsSelectionIndicator(true);
    m_baseSheet->addSubview(m_PickerView);
    m_baseSheet->showInView(this);
}

void QPVCMyComboxView::setTitle(const std::string& title) {
    if (m_baseSheet)
        m_baseSheet->setTitle(title);
}

void QPVCMyComboxView::SetCombox(std::uint32_t nComboxID, const std::vector<std::string>& ayData,
                                 std::int32_t nDefault) {
    m_nComboxID = nComboxID;
    m_nSelectIndex = nDefault;
    // The rows must be stored before the reload, because the wheel asks this object for their
    // number and titles.
    m_pickerData = ayData;
    if (m_PickerView) {
        m_PickerView->reloadAllComponents();
        // A default outside the rows leaves the wheel where it stands.
        m_PickerView->selectRow(nDefault, 0, false);
    }
}

std::string QPVCMyComboxView::rowText(int row) const {
    // With three rows, row 2 gives the last text, while -1 and 3 give an empty string.
    if (!m_pickerData || row < 0 || static_cast<std::size_t>(row) >= m_pickerData->size())
        return {};
    return (*m_pickerData)[static_cast<std::size_t>(row)];
}

int QPVCMyComboxView::numberOfComponentsInPickerView(ui::PickerView&) {
    return 1;
}

int QPVCMyComboxView::numberOfRowsInComponent(ui::PickerView&, int) {
    return m_pickerData ? static_cast<int>(m_pickerData->size()) : 0;
}

std::string QPVCMyComboxView::titleForRow(ui::PickerView&, int row, int) {
    return rowText(row);
}

void QPVCMyComboxView::didSelectRow(ui::PickerView&, int row, int) {
    m_nSelectIndex = row;
    m_nsSelectText = rowText(row);
}

void QPVCMyComboxView::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Removing the view from its superview may drop the last outside reference; this one keeps it
    // alive to the end of the method.
    std::shared_ptr<ui::View> self = weak_from_this().lock();
    if (buttonIndex == kOKIndex) {
        if (m_PickerView) {
            // Read from the wheel again because SetCombox presets a row without filling
            // m_nsSelectText, so a default accepted without scrolling would otherwise have no
            // text.
            m_nSelectIndex = m_PickerView->selectedRowInComponent(0);
            m_nsSelectText = rowText(m_nSelectIndex);
        } else {
            m_nSelectIndex = -1;
            m_nsSelectText = std::string();
        }
        // The delegate is looked up when the delivery fires, so one that has
        // gone meanwhile is not called.
        chooser::DeliverLater(self, &QPVCMyComboxView::OnOK);
    } else if (buttonIndex == kCancelIndex) {
        chooser::DeliverLater(self, &QPVCMyComboxView::OnCancel);
    }
    removeFromSuperview();
}

void QPVCMyComboxView::OnOK() {
    QPVMyComboxSelect* d = m_delegate.get();
    // A negative index means nothing was chosen, and then the delegate hears nothing.
    if (!d || m_nSelectIndex < 0)
        return;
    d->OnComboxSel(m_nComboxID, m_nSelectIndex, m_nsSelectText.value_or(std::string()));
}
