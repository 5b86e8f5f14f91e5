// The list pane seen from the screen: metrics, column widths and pages, the
// head texts per market, the canvas drawing of a row page, taps and menu ids.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"
#include "quote/QPVPaimingItem.h"

namespace {

constexpr uint32_t kSeparatorGrey = 0x7F7F7F;
constexpr int32_t kRightEdgeOpen = 60;

bool IsFuturesKind(uint16_t c) {
    const uint16_t k = c & QuoteMarketCode::KindMask;
    return k == QuoteMarketCode::Futures || k == QuoteMarketCode::OuterMarket;
}
// Tests the market bits alone, so each sub type of that market passes, money funds included. A
// chain that treats the two differently has to ask IsMoneyFund first.
bool IsOpenFund(uint16_t c) {
    return (c & QuoteMarketCode::MarketMask) == 0x4600;
}
bool IsMoneyFund(uint16_t c) {
    return IsOpenFund(c) && (c & QuoteMarketCode::SubTypeMask) == QuoteMarketCode::SubFund;
}
// The member pointer lets one helper read whichever colour the caller names. The fallback is what
// is drawn while g_pDefStyle is null.
uint32_t StyleColor(uint32_t QPVCDisStyleObj::*m, uint32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : fallback;
}
int32_t StyleInt(int32_t QPVCDisStyleObj::*m, int32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : fallback;
}

// A cell text drawn right-aligned at xRight: its own colour, else by its sign;
// without bSign the sign character is not drawn. A changed cell gets the
// report background behind it. Answers the drawn width.
int DrawCell(QPVCVraCDC* pDC, const ReportContent& cell, int32_t xRight, int32_t y, bool bSign,
             int64_t nForceColor = -1) {
    const char* sz = cell.m_szText;
    if (!pDC || !sz[0])
        return 0;
    uint32_t color;
    // The forced colour travels as a 64 bit value, so the whole 32 bit colour range fits beside
    // -1, which means no forced colour.
    if (nForceColor >= 0)
        color = static_cast<uint32_t>(nForceColor);
    else if (cell.m_lColor != -1)
        color = static_cast<uint32_t>(cell.m_lColor);
    else
        color = sz[0] == '+'   ? StyleColor(&QPVCDisStyleObj::m_UpColor, 0xFF0000)
                : sz[0] == '-' ? StyleColor(&QPVCDisStyleObj::m_DownColor, 0x00FF00)
                               : StyleColor(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF);
    // The colour was picked from the first character above, so the sign may be dropped only now. A
    // leading blank goes the same way.
    if (!bSign && (sz[0] == '+' || sz[0] == '-' || sz[0] == ' '))
        ++sz;
    // Measured after the sign is skipped, otherwise the text would not end exactly at xRight.
    const QPVCVraSize size = pDC->GetTextExtent(sz);
    const int32_t x = xRight - size.cx;
    // The background covers just the text extent and has to be filled before the text goes on top
    // of it.
    if (cell.m_cChange)
        pDC->FillRect(QPVCVraRect{x, y, xRight, y + size.cy},
                      static_cast<uint32_t>(StyleInt(&QPVCDisStyleObj::m_nReportRealBack, 0x303030)));
    pDC->TextOut(x, y, sz, color, 0);
    return size.cx;
}

} // namespace

// Derives the row height, character cell and side strip from the style's font size. A size of 16
// gives rows of 24 and a character cell of 8 by 16. The character size goes into the shared state,
// where AutoScaleColWidth, CheckColWidth and DrawModenContent read it.
void QPVCReportBase::InitMetrics() {
    int32_t nSize = StyleInt(&QPVCDisStyleObj::m_nReportFontSize, 16);
    if (nSize <= 0)
        nSize = 16;
    m_szFontSize = {nSize, nSize};
    m_pReportFont = std::make_shared<QPVCMacFont>();
    m_pReportFont->CreateFontName("Arial", nSize);
    m_nPerRowHeight = nSize + nSize / 2;
    m_nPreRowWidth = m_nPreColWidth = g_pDefStyle ? g_pDefStyle->m_nReportPreFrame : 40;
    QPVReportSharedState().OneCharWidth = nSize / 2;
    QPVReportSharedState().OneCharHeight = nSize;
    // The rows get the drawing area less a strip on the right. DrawBottom and DrawPageSep place
    // the page buttons and the position mark in that strip, starting at m_rectDisp.right.
    m_rectDisp = m_DrawRect;
    m_rectDisp.right -= m_nPreColWidth;
    m_oSortUp.Load(106);
    m_oSortDown.Load(107);
    m_oPageSep.Load(105);
    m_oPageUp.Load(101);
    m_oPageDown.Load(102);
    m_oPageLeft.Load(103);
    m_oPageRight.Load(104);
    m_oSortUp.m_bShow = 0;
    m_oSortDown.m_bShow = 0;
}

