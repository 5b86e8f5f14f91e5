/*
 * Draws the quote table of the message window's current stock and answers double clicks on its
 * prices. Draw chooses between the split ladder and the now-data drawers, which run in turn and
 * return early when the code kind or box type is not theirs. A drawer lays out a Grid, selects its
 * font and fills the cells through Price, Value and Text. Price also records tappable cells in
 * m_MaiMaiPrice, reset before each pass, so IsClickPrice answers from the last drawing. The
 * drawers also set m_cRow, the limit within which TurnUp and TurnDown move m_cPos.
 */
#include "quote/QPVCNowAndTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"

namespace {

uint32_t Color(uint32_t QPVCDisStyleObj::*m, uint32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : fallback;
}
uint16_t Kind(uint16_t c) {
    return c & QuoteMarketCode::KindMask;
}
// Tells these codes by their range, not by Kind: 0x8100 is one, 0x9000 is not.
bool IsForex(uint16_t c) {
    return c >= 0x8000 && c <= 0x8FFF;
}
// Brings 64-bit results into the 32 bits that the draw calls take: a difference of 30000000 times
// 100 would overflow and is held at 2147483647. The lower bound leaves out INT_MIN, so that every
// result can be negated.
int32_t Fit(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -2147483647, 2147483647));
}

} // namespace

// Row r here labels row r of the table, so the order must match the row numbers in
// DrawGridNowDataStock: row 4 holds the open in column 0 and the first ask in column 1. DrawLabels
// reads the table flat, so the column count passed to it must be this 3.
const char* const QPVCNowAndTrace::kStockLabels[14][3] = {
    {"    ", "卖⑤ ", " "}, {"    ", "卖④ ", " "}, {"    ", "卖③ ", " "}, {"时间 ", "卖② ", " "},
    {"开盘 ", "卖① ", " "}, {"昨收 ", "买① ", " "}, {"最高 ", "买② ", " "}, {"最低 ", "买③ ", " "},
    {"均价 ", "买④ ", " "}, {"量比 ", "买⑤ ", " "}, {"现手 ", "委比 ", " "}, {"总手 ", "委差 ", " "},
    {"换手 ", "外盘 ", " "}, {"金额 ", "内盘 ", " "},
};
const char* const QPVCNowAndTrace::kIndexLabels[10][2] = {
    {"    ", "最高 "}, {"    ", "最低 "}, {"    ", "开盘 "}, {"总手 ", "昨收 "}, {"金额 ", "振幅 "},
    {"委比 ", "委差 "}, {"委买 ", "委卖 "}, {"上涨家数", " "}, {"平盘家数", " "}, {"下跌家数", " "},
};
const char* const QPVCNowAndTrace::kForexLabels[10][2] = {
    {"    ", "最高 "}, {"    ", "最低 "}, {"    ", "开盘 "}, {"振幅 ", "昨收 "}, {"    ", "    "},
    {"卖① ", "    "}, {"买① ", "    "}, {"     ", " "},   {"     ", " "},   {"     ", " "},
};
const char* const QPVCNowAndTrace::kFuturesLabels[13][3] = {
    {"\t   ", "卖①   ", " "}, {"    ", "买①   ", " "}, {"    ", "昨持仓 ", " "}, {"开盘 ", "现结算 ", " "},
    {"昨结 ", "今收盘 ", " "}, {"最高 ", "史最高 ", " "}, {"最低 ", "史最低 ", " "}, {"总手 ", "涨停板 ", " "},
    {"持仓 ", "跌停板 ", " "}, {"现手 ", "多头开 ", " "}, {"内盘 ", "多头平 ", " "}, {"外盘 ", "空头开 ", " "},
    {"昨收 ", "空头平 ", " "},
};
const char* const QPVCNowAndTrace::kTraceHead[4] = {"时间", "最新 ", "涨跌 ", "现手 "};

// The layout of one table. Column c runs from edges[c] to edges[c + 1], so edges has one entry
// more than there are columns. Rows keep their height and are left out when they do not fit: with
// top 0, rowH 20 and bottom 99, row 4 ends at 100 and is still Visible, row 5 is not.
struct QPVCNowAndTrace::Grid {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int rows = 1;
    int32_t rowH = 1;
    std::vector<int32_t> edges; // column edges, cols + 1
    int32_t RowTop(int r) const { return top + r * rowH; }
    bool Visible(int r) const { return RowTop(r) + rowH <= bottom + 1; }
};

QPVCNowAndTrace::QPVCNowAndTrace(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) : QPVCBase(rect, pMsgWnd, nullptr) {}

void QPVCNowAndTrace::SetSize(const QPVCVraRect& rect) {
    if (!QPVIsRectEmpty(&rect))
        QPVCBase::SetSize(rect);
    m_cPage = m_bIsPanauision ? 2 : 10;
}

// Going past the start lands on the last row, not a page before the end: with 14 rows and a step
// of 10, position 3 becomes 13. m_cRow is the count a drawer has set.
void QPVCNowAndTrace::TurnUp() {
    m_cPos = static_cast<int8_t>(m_cPos - m_cPage);
    if (m_cPos < 0)
        m_cPos = static_cast<int8_t>(m_cRow - 1);
}

// Reaching or passing m_cRow starts again at 0, so 14 rows and a step of 10 go 0, 10, 0.
void QPVCNowAndTrace::TurnDown() {
    m_cPos = static_cast<int8_t>(m_cPos + m_cPage);
    if (m_cPos >= m_cRow)
        m_cPos = 0;
}

