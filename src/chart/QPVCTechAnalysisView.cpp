// The K-line page on screen: layout, its own boxes and lines, the period
// strip, the cursor and its read-out, zoom, taps, two-finger ranges, keys and
// the indicator choice.
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacBrush.h"
#include "base/QPVCMacPen.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVVraFunc.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCTechAnalysis.h"
#include "chart/QPVCTechMasterObj.h"
#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

COLORREF Badge() {
    return QPVCMsgWnd::VraRGB(39, 74, 144);
}
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRangeColour = 0xFFC131;

const QPVCDisStyleObj* Style() {
    return g_pDefStyle.get();
}
// Reads one integer setting through a member-function pointer and treats any non-zero value as
// true. The fallback is returned while the style object or its settings object does not exist, so
// layout and drawing work before either is set.
bool Setting(int32_t (QPVCHqDataBufferArray_Gvu::*get)() const, bool fallback) {
    const QPVCDisStyleObj* s = Style();
    return s && s->m_pParam ? (s->m_pParam.get()->*get)() != 0 : fallback;
}

bool Empty(const QPVCVraRect& r) {
    return QPVIsRectEmpty(&r);
}

// Built once on first use and then shared. InitByMenuData copies it, so a change to one strip's
// buttons does not reach the defaults.
const std::vector<QPVTechPriodButton::Button>& DefaultButtons() {
    static const std::vector<QPVTechPriodButton::Button> b = {
        {0, 1654, "缩小"}, {0, 1658, "5"},    {0, 1659, "15"},   {0, 1660, "30"},   {0, 1661, "60"},
        {0, 1662, "日线"}, {0, 1663, "周线"}, {0, 1664, "月线"}, {0, 1655, "放大"},
    };
    return b;
}

// Formats into 64 bytes. snprintf returns the length the full text would have had, so the count is
// capped at 63; a longer text is cut and never read past the buffer. An error, which gives a
// negative count, yields an empty string.
template <class... A> std::string Format(const char* fmt, A... a) {
    char tmp[64];
    const int n = std::snprintf(tmp, sizeof tmp, fmt, a...);
    return n > 0 ? std::string(tmp, static_cast<std::size_t>(std::min<int>(n, sizeof tmp - 1)))
                 : std::string();
}

// A sign-magnitude word: the low 28 bits, negative with any of the top four.
bool SignSet(uint32_t v) {
    return (v & 0xF0000000u) != 0;
}
// The value without its sign bits. The word 0x10003039 has magnitude 12345 and SignSet true; read
// as plain two's complement it would be a huge positive number.
double Magnitude(uint32_t v) {
    return static_cast<double>(v & 0x0FFFFFFFu);
}

} // namespace

// ==================================================================== period strip

QPVTechPriodButton::QPVTechPriodButton() {
    InitByMenuData(nullptr);
}

void QPVTechPriodButton::InitByMenuData(const std::vector<Button>* pMenu) {
    // The selection is dropped with the old buttons, so a caller that wants a period highlighted
    // must call SetPriodIndex after this, not before.
    m_nSelect = -1;
    m_ayPriodBtn = pMenu && !pMenu->empty() ? *pMenu : DefaultButtons();
}

// Replaces the buttons but leaves m_nSelect as it was, unlike InitByMenuData. The page sets the
// selection right afterwards.
void QPVTechPriodButton::InitOutFund() {
    m_ayPriodBtn = {{0, 1654, "缩小"}, {0, 1662, "日线"}, {0, 1655, "放大"}};
}

// Shares the width out evenly between the buttons. SetSpace and the choice of buttons must come
// first, since both enter the sum. An empty rectangle, no buttons or no room leaves the previous
// geometry in place.
void QPVTechPriodButton::SetSize(const QPVCVraRect& rect, int32_t nMargin) {
    if (m_ayPriodBtn.empty() || Empty(rect))
        return;
    const int32_t m = std::max(nMargin, 0), space = std::max(m_nSpace, 0);
    const auto count = static_cast<int32_t>(m_ayPriodBtn.size());
    // With a width of 480, margin 2, space 5 and nine buttons this is (480 - 4 - 40) / 9 = 48; the
    // remainder of the division is left unused at the right.
    const int32_t w = (QPVWidth(rect) - 2 * m - space * (count - 1)) / count;
    if (w <= 0)
        return;
    m_nWidth = w;
    m_rcFirst = {rect.left + m, rect.top, rect.left + w, rect.bottom};
}

int32_t QPVTechPriodButton::GetPriodByIndex(int32_t nIndex) const {
    return nIndex >= 0 && nIndex < static_cast<int32_t>(m_ayPriodBtn.size())
               ? m_ayPriodBtn[static_cast<std::size_t>(nIndex)].id
               : -1;
}

// Each button is the first rectangle moved right by whole steps of width plus space: with 48 and
// 5, button 2 lies 106 pixels to the right of button 0. Drawing and hit testing both go through
// here, so what is painted and what reacts stay the same.
QPVCVraRect QPVTechPriodButton::ButtonRect(int32_t i) const {
    QPVCVraRect r = m_rcFirst;
    QPVOffsetRect(&r, i * (m_nWidth + std::max(m_nSpace, 0)), 0);
    return r;
}

// Draws nothing until SetShow has switched the strip on and SetSize has found a width above zero.
// The selected button gets a filled background behind its name.
void QPVTechPriodButton::DrawButton(QPVCVraCDC* pDC) const {
    if (!m_nShow || !pDC || m_ayPriodBtn.empty() || m_nWidth <= 0)
        return;
    const QPVCMacPen pen(1, 0, kWhite);
    const QPVCMacBrush brush(1, 0, kWhite);
    auto oldPen = pDC->SelectObjectPen(&pen);
    auto oldBrush = pDC->SelectObjectBrush(&brush);
    const int32_t cx = m_szFont.cx;
    for (std::size_t i = 0; i < m_ayPriodBtn.size(); ++i) {
        QPVCVraRect r = ButtonRect(static_cast<int32_t>(i));
        if (m_ayPriodBtn[i].id == m_nSelect)
            pDC->FillRect(r, Badge());
        QPVOffsetRect(&r, 0, (QPVHeight(r) - cx) / 2);
        pDC->DrawText(m_ayPriodBtn[i].name.c_str(), &r, 1, kWhite);
    }
    // Puts back the pen and brush that were selected before, so that later drawing on this context
    // does not pick up the strip's white ones.
    if (oldPen)
        pDC->SelectObjectPen(oldPen.get());
    if (oldBrush)
        pDC->SelectObjectBrush(oldBrush.get());
}