// An empty rectangle leaves the old area in place, but the metrics below are reset in either case.
// With both frame widths at 0, DrawBottom and DrawPageSep return at once, and the rows start at
// the top edge of m_rectDisp.
void QPVCReportBase::SetSize(const QPVCVraRect& rect) {
    if (!QPVIsRectEmpty(&rect)) {
        QPVCBase::SetSize(rect);
        m_rectDisp = rect;
    }
    m_nPreRowWidth = 0;
    m_nPreColWidth = 0;
    m_nPerRowHeight = 35;
}

// ==================================================================== columns and heads

void QPVCReportBase::AutoScaleColWidth() {
    // Splits columns 1 and up into pages that fit the display width, in two passes: the first
    // counts the pages, the second fills their ranges. A column range includes first and excludes
    // last, unlike the row pages in m_PageInfoT, whose last row belongs to the page.
    QPVReportShared& s = QPVReportSharedState();
    if (m_nColWidth.size() < static_cast<std::size_t>(kColCount))
        return;
    const int32_t w = s.OneCharWidth;
    int32_t a = QPVWidth(m_rectDisp);
    // Keeps one character free and rounds down to whole characters: a width of 323 with w at 8
    // gives 315 / 8 = 39, so 312.
    if (w > 0)
        a = ((a - w) / w) * w;
    // Column 0 holds the name and is drawn on each column page, so its width is not available to
    // the others.
    a -= m_nColWidth[0];
    constexpr int kMaxPages = kColCount - 1;
    int nPages = 0;
    int32_t sum = 0;
    for (int c = 1; c < kColCount; ++c) {
        sum += m_nColWidth[static_cast<std::size_t>(c)];
        // An exact fit closes the page with this column on it. An overflow closes the page before
        // this column, which then opens the next one. With 100 available and three columns of 40,
        // the sums run 40, 80, 120, so the third column starts page two.
        if (sum == a) {
            ++nPages;
            sum = 0;
        } else if (sum > a) {
            ++nPages;
            sum = m_nColWidth[static_cast<std::size_t>(c)];
        }
    }
    // Columns left over after the last closed page need a page of their own.
    if (sum > 0)
        ++nPages;
    // If each column is wider than the room, every step counts a page and the remainder adds one
    // more, which is one above the number of columns. The cap brings that back to one page per
    // column.
    nPages = std::min(nPages, kMaxPages);
    if (nPages != s.g_cColPageCount || s.g_nReportColPage.size() != static_cast<std::size_t>(nPages)) {
        s.g_nReportColPage.assign(static_cast<std::size_t>(nPages), PAGEINFO{0, 0});
        s.g_cColPageCount = static_cast<int8_t>(nPages);
    }
    if (nPages == 0)
        return;
    // One column per page is written directly. The general pass would open with the empty range
    // {1, 1} when the first column alone is too wide, and the last column would find no page.
    if (nPages == kMaxPages) {
        for (int i = 0; i < kMaxPages; ++i)
            s.g_nReportColPage[static_cast<std::size_t>(i)] = {static_cast<int16_t>(i + 1),
                                                               static_cast<int16_t>(i + 2)};
        return;
    }
    int p = 0;
    int16_t start = 1;
    sum = 0;
    // Must break pages by the same rules as the counting pass, or the ranges would not match the
    // count. The test on p keeps the writes inside the vector.
    for (int c = 1; c < kColCount && p < nPages; ++c) {
        sum += m_nColWidth[static_cast<std::size_t>(c)];
        if (sum == a) {
            s.g_nReportColPage[static_cast<std::size_t>(p++)] = {start, static_cast<int16_t>(c + 1)};
            start = static_cast<int16_t>(c + 1);
            sum = 0;
        } else if (sum > a) {
            s.g_nReportColPage[static_cast<std::size_t>(p++)] = {start, static_cast<int16_t>(c)};
            start = static_cast<int16_t>(c);
            sum = m_nColWidth[static_cast<std::size_t>(c)];
        }
    }
    // The last page was not closed by a full width, so it takes the remaining columns up to the
    // end.
    if (p < nPages)
        s.g_nReportColPage[static_cast<std::size_t>(p)] = {start, static_cast<int16_t>(kColCount)};
}