// The result is the nType the drawers filter by: the stock table accepts 0 and 1, the index table
// 1 and 2, futures and forex only 0.
int QPVCNowAndTrace::BoxType() const {
    if (!m_pMsgWnd)
        return 2;
    if (m_pMsgWnd->IsTechPage())
        return 1;
    return m_pMsgWnd->IsStockType(0) ? 0 : 2;
}

// Gives every cell a fresh default and the current stock; Price then fills in those it draws. A
// tapped cell thus names the stock it was drawn for.
void QPVCNowAndTrace::ResetPriceCells() {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    for (auto& c : m_MaiMaiPrice) {
        c = ClickMaiMaiPrice{};
        if (s)
            c.m_stockInfo = *s;
    }
}

void QPVCNowAndTrace::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !m_bShow || !m_pMsgWnd || m_pMsgWnd->ShowHistoryTrend() || QPVIsRectEmpty(&m_DrawRect))
        return;
    const uint32_t grid = Color(&QPVCDisStyleObj::m_GridColor, 0x808080);
    const QPVCVraRect& r = m_DrawRect;
    QPVCTraceBox::DrawBox(pDC, r.left, r.top, r.right - 1, r.bottom - 1, grid);
    const int t = BoxType();
    if (m_pMsgWnd->ShowSplit())
        DrawGridMaimaiData(pDC, r, grid, t);
    else
        DrawGridNowData(pDC, r.left + 2, r.top + 4, r.right, r.bottom, grid, t);
}

void QPVCNowAndTrace::DrawGridNowData(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      uint32_t LineCol, int nType) {
    // One reset for the whole chain: the drawers share the cells, and a reset between them would
    // wipe the prices an earlier one recorded.
    ResetPriceCells();
    DrawGridNowDataIndex(pDC, left, top, right, bottom, LineCol, nType);
    DrawGridNowDataStock(pDC, left, top, right, bottom, LineCol, nType);
    // Futures reach the next drawer through this call, with nType -1; the direct call after it
    // serves the outer markets and turns futures away.
    DrawGridNowDataFutures(pDC, left, top, right, bottom, LineCol, nType);
    DrawGridNowDataWP(pDC, left, top, right, bottom, LineCol, nType);
    DrawGridNowDataForeign(pDC, left, top, right, bottom, LineCol, nType);
    DrawGridNowDataHK(pDC, left, top, right, bottom, LineCol, nType);
}

void QPVCNowAndTrace::DrawGridMaimaiData(QPVCVraCDC* pDC, const QPVCVraRect& rect, uint32_t LineCol, int nType) {
    ResetPriceCells();
    DrawGridMaimaiStock(pDC, rect, LineCol, nType);
}

// ==================================================================== cell helpers

int32_t QPVCNowAndTrace::Hand(const CodeInfo& code, int32_t nHand) const {
    // Never below 1, so callers can divide by the result unchecked; a hand of 0 or less counts as
    // 100.
    const int32_t h = QPVCMsgWnd::GetStockHand2(&code, static_cast<int16_t>(nHand));
    return h < 1 ? 100 : h;
}

std::string QPVCNowAndTrace::Volume(uint64_t v, int32_t hand) const {
    // Divides first, then scales, and both limits are exclusive: 1234500 with hand 100 is 12345
    // and prints 1.23万, while exactly 10000 prints in full. Amounts come through here with hand 1.
    const uint64_t q = v / static_cast<uint64_t>(std::max(hand, 1));
    char sz[32];
    if (q > 100000000ULL)
        std::snprintf(sz, sizeof sz, "%.2f亿", static_cast<double>(q) / 1e8);
    else if (q > 10000ULL)
        std::snprintf(sz, sizeof sz, "%.2f万", static_cast<double>(q) / 1e4);
    else
        std::snprintf(sz, sizeof sz, "%llu", static_cast<unsigned long long>(q));
    return sz;
}

void QPVCNowAndTrace::DrawLabels(QPVCVraCDC* pDC, const Grid& g, const char* const* labels, int nCols, int nRows) {
    const uint32_t fix = Color(&QPVCDisStyleObj::m_FixTextColor, 0xC0C0C0);
    for (int r = 0; r < nRows && r < g.rows; ++r) {
        if (!g.Visible(r))
            break;
        for (int c = 0; c < nCols; ++c)
            pDC->TextOut(g.edges[static_cast<std::size_t>(c)] + 4, g.RowTop(r) + 2, labels[r * nCols + c], fix, 0);
        if (r > 0)
            pDC->Line(g.left, g.RowTop(r), g.right, g.RowTop(r), Color(&QPVCDisStyleObj::m_GridColor, 0x808080));
    }
}

// Draws a price right-aligned in its column, coloured against close, and records it as a tappable
// cell if entry lies within the array. Entry 0 is the latest price, 1 to 5 are the bids and 6 to
// 10 the asks; kind is 2 for bids and 1 for the other tappable prices.
int32_t QPVCNowAndTrace::Price(QPVCVraCDC* pDC, const Grid& g, int row, int col, int32_t value, int32_t close,
                               int32_t unit, int16_t dec, int entry, char kind, int cellNo) {
    if (!g.Visible(row))
        return 0;
    // Only a real price can be tapped into an order.
    ClickMaiMaiPrice* p = (entry >= 0 && entry < kPriceCells && value > 0) ? &m_MaiMaiPrice[static_cast<std::size_t>(entry)]
                                                                           : nullptr;
    const int32_t x = g.edges[static_cast<std::size_t>(col) + 1] - 2;
    const int32_t w = m_pMsgWnd->DrawText(pDC, value, close, unit, dec, x, g.RowTop(row) + 2, -1, false, true, false,
                                          true, 0, 0, p);
    // DrawText has been given the cell for its rectangle and price; these two mark it for
    // IsClickPrice, which passes over cells with m_cValid 0.
    if (p) {
        p->m_nReserved = cellNo;
        p->m_cValid = kind;
    }
    return w;
}

