/*
 * Builds and refreshes a screen's navigation bar: a title view with a background image and one to
 * three labels, and a left button that sits in the bar or inside the title view. SetStock copies
 * the stock into m_pStock, then SetLeftButtonItem picks the button from the code type and draws
 * the title last, since the labels start at the m_lLeftbtnWidth it has just set. Parts of the
 * title view are found again by tag. By default a left tap ends as a message number for
 * QPVUIBaseVCMsg.
 */
#include "shell/QPVUIBaseTitleVC.h"

#include <cstring>

#include "base/QPVCGColor.h"
#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "shell/QPVConsole.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVTheme.h"
#include "shell/QPVUIBaseKeybordView.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/core/Timer.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toolbar.h"

namespace {
const gfx::Color kYellow = gfx::Color::fromRGB255(255, 255, 0);

std::shared_ptr<ui::View> subviewWithTag(ui::View& parent, std::intptr_t tag) {
    for (auto& v : parent.subviews())
        if (v->tag() == tag)
            return v;
    return nullptr;
}

void removeTagged(ui::View* parent, std::intptr_t tag) {
    if (parent)
        if (auto v = subviewWithTag(*parent, tag))
            v->removeFromSuperview();
}
} // namespace

QPVUIBaseTitleVC::QPVUIBaseTitleVC(std::string nibName) : ui::ViewController(std::move(nibName)) {}

QPVUIBaseTitleVC::~QPVUIBaseTitleVC() { navigationItem().setTitleView(nullptr); }

// Works once a shared_ptr owns the screen; earlier, as in the constructor, weak_from_this() is
// empty and the action would do nothing. The weak pointer also means that a stored action does not
// keep the screen alive.
std::function<void()> QPVUIBaseTitleVC::selfAction(void (QPVUIBaseTitleVC::*fn)()) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak, fn] {
        // Held for the whole call: the action may pop this screen.
        if (auto self = std::dynamic_pointer_cast<QPVUIBaseTitleVC>(weak.lock()))
            ((*self).*fn)();
    };
}

void QPVUIBaseTitleVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().setHidesBackButton(true);
    view()->setBackgroundColor(colorByCOLORREF(QPVIsBlackTheme() ? 0x1D1D1D : 0xF5F5F5));
    SetLeftButtonItem(0);
    SetRightButtonItem(0);
}

// The answer points at a static record that the next call overwrites, so read it before calling
// again. Null, with 0 in `pnFunction`, means the code type has no button of its own, as for
// 0x3000.
const StockUserInfo* QPVUIBaseTitleVC::GetLeftButtonInfo(uint16_t nCodeType, int32_t* pnFunction) {
    static StockUserInfo info;
    info = StockUserInfo{};
    const uint16_t k = nCodeType & 0xF000;
    // A last hex digit of 0 or E keeps a code type out of the 1704 and 1713 branches: 0x1101 gives
    // 1704, while 0x1100 and 0x110E fall through to 3404.
    const bool index = (nCodeType & 0xF) == 0 || (nCodeType & 0xF) == 0xE;
    const char* label = nullptr;
    int32_t fn = 0;
    if (k == 0) {
        fn = 3413;
        label = "";
    } else if (k == 0x1000 && (nCodeType & 0x0F00) == 0x0100 && !index) {
        fn = 1704;
        label = "上证领先";
    } else if (k == 0x1000 && (nCodeType & 0x0F00) == 0x0200 && !index) {
        fn = 1713;
        label = "深证领先";
    } else if (k == 0x1000 || k == 0x2000 || k == 0x4000 || k == 0x5000 || k == 0x8000) {
        fn = 3404;
        label = "我的自选";
    }
    if (pnFunction)
        *pnFunction = fn;
    if (!label)
        return nullptr;
    std::strncpy(info.m_cStockName, label, sizeof info.m_cStockName);
    return &info;
}

void QPVUIBaseTitleVC::SetLeftButtonItem(uint16_t nKind) { SetLeftButtonItem(nKind, std::string(), nullptr); }

