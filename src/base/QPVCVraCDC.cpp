/*
 * Draws lines, shapes and text on a gfx::Context with integer coordinates and COLORREF colours.
 * The object keeps the target, its own pen, brush and font, and the current point that joins
 * MoveTo to LineTo. Closed shapes save the target's state, apply a colour, draw and restore; plain
 * lines leave their pen settings in the target. Text passes through AllocMultChar and is drawn
 * between two setDrawTextMode calls, the second undoing the first. Without a target, shapes draw
 * nothing, but the text calls still return measured sizes.
 */
#include "base/QPVCVraCDC.h"

#include "base/QPVCGColor.h"
#include "base/QPVVraFunc.h"
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDefaultFontName = "Arial";
constexpr int kDefaultFontSize = 14;

// Styles other than 1 and 2 give flat ends, among them the 0 that the temporary pens below pass.
gfx::LineCap capOf(int style) {
    switch (style) {
    case 1: return gfx::LineCap::Round;
    case 2: return gfx::LineCap::Square;
    default: return gfx::LineCap::Butt;
    }
}

gfx::LineJoin joinOf(int join) {
    switch (join) {
    case 1: return gfx::LineJoin::Round;
    case 2: return gfx::LineJoin::Bevel;
    default: return gfx::LineJoin::Miter;
    }
}

// Takes corners and gives origin and size: (10, 20, 40, 60) becomes a rectangle at (10, 20), 30
// wide and 40 high. Reversed corners give a negative size, as nothing is normalised here.
gfx::Rect toRect(int x1, int y1, int x2, int y2) {
    return {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1), static_cast<float>(y2 - y1)};
}

gfx::Rect toRect(const QPVCVraRect& r) { return toRect(r.left, r.top, r.right, r.bottom); }

// Fractions are cut, not rounded: a width of 12.9 is reported as 12.
QPVCVraSize truncated(gfx::Size s) { return {static_cast<int32_t>(s.width), static_cast<int32_t>(s.height)}; }

// A new path of the closed polygon through `n` points (n > 0).
void addPolygonPath(gfx::Context& g, const QPVCVraPoint* p, int n) {
    g.beginPath();
    g.moveTo(static_cast<float>(p[0].x), static_cast<float>(p[0].y));
    for (int i = 1; i < n; ++i)
        g.addLineTo(static_cast<float>(p[i].x), static_cast<float>(p[i].y));
    // Closing adds the edge from the last point to the first, so callers pass each corner once.
    g.closePath();
}

// Makes a new object on each call, so a font handed out earlier through SelectObjectFont is left
// as it was.
std::shared_ptr<QPVCMacFont> makeBoldFont(const char* szName, int nSize) {
    auto f = std::make_shared<QPVCMacFont>();
    f->CreateFontName(szName, nSize);
    return f;
}

} // namespace

QPVCVraCDC::QPVCVraCDC() : QPVCVraCDC(kDefaultFontName, kDefaultFontSize) {}

QPVCVraCDC::QPVCVraCDC(const char* szFontName, int nSize)
    : m_hDC(gfx::Context::current()), m_pPen(std::make_shared<QPVCMacPen>()),
      m_pBrush(std::make_shared<QPVCMacBrush>()) {
    // Name and size are replaced together: a good name with size 1 still gives the default name at
    // the default size.
    if (!szFontName || !*szFontName || nSize < 2) {
        szFontName = kDefaultFontName;
        nSize = kDefaultFontSize;
    }
    m_pFont = makeBoldFont(szFontName, nSize);
}

QPVCVraCDC::~QPVCVraCDC() {
    // A pen or brush someone else still holds keeps its colour.
    if (m_pPen && m_pPen.use_count() == 1)
        m_pPen->DeleteObject();
    if (m_pBrush && m_pBrush.use_count() == 1)
        m_pBrush->DeleteObject();
}

// ---------------------------------------------------------------- binding

void QPVCVraCDC::InitDC(gfx::Context* pDC) {
    // Our contexts take the font with every text call, so there is no font
    // to select into the target again.
    m_hDC = pDC ? pDC : gfx::Context::current();
}

