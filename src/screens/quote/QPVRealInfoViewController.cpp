/*
 * Shows a list of titles and the text of one of them. SetRealInfoList stores the titles and may
 * ask for the first text; RequestInfoContent puts up the title and a waiting text, then has the
 * view send the request, and SetRealInfoContent later replaces the waiting text with the answer.
 * Each change of text schedules one delayed scroll to the top. The screen's window listens to the
 * quote connection from viewDidAppear until viewDidDisappear, or at the latest until destruction.
 */
#include "screens/quote/QPVRealInfoViewController.h"

#include "comm/QPVCCommDataManager.h"
#include "platform/core/Codec.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVUIRealInfoView.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// A title or text as UTF-8: as it came when it is UTF-8, else read as GB18030.
std::string utf8Of(const std::string& s) {
    if (core::isValidUtf8(s))
        return s;
    std::string out;
    return core::gb18030ToUtf8(s, out) ? out : std::string();
}

} // namespace

QPVRealInfoViewController::QPVRealInfoViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

QPVRealInfoViewController::~QPVRealInfoViewController() {
    // Stops a pending scroll, then takes the listener off the connection, which would otherwise
    // keep a listener whose screen is gone. This covers a screen destroyed without
    // viewDidDisappear.
    m_relayout.invalidate();
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
}

void QPVRealInfoViewController::loadView() {
    auto v = std::make_shared<QPVUIRealInfoView>();
    // The heights add up: 180 for the table, 44 for the title and 148 for the text make 372, and
    // the toolbar of 44 placed at 372 fills the 416. Change one and the frames in OnNormal,
    // OnTitle, OnContent and LoadToolBar must follow.
    v->setFrame(ui::Rect(0, 0, 320, 416));
    v->setBackgroundColor(gfx::Color::black());
    m_pTitleTable = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 180));
    m_pInfoTitle = std::make_shared<ui::Label>(ui::Rect(0, 180, 320, 44));
    m_pInfoContent = std::make_shared<ui::TextView>(ui::Rect(0, 224, 320, 148));
    v->addSubview(m_pTitleTable);
    v->addSubview(m_pInfoTitle);
    v->addSubview(m_pInfoContent);
    setView(v);
}

QPVUIRealInfoView* QPVRealInfoViewController::InfoView() const {
    // Checks for a loaded view first, so asking for it has no side effect. The const_cast is there
    // because view() can't be called on a const object.
    return isViewLoaded() ? dynamic_cast<QPVUIRealInfoView*>(const_cast<QPVRealInfoViewController*>(this)->view().get())
                          : nullptr;
}

void QPVRealInfoViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    // Each part is tested for null, here and in the layout methods, so a missing one is skipped
    // and the others are still set up.
    if (m_pTitleTable) {
        m_pTitleTable->setBackgroundColor(gfx::Color::black());
        m_pTitleTable->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
        m_pTitleTable->setDataSource(this);
        m_pTitleTable->setDelegate(this);
    }
    if (m_pInfoTitle) {
        m_pInfoTitle->setFrame(ui::Rect(0, 180, 320, 44));
        m_pInfoTitle->setTextColor(gfx::Color(1, 1, 0, 1));
        m_pInfoTitle->setFont(gfx::Font::systemFont(18));
        m_pInfoTitle->setBackgroundColor(gfx::Color::black());
        m_pInfoTitle->setText(std::string());
    }
    if (m_pInfoContent) {
        m_pInfoContent->setEditable(false);
        m_pInfoContent->setFrame(ui::Rect(0, 224, 320, 148));
        m_pInfoContent->setTextColor(gfx::Color::white());
        m_pInfoContent->setFont(gfx::Font::systemFont(18));
        m_pInfoContent->setBackgroundColor(gfx::Color::black());
        m_pInfoContent->setText(std::string());
        m_pInfoContent->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    }
    LoadToolBar();
    SetRightButtonItem(1);
}

void QPVRealInfoViewController::SetTitleView(const std::string& first, const std::string& second) {
    QPVUIBaseTitleVC::SetTitleView(first, second, "信息地雷");
}

void QPVRealInfoViewController::LoadToolBar() {
    // Makes a toolbar only if there is none yet; an existing one keeps its place and just gets the
    // new items.
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
        view()->addSubview(toolBar);
    }
    using Self = QPVRealInfoViewController;
    // Each action holds the screen weakly. The last one names the base class's method, but
    // OnReturnBack is virtual, so the override in this class runs.
    toolBar->setItems({
        QPVBarButtonItem::make("正常", 65, QPVWeakAction(this, &Self::OnNormal)),
        QPVBarButtonItem::make("标题", 66, QPVWeakAction(this, &Self::OnTitle)),
        QPVBarButtonItem::make("内容", 67, QPVWeakAction(this, &Self::OnContent)),
        QPVBarButtonItem::make("返回", 68, QPVWeakAction(this, &QPVUIBaseViewController::OnReturnBack)),
    });
}

void QPVRealInfoViewController::viewDidAppear(bool animated) {
    // The flag keeps a second viewDidAppear without a viewDidDisappear between them from adding
    // the same listener twice.
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener() && !m_bRegistered) {
        g_pComm->Add(w->GetCommListener());
        m_bRegistered = true;
    }
    QPVMyTimerViewController::viewDidAppear(animated);
    // Each appearance starts in the three-part layout, whichever one was left behind.
    OnNormal();
}