int32_t QPVTechPriodButton::GetClickID(QPVCVraPoint point) {
    // A hidden or unplaced strip answers -1, which lets the page pass the tap on to the chart
    // below.
    if (!m_nShow || m_ayPriodBtn.empty() || m_nWidth <= 0)
        return -1;
    for (std::size_t i = 0; i < m_ayPriodBtn.size(); ++i) {
        const QPVCVraRect r = ButtonRect(static_cast<int32_t>(i));
        if (QPVPtInRect(&r, point)) {
            const int32_t id = m_ayPriodBtn[i].id;
            // Zooming is an action and not a period, so the highlighted period stays where it is
            // after a zoom tap.
            if (id != QPV_KLINE_BUTTON_ZOOM_OUT && id != QPV_KLINE_BUTTON_ZOOM_IN)
                m_nSelect = id;
            return id;
        }
    }
    return -1;
}

// ==================================================================== layout

void QPVCTechAnalysis::SetSize(const QPVCVraRect& rect) {
    if (!Empty(rect))
        m_DrawRect = rect;
    const QPVCVraRect R = m_DrawRect;
    // Only the portrait stock layout sets this again. Elsewhere it stays empty, which turns off
    // both the label in DrawFsName and its tap area in MouseDown.
    m_rcDrawFs = {0, 0, 0, 0};
    const int32_t cx = m_szFont.cx;
    const int32_t c = nLeftMargin(cx, 0);
    // The bottom 25 pixels hold the dates. The two corners, four character widths wide, are also
    // the places MouseDown takes as "one screen back" and "one screen on".
    m_rcDrawLeft = {R.left, R.bottom - 25, R.left + 4 * cx, R.bottom};
    m_rcDrawRight = {R.right - 4 * cx, R.bottom - 25, R.right, R.bottom};
    const bool split = m_pMsgWnd && m_pMsgWnd->ShowSplit();
    const bool landscape = m_pMsgWnd && m_pMsgWnd->ShowHorizontal();
    QPVCDrawPKLine& k = *m_pKLineObj;
    QPVCDrawPKLine* ind = m_pTechAnaObj.get();
    QPVCTraceBox* box = TraceBox();
    // Fills and places the period strip. It takes the trace box's rectangle, so without a box it
    // has no place and is hidden. The buttons, the space and the selection go in before SetSize,
    // which computes the width from them.
    auto placeStrip = [&](bool fund) {
        if (!m_pPriodBtn)
            return;
        if (fund)
            m_pPriodBtn->InitOutFund();
        else
            m_pPriodBtn->InitByMenuData(nullptr);
        if (box) {
            m_pPriodBtn->SetSpace(fund ? 20 : 5);
            m_pPriodBtn->SetPriodIndex(QPV_KLINE_PERIOD_FIRST + m_nPKLineType);
            m_pPriodBtn->SetShow(1);
            m_pPriodBtn->SetSize(box->m_DrawRect, 2);
        } else {
            m_pPriodBtn->SetShow(0);
        }
    };

    if (m_nKLineType == KLINE_STOCK) {
        if (split) {
            k.SetDrawRect({R.left + c, R.top, R.right, R.bottom - 25});
            m_rcDrawContent = {R.left + c, R.top + 2, R.right, R.bottom - 25};
        } else if (landscape) {
            placeStrip(false);
            m_rcDrawContent = {R.left + c, R.top, R.right, R.bottom - 25};
            // The indicator gets the lowest fifth of the content and the K-line pane the rest,
            // less a one-pixel gap. In a page 325 high the content is 300, so the indicator takes
            // 60 and the K-line pane 239.
            const int32_t N = QPVHeight(m_rcDrawContent) / 5;
            if (ind) {
                ind->SetDrawRect(
                    {m_rcDrawContent.left, R.bottom - 25 - N, m_rcDrawContent.right, R.bottom - 25});
                ind->Show(1);
                ind->SetDrawTitle(0);
                ind->SetDrawName(0);
            }
            k.SetDrawRect(
                {m_rcDrawContent.left, m_rcDrawContent.top, m_rcDrawContent.right, R.bottom - 25 - N - 1});
            k.SetDrawTitle(0);
        } else {
            m_rcDrawZq = {R.right - 4 * cx, R.top + 1, R.right, R.top + 26};
            // Portrait keeps 27 pixels at the top for the period name and 25 at the bottom for the
            // dates; the rest is the content area A.
            const QPVCVraRect A = m_rcDrawContent = {R.left + c, R.top + 27, R.right, R.bottom - 25};
            const bool volume = Setting(&QPVCHqDataBufferArray_Gvu::GetGifVolume, true);
            const bool indicator = Setting(&QPVCHqDataBufferArray_Gvu::GetGifWantana, true);
            // The K-line pane is 192 high as long as either setting is on, and takes all of A only
            // when both are off. Turning off just the indicator therefore leaves its space empty.
            k.SetDrawRect(!volume && !indicator ? A : QPVCVraRect{A.left, A.top, A.right, A.top + 192});
            m_rcDrawZb = {A.right - 4 * cx, A.top + 192, A.right, A.top + 217};
            if (ind) {
                // The 27 pixels between the panes hold the 25-pixel indicator name box. The
                // indicator pane follows with a height of 88, and its top 25 pixels are the row in
                // which DrawFsName places its label.
                const int32_t b = A.top + 192 + 27;
                ind->SetDrawRect({A.left, b, A.right, b + 88});
                ind->Show(indicator ? 1 : 0);
                m_rcDrawFs = {A.left, b, A.right, b + 25};
            }
        }
    } else if (m_nKLineType == KLINE_OUTFUND || m_nKLineType == KLINE_OUTFUNDHB) {
        placeStrip(true);
        m_rcDrawZq = {R.right - 4 * cx, R.top + 1, R.right, R.top + 26};
        m_rcDrawContent = split ? QPVCVraRect{R.left + c, R.top, R.right, R.bottom - 25}
                                : QPVCVraRect{R.left + c, R.top + 27, R.right, R.bottom - 25 - 50};
        k.SetDrawRect(m_rcDrawContent);
        // The indicator pane is hidden for funds, but it still gets a rectangle: Draw passes that
        // rectangle to DrawOutFundInfo as the 50-pixel table under the chart.
        if (ind) {
            ind->Show(0);
            ind->SetDrawRect({0, m_rcDrawContent.bottom, m_rcDrawContent.right, m_rcDrawContent.bottom + 50});
        }
    } else {
        m_rcDrawZq = {R.right - 4 * cx, R.top + 1, R.right, R.top + 26};
        m_rcDrawContent = {R.left + c, R.top + 27, R.right, R.bottom};
        k.SetDrawRect(m_rcDrawContent);
        // Wealth products have no indicator, so the pane is hidden and given an empty rectangle
        // while the chart runs down to the bottom edge.
        if (ind) {
            ind->Show(0);
            ind->SetDrawRect({0, 0, 0, 0});
        }
    }
}