// Looks for the current context only when no target is bound; a bound one stays.
void QPVCVraCDC::SetFontName(const char* szName, int nSize) {
    if (!m_hDC)
        m_hDC = gfx::Context::current();
    InitFont(0, szName, nSize);
}

void QPVCVraCDC::InitFont(int nUnused, const char* szName, int nSize) {
    (void)nUnused;
    // An unusable name or size keeps the present font, where the constructor would fall back to
    // the default one.
    if (szName && *szName && nSize > 1)
        m_pFont = makeBoldFont(szName, nSize);
}

// ---------------------------------------------------------------- state

void QPVCVraCDC::saveState() {
    if (m_hDC)
        m_hDC->saveGState();
}

void QPVCVraCDC::restoreState() {
    if (m_hDC)
        m_hDC->restoreGState();
}

// Copies the pen's attributes into the target but does not keep the pen: the result is this
// object's own pen, not the one selected before. Selecting that result again therefore does not
// bring back an earlier pen; saveState and restoreState do that. A pen without a colour leaves the
// stroke colour alone.
std::shared_ptr<QPVCMacPen> QPVCVraCDC::SelectObjectPen(const QPVCMacPen* pen) {
    if (pen && m_hDC) {
        m_hDC->setLineWidth(pen->m_nLineWidth);
        m_hDC->setLineCap(capOf(pen->m_nLineStyle));
        m_hDC->setLineJoin(joinOf(pen->m_nLineJoin));
        if (pen->m_clLineColor)
            m_hDC->setStrokeColor(*pen->m_clLineColor);
    }
    return m_pPen;
}

// Like the pen version, this applies the colour and returns the object's own brush, which stays
// the same one.
std::shared_ptr<QPVCMacBrush> QPVCVraCDC::SelectObjectBrush(const QPVCMacBrush* brush) {
    if (brush && m_hDC && brush->m_clBrushColor)
        m_hDC->setFillColor(*brush->m_clBrushColor);
    return m_pBrush;
}

// Unlike pen and brush, the font really is exchanged. After the swap the local holds the previous
// font, which the caller can pass back in later to restore it. NULL changes nothing and returns
// the present font.
std::shared_ptr<QPVCMacFont> QPVCVraCDC::SelectObjectFont(std::shared_ptr<QPVCMacFont> font) {
    if (!font)
        return m_pFont;
    std::swap(font, m_pFont);
    return font;
}

void QPVCVraCDC::setDashLineMode(int nMode) {
    if (!m_hDC)
        return;
    // Only -1 gives solid lines; other values, 0 included, give dashes of 3 with gaps of 3.
    if (nMode == -1)
        m_hDC->setLineDash(0, {});
    else
        m_hDC->setLineDash(0, {3, 3});
}

// Works as a bracket: -1 restores the state, and other values save it first, so each such call
// needs one matching call with -1 or the target's state stack grows. -2 saves and changes nothing
// else. Without a target both halves do nothing, which keeps the pair balanced as long as the
// target is not rebound in between.
void QPVCVraCDC::setDrawTextMode(int nMode, COLORREF crTextColor) {
    if (nMode == -1) {
        restoreState();
        return;
    }
    saveState();
    if (nMode == -2 || !m_hDC)
        return;
    // Temporary pen and brush, so that drawing text does not recolour the object's own ones. Both
    // are set because a text mode may fill, stroke or do both.
    QPVCMacPen pen(1, 0, crTextColor);
    QPVCMacBrush brush(1, 0, crTextColor);
    SelectObjectPen(&pen);
    SelectObjectBrush(&brush);
    // Modes 0 to 7 are cast to gfx::TextMode by number; other values fall back to filling.
    m_hDC->setTextDrawingMode(nMode >= 0 && nMode <= 7 ? static_cast<gfx::TextMode>(nMode) : gfx::TextMode::Fill);
}

void QPVCVraCDC::SetDCAlpha(float fAlpha) {
    if (m_hDC)
        m_hDC->setAlpha(fAlpha);
}

