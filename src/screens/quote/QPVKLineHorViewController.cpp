/*
 * Runs the landscape K-line screen: it lays out a three-part title, attaches to quotes while
 * visible and answers rotation. The chart view reports a text for its visible part, which is
 * stored and shown as the third title label. Turning back to portrait sends one command to the
 * dispatcher, and bits in g_cTransToHor keep it from being sent again.
 */
#include "screens/quote/QPVKLineHorViewController.h"

#include <memory>

#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVUIKLineHorView.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

QPVKLineHorViewController::QPVKLineHorViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    m_bTitleHor = 1;
    setTitle("K线图");
}

void QPVKLineHorViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    setTitle("K线图");
    // The cast leaves the delegate unset if the root view is not a QPVUIBaseView.
    if (auto* v = dynamic_cast<QPVUIBaseView*>(view().get()))
        v->delegate = this;
    LoadToolBar();
    SetLeftButtonItem(0xFFFF);
}

// The size passed in is ignored in favour of a fixed landscape area.
void QPVKLineHorViewController::InitProgressView(ui::Size) { QPVMyTimerViewController::InitProgressView(ui::Size(480, 224)); }

// Stores the text first and then rebuilds the title for the current stock, as the third label
// reads m_nsHorArea.
void QPVKLineHorViewController::QPVUIBaseViewSetData(QPVUIKLineHorView& view, const std::string& text) {
    (void)view;
    m_nsHorArea = text;
    SetTitle(nullptr);
}

// Lets the base class prepare the title view, then places three labels in it: first text, second
// text and m_nsHorArea. It can be called repeatedly, because labels are looked up by tag and
// reused.
void QPVKLineHorViewController::SetTitleView(const std::string& first, const std::string& second) {
    QPVMyTimerViewController::SetTitleView(first, second);
    const std::shared_ptr<ui::View>& tv = navigationItem().titleView();
    if (!tv)
        return;
    tv->setFrame(ui::Rect(0, 0, 500, 32));
    struct Part {
        std::intptr_t tag;
        ui::Rect frame;
        gfx::Color colour;
        // Points at the caller's strings or at m_nsHorArea, so a Part must not outlive this call.
        const std::string* text;
    };
    // The labels lie side by side without overlap: 100 + 100 + 280 = 480 within the width of 500.
    const Part parts[] = {{kLabelTags[0], ui::Rect(0, 0, 100, 32), gfx::Color::fromRGB255(255, 255, 0), &first},
                          {kLabelTags[1], ui::Rect(100, 0, 100, 32), gfx::Color::white(), &second},
                          {kLabelTags[2], ui::Rect(200, 0, 280, 32), gfx::Color::white(), &m_nsHorArea}};
    for (const Part& p : parts) {
        std::shared_ptr<ui::Label> label;
        for (const auto& sub : tv->subviews())
            if (sub->tag() == p.tag)
                label = std::dynamic_pointer_cast<ui::Label>(sub);
        // Created only when no label has this tag; otherwise each title change would stack another
        // label on the old ones.
        if (!label) {
            label = std::make_shared<ui::Label>(p.frame);
            label->setTag(p.tag);
            tv->addSubview(label);
        }
        label->setFrame(p.frame);
        label->setFont(gfx::Font::systemFont(20));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(p.colour);
        if (p.tag == kLabelTags[0])
            label->setAdjustsFontSizeToFitWidth(true);
        label->setText(*p.text);
    }
    navigationItem().setTitleView(tv);
}

// Null stands for the screen's own current stock.
void QPVKLineHorViewController::SetTitle(const StockUserInfo* pStock) { SetTitleView(pStock ? pStock : &m_pStock); }

void QPVKLineHorViewController::viewDidAppear(bool animated) {
    // Paired with DetachFromQuotes in viewDidDisappear; both come before the base class call.
    qpvquote::AttachToQuotes(*this);
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVKLineHorViewController::viewDidDisappear(bool animated) {
    qpvquote::DetachFromQuotes(*this);
    QPVMyTimerViewController::viewDidDisappear(animated);
}

// Answers whether an orientation is allowed, but has a side effect in portrait: it may tell the
// dispatcher to leave this screen. If IsCannotTransform holds, all orientations are refused and
// nothing is sent.
bool QPVKLineHorViewController::shouldAutorotateToInterfaceOrientation(ui::Orientation o) {
    if (IsCannotTransform())
        return false;
    switch (o) {
    case ui::Orientation::LandscapeLeft:
    case ui::Orientation::LandscapeRight:
        return true;
    case ui::Orientation::PortraitUpsideDown:
        return false;
    case ui::Orientation::Portrait:
        // Bit 0x01 must be set and bit 0x10 clear. Starting from 0x01 the value becomes 0x11, so a
        // repeated portrait query fails the test and sends nothing. The bit is set before the call
        // so that a query made during it is covered too.
        if ((g_cTransToHor & 0x01u) && !(g_cTransToHor & 0x10u)) {
            g_cTransToHor |= 0x10u;
            // The dispatcher pops this screen: it stays alive until the call returns.
            auto self = shared_from_this();
            QPVUIBaseVCMsg::OnMsg(3448, {}, 0);
        }
        return true;
    default:
        return false;
    }
}

void QPVKLineHorViewController::willAnimateRotationToInterfaceOrientation(ui::Orientation o, double duration) {
    (void)duration;
    // Avoids touching the view before it has been loaded.
    if (!isViewLoaded())
        return;
    ui::View& v = *view();
    // The transform is reset first, so the frame set below is not combined with an earlier
    // rotation.
    v.setTransform(ui::Transform::identity());
    if (ui::isLandscape(o)) {
        v.setFrame(ui::Rect(0, 0, 480, 268));
        v.setBounds(ui::Rect(0, 0, 480, 268));
        v.setNeedsDisplay();
    } else {
        v.setFrame(ui::Rect(0, 0, 320, 460));
        v.setBounds(ui::Rect(0, 0, 320, 460));
    }
}
