/*
 * Hosts a K-line window fed with a series from the caller instead of a request for it.
 * NewDispObject must come first, since SetKLineData refuses without a window. SetKLineData then
 * copies the bytes and gives the pane the copy, from which the code and name are read.
 */
#include "screens/quote/QPVUIKLineWYLCView.h"

#include <cstring>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVVraFunc.h"
#include "quote/QPVCMsgWnd.h"

void QPVUIKLineWYLCView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(std::nullopt);
    if (!w)
        return;
    // Reached just for a new window, so a repeated call keeps the series already set.
    m_pData = nullptr;
    CreateWindow(*w, rc, 2676);
    RequestIfAsked(nRefresh);
    if (QPVCTechAnalysis* pane = TechPane())
        pane->SetKLineType(2);
    AttachView();
}

void QPVUIKLineWYLCView::drawRect(const ui::Rect& rect) { drawTech(rect); }
void QPVUIKLineWYLCView::drawTech(const ui::Rect&) { DrawWindow(); }

bool QPVUIKLineWYLCView::SetKLineData(const uint8_t* pData, std::size_t nSize) {
    // The size is compared with the head first because the unsigned subtraction would wrap. 60
    // bytes pass as a head and two records, 36 pass with no records, and 50 fail with 2 bytes
    // over.
    if (!Wnd() || !pData || nSize < kHeadSize || (nSize - kHeadSize) % kRecordSize != 0)
        return false;
    // The caller's buffer may go: the chart reads our copy.
    m_data.assign(pData, pData + nSize);
    m_pData = m_data.data();
    if (QPVCTechAnalysis* pane = TechPane())
        pane->SetWYLCData(reinterpret_cast<const char*>(m_data.data()), static_cast<int32_t>(m_data.size()));
    return true;
}

std::string QPVUIKLineWYLCView::ProductCode() const {
    if (!m_pData)
        return {};
    // A code that fills its 6 bytes has no terminator, so the length is capped there.
    return std::string(reinterpret_cast<const char*>(m_pData), strnlen(reinterpret_cast<const char*>(m_pData), kNameOffset));
}

std::string QPVUIKLineWYLCView::ProductName() const {
    if (!m_pData)
        return {};
    const char* p = reinterpret_cast<const char*>(m_pData) + kNameOffset;
    // A full name is tried at 30 bytes, then at 29; an empty one skips the loop.
    auto n = static_cast<int32_t>(strnlen(p, kNameSize));
    // A name cut inside a two-byte character reads one byte shorter.
    for (int32_t len = n; len > 0 && len >= n - 1; --len) {
        QPVCHqDataBuffer b;
        if (ChangeGBKToUTF8(p, len, &b) && b.m_lpszBuffer())
            return std::string(b.m_lpszBuffer());
    }
    return {};
}
