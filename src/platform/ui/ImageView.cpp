/*
 * Draws one of two images into the view's bounds. The setters store state and ask for a redraw,
 * and drawRect then decides everything afresh: which image, then nine-slice or plain, then the
 * target rectangle for the content mode.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(const gfx::Image& image) : ImageView(Rect(Point(), image.size())) { m_image = image; }

void ImageView::setImage(const gfx::Image& img, float leftCap, float topCap) {
    m_image = img;
    // Negative caps become 0, which drawRect reads as "no cap". Leaving the arguments out also
    // clears caps set earlier.
    m_leftCap = std::max(0.0f, leftCap);
    m_topCap = std::max(0.0f, topCap);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const gfx::Image& img) {
    m_highlightedImage = img;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
    m_highlighted = h;
    setNeedsDisplay();
}

Size ImageView::sizeThatFits(Size) const { return m_image.size(); }

void ImageView::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    // A highlighted view without a highlighted image keeps showing the normal one.
    const gfx::Image& img = m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage : m_image;
    if (!g || img.isNull())
        return;
    Rect b = bounds();
    Size s = img.size();
    // One cap is enough to choose the nine-slice path, where the content mode plays no part.
    if (m_leftCap > 0 || m_topCap > 0) {
        g->drawImageNineSlice(img, b, m_leftCap, m_topCap);
        return;
    }
    Rect r = b;
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        if (s.width <= 0 || s.height <= 0)
            return;
        // A 100 x 50 image in 200 x 200 bounds has ratios 2 and 4. Fit takes 2 and gives 200 x 100
        // at y 50; fill takes 4 and gives 400 x 200 at x -100, beyond the bounds.
        float k = contentMode() == ContentMode::ScaleAspectFit ? std::min(b.size.width / s.width, b.size.height / s.height)
                                                               : std::max(b.size.width / s.width, b.size.height / s.height);
        Size d(s.width * k, s.height * k);
        r = Rect(b.midX() - d.width / 2, b.midY() - d.height / 2, d.width, d.height);
        break;
    }
    default: {
        // Unscaled, placed by the mode.
        ContentMode m = contentMode();
        // Starts centred on both axes; each test below moves one axis, so Left changes only x
        // while TopLeft changes both.
        float x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
        if (m == ContentMode::Left || m == ContentMode::TopLeft || m == ContentMode::BottomLeft)
            x = b.minX();
        if (m == ContentMode::Right || m == ContentMode::TopRight || m == ContentMode::BottomRight)
            x = b.maxX() - s.width;
        if (m == ContentMode::Top || m == ContentMode::TopLeft || m == ContentMode::TopRight)
            y = b.minY();
        if (m == ContentMode::Bottom || m == ContentMode::BottomLeft || m == ContentMode::BottomRight)
            y = b.maxY() - s.height;
        r = Rect(x, y, s.width, s.height);
    }
    }
    g->drawImage(img, r);
}

} // namespace ui