// As Price, but never tappable; in exchange mask, fixed colour and sign can be chosen. A change is
// passed with close 0, so that being above or below zero decides its sign and colour.
void QPVCNowAndTrace::Value(QPVCVraCDC* pDC, const Grid& g, int row, int col, int32_t value, int32_t close,
                            int32_t unit, int16_t dec, int32_t mask, int32_t cl, bool bSign) {
    if (!g.Visible(row))
        return;
    m_pMsgWnd->DrawText(pDC, value, close, unit, dec, g.edges[static_cast<std::size_t>(col) + 1] - 2,
                        g.RowTop(row) + 2, cl, false, true, bSign, true, 0, mask);
}

void QPVCNowAndTrace::Text(QPVCVraCDC* pDC, const Grid& g, int row, int col, const std::string& text, uint32_t cl) {
    if (!g.Visible(row) || text.empty())
        return;
    // The width is measured in the font selected at this moment, so the drawer must select its
    // font before filling cells.
    const int32_t w = pDC->GetTextExtent(text.c_str()).cx;
    pDC->TextOut(g.edges[static_cast<std::size_t>(col) + 1] - 2 - w, g.RowTop(row) + 2, text.c_str(), cl, 0);
}

// A grid of rows over the rectangle, columns at the given fractions of the width.
static void MakeGrid(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom, int rows,
                     std::initializer_list<double> fractions, int32_t* pRowH, std::vector<int32_t>& edges,
                     std::shared_ptr<QPVCMacFont>& font) {
    // Rows never get lower than the font height or 8 pixels; when the rectangle is too small for
    // that, Grid::Visible drops the lower rows. 280 pixels for 14 rows give 20 each, if the font
    // is no taller.
    const int32_t minH = std::max(m_szFont.cy, 8);
    *pRowH = std::max((bottom - top) / std::max(rows, 1), minH);
    // The fractions are the inner edges: {0.4, 0.8} over 0 to 200 gives 0, 80, 160, 200, that is
    // three columns.
    edges.clear();
    edges.push_back(left);
    for (double f : fractions)
        edges.push_back(left + static_cast<int32_t>(static_cast<double>(right - left) * f));
    edges.push_back(right);
    int size = 0;
    // The row height chooses the font, up to the size the list uses.
    font = pDC->GetChineseObjeceFont(std::clamp(*pRowH - 2, 6, 18), std::max((right - left) / 4, 6), &size);
}

// ==================================================================== stock

