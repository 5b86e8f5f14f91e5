#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image, scaled to fill by default. No touches by default.
// A left cap width > 0 draws the image in three slices (left cap, a stretched
// one-point column, the rest as the right cap), like a stretchable image.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(const gfx::Image& image);

    const gfx::Image& image() const { return m_image; }
    void setImage(const gfx::Image& img, float leftCapWidth = 0);
    const gfx::Image& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const gfx::Image& img);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);
    float leftCapWidth() const { return m_leftCap; }

    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;

private:
    gfx::Image m_image;
    gfx::Image m_highlightedImage;
    float m_leftCap = 0;
    bool m_highlighted = false;
};

} // namespace ui