// ==================================================================== drawing

void QPVCTechAnalysis::Draw(QPVCVraCDC* pDC) {
    if (!pDC || Empty(m_DrawRect) || !IsDraw() || !m_pKLineObj || !m_pMsgWnd)
        return;
    const bool split = m_pMsgWnd->ShowSplit(), landscape = m_pMsgWnd->ShowHorizontal();
    const bool portrait = !split && !landscape;
    QPVCDrawPKLine& k = *m_pKLineObj;
    QPVCDrawPKLine* ind = m_pTechAnaObj.get();
    // The panes are drawn first and the page's own boxes, dates and cursor lines after them, so
    // that those lie on top of the chart.
    k.Draw(pDC);
    if (QPVCTraceBox* box = TraceBox()) {
        // On the stock kind the box follows the cursor. On the other kinds it appears only in
        // landscape while a range is selected. Its mode tells the box whether its values describe
        // one bar or a range.
        box->Show(m_nKLineType == KLINE_STOCK ? m_bDrawCurLine : landscape && m_nAreaCalc != 0);
        box->m_nMode = landscape ? m_nAreaCalc : 0;
    }
    // The strip and the trace box share one rectangle, so the strip gives way as soon as a cursor
    // or a range is shown.
    if (m_pPriodBtn)
        m_pPriodBtn->SetShow(!m_bDrawCurLine && m_nAreaCalc == 0);
    if (m_nKLineType != KLINE_WYLC) {
        if (ind) {
            ind->Draw(pDC);
            DrawOutFundInfo(ind->GetDrawRect(), pDC);
        }
        if (portrait && m_nKLineType == KLINE_STOCK)
            DrawZbName(pDC, m_rcDrawZb);
        if (landscape && m_pPriodBtn)
            m_pPriodBtn->DrawButton(pDC);
    }
    if (portrait && m_nKLineType == KLINE_STOCK)
        DrawKLineName(pDC, m_rcDrawZq);
    // Centres the text in the 25-pixel date row: a text height of 15 starts 5 pixels below the
    // row's top.
    DrawTimeMark(pDC, m_rcDrawLeft.top + (25 - m_szFont.cy) / 2);

    const bool indShown = ind && ind->IsShow();
    const int32_t bottom = indShown ? ind->GetDrawRect().bottom : k.GetDrawRect().bottom;
    // Draws the line in each pane separately, so it does not cross the name box between them. A
    // hidden indicator pane gets no line.
    auto vertical = [&](int32_t x, COLORREF colour) {
        pDC->MoveTo(x, k.GetDrawRect().top, colour);
        pDC->LineTo(x, k.GetDrawRect().bottom, colour);
        if (indShown) {
            pDC->MoveTo(x, ind->GetDrawRect().top, colour);
            pDC->LineTo(x, ind->GetDrawRect().bottom, colour);
        }
    };
    COLORREF colour = Style() ? Style()->m_clWhite : kWhite;
    bool second = false;
    if (m_nAreaCalc) {
        colour = kRangeColour;
        // The second line belongs to a two-finger range. It is drawn before the first one, and the
        // flag records that there are two edges to shade between.
        if (m_nSecondLine >= 0 && m_nValueNum > 0 && m_bDrawCurLine && !split) {
            vertical(m_nSecondLine, colour);
            second = true;
        }
    }
    if (m_prevx >= 0 && HasKindData() && m_bDrawCurLine && !split) {
        vertical(m_prevx, colour);
        if (m_nKLineType == KLINE_STOCK)
            DrawFsName(pDC);
        if (second) {
            // The band runs from the second line to the first, and the first normally lies further
            // left. The rectangle is therefore normalised before it is filled.
            QPVCVraRect band{m_nSecondLine, k.GetDrawRect().top, m_prevx, bottom};
            QPVNormalizeRect(&band);
            pDC->FillRectangle(band, kRangeColour, 30);
        }
    }
}

void QPVCTechAnalysis::DrawKLineName(QPVCVraCDC* pDC, const QPVCVraRect& rect) {
    if (!pDC || Empty(rect))
        return;
    pDC->FillRect(rect, Badge());
    const QPVCVraSize size = pDC->GetChineseTextExtent(m_strPKLineName.c_str(), nullptr, 13);
    pDC->TextChinese(rect.left + QPVWidth(rect) / 2 - size.cx / 2, rect.top + (25 - size.cy) / 2,
                     m_strPKLineName.c_str(), kWhite, 13, 0x20000000, nullptr);
}

void QPVCTechAnalysis::DrawZbName(QPVCVraCDC* pDC, const QPVCVraRect& rect) {
    if (!pDC || Empty(rect))
        return;
    pDC->FillRect(rect, Badge());
    const char* text = "指 标";
    const QPVCVraSize size = pDC->GetChineseTextExtent(text, nullptr, 13);
    pDC->TextChinese(rect.left + QPVWidth(rect) / 2 - size.cx / 2, rect.top + (25 - size.cy) / 2, text,
                     kWhite, 13, 0x20000000, nullptr);
}