QPVCVraSize QPVCVraCDC::GetFontSize() const {
    if (!m_pFont || m_pFont->m_hFont.isNull())
        return {0, 0};
    return {m_pFont->GetFontWidth(), m_pFont->GetFontHeight()};
}

// ---------------------------------------------------------------- lines and shapes

void QPVCVraCDC::applyPenColor(COLORREF c) {
    // The colour is stored in the object's own pen and outlasts a later restoreState. Whoever
    // holds that pen from SelectObjectPen sees the new colour too.
    m_pPen->SetVCColor(c);
    SelectObjectPen(m_pPen.get());
}

void QPVCVraCDC::applyBrushColor(COLORREF c) {
    m_pBrush->SetVCColor(c);
    SelectObjectBrush(m_pBrush.get());
}

QPVCVraPoint QPVCVraCDC::MoveTo(int x, int y, COLORREF crLineColor) {
    (void)crLineColor;
    // The point is kept here as well as in the target, and LineTo starts from this copy. It moves
    // even without a target.
    m_point = {x, y};
    if (m_hDC) {
        m_hDC->beginPath();
        m_hDC->moveTo(static_cast<float>(x), static_cast<float>(y));
    }
    return m_point;
}

QPVCVraPoint QPVCVraCDC::MoveTo(const QPVCVraPoint* pPoint, COLORREF crLineColor) {
    return pPoint ? MoveTo(pPoint->x, pPoint->y, crLineColor) : m_point;
}

int QPVCVraCDC::LineTo(int x, int y, COLORREF crLineColor) {
    if (m_hDC) {
        applyPenColor(crLineColor);
        // Each segment is stroked on its own, from the current point.
        m_hDC->beginPath();
        m_hDC->moveTo(static_cast<float>(m_point.x), static_cast<float>(m_point.y));
        m_hDC->addLineTo(static_cast<float>(x), static_cast<float>(y));
        m_hDC->strokePath();
        // Leaves the target's path at the end of the segment, in step with m_point. MoveTo(0, 0),
        // LineTo(10, 0), LineTo(10, 5) thus strokes two separate segments, the second from (10,
        // 0).
        m_hDC->moveTo(static_cast<float>(x), static_cast<float>(y));
    }
    m_point = {x, y};
    return 0;
}

int QPVCVraCDC::LineTo(const QPVCVraPoint* pPoint, COLORREF crLineColor) {
    return pPoint ? LineTo(pPoint->x, pPoint->y, crLineColor) : 0;
}

// Independent of MoveTo and LineTo: m_point is neither read nor moved. The state is not saved, so
// the pen settings stay in the target afterwards.
void QPVCVraCDC::Line(int x1, int y1, int x2, int y2, COLORREF crLineColor) {
    if (!m_hDC)
        return;
    applyPenColor(crLineColor);
    m_hDC->strokeLine({static_cast<float>(x1), static_cast<float>(y1)}, {static_cast<float>(x2), static_cast<float>(y2)});
}

void QPVCVraCDC::Line(const QPVCVraPoint* pFrom, const QPVCVraPoint* pTo, COLORREF crLineColor) {
    if (pFrom && pTo)
        Line(pFrom->x, pFrom->y, pTo->x, pTo->y, crLineColor);
}

void QPVCVraCDC::DrawLine(int x1, int y1, int x2, int y2, bool bUser, COLORREF lColor) {
    (void)bUser;
    if (!m_hDC)
        return;
    // Any mode but -1 turns dashes on. The closing -1 leaves solid lines, whatever dash pattern
    // the target had before the call.
    setDashLineMode(0);
    Line(x1, y1, x2, y2, lColor);
    setDashLineMode(-1);
}

int QPVCVraCDC::Rectangle(int x1, int y1, int x2, int y2, COLORREF crLineColor) {
    if (!m_hDC)
        return 0;
    // The saved state confines the colour to this outline in the target; the object's own pen
    // keeps it.
    saveState();
    applyPenColor(crLineColor);
    m_hDC->strokeRect(toRect(x1, y1, x2, y2));
    restoreState();
    return 0;
}