void QPVCNowAndTrace::DrawGridNowDataStock(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right,
                                           int32_t bottom, uint32_t LineCol, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s || (nType != 0 && nType != 1))
        return;
    const CodeInfo& code = s->m_ciStockCode;
    const uint16_t c = code.m_cCodeType;
    if (Kind(c) != QuoteMarketCode::Stock || MakeIndexMarket(c))
        return;
    QPVCMsgWnd& wnd = *m_pMsgWnd;
    const HqStockRealTime& d = wnd.m_nowData.m_nowData;
    const StockOtherData& oth = wnd.m_othData;
    const int32_t close = s->m_lPrevClose;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(c);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&code, close);
    const int32_t hand = Hand(code, d.m_nHand);
    const int nTicks = std::clamp(wnd.m_nCurTraceDataCount, 0, QPVCMsgWnd::kMaxTrace);
    // Mode 3 shows the ticks alone, mode 1 puts them below the now-data rows; in the other modes
    // only the 14 rows are drawn.
    const bool bTicksOnly = wnd.m_ShowNowAndTrace == 3;
    const bool bWithTicks = wnd.m_ShowNowAndTrace == 1;

    Grid g;
    g.left = left;
    g.top = top;
    g.right = right;
    g.bottom = bottom;
    std::shared_ptr<QPVCMacFont> font;
    if (bTicksOnly) {
        // One row more for the heading. Row and cell counts are stored in 8 bits, hence the cap at
        // 127; g.rows keeps the full number for the layout.
        m_cRow = static_cast<int8_t>(std::min(nTicks + 1, 127));
        m_cCount = static_cast<int8_t>(std::min(4 * (nTicks + 1), 127));
        g.rows = nTicks + 1;
        MakeGrid(pDC, left, top, right, bottom, g.rows, {0.25, 0.5, 0.75}, &g.rowH, g.edges, font);
        auto old = pDC->SelectObjectFont(font);
        const uint32_t title = Color(&QPVCDisStyleObj::m_TitleColor, 0xFFFF00);
        for (int i = 0; i < 4; ++i)
            pDC->TextOut(g.edges[static_cast<std::size_t>(i)] + 4, g.RowTop(0) + 2, kTraceHead[i], title, 0);
        for (int i = 0; i + 1 < g.rows && g.Visible(i + 1); ++i)
            DrawTrace(pDC, left, right, g.RowTop(i + 1), m_cPos + i, c, close, unit, dec, hand, i + 1);
        pDC->SelectObjectFont(old);
        return;
    }
    m_cRow = 14;
    m_cCount = 42;
    // DrawTrace passes over entry 0 of the ticks at position 0, so 5 ticks need 4 rows and the
    // table has 18.
    g.rows = 14 + (bWithTicks && nTicks > 0 ? nTicks - 1 : 0);
    MakeGrid(pDC, left, top, right, bottom, g.rows, {0.4, 0.8}, &g.rowH, g.edges, font);
    // The former font is put back before leaving, so the next drawer finds the context as it was.
    auto old = pDC->SelectObjectFont(font);
    DrawLabels(pDC, g, &kStockLabels[0][0], 3, 14);
    (void)LineCol;

    // Column 0: latest (large), change, percent, time, open, close, high, low, average, ratio,
    // current, total, turnover, amount.
    if (g.Visible(0)) {
        // The text is made once just to count its characters and choose a larger font for the
        // column: with rowH 18 the height is 24, and 80 pixels for 6 characters give 13 each. An
        // empty text counts as 5 characters.
        QPVCHqDataBuffer text;
        QPVCMsgWnd::LongToString(d.m_lNewPrice, close, unit, dec, &text, 0);
        const int len = std::max(text.IsEmpty() ? 5 : text.GetLength(), 2);
        int size = 0;
        auto big = pDC->GetTextObjeceFont(std::clamp(g.rowH + g.rowH / 3, 8, 30),
                                          std::max((g.edges[1] - g.edges[0]) / len, 4), &size);
        pDC->SelectObjectFont(big ? big : font);
        Price(pDC, g, 0, 0, d.m_lNewPrice, close, unit, dec, 0, 1, 0);
        pDC->SelectObjectFont(font);
    }
    // Without a latest price, new minus close would show as a loss of the whole price; both change
    // rows get 0 instead.
    const bool bTraded = d.m_lNewPrice != 0;
    Value(pDC, g, 1, 0, bTraded ? d.m_lNewPrice - close : 0, 0, unit, dec, 497);
    // The division is left to DrawText by passing close as the unit: 1050 against 1000 gives 5000
    // / 1000 and prints 5.00 behind its sign. The product is formed in 64 bits and held by Fit.
    Value(pDC, g, 2, 0, Fit(bTraded && close ? (static_cast<int64_t>(d.m_lNewPrice) - close) * 100 : 0), 0, close, 2,
          497 | 0x004);
    Text(pDC, g, 3, 0, wnd.GetNewTime(), Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    Price(pDC, g, 4, 0, d.m_lOpen, close, unit, dec);
    Price(pDC, g, 5, 0, close, close, unit, dec);
    Price(pDC, g, 6, 0, d.m_lMaxPrice, close, unit, dec);
    Price(pDC, g, 7, 0, d.m_lMinPrice, close, unit, dec);
    // Average price = amount x unit / shares; 64-bit, no shares: no figure.
    const int64_t shares = static_cast<int64_t>(d.m_lTotal) * 100 / hand;
    if (shares > 0 && std::isfinite(d.m_fAvgPrice))
        Price(pDC, g, 8, 0, Fit(static_cast<int64_t>(static_cast<double>(d.m_fAvgPrice) * unit / static_cast<double>(shares))),
              close, unit, dec);
    else
        Text(pDC, g, 8, 0, szEmptyText, Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    // Both fields are divisors, so the cell stays blank while either is 0. The ratio is passed in
    // hundredths with unit 100: 1.378 becomes 137 and prints 1.37.
    if (s->m_l5DayVol != 0 && oth.m_nTime != 0) {
        const double ratio = static_cast<double>(d.m_lTotal) * hand * 240.0 /
                             (static_cast<double>(s->m_l5DayVol) * static_cast<double>(oth.m_nTime));
        Value(pDC, g, 9, 0, Fit(static_cast<int64_t>(ratio * 100.0)), 0, 100, 2, 0x040, -1, false);
    }
    Text(pDC, g, 10, 0, Volume(oth.m_lCurrent, hand), Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00));
    Text(pDC, g, 11, 0, Volume(d.m_lTotal, hand), Color(&QPVCDisStyleObj::m_clTotalHand, 0xFFFF00));
    // The quotient times 10000 over unit 100 is a percentage with two decimals: 0.01234 becomes
    // 123 and prints 1.23. A divisor of 0 or less shows szEmptyText instead.
    if (wnd.m_fCaiWuLiuTong > 0)
        Value(pDC, g, 12, 0, Fit(static_cast<int64_t>(static_cast<double>(d.m_lTotal) / wnd.m_fCaiWuLiuTong * 10000.0)),
              0, 100, 2, 0x044, -1, false);
    else
        Text(pDC, g, 12, 0, szEmptyText, Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    // A negative or non-finite amount must not be cast to an unsigned number and counts as 0.
    Text(pDC, g, 13, 0, Volume(std::isfinite(d.m_fAvgPrice) && d.m_fAvgPrice > 0 ? static_cast<uint64_t>(d.m_fAvgPrice) : 0, 1),
         Color(&QPVCDisStyleObj::m_clJinE, 0xFFFF00));

    // Columns 1 and 2: the book, asks 5..1 then bids 1..5.
    const int32_t askP[5] = {d.m_lSellPrice1, d.m_lSellPrice2, d.m_lSellPrice3, d.m_lSellPrice4, d.m_lSellPrice5};
    const uint32_t askV[5] = {d.m_lSellCount1, d.m_lSellCount2, d.m_lSellCount3, d.m_lSellCount4, d.m_lSellCount5};
    const int32_t bidP[5] = {d.m_lBuyPrice1, d.m_lBuyPrice2, d.m_lBuyPrice3, d.m_lBuyPrice4, d.m_lBuyPrice5};
    const uint32_t bidV[5] = {d.m_lBuyCount1, d.m_lBuyCount2, d.m_lBuyCount3, d.m_lBuyCount4, d.m_lBuyCount5};
    const uint32_t volCl = Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00);
    // Asks climb from row 4 up to row 0 and bids descend from row 5, so the first levels meet in
    // the middle. For i = 0 the cell numbers are 13 and 16, row times 3 columns plus 1.
    for (int i = 0; i < 5; ++i) {
        const int askRow = 4 - i, bidRow = 5 + i;
        Price(pDC, g, askRow, 1, askP[i], close, unit, dec, 6 + i, 1, askRow * 3 + 1);
        Text(pDC, g, askRow, 2, Volume(askV[i], hand), volCl);
        Price(pDC, g, bidRow, 1, bidP[i], close, unit, dec, 1 + i, 2, bidRow * 3 + 1);
        Text(pDC, g, bidRow, 2, Volume(bidV[i], hand), volCl);
    }
    int64_t bids = 0, asks = 0;
    for (int i = 0; i < 5; ++i) {
        bids += bidV[i];
        asks += askV[i];
    }
    if (bids + asks > 0) {
        // Bids of 300 against asks of 100 give 200 * 10000 / 400 = 5000, printed as 50.00; the
        // test above keeps out the division by zero.
        const double q = static_cast<double>(bids - asks) * 10000.0 / static_cast<double>(bids + asks);
        Value(pDC, g, 10, 2, Fit(static_cast<int64_t>(std::round(q))), 0, 100, 2, 0x044);
    } else {
        Text(pDC, g, 10, 2, szEmptyText, Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    }
    Value(pDC, g, 11, 2, Fit((bids - asks) / hand), 0, 1, 0, 0x010);
    Text(pDC, g, 12, 2, Volume(oth.m_lOutside, hand), Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000));
    Text(pDC, g, 13, 2, Volume(oth.m_lInside, hand), Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00));

    // Mode 1: the ticks follow the now-data rows.
    for (int i = 0; bWithTicks && i < nTicks && g.Visible(14 + i); ++i)
        DrawTrace(pDC, left, right, g.RowTop(14 + i), m_cPos + i, c, close, unit, dec, hand, 14 + i);
    pDC->SelectObjectFont(old);
}