void QPVRealInfoViewController::viewDidDisappear(bool animated) {
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
    // Cleared even when nothing was removed, so the next viewDidAppear registers again.
    m_bRegistered = false;
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVRealInfoViewController::OnReturnBack() { QPVUIBaseVCMsg::OnMsg(3413, QPVMsgParam::Integer(1), 0); }

// Sets both visibility and frame of all three parts, because OnTitle and OnContent each change
// some of them and this must work coming from either.
void QPVRealInfoViewController::OnNormal() {
    if (m_pTitleTable) {
        m_pTitleTable->setHidden(false);
        m_pTitleTable->setFrame(ui::Rect(0, 0, 320, 180));
    }
    if (m_pInfoTitle) {
        m_pInfoTitle->setHidden(false);
        m_pInfoTitle->setFrame(ui::Rect(0, 180, 320, 44));
    }
    if (m_pInfoContent) {
        m_pInfoContent->setHidden(false);
        m_pInfoContent->setFrame(ui::Rect(0, 224, 320, 148));
    }
    ReLayout();
}

// The table takes all 372 points above the toolbar. Hiding the text also turns off selection,
// since didSelectRowAtIndexPath tests for it.
void QPVRealInfoViewController::OnTitle() {
    if (m_pTitleTable) {
        m_pTitleTable->setHidden(false);
        m_pTitleTable->setFrame(ui::Rect(0, 0, 320, 372));
    }
    if (m_pInfoTitle)
        m_pInfoTitle->setHidden(true);
    if (m_pInfoContent)
        m_pInfoContent->setHidden(true);
}

void QPVRealInfoViewController::OnContent() {
    if (m_pTitleTable)
        m_pTitleTable->setHidden(true);
    if (m_pInfoTitle) {
        m_pInfoTitle->setHidden(false);
        m_pInfoTitle->setFrame(ui::Rect(0, 0, 320, 44));
    }
    if (m_pInfoContent) {
        m_pInfoContent->setHidden(false);
        // 44 for the title plus 328 for the text is again 372, the toolbar's top edge.
        m_pInfoContent->setFrame(ui::Rect(0, 44, 320, 328));
    }
}

// Brings the text back to its first line, so a new text doesn't open at the position where the
// previous one was scrolled to.
void QPVRealInfoViewController::ReLayout() {
    if (!m_pInfoContent)
        return;
    m_pInfoContent->resignFirstResponder();
    m_pInfoContent->scrollRangeToVisible(ui::TextRange{0, 0});
    m_pInfoContent->setContentOffset(ui::Point(0, 0), false);
    m_pInfoContent->flashScrollIndicators();
}

void QPVRealInfoViewController::RelayoutSoon() {
    // Cancelling the earlier timer merges quick changes into one scroll. If the waiting text is
    // set at 0 ms and the answer comes at 20 ms, the first timer is dropped and ReLayout runs
    // once, at about 70 ms.
    m_relayout.invalidate();
    m_relayout = core::Timer::once(0.05, QPVWeakAction(this, &QPVRealInfoViewController::ReLayout));
}

void QPVRealInfoViewController::SetRealInfoList(const std::vector<std::string>& list, bool bRequest) {
    // An empty list is ignored, so the titles already shown stay.
    if (list.empty())
        return;
    // Stored before reloadData, because the table reads its rows from this vector. Without a table
    // the list is still kept for later.
    m_ayInfoList = list;
    if (m_pTitleTable)
        m_pTitleTable->reloadData();
    if (bRequest)
        RequestInfoContent(0);
}

void QPVRealInfoViewController::RequestInfoContent(int nIndex) {
    if (!isViewLoaded())
        return;
    // The waiting text must go up before the request is sent: an answer delivered during the call
    // would otherwise be overwritten by it.
    SetRequestInfo(nIndex);
    if (QPVUIRealInfoView* v = InfoView())
        v->RequestInfoContent(nIndex);
}

void QPVRealInfoViewController::SetRequestInfo(int nIndex) {
    // Tested before the cast to an unsigned type, which would turn -1 into a huge number.
    if (m_ayInfoList.empty() || nIndex < 0 || nIndex >= static_cast<int>(m_ayInfoList.size()))
        return;
    if (m_pInfoTitle)
        m_pInfoTitle->setText(utf8Of(m_ayInfoList[static_cast<std::size_t>(nIndex)]));
    if (m_pInfoContent)
        m_pInfoContent->setText(kWaitText);
    RelayoutSoon();
}

void QPVRealInfoViewController::SetRealInfoContent(const std::string& text) {
    if (!m_pInfoContent)
        return;
    m_pInfoContent->setText(utf8Of(text));
    RelayoutSoon();
}

int QPVRealInfoViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_ayInfoList.size());
}

std::shared_ptr<ui::TableViewCell> QPVRealInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::Rect(), "Cell");
    // A reused cell still carries its old contents, so font, colours and text are set every time,
    // not only for new cells.
    cell->setBackgroundColor(gfx::Color::black());
    cell->textLabel().setFont(gfx::Font::systemFont(18));
    cell->textLabel().setTextColor(gfx::Color::white());
    cell->textLabel().setBackgroundColor(gfx::Color::clear());
    const std::size_t row = static_cast<std::size_t>(ip.row);
    // A row beyond the list gives an empty cell, and so does a negative one, since the cast makes
    // it larger than any list size.
    cell->textLabel().setText(row < m_ayInfoList.size() ? utf8Of(m_ayInfoList[row]) : std::string());
    return cell;
}

// At 36 points a row, the normal layout's 180 show exactly five titles and the title layout's 372
// a little over ten.
float QPVRealInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 36; }

void QPVRealInfoViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Only while the text is shown.
    if (m_ayInfoList.empty() || !m_pInfoContent || m_pInfoContent->isHidden())
        return;
    RequestInfoContent(ip.row);
}

void QPVRealInfoViewController::accessoryButtonTappedForRowWithIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& ip) {
    // A tap on the accessory counts as a tap on the row, with the same conditions.
    didSelectRowAtIndexPath(table, ip);
}