int QPVCVraCDC::Rectangle(const QPVCVraRect& rect, COLORREF crLineColor) {
    return Rectangle(rect.left, rect.top, rect.right, rect.bottom, crLineColor);
}

void QPVCVraCDC::FillRect(const QPVCVraRect& rect, COLORREF lColor) {
    if (!m_hDC)
        return;
    saveState();
    applyBrushColor(lColor);
    m_hDC->fillRect(toRect(rect));
    restoreState();
}

int QPVCVraCDC::FillRectangle(const QPVCVraRect& rect, COLORREF crLineColor, int nFormat) {
    if (!m_hDC)
        return 0;
    saveState();
    applyBrushColor(crLineColor);
    // nFormat is an opacity in percent, so 40 draws at 0.4. A negative value leaves the target's
    // present alpha in force.
    if (nFormat >= 0)
        m_hDC->setAlpha(static_cast<float>(nFormat) / 100.0f);
    m_hDC->beginPath();
    m_hDC->addRect(toRect(rect));
    // Fills and outlines in one step. Only the fill colour was set above; the outline takes the
    // stroke colour and width the target already has.
    m_hDC->drawPath(gfx::PathMode::FillStroke);
    restoreState();
    return 0;
}

void QPVCVraCDC::FillRoundRect(const QPVCVraRect& rect, COLORREF lColor) {
    if (!m_hDC)
        return;
    saveState();
    applyBrushColor(lColor);
    m_hDC->setStrokeColor(QPVCGColorCreateColorRef(lColor));
    m_hDC->setLineWidth(8);
    m_hDC->setLineJoin(gfx::LineJoin::Round);
    // Works on a copy so the caller's rectangle is not changed. Normalising first makes w and h
    // non-negative, which the inset below relies on.
    QPVCVraRect r = rect;
    QPVNormalizeRect(&r);
    // An 8-wide round-joined stroke on a rectangle inset by 4 reaches back to
    // the bounds with round corners; small sizes inset by half so the inner
    // rectangle never turns inside out.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int dx = w < 8 ? w / 2 : 4;
    const int dy = h < 8 ? h / 2 : 4;
    // For (0, 0, 100, 40) the inset is 4 on each side, giving (4, 4, 96, 36); half of the 8-wide
    // stroke lies outside that and reaches 0, 0, 100 and 40 again. A width of 5 gives an inset of
    // 2 and an inner span from 2 to 3.
    m_hDC->beginPath();
    m_hDC->addRect(toRect(r.left + dx, r.top + dy, r.right - dx, r.bottom - dy));
    m_hDC->drawPath(gfx::PathMode::FillStroke);
    SelectObjectPen(m_pPen.get());
    restoreState();
}

int QPVCVraCDC::Ellipse(const QPVCVraRect& rect, COLORREF crLineColor) {
    // The result is 1 with or without a target, so it does not tell whether something was drawn.
    if (!m_hDC)
        return 1;
    saveState();
    applyPenColor(crLineColor);
    m_hDC->strokeEllipseInRect(toRect(rect));
    restoreState();
    return 1;
}

int QPVCVraCDC::FilledEllipse(const QPVCVraRect& rect, COLORREF crLineColor) {
    if (!m_hDC)
        return 1;
    saveState();
    applyBrushColor(crLineColor);
    m_hDC->beginPath();
    m_hDC->addEllipseInRect(toRect(rect));
    m_hDC->drawPath(gfx::PathMode::FillStroke);
    restoreState();
    return 1;
}

void QPVCVraCDC::DrawPolygon(const QPVCVraPoint* pPoints, int nCount, COLORREF crFillColor) {
    if (!pPoints || nCount <= 2 || !m_hDC)
        return;
    saveState();
    // A temporary pen, so the object's own pen keeps its colour, unlike in Rectangle and Ellipse.
    QPVCMacPen pen(1, 0, crFillColor);
    SelectObjectPen(&pen);
    addPolygonPath(*m_hDC, pPoints, nCount);
    m_hDC->strokePath();
    restoreState();
}