// A given title or action wins over what the kind would choose. Kind 0xFFFF skips the lookup,
// which leaves function 0 and the text 返回 unless a title is given; m_bTitleHor at 2 replaces the
// kind with 0.
void QPVUIBaseTitleVC::SetLeftButtonItem(uint16_t nKind, const std::string& title, std::function<void()> action) {
    m_lLeftbtnWidth = 0;
    m_bHqTitle = 0;
    navigationItem().setLeftBarButtonItem(nullptr);
    int32_t fn = 0;
    const StockUserInfo* info = nullptr;
    if (m_bTitleHor == 2) {
        nKind = 0;
        info = GetLeftButtonInfo(0, &fn);
    } else if (nKind != 0xFFFF) {
        info = GetLeftButtonInfo(nKind, &fn);
    }
    // A function other than 3413 and 0 is a shortcut, and it brings the right button of kind 1
    // with it.
    if (fn != 3413 && fn != 0) {
        m_bHqTitle = 1;
        SetRightButtonItem(1);
    }
    if (m_titleView)
        SetTitleImageView();
    else
        CreateTitleView();
    if (!m_titleView)
        return;
    removeTagged(m_titleView.get(), kShortcutTag);
    if (m_bTitleHor == 1)
        return;
    // strnlen stops at 16 bytes even if no zero byte ends the name. Function 3413 comes with an
    // empty name, so its text falls back to 返回.
    std::string text = !title.empty() ? title
                       : info && info->m_cStockName[0] ? std::string(info->m_cStockName, strnlen(info->m_cStockName, 16))
                                                        : std::string("返回");
    // A shortcut with its default action goes inside the title view and takes 75 from the labels'
    // room; otherwise the button becomes a bar item and the labels start at 0.
    if (!action && m_bHqTitle) {
        auto b = QPVUINavgationbarView::make(text, fn, selfAction(&QPVUIBaseTitleVC::OnLeftItem), true);
        b->setTag(kShortcutTag);
        b->actionid = fn;
        m_titleView->addSubview(b);
        m_lLeftbtnWidth = 75;
        navigationItem().setTitleView(m_titleView);
    } else {
        auto b = QPVUINavgationbarView::make(text, fn, action ? action : selfAction(&QPVUIBaseTitleVC::OnLeftItem),
                                             true);
        b->setTag(kShortcutTag);
        b->actionid = fn;
        navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(b));
        m_lLeftbtnWidth = 0;
    }
    // 999 is 0x3E7, whose top hex digit is 0, so the code above gave it a back button; the blank
    // button without an action now replaces that in the bar.
    if (nKind == 999) {
        if (!this->title().empty())
            SetFirstTitleView(this->title());
        auto blank = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, 44));
        // The bar's own image of the theme: the black one would show as a block on the white theme's bar.
        const char* bar = QPVIsBlackTheme() ? "QPVnavbarbg.png" : "QPVnavbarbgwhite.png";
        blank->setBackgroundImage(gfx::Image::named(bar), ui::ControlStateNormal);
        blank->setBackgroundImage(gfx::Image::named(bar), ui::ControlStateHighlighted);
        navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(blank));
        m_lLeftbtnWidth = 0;
    } else if (nKind != 0) {
        SetTitleView(&m_pStock);
    } else if (!this->title().empty()) {
        SetFirstTitleView(this->title());
    }
}

void QPVUIBaseTitleVC::SetRightButtonItem(int32_t nKind) {
    if (nKind == 1)
        SetRightButtonItem(nKind, "换 股", selfAction(&QPVUIBaseTitleVC::OnRightItem));
    else
        SetRightButtonItem(nKind, std::string(), selfAction(&QPVUIBaseTitleVC::OnRootView));
}

void QPVUIBaseTitleVC::SetRightButtonItem(int32_t nKind, const std::string& title, std::function<void()> action) {
    navigationItem().setRightBarButtonItem(nullptr);
    if (nKind == 0 || nKind == -1)
        return;
    auto b = QPVUINavgationbarView::make(title, nKind, std::move(action), false);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(b));
}

void QPVUIBaseTitleVC::OnLeftItem() {
    QPVUINavgationbarView* b = nullptr;
    // The button may be the bar item or the shortcut in the title view, so both places are tried;
    // a custom view of another type counts as not found.
    if (auto& item = navigationItem().leftBarButtonItem())
        b = dynamic_cast<QPVUINavgationbarView*>(item->customView().get());
    if (!b && m_titleView)
        b = dynamic_cast<QPVUINavgationbarView*>(subviewWithTag(*m_titleView, kShortcutTag).get());
    if (!b)
        return;
    // The number waits in a global because the delayed handler is static and gets no button. The
    // timer captures nothing of the screen, so it does not depend on the screen still being there.
    g_nLeftButtonInfo = b->actionid;
    core::Timer::once(kLeftDelay, [] { OnLeftItemDelay(); });
}

void QPVUIBaseTitleVC::OnLeftItemDelay() {
    int32_t n = g_nLeftButtonInfo;
    g_nLeftButtonInfo = -1;
    // The number alone: the button carries no stock.
    QPVUIBaseVCMsg::OnMsg(n, {}, 0);
}

void QPVUIBaseTitleVC::OnQueryStock() { QPVUIBaseVCMsg::OnMsg(3408, {}, 0); }
void QPVUIBaseTitleVC::OnRootView() { QPVUIBaseVCMsg::OnMsg(3400, {}, 0); }

