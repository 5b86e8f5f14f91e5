/*
 * Holds one image handle and draws it on the current graphics context. The create and load methods
 * replace the handle and set m_bRef to record whether the image counts as borrowed. Both draw
 * methods only work out a float rectangle and leave the rest to drawInto, which sets blending and
 * opacity for that one draw.
 */
#include "base/QPVCMacImage.h"

#include "base/QPVVraFunc.h"
#include "platform/gfx/Context.h"

#include <algorithm>

gfx::Image QPVCMacImage::LoadName(const char* szName) {
    if (!szName)
        return {};
    return gfx::Image::named(AllocMultChar(szName));
}

QPVCMacImage* QPVCMacImage::CreateImageName(const char* szName) {
    m_hImage = LoadName(szName);
    m_bRef = 0;
    return this;
}

QPVCMacImage* QPVCMacImage::CreateImageCopy(const gfx::Image& image) {
    m_hImage = image;
    m_bRef = 1;
    return this;
}

void QPVCMacImage::LoadImageName(const char* szName) {
    DeleteObject();
    CreateImageName(szName);
}

void QPVCMacImage::LoadImageUIImage(const gfx::Image& image) {
    DeleteObject();
    m_hImage = image;
    m_bRef = 0;
}

void QPVCMacImage::LoadImageUICopy(const gfx::Image& image) {
    DeleteObject();
    CreateImageCopy(image);
}

std::shared_ptr<QPVCMacImage> QPVCMacImage::getCopy() const {
    auto copy = std::make_shared<QPVCMacImage>();
    copy->CreateImageCopy(m_hImage);
    return copy;
}

void QPVCMacImage::DeleteObject() {
    // Bitmaps are shared: letting go never disturbs another holder.
    m_hImage = gfx::Image();
    m_bRef = 0;
}

QPVCVraSize QPVCMacImage::GetImageSize() const {
    gfx::Size s = m_hImage.size();
    // Truncation drops fractions, so 10.5 points is reported as 10, while DrawImagePoint draws
    // with the full 10.5.
    return {static_cast<int32_t>(s.width), static_cast<int32_t>(s.height)};
}

namespace {

void drawInto(const gfx::Image& image, const gfx::Rect& r, int nFormat, int nMode) {
    gfx::Context* g = gfx::Context::current();
    if (image.isNull() || !g)
        return;
    // Blend mode and alpha are state of the shared context. Without this save and the restore at
    // the end they would carry over into whatever the pass draws next.
    g->saveGState();
    if (nMode < 1) {
        // Plain drawing: normal blending, fully opaque, whatever the pass set.
        g->setBlendMode(gfx::BlendMode::Normal);
        g->setAlpha(1.0f);
    } else {
        // nFormat matters only from nMode 1 upwards. For example nMode 50 draws at opacity 0.5,
        // and 250 is held at 1.
        g->setBlendMode(gfx::blendModeFromInt(nFormat));
        // Opacities over 100 percent are full opacity.
        g->setAlpha(std::min(1.0f, static_cast<float>(nMode) / 100.0f));
    }
    g->drawImage(image, r);
    g->restoreGState();
}

} // namespace

void QPVCMacImage::DrawImageRect(const QPVCVraRect& rect, int nFormat, int nMode) const {
    drawInto(m_hImage,
             gfx::Rect(static_cast<float>(rect.left), static_cast<float>(rect.top),
                       static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)),
             nFormat, nMode);
}

void QPVCMacImage::DrawImagePoint(QPVCVraPoint point, int nFormat, int nMode) const {
    // At its own size in points (a 2x bitmap keeps its point size).
    const gfx::Size s = m_hImage.size();
    drawInto(m_hImage, gfx::Rect(static_cast<float>(point.x), static_cast<float>(point.y), s.width, s.height),
             nFormat, nMode);
}