// Draws the label that opens the day's trend, centred on the cursor line in the indicator pane's
// top row. It appears for single-day bars outside landscape.
void QPVCTechAnalysis::DrawFsName(QPVCVraCDC* pDC) {
    if (!pDC || !ShowDayPeriodType() || (m_pMsgWnd && m_pMsgWnd->ShowHorizontal()) || Empty(m_rcDrawFs))
        return;
    const char* text = "分时";
    const QPVCVraSize s = pDC->GetChineseTextExtent(text, nullptr, 14);
    // The box is 1.2 times the text width and the text starts 0.1 of it from the left. A text 30
    // wide gives a box of 36 from 18 left to 18 right of the cursor.
    const int32_t half = static_cast<int32_t>(0.6 * s.cx), whole = static_cast<int32_t>(1.2 * s.cx);
    QPVCVraRect r{m_prevx - half, m_rcDrawFs.top, m_prevx + half, m_rcDrawFs.top + s.cy};
    // A box that would leave the page is pushed back inside at full width: with the page's right
    // edge at 400 and the cursor at 395, the box becomes 364 to 400.
    if (r.right > m_DrawRect.right) {
        r.left = m_DrawRect.right - whole;
        r.right = m_DrawRect.right;
    } else if (r.left < m_DrawRect.left) {
        r.left = m_DrawRect.left;
        r.right = m_DrawRect.left + whole;
    }
    // The drawn box is kept because MouseDown tests taps against it; the tap area thus follows the
    // cursor. The next SetSize puts back the full row.
    m_rcDrawFs = r;
    pDC->FillRect(r, Badge());
    pDC->TextChinese(r.left + static_cast<int32_t>(0.1 * s.cx), r.top, text, kWhite, 14, 0, nullptr);
}

// Writes the date of the first visible bar at the left edge and that of the last one at the right
// edge of the content, if the clock setting allows it.
void QPVCTechAnalysis::DrawTimeMark(QPVCVraCDC* pDC, int32_t y) {
    if (!pDC || !HasKindData() || !m_pKLineObj || !m_pMsgWnd ||
        !Setting(&QPVCHqDataBufferArray_Gvu::GetGifClock, true))
        return;
    const QPVCDrawPKLine& k = *m_pKLineObj;
    const COLORREF colour = Style() ? Style()->m_clFenshiBottomHor : kWhite;
    const int32_t first = k.GetFirstPoint();
    const int32_t x = k.GetDataPos(first);
    int32_t firstWidth = 0;
    if (x >= 0) {
        const std::string text = GetTime(first);
        const QPVCVraSize s = pDC->GetTextExtent(text.c_str());
        if (m_DrawRect.right >= s.cx) {
            pDC->FillRect({0, y, s.cx, y + s.cy}, Badge());
            pDC->TextOut(0, y, text.c_str(), colour, 0);
            firstWidth = s.cx;
        }
    }
    // GetLastPoint is taken as one past the last visible bar, hence the minus one.
    const int32_t last = k.GetLastPoint() - 1;
    const int32_t x2 = k.GetDataPos(last);
    if (x2 < 0)
        return;
    const std::string text = GetTime(last);
    const QPVCVraSize s = pDC->GetTextExtent(text.c_str());
    const int32_t left = m_rcDrawContent.right - s.cx;
    // The right date is left out when it would run into the left one. With the first bar at x 10
    // and a left date 80 wide, the right one needs to start at 90 or later.
    if (left < x + firstWidth)
        return;
    pDC->FillRect({left, y, m_rcDrawContent.right, y + s.cy}, Badge());
    pDC->TextOut(left, y, text.c_str(), colour, 0);
}

// Draws the table under a fund's chart from the newest bar. The bar's fields carry other meanings
// here: the close is the net value, or the income per ten thousand units for money-market funds,
// and the volume and amount fields hold percentage changes.
void QPVCTechAnalysis::DrawOutFundInfo(const QPVCVraRect& rect, QPVCVraCDC* pDC) {
    if (!pDC || (m_nKLineType != KLINE_OUTFUND && m_nKLineType != KLINE_OUTFUNDHB) || Empty(rect) ||
        m_nValueNum <= 0 || m_pData.empty())
        return;
    QPVCVraRect r = rect;
    r.left = 0;
    // The right column is eight character widths wide and the left one gets the remaining width A,
    // less a 12-pixel gap.
    const int32_t W = QPVWidth(r), H = QPVHeight(r), A = W - 8 * m_szFont.cx;
    const QPVCDisStyleObj* s = Style();
    const COLORREF coord = s ? s->m_CoordinateColor : kWhite, title = s ? s->m_TitleColor : kWhite,
                   up = s ? s->m_UpColor : 0xFF0000, down = s ? s->m_DownColor : 0x00FF00;
    pDC->Rectangle(r, coord);
    const QPVCVraRect leftTop{r.left, r.top, r.left + A - 12, r.top + H / 2};
    const QPVCVraRect leftBottom{r.left, r.top + H / 2, r.left + A - 12, r.bottom};
    const QPVCVraRect rightTop{r.left + A, r.top, r.right - 4, r.top + H / 2};
    const QPVCVraRect rightBottom{r.left + A, r.top + H / 2, r.right - 4, r.bottom};
    // Labels in the style's "white", which a light colour set makes dark.
    const COLORREF label = s ? s->m_clWhite : kWhite;
    auto cell = [&](const QPVCVraRect& c, const char* text, const std::string& value, COLORREF colour) {
        pDC->DrawText(text, &c, 36, label);
        pDC->DrawText(value.c_str(), &c, 38, colour);
    };
    const StockCompDayDataEx& last = m_pData.back();
    const StockCompDayDataEx* prev = m_pData.size() > 1 ? &m_pData[m_pData.size() - 2] : nullptr;
    // Coloured by comparison with the bar before. An equal value, or a single bar with nothing to
    // compare, takes the neutral label colour.
    const COLORREF valueColour = !prev || last.m_lClosePrice == prev->m_lClosePrice ? label
                                 : last.m_lClosePrice > prev->m_lClosePrice         ? up
                                                                                    : down;
    const QPVCHqDataBuffer name = GetStockInfoName(m_stockInfo);
    const std::string nameText = name.m_lpszBuffer() ? name.m_lpszBuffer() : "";
    // The change comes as sign and magnitude in units of 1/10000 percent. 0x10003039 becomes
    // "1.23%" in the falling colour: the sign shows only in the colour, not in the text.
    auto change = [&](uint32_t word) {
        return std::make_pair(Format("%.2f%%", Magnitude(word) / 10000.0), SignSet(word) ? down : up);
    };
    if (m_nKLineType == KLINE_OUTFUND) {
        cell(leftTop, "基金名称", nameText, title);
        cell(leftBottom, "最新净值", Format("%.4f", last.m_lClosePrice / 10000.0), valueColour);
        const auto week = change(last.m_lTotal), month = change(static_cast<uint32_t>(last.m_lMoney));
        cell(rightTop, "周涨幅", week.first, week.second);
        cell(rightBottom, "月涨幅", month.first, month.second);
    } else {
        cell({r.left, r.top, r.left + A - 12, r.bottom}, "基金名称", nameText, title);
        cell(rightTop, "万份收益", Format("%.4f", last.m_lClosePrice / 10000.0), valueColour);
        const auto yield = change(last.m_lTotal);
        cell(rightBottom, "七日年化", yield.first, yield.second);
    }
}