void QPVCVraCDC::FillPolygon(const QPVCVraPoint* pPoints, int nCount, COLORREF crFillColor) {
    // Two points or fewer enclose no area and are ignored, which also meets the point count that
    // addPolygonPath requires.
    if (!pPoints || nCount <= 2 || !m_hDC)
        return;
    saveState();
    QPVCMacBrush brush(1, 0, crFillColor);
    SelectObjectBrush(&brush);
    addPolygonPath(*m_hDC, pPoints, nCount);
    m_hDC->fillPath();
    restoreState();
}

void QPVCVraCDC::DrawTriangle(int x, int y, int iRadius, COLORREF crFillColor, bool bUp) {
    // (x, y) is the centre and iRadius the distance to the tip; 0.866 is about half the square
    // root of 3, as in an equilateral triangle. Radius 10 gives half = 8 and h = 5, so the upward
    // form has its tip at (x, y - 10) and its base from x - 8 to x + 8 at y + 5. Upward means
    // towards smaller y.
    const int half = static_cast<int>(iRadius * 0.866);
    const int h = (iRadius + 1) / 2;
    QPVCVraPoint pts[3];
    if (bUp)
        pts[0] = {x, y - iRadius}, pts[1] = {x + half, y + h}, pts[2] = {x - half, y + h};
    else
        pts[0] = {x, y + iRadius}, pts[1] = {x + half, y - h}, pts[2] = {x - half, y - h};
    FillPolygon(pts, 3, crFillColor);
}

void QPVCVraCDC::DrawImage(const QPVCVraRect& rect, COLORREF crFillColor, int nFormat) {
    if (!m_hDC)
        return;
    // Taken before the fill, as the copy must hold the old picture. That picture is then laid back
    // over the coloured rectangle, so nFormat sets how strongly the old content shows: at 30 it is
    // drawn at 0.3 over the colour, and a negative value draws it at full strength.
    gfx::Image shot = m_hDC->snapshot();
    FillRect(rect, crFillColor);
    saveState();
    // The snapshot covers the whole target, whatever the current transform.
    m_hDC->concat(m_hDC->ctm().inverted());
    m_hDC->setBlendMode(gfx::BlendMode::Normal);
    m_hDC->setAlpha(nFormat < 0 ? 1.0f : static_cast<float>(nFormat) / 100.0f);
    gfx::Size s = m_hDC->targetSize();
    m_hDC->drawImage(shot, gfx::Rect(0, 0, s.width, s.height));
    restoreState();
}

void QPVCVraCDC::Draw3dRect(const QPVCVraRect* pRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    (void)pRect;
    (void)clrTopLeft;
    (void)clrBottomRight;
}

int QPVCVraCDC::DrawString(int x, int ysize, const StockInitInfo* pStockInitInfo) {
    (void)x;
    (void)ysize;
    (void)pStockInitInfo;
    return 1;
}

int QPVCVraCDC::GetTextMetrics(Vra_TEXTMETRIC* pMetric) {
    if (pMetric)
        std::memset(pMetric, 0, sizeof(*pMetric));
    return 0;
}

// ---------------------------------------------------------------- text

int QPVCVraCDC::TextOut(int x, int y, const char* str, COLORREF crLineColor, int nFormat) {
    (void)nFormat;
    if (!str || !m_pFont || m_pFont->m_hFont.isNull())
        return 0;
    // The converted text serves both measuring and drawing, so both branches work on the same
    // characters.
    const std::string text = AllocMultChar(str);
    const gfx::Font& font = m_pFont->m_hFont;
    if (!m_hDC)
        return static_cast<int>(gfx::measureLine(text, font).width);
    setDrawTextMode(0, crLineColor);
    gfx::Size s = m_hDC->drawText(text, gfx::Point(static_cast<float>(x), static_cast<float>(y)), font);
    setDrawTextMode(-1, crLineColor);
    // The width comes from drawText and loses its fraction. The call before it has already put the
    // target's state back.
    return static_cast<int>(s.width);
}