void QPVCNowAndTrace::DrawTrace(QPVCVraCDC* pDC, int32_t left, int32_t right, int32_t top, int nPos,
                                uint16_t cCodeType, int32_t lPreClose, int32_t iUnit, int16_t sDecimal, int32_t nHand,
                                int) {
    if (!pDC || !m_pMsgWnd)
        return;
    // One tick further than nPos, so position 0 shows entry 1. An index outside the ticks returns
    // without drawing, which lets the callers' loops count rows without checking m_cPos.
    const int idx = nPos + 1;
    const int nCount = std::clamp(m_pMsgWnd->m_nCurTraceDataCount, 0, QPVCMsgWnd::kMaxTrace);
    if (idx < 0 || idx >= nCount)
        return;
    const StockTick& t = m_pMsgWnd->m_ptraData[idx];
    if (t.m_lCurrent == 0)
        return;
    const int32_t w = (right - left) / 4;
    const uint32_t when = QPVCMsgWnd::GetTimer(cCodeType, t.m_nTime, false);
    char sz[16] = " ";
    // A zero time leaves a single space; otherwise hour and minute are shown in the local time
    // zone of the device.
    if (when) {
        const std::time_t tt = static_cast<std::time_t>(when);
        std::tm tmv{};
        localtime_r(&tt, &tmv);
        std::snprintf(sz, sizeof sz, "%02d:%02d", tmv.tm_hour, tmv.tm_min);
    }
    pDC->TextOut(left + 4, top + 2, sz, Color(&QPVCDisStyleObj::m_clFenshiBottomHor, 0xFFFFFF), 0);
    m_pMsgWnd->DrawText(pDC, t.m_lNewPrice, lPreClose, iUnit, sDecimal, left + 2 * w - 2, top + 2, -1, false, true,
                        false, true, 0, 0);
    m_pMsgWnd->DrawText(pDC, t.m_lNewPrice - lPreClose, 0, iUnit, sDecimal, left + 3 * w - 2, top + 2, -1, false, true,
                        true, true, 0, 497);
    // The volume's colour tells where the price lies between bid and ask: with bid 1000 and ask
    // 1002, a price of 1000 or less takes the down colour, 1001 white, 1002 or more the up colour.
    // The bid is tested first and wins if both match.
    const uint32_t cl = t.m_lNewPrice <= t.m_lBuyPrice   ? Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00)
                        : t.m_lNewPrice < t.m_lSellPrice ? Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF)
                                                         : Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000);
    const std::string vol = Volume(t.m_lCurrent, nHand);
    pDC->TextOut(right - 2 - pDC->GetTextExtent(vol.c_str()).cx, top + 2, vol.c_str(), cl, 0);
}

// ==================================================================== index