// ==================================================================== zoom and cursor

int32_t QPVCTechAnalysis::ZoomInOut(int16_t nStep) {
    int32_t index = std::clamp<int32_t>(m_nZoomIndex + nStep, 0, KLineWidth_len - 1);
    // Only the wealth-product chart shows one-pixel cells.
    if (m_nKLineType != KLINE_WYLC && index == 0)
        index = 1;
    // Tested after both limits, so a step against the end of the table costs no redraw and no
    // request. On a stock page at index 1, a step of -1 gives 0, is raised to 1 and ends here.
    if (index == m_nZoomIndex)
        return 0;
    m_nZoomIndex = static_cast<int16_t>(index);
    const int32_t result = SetHoriCellWidth(KLineWidth[index]);
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
    // Smaller cells show more bars than may be held. The request is made only if the pane reports
    // a shortage and more than 20 bars are there already.
    if (m_pKLineObj->GetScreenNeedDataNumber() > 0 && m_nValueNum > 20)
        RequestDayLineData(nullptr);
    return result;
}

// Both panes must have the same cell width, or a bar and its indicator value would no longer stand
// one above the other. The larger of the two results is returned.
int32_t QPVCTechAnalysis::SetHoriCellWidth(int32_t nWidth) {
    int32_t result = m_pKLineObj->SetHoriCellWidth(nWidth);
    if (m_nKLineType != KLINE_WYLC && m_pTechAnaObj)
        result = std::max(result, m_pTechAnaObj->SetHoriCellWidth(nWidth));
    return result;
}

// Copies one bar into the trace box as seven values, in an order the box has to share.
// AreaStatistics fills the same slots differently for a range, so the mode is set to 0 here.
void QPVCTechAnalysis::FillReadout(int32_t nBar) {
    QPVCTraceBox* box = TraceBox();
    if (!box || nBar < 0 || nBar >= m_nValueNum || static_cast<std::size_t>(nBar) >= m_pData.size())
        return;
    const StockCompDayDataEx& b = m_pData[static_cast<std::size_t>(nBar)];
    box->m_nMode = 0;
    // Keeps the low eight decimal digits and pads with zeros, so 3151030 becomes "03151030" and
    // the text length is always eight.
    box->m_lTime.CopyStr(Format("%08u", static_cast<uint32_t>(b.m_lDate) % 100000000u).c_str());
    box->m_pValues[0] = b.m_lOpenPrice;
    box->m_pValues[1] = b.m_lMaxPrice;
    box->m_pValues[2] = b.m_lMinPrice;
    box->m_pValues[3] = b.m_lClosePrice;
    // The volume is unsigned and the slot is signed: 3000000000 is capped at 2147483647 instead of
    // turning negative.
    box->m_pValues[4] = static_cast<int32_t>(std::min<uint32_t>(b.m_lTotal, INT32_MAX));
    box->m_pValues[5] = b.m_lMoney;
    // The close of the bar before, as the base for the change. The first bar has none and gets 0.
    box->m_pValues[6] = nBar > 0 ? m_pData[static_cast<std::size_t>(nBar - 1)].m_lClosePrice : 0;
}

// Moves the cursor in one of three ways. Without bKey the point is a screen position; with bKey
// and a non-zero y, point.x is itself the bar index; with bKey and y zero the cursor stays on its
// bar and only its screen position is worked out again.
void QPVCTechAnalysis::DrawCursorLine(QPVCVraPoint point, bool bKey, bool bRefresh) {
    if (!m_pMsgWnd || !m_pKLineObj)
        return;
    if (!bKey)
        m_nCursorPos = m_pKLineObj->GetHoriPos(point);
    else if (point.y != 0)
        m_nCursorPos = point.x;
    // With no bars this gives -1. A key then goes back to 0 and continues, while a touch ends two
    // steps further down without moving the line.
    if (m_nCursorPos >= m_nValueNum)
        m_nCursorPos = m_nValueNum - 1;
    if (bKey && m_nCursorPos < 0)
        m_nCursorPos = 0;
    if (m_nCursorPos < 0)
        return;
    QPVCTraceBox* box = TraceBox();
    // The wealth-product chart has its own series, so its current point is set here whether or not
    // there are ordinary bars. The line position is still set further down.
    if (m_nKLineType == KLINE_WYLC && m_nWYLCTech > 0) {
        SetCurrentPoint(m_nCursorPos, nullptr);
        if (bRefresh)
            RefreshValueRect();
    }
    if (box && m_nValueNum > 0 && !m_pData.empty()) {
        SetCurrentPoint(m_nCursorPos, nullptr);
        FillReadout(m_nCursorPos);
        // Draw uses this stored pixel position and not the bar index, so it goes stale whenever
        // the bars or the cell width change.
        m_prevx = m_pKLineObj->GetDataPos(m_nCursorPos);
        m_prevy = point.y;
        if (bRefresh) {
            RefreshValueRect();
            m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
        }
        return;
    }
    // A box without bars shows dashes, so that it does not keep the date of an earlier stock.
    if (box)
        box->m_lTime.CopyStr("--");
    m_prevx = m_pKLineObj->GetDataPos(m_nCursorPos);
    m_prevy = point.y;
    if (bRefresh)
        m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
}

