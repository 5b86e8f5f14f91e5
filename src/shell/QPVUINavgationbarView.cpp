/*
 * Builds bar buttons whose look or place follows from an integer tag. The navigation button picks
 * images, frame and title from the tag, the side and the theme. The toolbar item wraps a real
 * button as its custom view and gets that button's frame from ButtonFrame, which reads place and
 * count out of the tag and widens it for long titles. In both, an empty function leaves the button
 * without a target.
 */
#include "shell/QPVUINavgationbarView.h"

#include "base/QPVCSystermConfig.h"
#include "shell/QPVTheme.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"

#include <algorithm>

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "返回" is 6 bytes but counts as
// 2.
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
} // namespace

QPVUINavgationbarView::QPVUINavgationbarView(const std::string& title, int32_t tag, std::function<void()> action,
                                             bool bLeft)
    : ui::Button(ui::Rect(0, 0, 50, 44)) {
    const bool black = QPVIsBlackTheme();
    const char* back = black ? "QPVnavbarbackbg.png" : "QPVnavbarbackbgwhite.png";
    const char* backDown = black ? "QPVnavbarbackDownbg.png" : "QPVnavbarbackDownbgwhite.png";
    if (bLeft) {
        // Tag 0 is tested before the title, so even a "返回" button shows the pressed image in both
        // states when its tag is 0.
        if (tag == 0) {
            setBackgroundImage(gfx::Image::named(backDown), ui::ControlStateNormal);
            setBackgroundImage(gfx::Image::named(backDown), ui::ControlStateHighlighted);
        } else if (tag == -100 || title == "返回") {
            setBackgroundImage(gfx::Image::named(back), ui::ControlStateNormal);
            setBackgroundImage(gfx::Image::named(backDown), ui::ControlStateHighlighted);
        } else {
            setFrame(ui::Rect(0, 7, 70, 30));
            setBackgroundImage(gfx::Image::named("QPVnavbarleftbg.png"), ui::ControlStateNormal);
            setBackgroundImage(gfx::Image::named("QPVnavbarleftDownbg.png"), ui::ControlStateHighlighted);
            setTitle(title, ui::ControlStateNormal);
            setTitle(title, ui::ControlStateHighlighted);
            titleLabel().setFont(gfx::Font::systemFont(15));
        }
    } else if (tag == 1 || tag == 2) {
        setFrame(ui::Rect(0, 7, 50, 30));
        if (tag == 1) {
            setBackgroundImage(gfx::Image::named("QPVnavbarrightbg.png"), ui::ControlStateNormal);
            setBackgroundImage(gfx::Image::named("QPVnavbarrightDownbg.png"), ui::ControlStateHighlighted);
        }
        // Tag 2 gets its title without a background image. Right-hand tags other than 1 and 2 get
        // neither and keep the 50 by 44 frame.
        setTitle(title, ui::ControlStateNormal);
        setTitle(title, ui::ControlStateHighlighted);
        titleLabel().setFont(gfx::Font::systemFont(15));
    }
    if (action)
        addTarget(ui::ControlEventTouchUpInside, [action](ui::Control&, const ui::Event*) { action(); });
    setTag(tag);
    actionid = tag;
}

ui::Rect QPVBarButtonItem::ButtonFrame(int32_t tag, const std::string* title) {
    int position = tag & 0xF;
    int count = (tag >> 4) & 0xF;
    if (count == 0)
        count = 6;
    float width = count <= 4 ? 80.0f : 66.0f;
    std::size_t chars = title ? charCount(*title) : 2;
    if (chars > 2 && !(title && *title == "F10"))
        width = std::max(width, 35.0f * static_cast<float>(chars));
    // Tag 0x43 is place 3 of 4: x = 2 * 320 / 4 - 5 = 155, width 80. A five-character title at
    // 0x44 is 175 wide and would start at 235; 410 passes 340, so the last button moves left to
    // 165.
    float x = static_cast<float>(position - 1) * 320.0f / static_cast<float>(count) - 5;
    if (position == count && x + width > 340)
        x = 340 - width;
    return ui::Rect(x, 0, width, 44);
}

QPVBarButtonItem::QPVBarButtonItem(const std::string& title, int32_t tag, std::function<void()> action) {
    // The caption returns before m_nsTitle and m_action are set, so it reports an empty title and
    // no action.
    if (tag == 0) {
        std::string caption = "沐 晖 交 易 行 情";
        if (g_pSystermConfig && g_pSystermConfig->m_nApplyCode != 1)
            caption = g_pSystermConfig->m_strCompanyName.GetNsString();
        initWithTitle(caption, ui::BarButtonItemStyle::Plain, {});
        setWidth(310);
        setEnabled(false);
        return;
    }
    m_nsTitle = title;
    m_action = std::move(action);
    initWithSystemItem(ui::BarButtonSystemItem::FlexibleSpace, {});
    auto b = std::make_shared<ui::Button>(ButtonFrame(tag, &title));
    b->setBackgroundImage(gfx::Image::named("QPVtoolbarBG.png"), ui::ControlStateHighlighted);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitle(title, ui::ControlStateHighlighted);
    // The handler captures a copy of the function rather than this, so it does not depend on the
    // item's lifetime.
    auto act = m_action;
    if (act)
        b->addTarget(ui::ControlEventTouchUpInside, [act](ui::Control&, const ui::Event*) { act(); });
    // The button keeps just its place: 0x43 leaves it with tag 3.
    b->setTag(tag & 0xF);
    setCustomView(b);
}

bool QPVBarButtonItem::IsHaveActionAndDelegate() const {
    return dynamic_cast<ui::Button*>(customView().get()) && static_cast<bool>(m_action);
}
