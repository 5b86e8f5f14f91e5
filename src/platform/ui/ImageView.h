#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image, scaled to fill by default. No touches by default.
// Caps make it a stretchable image: a left cap width > 0 stretches only the
// one-point column after the left cap (the rest is the right cap), a top cap
// height > 0 only the one-point row after the top cap; a cap of 0 scales the
// image along that axis.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(const gfx::Image& image);

    const gfx::Image& image() const { return m_image; }
    void setImage(const gfx::Image& img, float leftCapWidth = 0, float topCapHeight = 0);
    const gfx::Image& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const gfx::Image& img);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);
    float leftCapWidth() const { return m_leftCap; }
    float topCapHeight() const { return m_topCap; }

    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;

private:
    gfx::Image m_image;
    gfx::Image m_highlightedImage;
    float m_leftCap = 0;
    float m_topCap = 0;
    bool m_highlighted = false;
};

} // namespace ui