// Direct subviews resign here, not deeper ones. The list is copied because a resign may change it.
void QPVUIBaseTitleVC::OnCloseKeybord() {
    QPVUIBaseKeybordView::HideNumberKeyboard();
    if (isViewLoaded())
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(view()->subviews()))
            v->resignFirstResponder();
}

// Moves the content into a scroll view 372 high whose content is nExtra taller: 100 gives 472.
// Toolbars stay on the view itself. Call it once per view, as a second call would put the first
// scroll view inside the new one.
void QPVUIBaseTitleVC::SetScrollViewHeight(int32_t nExtra) {
    if (nExtra <= 0)
        return;
    auto& v = view();
    auto scroll = std::make_shared<QPVUIBaseKeybordScrollView>(ui::Rect(0, 0, 320, 372));
    scroll->setBackgroundColor(v->backgroundColor());
    scroll->setContentSize(ui::Size(320, 372 + static_cast<float>(nExtra)));
    scroll->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    // Removal changes the live list, so the loop runs over a copy, which also owns the views while
    // they change parents.
    for (auto& sub : std::vector<std::shared_ptr<ui::View>>(v->subviews())) {
        if (dynamic_cast<ui::Toolbar*>(sub.get()))
            continue;
        sub->removeFromSuperview();
        scroll->addSubview(sub);
    }
    v->addSubview(scroll);
}

// Answers 1 when the stock changed, 0 when it is null or has the code already held. Null keeps
// m_pStock but brings back the button of kind 0.
int QPVUIBaseTitleVC::SetStock(const StockUserInfo* pStock) {
    if (!pStock) {
        QPVConsole("TitleVc Stock NULL");
        SetLeftButtonItem(0);
        m_lTitleNum = 1;
        return 0;
    }
    // The code alone decides: a different name under the same code is not taken over.
    if (QPVComCodeInfo(&pStock->m_ciStockCode, &m_pStock.m_ciStockCode) == 0)
        return 0;
    m_pStock = *pStock;
    SetLeftButtonItem(m_pStock.m_ciStockCode.m_cCodeType);
    if (isViewLoaded())
        if (auto* v = dynamic_cast<QPVUIBaseView*>(view().get()))
            v->SetStock(&m_pStock);
    return 1;
}

void QPVUIBaseTitleVC::ViewControlSetTitle() { SetTitleView(&m_pStock); }

void QPVUIBaseTitleVC::SetTitleView(const StockUserInfo* pStock) {
    if (pStock && pStock->m_cStockName[0] != 0) {
        QPVCHqDataBuffer name = GetStockInfoName(*pStock);
        // The seven zeroed bytes hold the six of the code and the terminator that memcpy does not
        // bring. If no valid name comes back, the first label is empty and the code still shows.
        char code[7] = {};
        std::memcpy(code, pStock->m_ciStockCode.m_cCode, 6);
        SetTitleView(name.IsValid() && name.m_lpszBuffer() ? std::string(name.m_lpszBuffer()) : std::string(), code);
        return;
    }
    if (!title().empty())
        SetFirstTitleView(title());
}

void QPVUIBaseTitleVC::SetFirstTitleView(const std::string& text) { SetTitleView(text, std::string(), std::string()); }

void QPVUIBaseTitleVC::SetTitleView(const std::string& first, const std::string& second) {
    SetTitleView(first, second, std::string());
}

