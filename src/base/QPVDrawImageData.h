#pragma once
// A skin image placed in a pane: drawn at a rectangle and hit-tested there.
#include "base/QPVCMacImage.h"
#include "base/QPVCVraRect.h"

#include <cstdint>
#include <memory>

class QPVCVraCDC;

// The bundle resource of a skin image id (101..109); every other id gives
// "QPVReportSep.png".
const char* QPVDrawImageResourceName(int nID);

class QPVDrawImageData {
public:
    QPVDrawImageData() = default; // all fields zero: hidden, id 0, no image

    // Reset: m_bRef 0, id -1, shown, empty rectangle, no image.
    void DrawImageData_();
    // Only while no image is held: id, shown, m_bRef 0 and the id's skin image.
    void Load(int nID);
    // Only while no image is held: id and an image referring to the given
    // one's bitmap; the shown flag stays as it is.
    void Load(int nID, const QPVCMacImage* pBitmap);
    // The id when shown and the point lies in m_rc (edges included), else -1.
    int QPVPtInRect(QPVCVraPoint pt) const;

    std::shared_ptr<QPVCMacImage> m_pBitmap;
    QPVCVraRect m_rc{0, 0, 0, 0};
    int32_t m_nID = 0;
    uint8_t m_bShow = 0;
    uint8_t m_bRef = 0;
};

// Draws the image into the rectangle (DrawImageRect with the blend mode and
// opacity percent); nothing for a NULL image. The canvas is not used.
void QPVDrawImage(QPVCVraCDC* pDC, const QPVCVraRect& rect, const QPVCMacImage* pImage, int nFormat, int nMode);
void QPVDrawImage(QPVCVraCDC* pDC, int left, int top, int right, int bottom, const QPVCMacImage* pImage,
                  int nFormat, int nMode);