void QPVCReportBase::ChangeSortHeader() {
    static const char* const kHeads[kColCount] = {"名称", "涨幅", "成交", "涨跌", "成交量", "现手", "最高",
                                                  "最低", "买入", "卖出", "开盘", "昨收", "代码"};
    // All heads go back to their defaults first, so no label of an earlier market or ranking item
    // survives. The branches below then replace only what differs.
    for (int i = 0; i < kColCount; ++i)
        m_strHeadName[static_cast<std::size_t>(i)].CopyStr(kHeads[i]);
    if (IsUserBlock() || IsUserStock()) {
        m_strHeadName[1].CopyStr("最新");
        m_strHeadName[2].CopyStr("涨幅");
        return;
    }
    if (IsOpenFund(m_nReportType)) {
        RelabelMarketHeads();
        return;
    }
    m_strHeadName[2].CopyStr("最新");
    if (!IsPaiming())
        return;
    const char* sz = nullptr;
    // In a ranking, column 1 is headed by the quantity that is ranked. An item without a case
    // leaves sz null and the default head stays.
    switch (m_nPageItem) {
    case 0: sz = "涨幅"; break;
    case 1: sz = "振幅"; break;
    case 2: sz = "成交量"; break;
    case 3: sz = "量比"; break;
    case 4: sz = IsFuturesKind(m_nReportType) ? "总持仓" : "总值"; break;
    case 5: sz = "委比"; break;
    case 6: sz = "换手率"; break;
    case 272: sz = "空头停损"; break;
    case 273:
    case 274: sz = "强弱度"; break;
    case 4104: sz = "市盈率"; break;
    case 4105: sz = "多头停损"; break;
    default: break;
    }
    if (sz)
        m_strHeadName[1].CopyStr(sz);
}

// Patches single heads and does not restore defaults, so heads it does not name keep their present
// text. ChangeSortHeader is the one that resets them all.
void QPVCReportBase::RelabelMarketHeads() {
    const uint16_t c = m_nReportType;
    if (IsUserBlock() || IsUserStock()) {
        m_strHeadName[1].CopyStr("最新");
        m_strHeadName[2].CopyStr("涨幅");
    } else if (IsMoneyFund(c)) {
        m_strHeadName[1].CopyStr("万份收益");
        // A blank overwrites the default text, so the head of column 2 looks empty for money
        // funds.
        m_strHeadName[2].CopyStr(" ");
        m_strHeadName[3].CopyStr("七日年化收益");
    } else if (IsOpenFund(c)) {
        m_strHeadName[1].CopyStr("净值");
        m_strHeadName[2].CopyStr("累计净值");
        m_strHeadName[3].CopyStr("涨跌");
    } else if (c >= 0x8000 && c <= 0x8FFF) {
        m_strHeadName[2].CopyStr("最新");
    } else if (IsFuturesKind(c)) {
        m_strHeadName[2].CopyStr("最新");
        m_strHeadName[4].CopyStr("成交量");
    }
}

// ==================================================================== drawing

void QPVCReportBase::Draw(QPVCVraCDC* pDC) {
    if (m_pMsgWnd)
        DrawModen(pDC);
}

