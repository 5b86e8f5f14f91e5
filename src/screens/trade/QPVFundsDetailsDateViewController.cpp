/*
 * Collects a date range and opens the history query that belongs to vcType. viewDidLoad fills in a
 * default range, ShowDateView lets the user replace one end of it, and OnDateSelect stores the
 * answer. Each date is held twice, as a time for the picker and as a day number for the check and
 * the query, so changes have to go through SetBegDateText and SetEndDateText. goOk looks vcType up
 * in kTargets, checks the order and pushes the grid.
 */
#include "screens/trade/QPVFundsDetailsDateViewController.h"

#include <ctime>

#include "base/VraMsgBox.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/trade/QPVCSearchGrid.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// kind is the name QPVScreenTable::Make builds the screen from. Two numbers may share a kind, as
// 4010 and 4060 do; goOk passes the number along as well, which keeps them distinct.
struct Target {
    int32_t vcType;
    const char* title;
    const char* kind;
};
constexpr Target kTargets[] = {
    {3826, "历史成交", "QPVSearchLSCJ"},      {3827, "查询配号", "QPVSearchPH"},
    {3828, "资金明细", "QPVSearchFundLS"},    {3829, "查询交割", "QPVSearchJG"},
    {4010, "历史成交", "QPVFundSearchLSCJ"}, {4060, "历史成交", "QPVFundSearchLSCJ"},
    {4020, "历史委托", "QPVFundSearchLSWT"}, {4070, "历史委托", "QPVFundSearchLSWT"},
};

// Returns a pointer into the static table, so it stays valid, or null for a number that is not
// listed. TitleFor and goOk both handle the null.
const Target* targetOf(int32_t vcType) {
    for (const auto& t : kTargets)
        if (t.vcType == vcType)
            return &t;
    return nullptr;
}

// The day the user sees: the date picker's zone, not UTC.
core::DateTime localDay(double posix) {
    return core::DateTime::fromTime(static_cast<std::time_t>(posix), core::DateTime::localZone());
}

} // namespace

QPVFundsDetailsDateViewController::QPVFundsDetailsDateViewController() : QPVUIBaseTitleVC(kKind) {}

const char* QPVFundsDetailsDateViewController::TitleFor(int32_t type) {
    const Target* t = targetOf(type);
    return t ? t->title : "";
}

void QPVFundsDetailsDateViewController::viewDidLoad() {
    setTitle(TitleFor(vcType));
    QPVUIBaseTitleVC::viewDidLoad();
    view()->setBackgroundColor(m_bIsWhite ? gfx::Color::fromRGB255(0xF3, 0xF3, 0xF3)
                                          : gfx::Color::fromRGB255(0x23, 0x23, 0x23));
    // Builds one caption, field and tap button at height y and returns the field. The caption
    // follows from y: 60 is below 100 and gives the begin date, 130 gives the end date, so moving
    // the rows can swap the captions.
    auto field = [this](float y, void (QPVFundsDetailsDateViewController::*go)()) {
        // What each date is (the page's drawn background says it on the device).
        auto caption = std::make_shared<ui::Label>(ui::Rect(10, y, 88, 36));
        caption->setText(y < 100 ? "起始日期" : "截止日期");
        caption->setFont(gfx::Font::boldSystemFont(16));
        caption->setTextColor(m_bIsWhite ? gfx::Color::fromRGB255(0x38, 0x38, 0x38)
                                         : gfx::Color::fromRGB255(0xCC, 0xCC, 0xCC));
        caption->setBackgroundColor(gfx::Color::clear());
        view()->addSubview(caption);
        auto tf = std::make_shared<ui::TextField>(ui::Rect(100, y, 200, 36));
        tf->setTextColor(gfx::Color::fromRGB255(0, 66, 188));
        tf->setFont(gfx::Font::systemFont(18));
        tf->setTextAlignment(ui::TextAlignment::Center);
        tf->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        view()->addSubview(tf);
        // A tap on a date opens the picker; the keyboard never edits it.
        auto over = std::make_shared<ui::Button>(tf->frame());
        over->addTarget(ui::ControlEventTouchUpInside, [this, go](ui::Control&, const ui::Event*) { (this->*go)(); });
        view()->addSubview(over);
        return tf;
    };
    tfBegInput = field(60, &QPVFundsDetailsDateViewController::goBegDate);
    tfEndInput = field(130, &QPVFundsDetailsDateViewController::goEndDate);
    const double now = core::Clock::wallTime();
    // The default range starts 30 days back (30 * 86400 = 2592000 seconds) and ends yesterday, one
    // day of 86400 seconds back.
    SetBegDateText(now - 2592000);
    SetEndDateText(now - 86400);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("确定", 1, [this] { goOk(); })});
    view()->addSubview(toolBar);
}

void QPVFundsDetailsDateViewController::SetBegDateText(double date) {
    dtBegDate = date;
    const core::DateTime d = localDay(date);
    nBegDateNum = d.ymd();
    // The field does not exist until viewDidLoad. A date set earlier is stored without being
    // shown, and viewDidLoad then replaces it with the default.
    if (tfBegInput)
        tfBegInput->setText(d.format("%Y-%m-%d"));
}

void QPVFundsDetailsDateViewController::SetEndDateText(double date) {
    dtEndDate = date;
    const core::DateTime d = localDay(date);
    nEndDateNum = d.ymd();
    if (tfEndInput)
        tfEndInput->setText(d.format("%Y-%m-%d"));
}

void QPVFundsDetailsDateViewController::OnDateSelect(std::uint32_t nID, std::optional<double> date) {
    // No date means nothing was chosen, and the old range stays. The ids 1 and 2 are those
    // ShowDateView gave to the picker.
    if (!date)
        return;
    if (nID == 1)
        SetBegDateText(*date);
    else if (nID == 2)
        SetEndDateText(*date);
}

void QPVFundsDetailsDateViewController::ShowDateView(std::uint32_t nID, const std::string& title) {
    if (nID != 1 && nID != 2)
        return;
    auto picker = QPVCMyDateView::make(view()->bounds());
    picker->SetDatePicker(nID, nID == 1 ? dtBegDate : dtEndDate);
    picker->setDelegate(this);
    picker->setTitle(title);
    view()->addSubview(picker);
}

void QPVFundsDetailsDateViewController::goOk() {
    const Target* t = targetOf(vcType);
    if (!t)
        return;
    // Equal dates pass, so a single day can be queried.
    if (nEndDateNum < nBegDateNum) {
        VraMsgBox(kEndBeforeBeginText);
        return;
    }
    QPVScreenRequest req;
    req.nFunction = vcType;
    req.title = t->title;
    req.nQuestType = vcType;
    if (vcType == 3829)
        req.nWhite = m_bIsWhite ? 1 : 0;
    auto vc = QPVScreenTable::Make(t->kind, req);
    // The range must be set before the push, so that the grid has it when it comes on screen. The
    // cast is null when no screen was made or when it is not a search grid, and then nothing is
    // pushed.
    if (auto* grid = dynamic_cast<QPVCSearchGrid*>(vc.get())) {
        grid->SetSearchDate(nBegDateNum, nEndDateNum);
        if (navigationController())
            navigationController()->pushViewController(vc, false);
    }
}

void QPVFundsDetailsDateViewController::goCancel() {
    if (navigationController())
        navigationController()->popViewControllerAnimated(false);
}