void QPVCNowAndTrace::DrawGridNowDataIndex(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right,
                                           int32_t bottom, uint32_t, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s || (nType != 1 && nType != 2) || m_pMsgWnd->m_ShowNowAndTrace == 3)
        return;
    const CodeInfo& code = s->m_ciStockCode;
    if (Kind(code.m_cCodeType) != QuoteMarketCode::Stock || !MakeIndexMarket(code.m_cCodeType))
        return;
    const HqIndexRealTime& d = m_pMsgWnd->m_ABprice.m_indData;
    const int32_t close = s->m_lPrevClose;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(code.m_cCodeType);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&code, close);
    m_cRow = 10;
    m_cCount = 20;
    Grid g;
    g.left = left, g.top = top, g.right = right, g.bottom = bottom, g.rows = 10;
    std::shared_ptr<QPVCMacFont> font;
    MakeGrid(pDC, left, top, right, bottom, 10, {0.5}, &g.rowH, g.edges, font);
    auto old = pDC->SelectObjectFont(font);
    DrawLabels(pDC, g, &kIndexLabels[0][0], 2, 10);
    const uint32_t white = Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF);
    // An index is no order: none of its figures is a price cell.
    Value(pDC, g, 0, 0, d.m_lNewPrice, close, unit, dec, 0, -1, false);
    Value(pDC, g, 0, 1, d.m_lMaxPrice, close, unit, dec, 0, -1, false);
    const bool bTraded = d.m_lNewPrice != 0;
    Value(pDC, g, 1, 0, bTraded ? d.m_lNewPrice - close : 0, 0, unit, dec, 497);
    Value(pDC, g, 1, 1, d.m_lMinPrice, close, unit, dec, 0, -1, false);
    // A given colour replaces the one by direction, so the percentage is white while the change
    // above it is coloured.
    Value(pDC, g, 2, 0, Fit(bTraded && close ? (static_cast<int64_t>(d.m_lNewPrice) - close) * 100 : 0), 0, close, 2,
          497 | 0x004, static_cast<int32_t>(white));
    Value(pDC, g, 2, 1, d.m_lOpen, close, unit, dec, 0, -1, false);
    const int32_t hand = QPVCMsgWnd::GetStockHand(code.m_cCodeType, static_cast<int16_t>(d.m_nHand));
    Text(pDC, g, 3, 0, Volume(d.m_lTotal, std::max(hand, 1)), Color(&QPVCDisStyleObj::m_clTotalHand, 0xFFFF00));
    Value(pDC, g, 3, 1, close, close, unit, dec, 0, -1, false);
    Text(pDC, g, 4, 0, Volume(std::isfinite(d.m_fAvgPrice) && d.m_fAvgPrice > 0 ? static_cast<uint64_t>(d.m_fAvgPrice) : 0, 1),
         Color(&QPVCDisStyleObj::m_clJinE, 0xFFFF00));
    Value(pDC, g, 4, 1, Fit(close ? (static_cast<int64_t>(d.m_lMaxPrice) - d.m_lMinPrice) * 100 : 0), 0, close, 2,
          0x044, static_cast<int32_t>(white), false);
    // Widened before adding and subtracting. Without any orders the ratio cell stays blank.
    const int64_t buy = d.m_lBuyCount, sell = d.m_lSellCount;
    if (buy + sell > 0)
        Value(pDC, g, 5, 0, Fit(static_cast<int64_t>(std::round(static_cast<double>(buy - sell) * 10000.0 / static_cast<double>(buy + sell)))),
              0, 100, 2, 0x044);
    Value(pDC, g, 5, 1, Fit(buy - sell), 0, 1, 0, 0x010);
    Text(pDC, g, 6, 0, std::to_string(buy), Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000));
    Text(pDC, g, 6, 1, std::to_string(sell), Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00));
    // The first total counts if it is above 0, otherwise the second. Unchanged stocks are what is
    // left: 1000 - 600 - 300 = 100, held at 0 when the counts exceed the total.
    const int32_t total = d.m_nTotalStock1 > 0 ? d.m_nTotalStock1 : d.m_nTotalStock2;
    Text(pDC, g, 7, 1, std::to_string(d.m_nRiseCount), Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000));
    Text(pDC, g, 8, 1, std::to_string(std::max(0, total - d.m_nRiseCount - d.m_nFallCount)), white);
    Text(pDC, g, 9, 1, std::to_string(d.m_nFallCount), Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00));
    pDC->SelectObjectFont(old);
}

// ==================================================================== futures and outer markets

void QPVCNowAndTrace::DrawGridNowDataFutures(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right,
                                             int32_t bottom, uint32_t LineCol, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s || Kind(s->m_ciStockCode.m_cCodeType) != QuoteMarketCode::Futures || nType != 0)
        return;
    DrawGridNowDataWP(pDC, left, top, right, bottom, LineCol, -1);
}