void QPVCReportBase::DrawModen(QPVCVraCDC* pDC) {
    // Runs before the canvas test, so this preparation also happens when pDC is null.
    PreDrawContent(pDC);
    if (!pDC)
        return;
    if (!QPVIsRectEmpty(&m_LineRect)) {
        // The selection type is a pair of bits: 2 fills the row, 1 frames it, 3 does both. It is
        // painted before the content so that the texts stay on top.
        const int32_t nSel = StyleInt(&QPVCDisStyleObj::m_nReportSelType, 2);
        if (nSel & 2)
            pDC->FillRect(m_LineRect, static_cast<uint32_t>(StyleInt(&QPVCDisStyleObj::m_nReportSelected, 0x203050)));
        if (nSel & 1)
            pDC->Rectangle(m_LineRect, StyleColor(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    }
    DrawModenContent(pDC);
    DrawBottom(pDC);
    DrawPageSep(pDC);
    DrawPageNum(pDC);
}

// Draws the name and columns 1 to 3 of the active row page, whatever column page is current.
// DrawContent is the variant that follows the column pages.
void QPVCReportBase::DrawModenContent(QPVCVraCDC* pDC) {
    const PAGEINFO* pg = m_nActivePage >= 0 && m_nActivePage < m_nPageNumT &&
                                 static_cast<std::size_t>(m_nActivePage) < m_PageInfoT.size()
                             ? &m_PageInfoT[static_cast<std::size_t>(m_nActivePage)]
                             : nullptr;
    if (!pDC || !pg || m_nColWidth.size() < 4 || !m_pGridData.IsValid())
        return;
    auto font16 = std::make_shared<QPVCMacFont>();
    font16->CreateFontName("Arial", 16);
    auto font14 = std::make_shared<QPVCMacFont>();
    font14->CreateFontName("Arial", 14);
    // Centres the text in the row. A row height of 35 and a font measure of 16 give e = 9 and
    // eLine = 8. Rows too tight for that use no offset.
    const int32_t e = (m_nPerRowHeight - font16->GetFontWidth()) / 2;
    const int32_t eLine = e >= 2 ? e - 1 : 0;
    const int32_t w = QPVReportSharedState().OneCharWidth;
    // y is the text line and not the top of the row, so the code below subtracts eLine wherever it
    // needs the row's own edge.
    int32_t y = m_rectDisp.top + m_nPreRowWidth + eLine;
    bool bChanged = false;
    auto old = pDC->SelectObjectFont(font16);
    for (int32_t r = pg->first; r <= pg->last && r < static_cast<int32_t>(m_pData.size()); ++r, y += m_nPerRowHeight) {
        // m_pData is indexed over the whole list, the grid only over the current page, so the
        // first row of the page is grid row 0.
        const int32_t gr = r - pg->first;
        // A skipped entry still advances y in the loop head. Its place stays blank, and the rows
        // below stay where ConvertMousePointToRow looks for them.
        if (!m_pData[static_cast<std::size_t>(r)]->IsStock())
            continue;
        const int32_t* v = m_pData[static_cast<std::size_t>(r)]->pValue();
        pDC->SelectObjectFont(font14);
        if (const ReportContent* name = m_pGridData.GetDataAt(gr, 0); name && name->m_szText[0]) {
            const uint32_t cl = name->m_lColor == -1 ? StyleColor(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF)
                                                     : static_cast<uint32_t>(name->m_lColor);
            pDC->TextOut(m_rectDisp.left + 2, y + 2, name->m_szText, cl, 0);
        }
        pDC->SelectObjectFont(font16);
        int32_t x = m_rectDisp.left + m_nColWidth[0];
        for (int col = 1; col <= 3; ++col) {
            // x is moved before drawing because it marks the right edge of the column, which
            // DrawCell aligns to.
            x += m_nColWidth[static_cast<std::size_t>(col)];
            const ReportContent* cell = m_pGridData.GetDataAt(gr, col);
            if (!cell)
                continue;
            bChanged = bChanged || cell->m_cChange;
            // Column 3 becomes a coloured badge only if the first value of the row is above 0 and
            // there is text. Otherwise it is drawn as a plain cell.
            if (col == 3 && v && v[0] > 0 && cell->m_szText[0]) {
                const int32_t right = x + w + 4;
                // Leaves 4 pixels above and below. For a row from 100 to 135 with eLine 8, y is
                // 108 and the badge runs from 104 to 131.
                const QPVCVraRect badge{right - m_nColWidth[3], y - eLine + 4, right,
                                        y + m_nPerRowHeight - eLine - 4};
                const int32_t cl = cell->m_szText[0] == '-' ? StyleInt(&QPVCDisStyleObj::m_nReportDown, 0x00A000)
                                                            : StyleInt(&QPVCDisStyleObj::m_nReportRaise, 0xD02020);
                pDC->FillRoundRect(badge, static_cast<uint32_t>(cl));
                DrawCell(pDC, *cell, x, y, true, 0xFFFFFF);
            } else {
                // Column 1 loses its sign character, but its colour still follows the sign unless
                // the cell has its own.
                DrawCell(pDC, *cell, x, y, col != 1);
            }
        }
        const int32_t ySep = y + m_nPerRowHeight - eLine + 1;
        pDC->Line(m_rectDisp.left + 1, ySep, m_rectDisp.right - 1, ySep, kSeparatorGrey);
    }
    // Puts back the font that was selected before the loop, since the canvas outlives the two
    // local fonts.
    pDC->SelectObjectFont(old);
    // The highlight of changed cells goes away with the next redraw.
    if (bChanged)
        startTimer(kHighlightRedraw, 0, true);
}

// Lays out the page buttons and then draws them. IsTabPageItem tests taps against these same
// rectangles, so they have to be set by a draw before the buttons can react.
void QPVCReportBase::DrawBottom(QPVCVraCDC* pDC) {
    if (m_nPreColWidth <= 0 && m_nPreRowWidth <= 0)
        return;
    const int32_t h = m_nPreRowWidth > 0 ? m_nPreRowWidth : m_nPreColWidth;
    const int32_t left = m_rectDisp.right;
    const int32_t right = left + (m_nPreColWidth > 0 ? m_nPreColWidth : h);
    m_oPageUp.m_rc = {left, m_DrawRect.top, right, m_DrawRect.top + h};
    m_oPageDown.m_rc = {left, m_DrawRect.bottom - h, right, m_DrawRect.bottom};
    m_oPageLeft.m_bShow = 0;
    const int32_t x = m_rectDisp.left + 2 * m_szFontSize.cx;
    m_oPageRight.m_rc = {x, m_DrawRect.top, x + h, m_DrawRect.top + h};
    // The rectangles are already set here, so a call without a canvas still updates the tap areas.
    if (!pDC)
        return;
    QPVDrawImage(pDC, m_oPageUp.m_rc, m_oPageUp.m_pBitmap.get(), 100, 0);
    QPVDrawImage(pDC, m_oPageDown.m_rc, m_oPageDown.m_pBitmap.get(), 100, 0);
}

void QPVCReportBase::DrawPageSep(QPVCVraCDC* pDC) {
    if (m_nPageNumT <= 0 || (m_nPreColWidth <= 0 && m_nPreRowWidth <= 0))
        return;
    const int32_t band = m_nPreRowWidth;
    const int32_t e = band > 0 ? band : m_nPreColWidth;
    const int32_t height = QPVHeight(m_DrawRect);
    int32_t y;
    // On the last page the mark sits directly above the page down button, instead of at the
    // position the proportion would give.
    if (m_nActivePage >= m_nPageNumT - 1)
        y = height - 2 * e;
    else
        y = static_cast<int32_t>((static_cast<int64_t>(height - band - 3 * e) *
                                  (static_cast<int64_t>(m_nActivePage) * 1000 / m_nPageNumT)) /
                                 1000) +
            band + e;
    const int32_t left = m_rectDisp.right;
    m_oPageSep.m_rc = {left, m_DrawRect.top + y, left + (m_nPreColWidth > 0 ? m_nPreColWidth : e),
                       m_DrawRect.top + y + e};
    if (pDC)
        QPVDrawImage(pDC, m_oPageSep.m_rc, m_oPageSep.m_pBitmap.get(), 100, 0);
}

void QPVCReportBase::DrawPageNum(QPVCVraCDC* pDC) {
    if (!pDC || !m_pMsgWnd || QPVIsRectEmpty(&m_pMsgWnd->m_PromptRect))
        return;
    char sz[64];
    // The page index counts from 0, the display from 1.
    std::snprintf(sz, sizeof sz, "页码：%3i/%3i ", m_nActivePage + 1, m_nPageNumT);
    pDC->DrawText(sz, &m_pMsgWnd->m_PromptRect, 2, StyleColor(&QPVCDisStyleObj::m_FixTextColor, 0xC0C0C0));
}

// Draws nothing itself. It only sets m_LineRect, which DrawModen paints on the next redraw. nRow
// is an index into the whole list: with first at 10 and rows of 35, row 12 starts 70 below the
// first one.
void QPVCReportBase::DrawCursorLine(int nRow, QPVCVraCDC*) {
    if (!HasActivePage())
        return;
    const PAGEINFO& pg = m_PageInfoT[static_cast<std::size_t>(m_nActivePage)];
    const int32_t top = m_rectDisp.top + m_nPreRowWidth + m_nPerRowHeight * (nRow - pg.first);
    m_LineRect = {m_rectDisp.left + 2, top, m_rectDisp.right - 3, top + m_nPerRowHeight};
}

void QPVCReportBase::DrawTitle(QPVCVraCDC* pDC, int32_t nLeft, int32_t nTop, uint32_t crTextColor) {
    if (!pDC)
        return;
    std::string title = m_strPageName.IsEmpty() ? std::string() : std::string(m_strPageName.m_lpszBuffer());
    // The ranked quantity is taken from head 1, so the heads must be up to date before the title
    // is drawn.
    if (IsPaiming() && !m_strHeadName[1].IsEmpty())
        title += std::string("--") + m_strHeadName[1].m_lpszBuffer();
    pDC->TextOut(nLeft, nTop, title.c_str(), crTextColor, 0);
}

void QPVCReportBase::DrawColumnText(QPVCVraCDC* pDC) {
    if (!pDC || !ValidColPage() || m_nColWidth.size() < static_cast<std::size_t>(kColCount))
        return;
    const QPVReportShared& s = QPVReportSharedState();
    const PAGEINFO& cols = s.g_nReportColPage[static_cast<std::size_t>(s.g_cCurColPage)];
    const uint32_t cl = StyleColor(&QPVCDisStyleObj::m_TitleColor, 0xFFFF00);
    const uint32_t grid = StyleColor(&QPVCDisStyleObj::m_GridColor, 0x808080);
    QPVCVraRect cell{m_rectDisp.left, m_rectDisp.top, m_rectDisp.left + m_nColWidth[0],
                     m_rectDisp.top + m_nPreRowWidth};
    pDC->DrawText(m_strHeadName[0].m_lpszBuffer(), &cell, 36, cl);
    // The cell slides right by reusing its old right edge. The name cell drawn before the loop is
    // the starting point, also on later column pages.
    for (int c = cols.first; c < cols.last && c < kColCount; ++c) {
        cell.left = cell.right;
        cell.right += m_nColWidth[static_cast<std::size_t>(c)];
        pDC->DrawText(m_strHeadName[static_cast<std::size_t>(c)].m_lpszBuffer(), &cell, 38, cl);
    }
    pDC->Line(m_rectDisp.left, cell.bottom, m_rectDisp.right, cell.bottom, grid);
}

// Draws the name and the columns of the current column page. PreDrawContent runs even if no text
// is wanted or there is no canvas.
void QPVCReportBase::DrawContent(QPVCVraCDC* pDC, bool bShowText) {
    PreDrawContent(pDC);
    const PAGEINFO* pg = HasActivePage() ? &m_PageInfoT[static_cast<std::size_t>(m_nActivePage)] : nullptr;
    if (!pDC || !bShowText || !pg || !ValidColPage() || m_nColWidth.size() < static_cast<std::size_t>(kColCount))
        return;
    const QPVReportShared& s = QPVReportSharedState();
    const PAGEINFO& cols = s.g_nReportColPage[static_cast<std::size_t>(s.g_cCurColPage)];
    bool bChanged = false;
    int32_t y = m_rectDisp.top + m_nPreRowWidth + 2;
    for (int32_t r = pg->first; r <= pg->last && r < static_cast<int32_t>(m_pData.size()); ++r, y += m_nPerRowHeight) {
        const int32_t gr = r - pg->first;
        if (const ReportContent* name = m_pGridData.GetDataAt(gr, 0); name && name->m_szText[0])
            pDC->TextOut(m_rectDisp.left + 2, y, name->m_szText,
                         name->m_lColor == -1 ? 0xFFFFFF : static_cast<uint32_t>(name->m_lColor), 0);
        int32_t x = m_rectDisp.left + m_nColWidth[0];
        for (int c = cols.first; c < cols.last && c < kColCount; ++c) {
            x += m_nColWidth[static_cast<std::size_t>(c)];
            if (const ReportContent* cell = m_pGridData.GetDataAt(gr, c)) {
                bChanged = bChanged || cell->m_cChange;
                // Ends 2 pixels short of the column edge to keep neighbours apart. As in
                // DrawModenContent, column 1 goes without its sign.
                DrawCell(pDC, *cell, x - 2, y, c != 1);
            }
        }
    }
    if (bChanged)
        startTimer(kHighlightRedraw, 0, true);
}

void QPVCReportBase::DrawContentEx(QPVCVraCDC* pDC) {
    DrawContent(pDC, true);
}

// Answers one character width if the current length is below it, else 0. With a width of 8, a
// length of 5 gives 8 and a length of 12 gives 0.
int QPVCReportBase::CheckColWidth(int, const char*, int nCurLen) const {
    const int32_t w = QPVReportSharedState().OneCharWidth;
    return nCurLen < w ? w : 0;
}

// ==================================================================== touches

int QPVCReportBase::MouseDown(uint32_t, QPVCVraPoint point) {
    // Buttons and page track come first, so a tap on them does not also select a row.
    if (IsTabPageItem(point))
        return 1;
    m_bMouseMove = false;
    OnDblClk(0, point);
    return 1;
}

int QPVCReportBase::OnDblClk(uint32_t nFlags, QPVCVraPoint point) {
    const QPVCVraRect band{m_rectDisp.left, m_rectDisp.top, m_rectDisp.right, m_rectDisp.top + m_nPreRowWidth};
    // A tap in the head band selects no row. Without a band the test is left out and the tap goes
    // on to the rows.
    if (m_nPreRowWidth > 0 && QPVPtInRect(&band, point))
        return 0;
    return MouseMove(nFlags, point);
}

// Finds the tapped row as an index into the whole list. The answer is -1 outside the rows, without
// an active page, and on an entry that is not a stock. pObj is filled in all of these cases.
int QPVCReportBase::ConvertMousePointToRow(QPVCVraPoint point, QPVCReportBase** pObj) {
    if (pObj)
        *pObj = this;
    if (!HasActivePage())
        return -1;
    const PAGEINFO& pg = m_PageInfoT[static_cast<std::size_t>(m_nActivePage)];
    for (int32_t r = pg.first; r <= pg.last && r < static_cast<int32_t>(m_pData.size()); ++r) {
        const int32_t k = r - pg.first;
        const int32_t top = m_rectDisp.top + m_nPreRowWidth - 1 + k * m_nPerRowHeight;
        // Each box starts 1 pixel early and is 2 taller than a row, so neighbours overlap and the
        // upper row wins. With rows of 35 from 0, row 0 begins at -1 and row 1 at 34, so a tap at
        // 35 hits row 0.
        const QPVCVraRect box{m_rectDisp.left + 1, top, m_rectDisp.right - 1, top + m_nPerRowHeight + 2};
        if (QPVPtInRect(&box, point))
            return m_pData[static_cast<std::size_t>(r)]->IsStock() ? r : -1;
    }
    return -1;
}

// Selects on the first tap and opens on the second. A tap on a new row only moves the highlight
// and answers 0. The row is opened if it was already selected, if nFlags is 2, or if the tap falls
// near the right edge.
int QPVCReportBase::MouseMove(uint32_t nFlags, QPVCVraPoint point) {
    if (IsSpacial())
        return 0;
    QPVReportShared& s = QPVReportSharedState();
    m_pCurSelObj = this;
    s.g_Flag = false;
    const int32_t nRow = ConvertMousePointToRow(point, nullptr);
    if (nRow < 0)
        return 0;
    // The old selection has to be read before it is overwritten, because the test below compares
    // against it.
    const int32_t nBefore = m_nCurSelT;
    m_nCurSelT = nRow;
    DrawCursorLine(nRow, nullptr);
    // With the right edge at 400, an x above 339 opens the row at once.
    s.g_Flag = point.x > m_rectDisp.right - 1 - kRightEdgeOpen;
    RedrawAll();
    if (nFlags != 2 && !s.g_Flag && nRow != nBefore)
        return 0;
    OnMessageClick(0, nRow);
    return 1;
}

int QPVCReportBase::IsTabPageItem(QPVCVraPoint point) {
    if (!IsPaiming() && !IsUserStock() && !IsUserBlock())
        return 0;
    QPVReportShared& s = QPVReportSharedState();
    // The sort arrows only count while the column page that starts at column 1 is showing.
    const bool bFirstColPage = s.g_cCurColPage >= 0 &&
                               static_cast<std::size_t>(s.g_cCurColPage) < s.g_nReportColPage.size() &&
                               s.g_nReportColPage[static_cast<std::size_t>(s.g_cCurColPage)].first == 1;
    if (bFirstColPage && (m_oSortUp.QPVPtInRect(point) != -1 || m_oSortDown.QPVPtInRect(point) != -1)) {
        m_bAscending = m_oSortUp.QPVPtInRect(point) != -1 ? 1 : 0;
        ChangeType();
        RedrawAll();
        return 1;
    }
    if (m_oPageUp.QPVPtInRect(point) != -1) {
        PageUpAndDown(1);
        return 1;
    }
    if (m_oPageDown.QPVPtInRect(point) != -1) {
        PageUpAndDown(0);
        return 1;
    }
    // The page count must be above 0 because it is the divisor below.
    if (s.g_cColPageCount > 0 &&
        (m_oPageLeft.QPVPtInRect(point) != -1 || m_oPageRight.QPVPtInRect(point) != -1)) {
        const int step = m_oPageLeft.QPVPtInRect(point) != -1 ? -1 : 1;
        // Adding the count before the remainder keeps the value from going negative: from page 0
        // of 3, a step left gives (0 - 1 + 3) % 3 = 2. Paging therefore wraps at both ends.
        s.g_cCurColPage = static_cast<int8_t>((s.g_cCurColPage + step + s.g_cColPageCount) % s.g_cColPageCount);
        RedrawAll();
        return 1;
    }
    // The track is the gap between the two page buttons, as DrawBottom last placed them.
    const QPVCVraRect track{m_oPageUp.m_rc.left, m_oPageUp.m_rc.bottom, m_oPageUp.m_rc.right, m_oPageDown.m_rc.top};
    const int32_t nHeight = track.bottom - track.top;
    // No track without its images (after SetSize the frame is gone).
    if (nHeight > 0 && !QPVIsRectEmpty(&m_oPageUp.m_rc) && QPVPtInRect(&track, point)) {
        // Turns the height of the tap into a page: 5 pages, a track of 200 and a tap 90 below its
        // top give 450 / 200 = page index 2. The product is formed in 64 bits so that it cannot
        // overflow.
        SetReportPage(static_cast<int32_t>(static_cast<int64_t>(m_nPageNumT) * (point.y - track.top) / nHeight));
        return 1;
    }
    return 0;
}

// Lets the heads of an open fund ranking choose the item to rank by. Which column stands for which
// item depends on the kind of fund, and columns without an item are ignored.
void QPVCReportBase::OnClickHeadCol(int nCol) {
    if (!IsPaiming() || !IsOpenFund(m_nReportType))
        return;
    int16_t nItem;
    if (IsMoneyFund(m_nReportType)) {
        if (nCol == 1)
            nItem = 8;
        else if (nCol == 3)
            nItem = 9;
        else
            return;
    } else {
        if (nCol == 1)
            nItem = 8;
        else if (nCol == 2)
            nItem = 16;
        else if (nCol == 3)
            nItem = 0;
        else
            return;
    }
    // A second tap on the same head turns the order round, while a different head keeps the
    // present order. The comparison needs the old item, so it precedes the assignment.
    if (nItem == m_nPageItem)
        m_bAscending = m_bAscending ? 0 : 1;
    m_nPageItem = nItem;
    if (m_pMsgWnd)
        m_pMsgWnd->m_sStartPage.m_riReportInfo.m_nPageItem = nItem;
    ChangeType();
    RelabelMarketHeads();
    RequestData(nullptr);
}

int QPVCReportBase::OnMenuMsg(uint32_t nMenuID) {
    switch (nMenuID) {
    case 1738: PageUpAndDown(0); return 1;
    case 1739: PageUpAndDown(1); return 1;
    case 1740:
        m_bAscending = m_bAscending ? 0 : 1;
        ChangeType();
        RequestData(nullptr);
        return 1;
    default: break;
    }
    // The twelve ids map to indexes 0 to 11, which CalPaimingItem turns into an item for the
    // current market; 1743 passes 2. Outside a ranking these ids are answered with 0.
    if (nMenuID >= 1741 && nMenuID <= 1752 && IsPaiming()) {
        const int32_t nItem =
            QPVPaimingItem::CalPaimingItem(static_cast<int32_t>(nMenuID - 1741), m_nReportType);
        // Choosing the current item again counts as handled but sends no new request.
        if (nItem != m_nPageItem) {
            m_nPageItem = static_cast<int16_t>(nItem);
            if (m_pMsgWnd)
                m_pMsgWnd->m_sStartPage.m_riReportInfo.m_nPageItem = m_nPageItem;
            ChangeType();
            RelabelMarketHeads();
            RequestData(nullptr);
        }
        return 1;
    }
    return 0;
}

void QPVCReportBase::SetCode(const char* szCode, int nSubType) {
    // The key position is stored before the code is checked, so it changes even if the code is
    // then rejected. Values outside 1 to 6 become 1.
    m_nKeyPos = (nSubType >= 1 && nSubType <= 6) ? nSubType : 1;
    if (!szCode)
        return;
    const std::size_t len = std::strlen(szCode);
    // Only one or two digits pass, which keeps the number within 0 to 99. A code of 1 and one of
    // 01 mean the same page.
    if (len < 1 || len > 2 || !std::all_of(szCode, szCode + len, [](char ch) { return ch >= '0' && ch <= '9'; }))
        return;
    const int n = std::atoi(szCode);
    // Both tables share one index, so their entries must stay in the same order. Code 62 takes
    // entry 1 of each, 0x1102 and its name, with the ranking suffix added.
    static constexpr uint16_t kMarkets[] = {0x1101, 0x1102, 0x1201, 0x1202, 0x1111, 0x1211};
    static const char* const kNames[] = {"上证A股", "上证B股", "深证A股", "深证B股", "上海债券", "深圳债券"};
    auto setPage = [&](uint16_t nType, const std::string& name, int nKind) {
        m_nReportType = nType;
        m_strPageName.CopyStr(name.c_str());
        SetPageType(nKind);
    };
    if (n == 0) {
        setPage(0, "全部股票", 0);
    } else if (n >= 1 && n <= 6) {
        setPage(kMarkets[n - 1], kNames[n - 1], 0);
    } else if (n >= 61 && n <= 66) {
        setPage(kMarkets[n - 61], std::string(kNames[n - 61]) + "排名", 1);
        m_nPageItem = 0;
    } else if (n >= 81 && n <= 86) {
        setPage(kMarkets[n - 81], std::string(kNames[n - 81]) + "综合排名", 2);
    } else if (n == 88) {
        // The user's own list sets only name and page type; m_nReportType keeps its earlier value.
        m_strPageName.CopyStr("自选股");
        SetPageType(3);
    } else {
        // An unassigned number leaves the page as it was and skips ChangeType.
        return;
    }
    ChangeType();
}