// Returns a reference, not a copy, so `holder` must live as long as the reference is used: it owns
// the resized font. When no usable copy can be made, the object's own font is returned at its own
// size; without any font the result is a null font, which callers test for. A fractional nSize is
// cut before the copy is made.
const gfx::Font& QPVCVraCDC::chineseFont(const char* szFont, float nSize,
                                         std::shared_ptr<QPVCMacFont>& holder) const {
    static const gfx::Font none;
    if (!m_pFont)
        return none;
    holder = m_pFont->CreateCopyFont(szFont, static_cast<int>(nSize));
    return holder && !holder->m_hFont.isNull() ? holder->m_hFont : m_pFont->m_hFont;
}

QPVCVraSize QPVCVraCDC::TextChinese(int x, int y, const char* str, COLORREF crLineColor, float nSize, int nFormat,
                                    const char* szFont) {
    (void)nFormat;
    std::shared_ptr<QPVCMacFont> holder;
    const gfx::Font& font = chineseFont(szFont, nSize, holder);
    if (!str || font.isNull())
        return {0, 0};
    const std::string text = AllocMultChar(str);
    if (!m_hDC)
        return truncated(gfx::measureLine(text, font));
    setDrawTextMode(0, crLineColor);
    gfx::Size s = m_hDC->drawText(text, gfx::Point(static_cast<float>(x), static_cast<float>(y)), font);
    setDrawTextMode(-1, crLineColor);
    return truncated(s);
}

int QPVCVraCDC::DrawText(const char* str, const QPVCVraRect* lpRect, unsigned nFormat, COLORREF crLineColor) {
    if (!str || !lpRect || !m_pFont || m_pFont->m_hFont.isNull())
        return 0;
    const gfx::Font& font = m_pFont->m_hFont;
    const std::string text = AllocMultChar(str);
    // Bit 1 centres and wins over bit 2, which aligns right; so 3 centres, and neither bit aligns
    // left. Bit 4, tested below, asks for vertical centring and combines with the others.
    const gfx::TextAlignment align = (nFormat & 1)   ? gfx::TextAlignment::Center
                                     : (nFormat & 2) ? gfx::TextAlignment::Right
                                                     : gfx::TextAlignment::Left;
    int top = lpRect->top;
    if (nFormat & 4)
        top += (lpRect->bottom - lpRect->top - m_pFont->GetFontWidth()) / 2;
    const gfx::Rect r = toRect(lpRect->left, top, lpRect->right, lpRect->bottom);
    if (!m_hDC) {
        // What drawing would show: the first line, then lines while they fit.
        gfx::TextBlock b = gfx::layoutText(text, font, r.width(), align);
        float widest = 0;
        for (size_t i = 0; i < b.lines.size(); ++i) {
            // The first line counts even when it is taller than the rectangle. With a height of
            // 40, a line height of 18 and lines at 0, 18 and 36, the first two fit (18 + 18 = 36)
            // and the third stops the loop, as 36 + 18 = 54.
            if (i > 0 && b.lines[i].y + b.lineHeight > r.height())
                break;
            widest = std::max(widest, b.lines[i].width);
        }
        return static_cast<int>(widest);
    }
    setDrawTextMode(0, crLineColor);
    gfx::Size s = m_hDC->drawText(text, r, font, align);
    setDrawTextMode(-1, crLineColor);
    return static_cast<int>(s.width);
}

QPVCVraSize QPVCVraCDC::GetTextExtent(const char* str) {
    if (!str || !m_pFont || m_pFont->m_hFont.isNull())
        return {0, 0};
    const std::string text = AllocMultChar(str);
    const gfx::Font& font = m_pFont->m_hFont;
    if (!m_hDC)
        return truncated(gfx::measureLine(text, font));
    // Measured as drawn, invisibly, with the target's state put back.
    saveState();
    m_hDC->setTextDrawingMode(gfx::TextMode::Invisible);
    gfx::Size s = m_hDC->drawText(text, gfx::Point(0, 0), font);
    restoreState();
    return truncated(s);
}