void QPVCNowAndTrace::DrawGridNowDataWP(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        uint32_t, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s)
        return;
    const CodeInfo& code = s->m_ciStockCode;
    // -1 is free for this mark because BoxType returns only 0, 1 and 2. It lets futures pass the
    // kind test below.
    const bool bFutures = nType == -1; // called by the futures drawer
    if (!bFutures && (Kind(code.m_cCodeType) != QuoteMarketCode::OuterMarket || (nType != 0 && nType != 1)))
        return;
    QPVCMsgWnd& wnd = *m_pMsgWnd;
    // These codes have no tick-only view.
    if (wnd.m_ShowNowAndTrace == 3)
        wnd.m_ShowNowAndTrace = 2;
    const HqQHRealTime& d = wnd.m_nowData.m_qhData;
    const int32_t close = s->m_lPrevClose;
    // m_lPreJieSuanPrice is the reference when it is above 0, otherwise the previous close;
    // colours, change and percentage all use ref.
    const int32_t ref = d.m_lPreJieSuanPrice > 0 ? d.m_lPreJieSuanPrice : close;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(code.m_cCodeType);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&code, close);
    const int32_t hand = Hand(code, d.m_nHand);
    m_cRow = 13;
    m_cCount = 39;
    Grid g;
    g.left = left, g.top = top, g.right = right, g.bottom = bottom, g.rows = 13;
    std::shared_ptr<QPVCMacFont> font;
    MakeGrid(pDC, left, top, right, bottom, 13, {0.4, 0.8}, &g.rowH, g.edges, font);
    auto old = pDC->SelectObjectFont(font);
    const char* labels[13][3];
    // A copy of the label pointers, since one label differs outside futures and the shared table
    // is constant.
    std::memcpy(labels, kFuturesLabels, sizeof labels);
    if (!bFutures)
        labels[6][1] = "史最底 ";
    DrawLabels(pDC, g, &labels[0][0], 3, 13);
    const bool bTraded = d.m_lNewPrice != 0;
    Price(pDC, g, 0, 0, d.m_lNewPrice, ref, unit, dec, 0, 1, 0);
    Value(pDC, g, 1, 0, bTraded ? d.m_lNewPrice - ref : 0, 0, unit, dec, 497);
    Value(pDC, g, 2, 0, Fit(bTraded && ref ? (static_cast<int64_t>(d.m_lNewPrice) - ref) * 100 : 0), 0, ref, 2,
          497 | 0x004);
    Price(pDC, g, 3, 0, d.m_lOpen, ref, unit, dec);
    Price(pDC, g, 4, 0, close, ref, unit, dec);
    Price(pDC, g, 5, 0, d.m_lMaxPrice, ref, unit, dec);
    Price(pDC, g, 6, 0, d.m_lMinPrice, ref, unit, dec);
    Text(pDC, g, 7, 0, Volume(d.m_lTotal, hand), Color(&QPVCDisStyleObj::m_clTotalHand, 0xFFFF00));
    // A negative count cast to unsigned would turn into a huge figure, so it is held at 0 first;
    // the order counts below do the same.
    Text(pDC, g, 8, 0, Volume(static_cast<uint64_t>(std::max(d.m_lChiCangLiang, 0)), 1),
         Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    Text(pDC, g, 9, 0, Volume(wnd.m_othData.m_lCurrent, hand), Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00));
    Text(pDC, g, 10, 0, Volume(wnd.m_othData.m_lInside, hand), Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00));
    Text(pDC, g, 11, 0, Volume(wnd.m_othData.m_lOutside, hand), Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000));
    Price(pDC, g, 12, 0, d.m_lPreJieSuanPrice, ref, unit, dec);
    const uint32_t volCl = Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00);
    // Only one price level a side, in the same entries as the first ask and bid of the stock
    // table; 1 and 4 are row times 3 plus 1.
    Price(pDC, g, 0, 1, d.m_lSellPrice1, ref, unit, dec, 6, 1, 1);
    Text(pDC, g, 0, 2, Volume(static_cast<uint64_t>(std::max(d.m_lSellCount1, 0)), hand), volCl);
    Price(pDC, g, 1, 1, d.m_lBuyPrice1, ref, unit, dec, 1, 2, 4);
    Text(pDC, g, 1, 2, Volume(static_cast<uint64_t>(std::max(d.m_lBuyCount1, 0)), hand), volCl);
    if (bFutures) {
        Price(pDC, g, 3, 1, d.m_lJieSuanPrice, ref, unit, dec);
        Price(pDC, g, 7, 1, d.m_lUPPER_LIM, ref, unit, dec);
        Price(pDC, g, 8, 1, d.m_lLOWER_LIM, ref, unit, dec);
        Text(pDC, g, 9, 1, std::to_string(d.m_lLongPositionOpen), Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
        Text(pDC, g, 12, 1, std::to_string(d.m_lNominalFlat), Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    }
    pDC->SelectObjectFont(old);
}

// ==================================================================== forex

void QPVCNowAndTrace::DrawGridNowDataForeign(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right,
                                             int32_t bottom, uint32_t, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s || !IsForex(s->m_ciStockCode.m_cCodeType) || nType != 0)
        return;
    QPVCMsgWnd& wnd = *m_pMsgWnd;
    // Changes the window's own mode, so it stays at 2 after this drawing.
    if (wnd.m_ShowNowAndTrace == 3)
        wnd.m_ShowNowAndTrace = 2;
    const CodeInfo& code = s->m_ciStockCode;
    const HqWHRealTime& d = wnd.m_nowData.m_whData;
    const int32_t close = s->m_lPrevClose;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(code.m_cCodeType);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&code, close);
    m_cRow = 10;
    m_cCount = 20;
    Grid g;
    g.left = left, g.top = top, g.right = right, g.bottom = bottom, g.rows = 10;
    std::shared_ptr<QPVCMacFont> font;
    MakeGrid(pDC, left, top, right, bottom, 10, {0.5}, &g.rowH, g.edges, font);
    auto old = pDC->SelectObjectFont(font);
    DrawLabels(pDC, g, &kForexLabels[0][0], 2, 10);
    const bool bTraded = d.m_lNewPrice != 0;
    Price(pDC, g, 0, 0, d.m_lNewPrice, close, unit, dec, 0, 1, 0);
    Price(pDC, g, 0, 1, d.m_lMaxPrice, close, unit, dec);
    Value(pDC, g, 1, 0, bTraded ? d.m_lNewPrice - close : 0, 0, unit, dec, 497);
    Price(pDC, g, 1, 1, d.m_lMinPrice, close, unit, dec);
    Value(pDC, g, 2, 0, Fit(bTraded && close ? (static_cast<int64_t>(d.m_lNewPrice) - close) * 100 : 0), 0, close, 2,
          497 | 0x004);
    Price(pDC, g, 2, 1, d.m_lOpen, close, unit, dec);
    Value(pDC, g, 3, 0, Fit(close ? (static_cast<int64_t>(d.m_lMaxPrice) - d.m_lMinPrice) * 100 : 0), 0, close, 2,
          0x044, -1, false);
    Price(pDC, g, 3, 1, close, close, unit, dec);
    Price(pDC, g, 5, 1, d.m_lSellPrice, close, unit, dec, 6, 1, 11);
    Price(pDC, g, 6, 1, d.m_lBuyPrice, close, unit, dec, 1, 2, 13);
    pDC->SelectObjectFont(old);
}