void QPVCTechAnalysis::SetCurrentPoint(int32_t nPoint, QPVCVraCDC* pDC) {
    // Moving the single cursor ends a range in the K-line pane, so the range's second point is
    // cleared before the new point is set.
    m_pKLineObj->setM_nSecondPoint(-1);
    m_pKLineObj->SetCurrentPoint(nPoint, pDC);
    if (m_nKLineType != KLINE_WYLC && m_pTechAnaObj)
        m_pTechAnaObj->SetCurrentPoint(nPoint, pDC);
}

void QPVCTechAnalysis::RefreshValueRect() {
    m_pKLineObj->RefreshValueRect();
    if (m_nKLineType != KLINE_WYLC && m_pTechAnaObj)
        m_pTechAnaObj->RefreshValueRect();
}

// ==================================================================== touches

int QPVCTechAnalysis::MouseDown(uint32_t nFlags, QPVCVraPoint point) {
    if (!m_pMsgWnd || m_pMsgWnd->ShowSplit())
        return 1;
    if (m_pMsgWnd->ShowHorizontal() && m_pPriodBtn) {
        const int32_t id = m_pPriodBtn->GetClickID(point);
        if (id == QPV_KLINE_BUTTON_ZOOM_OUT || id == QPV_KLINE_BUTTON_ZOOM_IN) {
            ZoomInOut(id == QPV_KLINE_BUTTON_ZOOM_OUT ? -1 : 1);
            DrawCursorLine();
            return 1;
        }
        if (id > 0) {
            // The window turns the period ids into OnF8 through its page
            // container; a page shown without one takes them itself.
            if (m_pMsgWnd->GetFenShiObj())
                m_pMsgWnd->OnMenuMsg(static_cast<uint32_t>(id), nullptr);
            else if (id >= QPV_KLINE_PERIOD_FIRST && id < QPV_KLINE_PERIOD_FIRST + 7)
                OnF8(static_cast<int16_t>(id - QPV_KLINE_PERIOD_FIRST));
            return 1;
        }
    }
    if (m_bDrawCurLine && m_nKLineType == KLINE_STOCK && ShowDayPeriodType() && m_nCursorPos >= 0 &&
        static_cast<std::size_t>(m_nCursorPos) < m_pData.size() && !Empty(m_rcDrawFs)) {
        // The label is small, so a tap within 20 pixels around it counts too.
        QPVCVraRect hit = m_rcDrawFs;
        QPVInflateRect(&hit, 20, 20);
        if (QPVPtInRect(&hit, point)) {
            const uint32_t date =
                static_cast<uint32_t>(m_pData[static_cast<std::size_t>(m_nCursorPos)].m_lDate) % 100000000u;
            // The message carries the address of this page's own stock field, which is valid only
            // as long as the page exists, and the bar's date cut to its low eight digits.
            m_pMsgWnd->OnBackMsg(QPV_BACK_OPEN_DAY_TREND, reinterpret_cast<std::uintptr_t>(&m_stockInfo),
                                 static_cast<std::intptr_t>(date));
            return 1;
        }
    }
    if (m_pTechAnaObj && m_pTechAnaObj->IsShow() && QPVPtInRect(&m_rcDrawZb, point) && !Empty(m_rcDrawZb)) {
        if (SetTechAnaObjTurn(true))
            m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
        return 1;
    }
    if (m_pKLineObj->IsShow() && !Empty(m_rcDrawZq) && QPVPtInRect(&m_rcDrawZq, point)) {
        OnF8(-1);
        return 1;
    }
    // The date corners react up to two text heights above the dates as well. The tap is passed on
    // as an arrow key with lParam 17, which OnKey takes as a step of a whole screen.
    QPVCVraRect left = m_rcDrawLeft, right = m_rcDrawRight;
    left.top -= 2 * m_szFont.cy;
    right.top -= 2 * m_szFont.cy;
    if (!Empty(m_rcDrawLeft) && QPVPtInRect(&left, point)) {
        OnKey({256, 37, 17});
        return 1;
    }
    if (!Empty(m_rcDrawRight) && QPVPtInRect(&right, point)) {
        OnKey({256, 39, 17});
        return 1;
    }
    // The first tap shows the cursor and the next one hides it. Flag 100, sent by OnTwoPointMove
    // while one finger is down, keeps it on; without that, each move event would switch it off and
    // on.
    if (!m_bDrawCurLine)
        m_bDrawCurLine = true;
    else if (nFlags != 100)
        m_bDrawCurLine = false;
    // Also called when the cursor has just been hidden, because the refresh it triggers is what
    // removes the line from the screen.
    DrawCursorLine(point, false, true);
    return 0;
}

int QPVCTechAnalysis::MouseMove(uint32_t, QPVCVraPoint point) {
    if (!m_pMsgWnd || m_pMsgWnd->ShowSplit() || !m_bDrawCurLine)
        return 0;
    DrawCursorLine(point, false, true);
    return 1;
}