QPVCVraSize QPVCVraCDC::GetChineseTextExtent(const char* str, const char* szFont, float nSize) {
    std::shared_ptr<QPVCMacFont> holder;
    const gfx::Font& font = chineseFont(szFont, nSize, holder);
    if (!str || font.isNull())
        return {0, 0};
    const std::string text = AllocMultChar(str);
    if (!m_hDC)
        return truncated(gfx::measureLine(text, font));
    // Measures through the same drawing call as TextChinese, under mode 3. The colour has no
    // effect on the size, and the call with -1 ignores it.
    setDrawTextMode(3, 0xFF0000);
    gfx::Size s = m_hDC->drawText(text, gfx::Point(0, 0), font);
    setDrawTextMode(-1, 0xFF0000);
    return truncated(s);
}

// Tries sizes from nMaxSize down to 1 and takes the first, hence largest, at which the probe is
// lower than nMaxSize and narrower than nWidth. Both tests are strict: a probe exactly nWidth wide
// is refused. *pSize receives the probe's width, not the font size, and stays 0 when nothing fits
// and the result is NULL. The object's own font is not changed.
std::shared_ptr<QPVCMacFont> QPVCVraCDC::fitFont(const char* probe, int nMaxSize, int nWidth, int* pSize) {
    if (pSize)
        *pSize = 0;
    if (!m_pFont || m_pFont->m_hFont.isNull())
        return nullptr;
    const std::string name = m_pFont->m_hFont.name();
    for (int s = nMaxSize; s >= 1; --s) {
        // Measured under the present font's name, so that only the size varies between tries.
        QPVCVraSize sz = GetChineseTextExtent(probe, name.c_str(), static_cast<float>(s));
        if (sz.cy < nMaxSize && sz.cx < nWidth) {
            if (pSize)
                *pSize = sz.cx;
            auto font = std::make_shared<QPVCMacFont>();
            font->CreateFontString(name, s);
            return font;
        }
    }
    return nullptr;
}

std::shared_ptr<QPVCMacFont> QPVCVraCDC::GetTextObjeceFont(int nMaxSize, int nWidth, int* pSize) {
    // The probe is a single digit, so nWidth is the room for one digit, not for a whole number.
    return fitFont("1", nMaxSize, nWidth, pSize);
}

std::shared_ptr<QPVCMacFont> QPVCVraCDC::GetChineseObjeceFont(int nMaxSize, int nWidth, int* pSize) {
    // The probe is one full-width character; for the same limits it can lead to a smaller font
    // than the digit does.
    return fitFont("新", nMaxSize, nWidth, pSize);
}

// ---------------------------------------------------------------- error overlay

void QPVCVraCDC::DrawLog(const char* str, int x, int y) {
    // Draws on the current context rather than on m_hDC and does not save the state, so the red
    // colours, line settings and text mode remain in force there.
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    g->setLineWidth(1);
    g->setLineCap(gfx::LineCap::Round);
    g->setLineJoin(gfx::LineJoin::Bevel);
    g->setStrokeColor(gfx::Color::red());
    g->setFillColor(gfx::Color::red());
    g->setTextDrawingMode(gfx::TextMode::Fill);
    std::string text = str ? AllocMultChar(str) : std::string();
    // The fixed text stands in for NULL and for a non-empty string whose conversion came out
    // empty. An empty string stays empty.
    if (!str || (text.empty() && *str))
        text = "错误日志";
    g->drawText(text, gfx::Point(static_cast<float>(x), static_cast<float>(y)), gfx::Font::systemFont(18));
}

void QPVCVraCDC::DrawLog(const char* str, const gfx::Rect& rect) {
    // Starts 10 from the left edge at half the height: a rectangle at (0, 0) of 200 by 100 puts
    // the text at (10, 50).
    DrawLog(str, static_cast<int>(rect.x()) + 10, static_cast<int>(rect.y() + rect.height() * 0.5f));
}
