/*
 * Maps skin ids to image resources and keeps one image with its id, shown flag and rectangle for
 * hit-testing. Neither Load touches m_rc, so it must be set separately. Drawing is left to the
 * free functions, which take image and rectangle as arguments.
 */
#include "base/QPVDrawImageData.h"

const char* QPVDrawImageResourceName(int nID) {
    switch (nID) {
    case 101: return "QPVReportUp.png";
    case 102: return "QPVReportDown.png";
    case 103: return "QPVReportLeft.png";
    case 104: return "QPVReportRight.png";
    case 105: return "QPVReportSep.png";
    case 106: return "QPVReportSortUp.png";
    case 107: return "QPVReportSortDown.png";
    case 108: return "QPVRealInfo.png";
    case 109: return "QPVInnerBack.png";
    default: return "QPVReportSep.png";
    }
}

void QPVDrawImageData::DrawImageData_() {
    m_bRef = 0;
    m_nID = -1;
    m_bShow = 1;
    m_rc = {0, 0, 0, 0};
    m_pBitmap.reset();
}

void QPVDrawImageData::Load(int nID) {
    // A held image blocks the whole load, id included, so switching to another id needs
    // DrawImageData_ first.
    if (m_pBitmap)
        return;
    m_nID = nID;
    m_bShow = 1;
    m_bRef = 0;
    m_pBitmap = std::make_shared<QPVCMacImage>();
    m_pBitmap->CreateImageName(QPVDrawImageResourceName(nID));
}

void QPVDrawImageData::Load(int nID, const QPVCMacImage* pBitmap) {
    if (m_pBitmap)
        return;
    m_nID = nID;
    // Created even when pBitmap is null, so the empty image then blocks later loads too.
    m_pBitmap = std::make_shared<QPVCMacImage>();
    if (pBitmap)
        m_pBitmap->CreateImageCopy(pBitmap->m_hImage);
}

int QPVDrawImageData::QPVPtInRect(QPVCVraPoint pt) const {
    // The :: selects the free function, which this member's name would otherwise hide.
    return m_bShow && ::QPVPtInRect(&m_rc, pt) ? m_nID : -1;
}

void QPVDrawImage(QPVCVraCDC* pDC, const QPVCVraRect& rect, const QPVCMacImage* pImage, int nFormat, int nMode) {
    (void)pDC;
    if (pImage)
        pImage->DrawImageRect(rect, nFormat, nMode);
}

void QPVDrawImage(QPVCVraCDC* pDC, int left, int top, int right, int bottom, const QPVCMacImage* pImage,
                  int nFormat, int nMode) {
    QPVDrawImage(pDC, QPVCVraRect{left, top, right, bottom}, pImage, nFormat, nMode);
}