void QPVUIBaseTitleVC::SetTitleView(const std::string& first, const std::string& second, const std::string& third) {
    m_lTitleNum = 3;
    float w = 100;
    // One label takes the bar's width less 150, two get 90 apiece, three get 100. With m_bTitleHor
    // at 2 the second and third texts are dropped.
    if (second.empty() || m_bTitleHor == 2) {
        m_lTitleNum = 1;
        w = static_cast<float>(m_lNavWidth - 150);
    } else if (third.empty()) {
        m_lTitleNum = 2;
        w = 90;
    }
    if (!m_titleView)
        CreateTitleView();
    if (!m_titleView)
        return;
    // Three labels, or m_bTitleHor at 1, take the bar for themselves, so the buttons on both sides
    // go. This has to come before x0 is read: with the button width back at 0 the labels start at
    // 0, 100 and 200.
    if (m_bTitleHor == 1 || m_lTitleNum == 3) {
        m_lLeftbtnWidth = 0;
        navigationItem().setLeftBarButtonItem(nullptr);
        navigationItem().setRightBarButtonItem(nullptr);
        removeTagged(m_titleView.get(), kShortcutTag);
        w = 100;
    }
    const float h = static_cast<float>(m_lNavHeight);
    const float x0 = static_cast<float>(m_lLeftbtnWidth);
    auto place = [&](int i, const std::string& text) {
        auto existing = std::dynamic_pointer_cast<ui::Label>(subviewWithTag(*m_titleView, kLabelTags[i]));
        // After a shortcut 75 wide, two labels start at 75 and 165 and end at 255, inside the 260
        // frame set below.
        ui::Rect frame(x0 + w * static_cast<float>(i), 0, w, h);
        // Font and colour are chosen once, when the label is made; later calls change its frame
        // and text.
        if (!existing) {
            existing = std::make_shared<ui::Label>(frame);
            existing->setTag(kLabelTags[i]);
            existing->setFont(gfx::Font::systemFont(20));
            existing->setTextAlignment(gfx::TextAlignment::Center);
            existing->setBackgroundColor(gfx::Color::clear());
            existing->setTextColor(i == 0 && m_lTitleNum == 1 ? gfx::Color::white() : kYellow);
            if (i == 0) {
                existing->setAdjustsFontSizeToFitWidth(true);
                existing->setMinimumFontSize(14);
            }
            m_titleView->addSubview(existing);
        }
        existing->setFrame(frame);
        existing->setText(text);
    };
    place(0, first);
    // Labels left from an earlier, longer title are taken out, or their old text would stay.
    if (m_lTitleNum == 1) {
        removeTagged(m_titleView.get(), kLabelTags[1]);
        removeTagged(m_titleView.get(), kLabelTags[2]);
    } else {
        place(1, second);
        if (m_lTitleNum == 2) {
            removeTagged(m_titleView.get(), kLabelTags[2]);
            m_titleView->setFrame(ui::Rect(0, 0, 260, 44));
        } else {
            place(2, third);
        }
    }
    navigationItem().setTitleView(m_titleView);
}

// Makes the title view on the first call; later ones put the same view back on the navigation item
// and refresh its image. With m_bTitleHor at 1 the size becomes 500 by 32, set first because a new
// view's frame is built from these fields.
void QPVUIBaseTitleVC::CreateTitleView() {
    if (m_bTitleHor == 1) {
        m_lNavWidth = 500;
        m_lNavHeight = 32;
        m_bHqTitle = 1;
        if (m_titleView) {
            m_titleView->setFrame(ui::Rect(-10, 0, 500, 32));
            removeTagged(m_titleView.get(), kShortcutTag);
        }
    }
    if (m_titleView) {
        navigationItem().setTitleView(m_titleView);
        SetTitleImageView();
        return;
    }
    ui::Rect frame(-10, 0, static_cast<float>(m_lNavWidth), static_cast<float>(m_lNavHeight));
    m_titleView = std::make_shared<ui::View>(frame);
    auto image = std::make_shared<ui::ImageView>(frame);
    image->setTag(kImageTag);
    m_titleView->addSubview(image);
    navigationItem().setTitleView(m_titleView);
    SetTitleImageView();
}

// Reads the theme again on each call, so a changed flag shows when the bar is next refreshed.
void QPVUIBaseTitleVC::SetTitleImageView() {
    if (!m_titleView)
        return;
    if (auto* image = dynamic_cast<ui::ImageView*>(subviewWithTag(*m_titleView, kImageTag).get()))
        image->setImage(gfx::Image::named(QPVIsBlackTheme() ? "QPVnavbarbg.png" : "QPVnavbarbgwhite.png"));
}

// Calls the platform base directly, so the background and buttons set in
// QPVUIBaseTitleVC::viewDidLoad are not applied.
void QPVUIBaseTableTitleVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().setHidesBackButton(true);
    ViewControlSetTitle();
}

void QPVUIBaseTableTitleVC::ViewControlSetTitle() {
    navigationItem().setHidesBackButton(true);
    // Built once: the label takes title() at that moment and later calls leave its text alone,
    // while the back button below is made anew each time.
    if (!m_titleView) {
        m_titleView = std::make_shared<ui::View>(ui::Rect(-10, 0, 340, 44));
        auto image = std::make_shared<ui::ImageView>(ui::Rect(-10, 0, 340, 44));
        image->setTag(kImageTag);
        m_titleView->addSubview(image);
        auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 170, 44));
        label->setTag(kLabelTags[0]);
        label->setFont(gfx::Font::systemFont(20));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(14);
        label->setTextColor(gfx::Color::white());
        label->setBackgroundColor(gfx::Color::clear());
        label->setText(title());
        m_titleView->addSubview(label);
        SetTitleImageView();
        navigationItem().setTitleView(m_titleView);
    }
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto back = QPVUINavgationbarView::make("", -100, [weak] {
        if (auto self = std::dynamic_pointer_cast<QPVUIBaseTableTitleVC>(weak.lock()))
            self->OnReturnBack();
    }, true);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    navigationItem().setRightBarButtonItem(nullptr);
}

// Sends the same number as the left button of kind 0.
void QPVUIBaseTableTitleVC::OnReturnBack() { QPVUIBaseVCMsg::OnMsg(3413, {}, 0); }
