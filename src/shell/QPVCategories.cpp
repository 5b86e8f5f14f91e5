/*
 * Splits strings, formats numbers and dresses views and navigation items for other screens. The
 * functions keep no state between calls; both background setters go through addBackdrop.
 */
#include "shell/QPVCategories.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Works on whole characters, not bytes, so a multi-byte separator can't match part of another
// character. With separators ",;" the text "a,b;;c" gives a, b, c.
std::vector<std::string> tokensSeparatedByCharactersFromSet(const std::string& text,
                                                            const std::string& separators) {
    const std::u32string seps = ui::toChars(separators);
    std::vector<std::string> out;
    std::u32string run;
    for (char32_t c : ui::toChars(text)) {
        if (seps.find(c) != std::u32string::npos) {
            if (!run.empty())
                out.push_back(ui::fromChars(run));
            run.clear();
        } else {
            run.push_back(c);
        }
    }
    if (!run.empty())
        out.push_back(ui::fromChars(run));
    return out;
}

std::string stringFromfloatValue(double v, int32_t n) {
    // More decimals than a double carries make no sense; a negative count is none.
    const int digits = std::clamp(n, 0, 17);
    // The negated test also turns NaN into "0". For n = 2 the limit is 0.001, so 0.0005 gives "0"
    // while 0.004 gives "0.00".
    if (!(v >= 1.0 / std::pow(10.0, n + 1)))
        return "0";
    // The largest double has 309 digits before the point; with the point, 17 decimals and the
    // terminator it still fits.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

namespace {

void addBackdrop(ui::View& view, const gfx::Image& image) {
    if (!image)
        return;
    auto iv = std::make_shared<ui::ImageView>(image);
    // Placed at 0, 0 because a subview's frame is in its parent's coordinates. Index 0 puts it
    // behind the others.
    iv->setFrame(ui::Rect(0, 0, view.frame().size.width, view.frame().size.height));
    view.insertSubview(iv, 0);
}

} // namespace

void setupBackgroudImage(ui::View& view, const gfx::Image& image) {
    addBackdrop(view, image);
}

void setBackgroundImage(ui::NavigationBar& bar, const gfx::Image& image) {
    addBackdrop(bar, image);
}

void setTitle(ui::NavigationItem& item, const std::string& text, const gfx::Font& font,
              const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>(ui::Rect(60, 0, 200, 44));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    // The left button is looked at once, here, so it has to be set on the item before the title.
    label->setTextAlignment(item.leftBarButtonItem() ? ui::TextAlignment::Left : ui::TextAlignment::Center);
    item.setTitleView(label);
}
