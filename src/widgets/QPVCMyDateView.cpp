/*
 * Shows an action sheet with a date wheel when the view is built and hands the date to the
 * delegate after OK is tapped. The tap stores the wheel's date in m_dtDate, and the delayed OnOK
 * sends that member with the id from SetDatePicker.
 */
#include "widgets/QPVCMyDateView.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"

QPVCMyDateView::QPVCMyDateView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
    CreateSheetAndPicker(frame);
}

QPVCMyDateView::~QPVCMyDateView() {
    // A sheet that outlives the view must not keep it as its delegate.
    if (m_baseSheet)
        m_baseSheet->setDelegate(nullptr);
}

void QPVCMyDateView::CreateSheetAndPicker(const ui::Rect&) {
    if (m_baseSheet)
        return;
    m_baseSheet = chooser::MakeSheet(this);
    m_DatePicker = std::make_shared<ui::DatePicker>(ui::Rect(0, 33, 320, 220));
    m_DatePicker->setDatePickerMode(ui::DatePickerMode::Date);
    m_DatePicker->setLocaleIdentifier("zh_Hans_CN");
    m_DatePicker->setTimeZoneName(core::DateTime::localZone());
    m_DatePicker->setMinimumDate(0.0);
    // Only the wheel starts at the current time; m_dtDate stays unset until SetDatePicker or OK
    // fills it.
    m_DatePicker->setDate(core::Clock::wallTime(), false);
    m_DatePicker->setMinuteInterval(5);
    m_baseSheet->addSubview(m_DatePicker);
    m_baseSheet->showInView(this);
}

void QPVCMyDateView::setTitle(const std::string& title) {
    if (m_baseSheet)
        m_baseSheet->setTitle(title);
}

void QPVCMyDateView::SetDatePicker(std::uint32_t nDatePickerID, double date) {
    m_nDatePickerID = nDatePickerID;
    m_dtDate = date;
    if (m_DatePicker)
        m_DatePicker->setDate(date, false);
}

void QPVCMyDateView::SetDateTimeType(std::int32_t mode) {
    // The range test guards the cast to the enum: 4 or -1 leaves the present mode in place.
    if (m_DatePicker && mode >= 0 && mode <= 3)
        m_DatePicker->setDatePickerMode(static_cast<ui::DatePickerMode>(mode));
}

void QPVCMyDateView::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Holds the view through removeFromSuperview, which may release the last outside reference.
    std::shared_ptr<ui::View> self = weak_from_this().lock();
    if (buttonIndex == kOKIndex) {
        // Without a wheel, the date given to SetDatePicker is sent, or nullopt if there was none.
        if (m_DatePicker)
            m_dtDate = m_DatePicker->date();
        chooser::DeliverLater(self, &QPVCMyDateView::OnOK);
    } else if (buttonIndex == kCancelIndex) {
        chooser::DeliverLater(self, &QPVCMyDateView::OnCancel);
    }
    removeFromSuperview();
}

void QPVCMyDateView::OnOK() {
    if (QPVMyDateSelect* d = m_delegate.get())
        d->OnDateSelect(m_nDatePickerID, m_dtDate);
}