// Handles the landscape touches in three states. A negative coordinate means that finger is up: no
// finger clears cursor and range, one finger moves the cursor, and two fingers select the bars
// between them.
int QPVCTechAnalysis::OnTwoPointMove(QPVCVraPoint p1, QPVCVraPoint p2) {
    if (!m_pMsgWnd || !m_pMsgWnd->ShowHorizontal() || !m_pPriodBtn)
        return 0;
    const bool down1 = p1.x >= 0 && p1.y >= 0, down2 = p2.x >= 0 && p2.y >= 0;
    if (!down1 && !down2) {
        m_bDrawCurLine = false;
        m_nAreaCalc = 0;
        m_prevx = -1;
        m_nSecondLine = -1;
        m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
    } else if (down1 != down2) {
        m_nAreaCalc = 0;
        MouseDown(100, down1 ? p1 : p2);
    } else {
        m_nAreaCalc = 1;
        m_bDrawCurLine = true;
        const int32_t last = std::max(m_nValueNum - 1, 0);
        // A finger beside the bars counts as the nearest end bar. The two are then put in order,
        // so a is the earlier bar whichever finger is on the left.
        int32_t a = std::clamp(m_pKLineObj->GetHoriPos(p1), 0, last);
        int32_t b = std::clamp(m_pKLineObj->GetHoriPos(p2), 0, last);
        if (a > b)
            std::swap(a, b);
        if (a == g_nKLineLastRangeFirst && b == g_nKLineLastRangeLast)
            return 1;
        g_nKLineLastRangeFirst = a;
        g_nKLineLastRangeLast = b;
        // The range is stored as two pixel positions, which Draw uses for the lines and
        // GetPriodTime converts back to bars.
        m_prevx = m_pKLineObj->GetDataPos(a);
        m_nSecondLine = m_pKLineObj->GetDataPos(b);
        AreaStatistics(m_pData.data(), a, b, 0);
        m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
    }
    // A view of another kind gives a null pointer and is skipped. The title view reads
    // GetPriodTime in this call, so it has to come after the range fields are set.
    if (auto* view = dynamic_cast<QPVKLineTitleView*>(m_pMsgWnd->m_pView))
        view->SetVCData();
    return 1;
}

