#pragma once
// An image of the drawing objects, by bundle name through the image cache, or
// referring to an image someone else holds.
#include "base/QPVCVraRect.h"
#include "platform/gfx/Image.h"

#include <cstdint>
#include <memory>

class QPVCMacImage {
public:
    QPVCMacImage() = default; // no image, m_bRef 0

    // The bundle image of that name; none for NULL or a name that cannot be loaded.
    static gfx::Image LoadName(const char* szName);

    // Holds LoadName of the name (owned). Answers this.
    QPVCMacImage* CreateImageName(const char* szName);
    // Refers to the image without owning it (m_bRef 1). Answers this.
    QPVCMacImage* CreateImageCopy(const gfx::Image& image);
    // DeleteObject, then as CreateImageName.
    void LoadImageName(const char* szName);
    // DeleteObject, then holds the same bitmap as its own.
    void LoadImageUIImage(const gfx::Image& image);
    // DeleteObject, then refers to the image, not owned.
    void LoadImageUICopy(const gfx::Image& image);
    // A new object referring to this one's image.
    std::shared_ptr<QPVCMacImage> getCopy() const;
    // Lets go of the image (an image owned elsewhere stays intact): none, m_bRef 0.
    void DeleteObject();

    // The size in points, truncated; (0, 0) without an image.
    QPVCVraSize GetImageSize() const;
    // Draws on the current drawing pass's target; nothing without an image or
    // a pass. nMode < 1: plain scaled drawing (normal blending, opaque, the
    // pass's alpha and blend mode set aside). Otherwise blend mode nFormat
    // (0 normal) at opacity nMode / 100, limited to 1.
    void DrawImageRect(const QPVCVraRect& rect, int nFormat, int nMode) const;
    // The same at a point, at the image's own size.
    void DrawImagePoint(QPVCVraPoint point, int nFormat, int nMode) const;

    gfx::Image m_hImage;
    uint8_t m_bRef = 0; // 1: the image belongs to someone else
};
