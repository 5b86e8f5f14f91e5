/*
 * Draws a bar button and the bar's background with gradients, paths and text. A BarItemView wraps
 * either a shared item or a back title: its width and look are read from the item when asked for,
 * and a tap goes to the item's trigger() or to onBack. The tint and the dark flag come from
 * outside through setTint(), and drawing does nothing without a current graphics context.
 */
#include "platform/ui/BarItemView_p.h"

#include "platform/gfx/Font.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui::detail {

namespace {
gfx::Font itemFont() { return gfx::Font::boldSystemFont(12); }

// Linear blend of all four channels: f = 0 gives a, f = 1 gives b. Mixing 0.2 with white's 1 at
// 0.25 gives 0.4.
gfx::Color mix(const gfx::Color& a, const gfx::Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
} // namespace

BarItemView::BarItemView(const std::shared_ptr<BarButtonItem>& item, Kind kind, std::string backTitle)
    : Control(Rect(0, 0, 50, 30)), m_item(item), m_kind(kind), m_backTitle(std::move(backTitle)) {
    setOpaque(false);
    // The flag is copied when the view is made; trigger() tests the item's own flag again on a
    // tap.
    if (m_item)
        setEnabled(m_item->isEnabled());
    addTarget(ControlEventTouchUpInside, [this](Control&, const Event*) {
        if (m_kind == Kind::Back) {
            if (onBack)
                onBack();
        } else if (m_item) {
            m_item->trigger();
        }
    });
}

std::string BarItemView::text() const { return m_kind == Kind::Back ? m_backTitle : m_item ? m_item->title() : ""; }

// A width set on the item wins and skips the limits below. Otherwise the title is measured and
// padded, by 26 for the back button to make room for its point and by 20 for an item: a title 40
// wide gives 66 or 60. An image 60 wide would raise the latter to 72.
float BarItemView::preferredWidth() const {
    if (m_item && m_item->width() > 0)
        return m_item->width();
    if (m_item && m_item->isSystemItem() && m_item->systemItem() == BarButtonSystemItem::Add)
        return 34;
    float w = itemFont().advance(text()) + (m_kind == Kind::Back ? 26 : 20);
    if (m_item && !m_item->image().isNull())
        w = std::max(w, m_item->image().size().width + 12);
    return std::clamp(w, 34.0f, 300.0f);
}

void BarItemView::setTint(std::optional<gfx::Color> tint, bool dark) {
    m_tint = tint;
    m_dark = dark;
    setNeedsDisplay();
}

void BarItemView::setHighlighted(bool h) {
    Control::setHighlighted(h);
    setNeedsDisplay();
}

void BarItemView::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    const bool plain = m_kind == Kind::Item && m_item && m_item->style() == BarButtonItemStyle::Plain;
    const bool done = m_kind == Kind::Item && m_item && m_item->style() == BarButtonItemStyle::Done;
    gfx::Color base = m_tint ? *m_tint : m_dark ? gfx::Color(0.15f, 0.15f, 0.15f) : gfx::Color(0.33f, 0.43f, 0.58f);
    // Done keeps its blue even on a tinted bar.
    if (done)
        base = gfx::Color(0.17f, 0.40f, 0.85f);
    if (isHighlighted())
        base = mix(base, gfx::Color::black(), 0.35f);
    float alpha = isEnabled() ? 1.0f : 0.5f;
    // A plain item has no button body, so the base colour, with its tint and highlight, doesn't
    // show for it.
    if (!plain) {
        Rect r = b.insetBy(0.5f, 0.5f);
        g->saveGState();
        g->setAlpha(alpha);
        if (m_kind == Kind::Back) {
            // A button with its left end pointed.
            float tip = 12;
            g->beginPath();
            g->moveTo(r.minX(), r.midY());
            g->addLineTo(r.minX() + tip, r.minY());
            g->addLineTo(r.maxX() - 5, r.minY());
            // The angles are in radians, a quarter turn each: this arc rounds the top right
            // corner, and the next one the bottom right.
            g->addArc(r.maxX() - 5, r.minY() + 5, 5, -1.5708f, 0, false);
            g->addLineTo(r.maxX(), r.maxY() - 5);
            g->addArc(r.maxX() - 5, r.maxY() - 5, 5, 0, 1.5708f, false);
            g->addLineTo(r.minX() + tip, r.maxY());
            g->closePath();
            g->clip();
            g->drawLinearGradient(gfx::Gradient::twoColor(mix(base, gfx::Color::white(), 0.25f), base), Point(0, r.minY()),
                                  Point(0, r.maxY()));
        } else {
            draw::fillVerticalGradient(r, 5, mix(base, gfx::Color::white(), 0.25f), base);
            draw::strokeRoundedRect(r, 5, gfx::Color(0, 0, 0, 0.45f), 1);
        }
        // Drops the clip and the alpha, which would otherwise also affect the image or title drawn
        // next.
        g->restoreGState();
    }
    // An item's image takes the place of its title; the back button goes on to its text.
    if (m_item && !m_item->image().isNull() && m_kind == Kind::Item) {
        Size s = m_item->image().size();
        g->saveGState();
        g->setAlpha(alpha);
        g->drawImage(m_item->image(), Rect(b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height));
        g->restoreGState();
        return;
    }
    std::string t = text();
    if (t.empty())
        return;
    gfx::Font f = plain ? gfx::Font::boldSystemFont(20) : itemFont();
    float inner = b.size.width - (m_kind == Kind::Back ? 18 : 8);
    t = gfx::truncateTail(t, f, std::max(0.0f, inner));
    Size s = g->measureText(t, f);
    // The back title is centred in the part right of the point. For a button 66 wide, inner is 48,
    // and a title 40 wide starts at 12 + (48 - 6 - 40) / 2 = 13.
    float x = m_kind == Kind::Back ? b.minX() + 12 + (inner - 6 - s.width) / 2 : b.midX() - s.width / 2;
    // The disabled fade goes into the colour here, since the context's alpha has been restored.
    g->setFillColor(gfx::Color(1, 1, 1, alpha));
    g->drawText(t, Point(x, b.midY() - s.height / 2), f);
}

void drawBarBackground(const Rect& r, int barStyle, const std::optional<gfx::Color>& tint, const gfx::Image& image) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    if (!image.isNull()) {
        g->drawImage(image, r);
        return;
    }
    gfx::Color base = tint ? *tint : barStyle == 0 ? gfx::Color(0.43f, 0.52f, 0.64f) : gfx::Color(0.06f, 0.06f, 0.06f);
    float alpha = barStyle == 2 ? 0.75f : 1.0f;
    // The default style and tinted bars get a stronger sheen than the black ones. Style 2 is
    // translucent with a tint too, because alpha depends on the style alone.
    gfx::Color top = mix(base, gfx::Color::white(), barStyle == 0 || tint ? 0.35f : 0.18f).withAlpha(alpha);
    gfx::Color bottom = base.withAlpha(alpha);
    draw::fillVerticalGradient(r, 0, top, bottom);
    draw::line(Point(r.minX(), r.minY() + 0.5f), Point(r.maxX(), r.minY() + 0.5f), gfx::Color(1, 1, 1, 0.3f));
    draw::line(Point(r.minX(), r.maxY() - 0.5f), Point(r.maxX(), r.maxY() - 0.5f), gfx::Color(0, 0, 0, 0.5f));
}

} // namespace ui::detail