// Fills the trace box with first price, highest, lowest, last close and a base price for the bars
// nBegin to nEnd, both included. The values are cleared first, so a range outside the held bars
// shows zeros and not the previous result.
void QPVCTechAnalysis::AreaStatistics(const StockCompDayDataEx* pData, int32_t nBegin, int32_t nEnd,
                                      int32_t) {
    QPVCTraceBox* box = TraceBox();
    if (!box)
        return;
    std::fill(std::begin(box->m_pValues), std::end(box->m_pValues), 0);
    if (!pData || m_nValueNum <= 0 || static_cast<std::size_t>(m_nValueNum) > m_pData.size() || nBegin < 0 ||
        nEnd < 0 || nBegin >= m_nValueNum || nEnd >= m_nValueNum)
        return;
    if (nBegin > nEnd)
        std::swap(nBegin, nEnd);
    const StockCompDayDataEx& first = pData[nBegin];
    const StockCompDayDataEx& lastBar = pData[nEnd];
    // Matches the types 0x4600 to 0x460F. These are measured by the close alone, and the range is
    // marked in the pane itself by setting its two points.
    if ((m_stockInfo.m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600) {
        m_pKLineObj->m_nCurPoint = nBegin;
        m_pKLineObj->setM_nSecondPoint(nEnd);
        int32_t hi = first.m_lClosePrice, lo = first.m_lClosePrice;
        for (int32_t i = nBegin; i <= nEnd; ++i) {
            hi = std::max(hi, pData[i].m_lClosePrice);
            lo = std::min(lo, pData[i].m_lClosePrice);
        }
        box->m_pValues[0] = first.m_lClosePrice;
        box->m_pValues[1] = hi;
        box->m_pValues[2] = lo;
        box->m_pValues[3] = lastBar.m_lClosePrice;
        // The base price is replaced by 1 when the first price is 0, so in a filled result this
        // slot is not zero.
        box->m_pValues[4] = first.m_lClosePrice != 0 ? first.m_lClosePrice : 1;
        return;
    }
    int32_t hi = first.m_lMaxPrice, lo = first.m_lMinPrice;
    // Summed as a double, since a few large 32-bit volumes together would overflow an integer of
    // that size.
    double volume = 0;
    for (int32_t i = nBegin; i <= nEnd; ++i) {
        hi = std::max(hi, pData[i].m_lMaxPrice);
        lo = std::min(lo, pData[i].m_lMinPrice);
        volume += pData[i].m_lTotal;
    }
    box->m_pValues[0] = first.m_lOpenPrice;
    box->m_pValues[1] = hi;
    box->m_pValues[2] = lo;
    box->m_pValues[3] = lastBar.m_lClosePrice;
    box->m_pValues[4] = first.m_lOpenPrice != 0 ? first.m_lOpenPrice : 1;
    const double capital = m_pMsgWnd ? m_pMsgWnd->m_fCaiWuLiuTong : 0.0;
    // Volume against the window's capital figure in 1/10000, rounded to the nearest: 500 against
    // 100000 gives 50. The cap keeps the cast within range, and a capital of 1 or less counts as
    // unknown and gives 0.
    box->m_pValues[5] =
        capital > 1.0 ? static_cast<int32_t>(std::min(volume * 10000.0 / capital + 0.5, 2147483646.0)) : 0;
}

// Returns null when there is nothing to say about a range on this page, a single blank when no
// range is selected, and otherwise the times of both ends. Two fingers on the same bar give one
// time and a note that nothing changed.
std::unique_ptr<KLinePeriodText> QPVCTechAnalysis::GetPriodTime() const {
    if (!m_pMsgWnd || !m_pMsgWnd->ShowHorizontal() ||
        (m_stockInfo.m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600)
        return nullptr;
    auto out = std::make_unique<KLinePeriodText>();
    out->page = this;
    if (m_nAreaCalc == 0 || m_nSecondLine < 0) {
        out->text = " ";
        return out;
    }
    if (m_prevx < 0)
        return nullptr;
    const int32_t a = m_pKLineObj->GetHoriPos({m_prevx, 0}), b = m_pKLineObj->GetHoriPos({m_nSecondLine, 0});
    if (a < 0 || b < 0)
        return nullptr;
    const std::string first = GetTime(a), second = GetTime(b);
    if (a == b)
        out->text = (first.empty() ? std::string(" ") : first) + "    未更改";
    else
        out->text = (first.empty() ? std::string(" ") : first) + "    " + second;
    return out;
}

// ==================================================================== keys

int QPVCTechAnalysis::OnKey(const VraMSG& msg) {
    const auto key = static_cast<int32_t>(msg.wParam);
    const bool tap = msg.lParam == 17;
    if (msg.message == 256) {
        switch (key) {
        case 37:
        case 39: {
            bool showing = true;
            QPVCTraceBox* box = TraceBox();
            if (m_nKLineType != KLINE_WYLC && box && !box->IsShow()) {
                box->Show(1);
                showing = false;
            }
            // The box is the cursor's read-out: showing it shows the cursor.
            m_bDrawCurLine = true;
            const int32_t last = std::max(m_nValueNum - 1, 0);
            // A date-corner tap moves by a whole screen of cells and an arrow key by one bar. The
            // arrow press that first brings up the box moves by 0, so the cursor appears where it
            // was.
            const int32_t step =
                tap ? m_pKLineObj->GetHoriCellNum() : (showing || m_nKLineType == KLINE_WYLC ? 1 : 0);
            if (key == 37) {
                m_nCursorPos = std::max(m_nCursorPos - step, 0);
                if (tap && m_nCursorPos == 0) {
                    // Stepping by screens down to the first held bar asks for more data. The
                    // number of bars wanted has to be set before the request that uses it.
                    m_nWantBars = 100;
                    RequestDayLineData(nullptr);
                }
            } else {
                m_nCursorPos = std::min(m_nCursorPos + step, last);
            }
            DrawCursorLine();
            return 1;
        }
        case 38:
        case 40:
            ZoomInOut(key == 38 ? 1 : -1);
            DrawCursorLine();
            return 1;
        default:
            return 0;
        }
    }
    if (msg.message != 257)
        return 0;
    QPVCFenShiObj* container = m_pMsgWnd ? m_pMsgWnd->GetFenShiObj() : nullptr;
    switch (key) {
    case 33:
    case 34:
        if (StockUserInfo* next = m_pMsgWnd ? m_pMsgWnd->GetPositionStock() : nullptr) {
            // The record belongs to the window, so SetStock gets a copy that cannot change while
            // the page switches over to it.
            const StockUserInfo copy = *next;
            SetStock(&copy);
        }
        return 1;
    case 114:
    case 115: {
        if (!container)
            return 1;
        // The container must switch pages first: the price pane looked up next and the request
        // after it are meant for the trend page. The index record is held here until the request
        // has been made.
        container->SetPageType(QPV_PAGE_FENSHI, true);
        if (auto* fenshi = dynamic_cast<QPVCFenshiAnalysis*>(container->GetFenshiObj());
            fenshi && fenshi->m_pPrice)
            fenshi->m_pPrice->SetStockType(2);
        const std::unique_ptr<StockUserInfo> index =
            QPVCMsgWnd::GetStockUserInfo(key == 114 ? "1A0001" : "2A01");
        container->RequestData(index.get());
        return 1;
    }
    case 116:
        if (container) {
            container->SetPageType(QPV_PAGE_FENSHI, true);
            container->RequestData(nullptr);
        }
        return 1;
    case 117:
        if (container)
            container->SetPageType(QPV_PAGE_REPORT, true);
        return 1;
    case 119:
        OnF8(-1);
        return 1;
    default:
        return 0;
    }
}

// ==================================================================== indicator choice

std::unique_ptr<QPVCTechObj> QPVCTechAnalysis::GetTechAnalysisObj(int32_t nCode) const {
    return std::make_unique<QPVCTechMasterObj>(m_pMsgWnd, static_cast<int16_t>(nCode));
}

// Puts another indicator into the lower pane. Codes outside the known set, and pages that are not
// of the stock kind, are refused before anything changes.
bool QPVCTechAnalysis::SetTechAnaObj(int32_t nCode) {
    if (m_nKLineType != KLINE_STOCK || !(nCode == TECH_VOL || (nCode >= TECH_MACD && nCode <= TECH_ROC)))
        return false;
    const int32_t before = m_nTechIndex;
    m_nTechIndex = nCode;
    std::unique_ptr<QPVCTechObj> obj = GetTechAnalysisObj(nCode);
    if (!obj)
        return false;
    if (m_pTechAnaObj) {
        const uint16_t type = m_stockInfo.m_ciStockCode.m_cCodeType;
        const auto unit = static_cast<int16_t>(QPVCMsgWnd::GetStockPriceUnit(type));
        const int16_t decimal = QPVCMsgWnd::GetStockPriceDecimal2(type, 0);
        // The object is passed by reference and may be taken over by the pane. On refusal it is
        // still held here, so it is shut down before it is released.
        if (!m_pTechAnaObj->SetTechAnaObj(obj, unit, decimal)) {
            obj->DestroyObj();
            // The index keeps naming what the pane shows.
            m_nTechIndex = before;
            return false;
        }
        // Saves the choice in the settings under the code the pane itself reports, after the pane
        // has accepted the object.
        if (g_pDefStyle && g_pDefStyle->m_pParam)
            g_pDefStyle->m_pParam->SetGifZbkind(m_pTechAnaObj->GetTechName());
    }
    return true;
}

// Steps through the indicators in a ring. TECH_VOL lies outside the consecutive run from TECH_MACD
// to TECH_ROC, so it is joined in by hand: forward goes from TECH_ROC to TECH_VOL to TECH_MACD,
// and backward the other way round.
bool QPVCTechAnalysis::SetTechAnaObjTurn(bool bNext) {
    int32_t next;
    if (bNext)
        next = m_nTechIndex == TECH_VOL ? TECH_MACD : m_nTechIndex >= TECH_ROC ? TECH_VOL : m_nTechIndex + 1;
    else
        next = m_nTechIndex == TECH_VOL ? TECH_ROC : m_nTechIndex <= TECH_MACD ? TECH_VOL : m_nTechIndex - 1;
    if (m_nKLineType != KLINE_STOCK)
        return false;
    // Without a pane there is nothing to load, so only the index moves on and the step still
    // counts as done.
    if (!m_pTechAnaObj) {
        m_nTechIndex = next;
        return true;
    }
    return SetTechAnaObj(next);
}