// ==================================================================== the ladder of split pages

void QPVCNowAndTrace::DrawGridMaimaiStock(QPVCVraCDC* pDC, const QPVCVraRect& rect, uint32_t, int nType) {
    const StockUserInfo* s = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    if (!pDC || !s || (nType != 0 && nType != 1))
        return;
    const CodeInfo& code = s->m_ciStockCode;
    if (Kind(code.m_cCodeType) != QuoteMarketCode::Stock || MakeIndexMarket(code.m_cCodeType))
        return;
    const HqStockRealTime& d = m_pMsgWnd->m_nowData.m_nowData;
    const int32_t close = s->m_lPrevClose;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(code.m_cCodeType);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&code, close);
    const int32_t hand = Hand(code, d.m_nHand);
    m_cRow = 5;
    m_cCount = 30;
    // All five rows belong on one page, so a position left from another table is cleared.
    m_cPos = 0;
    Grid g;
    g.left = rect.left, g.top = rect.top, g.right = rect.right, g.bottom = rect.bottom, g.rows = 5;
    std::shared_ptr<QPVCMacFont> font;
    // Six cells a row: label and price, volume, a gap; for the ask, then the bid.
    MakeGrid(pDC, rect.left, rect.top, rect.right, rect.bottom, 5, {0.30, 0.45, 0.5, 0.80, 0.95}, &g.rowH, g.edges,
             font);
    auto old = pDC->SelectObjectFont(font);
    static const char* const kAsk[5] = {"卖① ", "卖② ", "卖③ ", "卖④ ", "卖⑤ "};
    static const char* const kBid[5] = {"买① ", "买② ", "买③ ", "买④ ", "买⑤ "};
    const int32_t askP[5] = {d.m_lSellPrice1, d.m_lSellPrice2, d.m_lSellPrice3, d.m_lSellPrice4, d.m_lSellPrice5};
    const uint32_t askV[5] = {d.m_lSellCount1, d.m_lSellCount2, d.m_lSellCount3, d.m_lSellCount4, d.m_lSellCount5};
    const int32_t bidP[5] = {d.m_lBuyPrice1, d.m_lBuyPrice2, d.m_lBuyPrice3, d.m_lBuyPrice4, d.m_lBuyPrice5};
    const uint32_t bidV[5] = {d.m_lBuyCount1, d.m_lBuyCount2, d.m_lBuyCount3, d.m_lBuyCount4, d.m_lBuyCount5};
    const uint32_t fix = Color(&QPVCDisStyleObj::m_FixTextColor, 0xC0C0C0);
    const uint32_t volCl = Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00);
    // One row holds ask i and bid i: columns 0 and 1 the ask, 3 and 4 the bid, column 2 being the
    // gap. The entries are the same as in the stock table, so a tap means the same level in both.
    for (int i = 0; i < 5 && g.Visible(i); ++i) {
        pDC->TextOut(g.edges[0] + 4, g.RowTop(i) + 2, kAsk[i], fix, 0);
        pDC->TextOut(g.edges[3] + 4, g.RowTop(i) + 2, kBid[i], fix, 0);
        Price(pDC, g, i, 0, askP[i], close, unit, dec, 6 + i, 1, i * 6 + 1);
        Text(pDC, g, i, 1, Volume(askV[i], hand), volCl);
        Price(pDC, g, i, 3, bidP[i], close, unit, dec, 1 + i, 2, i * 6 + 4);
        Text(pDC, g, i, 4, Volume(bidV[i], hand), volCl);
        if (i > 0)
            pDC->Line(g.left, g.RowTop(i), g.right, g.RowTop(i), Color(&QPVCDisStyleObj::m_GridColor, 0x808080));
    }
    pDC->SelectObjectFont(old);
}

// ==================================================================== taps

int QPVCNowAndTrace::IsClickPrice(uint32_t, QPVCVraPoint point) {
    // The result is the entry plus 1, leaving 0 for no hit: 1 is the latest price, 2 to 6 the
    // bids, 7 to 11 the asks. The window is told before the return and gets a pointer into
    // m_MaiMaiPrice, whose contents change with the next drawing.
    for (std::size_t i = 0; i < m_MaiMaiPrice.size(); ++i) {
        ClickMaiMaiPrice& c = m_MaiMaiPrice[i];
        const QPVCVraRect r = QPVPriceCellRect(c);
        if (c.m_cValid != 0 && QPVPtInRect(&r, point)) {
            if (m_pMsgWnd)
                m_pMsgWnd->OnBackMsg(QPV_BACK_PRICE_TAPPED, reinterpret_cast<std::uintptr_t>(&c), 0);
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int QPVCNowAndTrace::OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point) {
    // Cells of an earlier drawing may still be stored while the now data is hidden, so this test
    // comes before the search.
    if (!m_pMsgWnd || !m_pMsgWnd->ShowNow())
        return 0;
    return IsClickPrice(nFlags, point);
}
