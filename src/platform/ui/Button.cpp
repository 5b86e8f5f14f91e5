/*
 * Draws a push button whose title, colours, images and backgrounds are kept in maps keyed by
 * control state. The setters write one entry and ask for a redraw; reading goes through lookup(),
 * which falls back to less specific states. drawRect paints from back to front: the shape of the
 * button type, the background image, the image, then the title. Image and title are placed by two
 * rect methods that work from the same content rectangle, which is the bounds less the content
 * insets.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <cmath>

namespace ui {

Button::Button(const Rect& frame, ButtonType type) : Control(frame), m_type(type) {
    // The label serves here as a holder of settings: measuring and drawing take its font and
    // shadow offset, while drawRect paints the text itself.
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setFont(gfx::Font::boldSystemFont(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::MiddleTruncation);
    m_titleLabel->setShadowOffset(Size(0, 0));
    setOpaque(false);
    if (type == ButtonType::RoundedRect) {
        m_titleColors[ControlStateNormal] = gfx::Color(0.196f, 0.31f, 0.522f, 1);
        // White, to stand out on the blue gradient that drawRect uses for a pressed rounded
        // button.
        m_titleColors[ControlStateHighlighted] = gfx::Color::white();
    } else {
        m_titleColors[ControlStateNormal] = gfx::Color::white();
    }
    if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight || type == ButtonType::InfoDark ||
        type == ButtonType::ContactAdd) {
        Rect f = frame;
        // The default size applies only if neither dimension is given; a frame of 40 x 0 is left
        // alone.
        if (f.size.width <= 0 && f.size.height <= 0)
            setFrame(Rect(f.origin.x, f.origin.y, 29, 31));
    }
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(Rect(), type); }

// Looks for the exact state mask first and for the normal entry last. With entries for normal and
// selected only, highlighted-and-selected misses twice and then finds selected, while highlighted
// alone goes straight to normal. An entry that holds an empty value still counts as found and
// stops the fallback. The result is null if nothing matches, and otherwise points into the map, so
// it mustn't outlive the entry.
template <class T>
const T* Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
    auto it = m.find(state);
    if (it != m.end())
        return &it->second;
    // Highlighted-and-selected falls back on highlighted, then selected.
    if ((state & ControlStateHighlighted) && (state & ControlStateSelected)) {
        if ((it = m.find(ControlStateHighlighted)) != m.end())
            return &it->second;
        if ((it = m.find(ControlStateSelected)) != m.end())
            return &it->second;
    }
    it = m.find(ControlStateNormal);
    return it != m.end() ? &it->second : nullptr;
}

void Button::setTitle(const std::string& t, unsigned state) {
    m_titles[state] = t;
    setNeedsDisplay();
}
std::string Button::titleForState(unsigned state) const {
    auto* v = lookup(m_titles, state);
    return v ? *v : std::string();
}
void Button::setTitleColor(const gfx::Color& c, unsigned state) {
    m_titleColors[state] = c;
    setNeedsDisplay();
}
gfx::Color Button::titleColorForState(unsigned state) const {
    auto* v = lookup(m_titleColors, state);
    return v ? *v : gfx::Color::white();
}
void Button::setTitleShadowColor(const gfx::Color& c, unsigned state) {
    m_shadowColors[state] = c;
    setNeedsDisplay();
}
gfx::Color Button::titleShadowColorForState(unsigned state) const {
    auto* v = lookup(m_shadowColors, state);
    return v ? *v : gfx::Color::clear();
}
void Button::setImage(const gfx::Image& img, unsigned state) {
    m_images[state] = img;
    setNeedsDisplay();
}
gfx::Image Button::imageForState(unsigned state) const {
    auto* v = lookup(m_images, state);
    return v ? *v : gfx::Image();
}
void Button::setBackgroundImage(const gfx::Image& img, unsigned state, float leftCap, float topCap) {
    // Negative caps become 0; with both at 0, drawRect stretches the whole image instead of
    // slicing it.
    m_backgrounds[state] = {img, std::max(0.0f, leftCap), std::max(0.0f, topCap)};
    setNeedsDisplay();
}
gfx::Image Button::backgroundImageForState(unsigned state) const {
    auto* v = lookup(m_backgrounds, state);
    return v ? v->image : gfx::Image();
}
void Button::setContentEdgeInsets(const EdgeInsets& e) {
    m_contentInsets = e;
    setNeedsDisplay();
}
void Button::setTitleEdgeInsets(const EdgeInsets& e) {
    m_titleInsets = e;
    setNeedsDisplay();
}
void Button::setImageEdgeInsets(const EdgeInsets& e) {
    m_imageInsets = e;
    setNeedsDisplay();
}
// drawRect chooses colours and images by the control's state, so this and the two setters below
// must ask for a redraw as well as pass the flag on.
void Button::setHighlighted(bool h) {
    Control::setHighlighted(h);
    setNeedsDisplay();
}
void Button::setSelected(bool s) {
    Control::setSelected(s);
    setNeedsDisplay();
}
void Button::setEnabled(bool e) {
    Control::setEnabled(e);
    setNeedsDisplay();
}

Size Button::titleSize() const {
    std::string t = currentTitle();
    // No title means no height either, rather than that of an empty line, so the image alone sets
    // the size.
    if (t.empty())
        return {};
    return gfx::measureLine(t, m_titleLabel->font());
}

// The proposed size is ignored. An image of 20 x 20, a title of 50 x 18 and content insets of 5 on
// each side need 80 x 30; a background of 100 x 29 raises that to 100 x 30. Title and image insets
// don't count. Rounding up keeps a fractional title width from being cut short.
Size Button::sizeThatFits(Size) const {
    Size img = currentImage().size();
    Size t = titleSize();
    float w = img.width + t.width + m_contentInsets.left + m_contentInsets.right;
    float h = std::max(img.height, t.height) + m_contentInsets.top + m_contentInsets.bottom;
    Size bg = currentBackgroundImage().size();
    return Size(std::ceil(std::max(w, bg.width)), std::ceil(std::max(h, bg.height)));
}

// Image and title side by side, placed as a group by the content alignment.
Rect Button::imageRectForContentRect(const Rect& c) const {
    Size img = currentImage().size();
    Size t = titleSize();
    // The title's width counts here so that the pair is centred as one. In a content rectangle 100
    // wide starting at 0, an image 20 wide and a title 50 wide make a group of 70: the image
    // starts at 15 and the title at 35.
    float groupW = img.width + t.width;
    float x = contentHorizontalAlignment() == ContentHorizontalAlignment::Left    ? c.minX()
              : contentHorizontalAlignment() == ContentHorizontalAlignment::Right ? c.maxX() - groupW
                                                                                   : c.minX() + (c.size.width - groupW) / 2;
    float y = contentVerticalAlignment() == ContentVerticalAlignment::Top      ? c.minY()
              : contentVerticalAlignment() == ContentVerticalAlignment::Bottom ? c.maxY() - img.height
                                                                                : c.minY() + (c.size.height - img.height) / 2;
    return insetRect(Rect(x, y, img.width, img.height), m_imageInsets);
}

Rect Button::titleRectForContentRect(const Rect& c) const {
    Size img = currentImage().size();
    Size t = titleSize();
    float avail = std::max(0.0f, c.size.width - img.width);
    // The title gets at most what the image leaves: 80 of 100 beside an image 20 wide, and never
    // less than 0.
    float tw = std::min(t.width, avail);
    float groupW = img.width + tw;
    float x = contentHorizontalAlignment() == ContentHorizontalAlignment::Left    ? c.minX()
              : contentHorizontalAlignment() == ContentHorizontalAlignment::Right ? c.maxX() - groupW
                                                                                   : c.minX() + (c.size.width - groupW) / 2;
    float y = contentVerticalAlignment() == ContentVerticalAlignment::Top      ? c.minY()
              : contentVerticalAlignment() == ContentVerticalAlignment::Bottom ? c.maxY() - t.height
                                                                                : c.minY() + (c.size.height - t.height) / 2;
    // The title's insets come last and affect only this rectangle, so they don't move the image.
    return insetRect(Rect(x + img.width, y, tw, t.height), m_titleInsets);
}

void Button::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    unsigned st = state();
    // Fading a disabled button can be switched off, for buttons that bring their own disabled
    // look.
    bool dim = !isEnabled() && m_adjustDisabled;

    if (m_type == ButtonType::RoundedRect) {
        Rect r = b.insetBy(0.5f, 0.5f);
        if (isHighlighted())
            draw::fillVerticalGradient(r, 9, gfx::Color(0.02f, 0.55f, 0.96f, 1), gfx::Color(0.0f, 0.36f, 0.9f, 1));
        else
            draw::fillRoundedRect(r, 9, gfx::Color::white());
        draw::strokeRoundedRect(r, 9, gfx::Color::gray(0.55f), 1);
    } else if (m_type == ButtonType::DetailDisclosure || m_type == ButtonType::InfoLight ||
               m_type == ButtonType::InfoDark || m_type == ButtonType::ContactAdd) {
        // The circle fits the shorter side with a margin of 2: in 29 x 31 it is 25 across and
        // starts at (2, 3).
        float d = std::min(b.size.width, b.size.height) - 4;
        Rect c(b.midX() - d / 2, b.midY() - d / 2, d, d);
        gfx::Color fill = m_type == ButtonType::InfoLight ? gfx::Color::white()
                          : m_type == ButtonType::InfoDark ? gfx::Color::gray(0.3f)
                                                           : gfx::Color(0.14f, 0.44f, 0.95f, 1);
        draw::fillEllipse(c, isHighlighted() ? fill.withAlpha(0.6f) : fill);
        gfx::Color mark = m_type == ButtonType::InfoLight ? gfx::Color::gray(0.2f) : gfx::Color::white();
        if (m_type == ButtonType::ContactAdd) {
            draw::line(Point(c.midX() - d / 4, c.midY()), Point(c.midX() + d / 4, c.midY()), mark, 2.5f);
            draw::line(Point(c.midX(), c.midY() - d / 4), Point(c.midX(), c.midY() + d / 4), mark, 2.5f);
        } else {
            // A chevron pointing right.
            g->setStrokeColor(mark);
            g->setLineWidth(2.5f);
            g->beginPath();
            g->moveTo(c.midX() - d / 8, c.midY() - d / 4);
            g->addLineTo(c.midX() + d / 8, c.midY());
            g->addLineTo(c.midX() - d / 8, c.midY() + d / 4);
            g->strokePath();
        }
    }

    // Uses lookup() directly because the caps are needed along with the image. A null image stored
    // for a state hides the normal background in that state.
    if (auto* bg = lookup(m_backgrounds, st); bg && !bg->image.isNull()) {
        g->saveGState();
        // Multiplies the alpha in force rather than replacing it, so a context already at 0.8
        // draws at 0.4.
        if (dim)
            g->setAlpha(g->alpha() * 0.5f);
        if (bg->leftCap > 0 || bg->topCap > 0)
            g->drawImageNineSlice(bg->image, b, bg->leftCap, bg->topCap);
        else
            g->drawImage(bg->image, b);
        g->restoreGState();
    }

    Rect content = insetRect(b, m_contentInsets);
    gfx::Image img = currentImage();
    if (!img.isNull()) {
        g->saveGState();
        // Only an image stored for exactly this state counts as the button's own pressed look. Any
        // other image is faded to show the press, unless the disabled fade applies, which goes
        // first.
        bool ownHighlight = isHighlighted() && m_images.count(st);
        if (dim)
            g->setAlpha(g->alpha() * 0.5f);
        else if (isHighlighted() && !ownHighlight && m_adjustHighlighted)
            g->setAlpha(g->alpha() * 0.6f);
        g->drawImage(img, imageRectForContentRect(content));
        g->restoreGState();
    }

    std::string title = currentTitle();
    if (!title.empty()) {
        Rect tr = titleRectForContentRect(content);
        const gfx::Font& f = m_titleLabel->font();
        // The text may use all the room beside the image, even if insets made its rectangle
        // narrower: with a rectangle of 50, content of 100 and an image of 20 the limit is 80.
        std::string shown = gfx::truncateTail(title, f, std::max(tr.size.width, content.size.width - img.size().width));
        gfx::Color colour = titleColorForState(st);
        // A colour set for the disabled state is taken as it is; a colour found by fallback is
        // halved in alpha.
        if (dim && !m_titleColors.count(ControlStateDisabled))
            colour = colour.withAlpha(colour.a * 0.5f);
        g->saveGState();
        gfx::Color shadow = titleShadowColorForState(st);
        // Clear is what the lookup gives when no shadow colour was set, so by default there is no
        // shadow.
        if (!shadow.isClear())
            g->setShadow(m_titleLabel->shadowOffset(), 0, shadow);
        // Measured again because truncation may have changed the width; the text is centred on its
        // rectangle and can extend past both sides evenly.
        float w = f.advance(shown);
        draw::text(shown, Point(tr.minX() + (tr.size.width - w) / 2, tr.minY()), f, colour);
        g->restoreGState();
    }
}

} // namespace ui
