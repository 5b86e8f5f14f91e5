/*
 * Draws an indicator pane whose content follows the kind set in the parent price pane: a single
 * curve, or a buy and a sell curve over bars of their difference. SetSize splits off a title row
 * above the plot, SetUnitValue takes the series and fixes the scale, and Draw relies on both
 * having run. The scale is held in m_DrawBase and shared by grid, axis and curves. As SetUnitValue
 * interprets its arrays by kind, a change of kind needs the values set again before the next Draw.
 */
#include "chart/QPVCLiangBi.h"

#include <algorithm>
#include <cstdio>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVIntradayCurve.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"

namespace {
// The sign is printed for positive numbers too: 1.5 becomes "+1.50".
std::string Signed2(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%+.2f", v);
    return t;
}
} // namespace

QPVCLiangBi::QPVCLiangBi(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCPriceAVG* pPrice)
    : QPVCBase(rect, pMsgWnd, pPrice) {
    m_DrawBase = std::make_shared<QPVCDrawBase>(pMsgWnd);
    m_pValues.assign(241, 0);
}

QPVCLiangBi::~QPVCLiangBi() = default;

// The cast relies on the constructor, which accepts only a QPVCPriceAVG as parent.
QPVCPriceAVG* QPVCLiangBi::Price() const {
    return static_cast<QPVCPriceAVG*>(m_pParent);
}

// Without a parent the kind is 0, which matches no case, so no series is stored or plotted.
int16_t QPVCLiangBi::Kind() const {
    return Price() ? Price()->m_nLiangBi : 0;
}

void QPVCLiangBi::Delete() {
    if (m_DrawBase)
        m_DrawBase->Delete();
    m_DrawBase.reset();
    // Swapping with an empty vector releases the memory, which clear() need not do. With
    // m_DrawBase gone as well, SetUnitValue and Draw return at once.
    std::vector<int32_t>().swap(m_pValues);
}

void QPVCLiangBi::SetSize(const QPVCVraRect& rect) {
    if (QPVIsRectEmpty(&rect))
        return;
    QPVCBase::SetSize(rect);
    // The title row is one font height. With top 200 and a height of 12 it spans 200 to 211 and
    // the plot starts at 212.
    const int32_t top = rect.top + m_szFont.cy;
    m_rectValue = {rect.left + 2, rect.top, rect.right, top - 1};
    m_DrawRect.top = top;
    if (m_DrawBase)
        m_DrawBase->SetDrawRect(QPVCVraRect{rect.left, top, rect.right, rect.bottom});
}

// For kinds 1, 3 and 4 pValues is the curve itself and pPriceValues is only checked for null; for
// kinds 2 and 5 they are the buy and sell series.
void QPVCLiangBi::SetUnitValue(const int32_t* pValues, const int32_t* pPriceValues, int32_t nStart,
                               int32_t nSize) {
    if (!pValues || !pPriceValues || !m_DrawBase)
        return;
    m_nValueNum = nSize > 0 ? nSize : 0;
    // An empty series also drops the borrowed pointers and the cursor, so Draw cannot reach old
    // data.
    if (m_nValueNum == 0) {
        m_lMaxValue = 0;
        m_pBuyValues = nullptr;
        m_pSellValues = nullptr;
        m_nCurPoint = 0;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(m_nValueNum);
    // The buffer only grows, so it may be longer than m_nValueNum; readers take the smaller of the
    // two.
    if (m_pValues.size() < n)
        m_pValues.resize(n, 0);
    switch (Kind()) {
    case 1:
    case 3:
    case 4: {
        std::copy(pValues, pValues + n, m_pValues.begin());
        const int32_t mx = m_DrawBase->GetMaxMinValue(m_pValues.data(), nStart, m_nValueNum, m_pValues[0],
                                                      m_pValues[0], true);
        // The range is formed in 64 bits because the difference of two 32-bit values can overflow.
        // A maximum of 150 and a minimum of -50 give 200.
        m_DrawBase->RecalUnitMaxValue(int64_t{mx} - m_DrawBase->m_lMinValue);
        m_lMaxValue = mx;
        break;
    }
    case 2:
    case 5: {
        // Only the pointers are kept, so the caller's arrays must stay valid and in place until
        // the next call replaces them.
        m_pBuyValues = pValues;
        m_pSellValues = pPriceValues;
        // Starting both at zero keeps the zero line within the bar range, even when all
        // differences have the same sign.
        m_lMax = 0;
        m_lMin = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Buy 500 and sell 620 give -120, a bar below the base line.
            m_pValues[i] = qpvtech::StoreInt(int64_t{pValues[i]} - pPriceValues[i]);
            m_lMax = std::max(m_lMax, m_pValues[i]);
            m_lMin = std::min(m_lMin, m_pValues[i]);
        }
        const int32_t hi =
            m_DrawBase->GetMaxMinValue(pValues, nStart, m_nValueNum, pValues[0], pValues[0], true);
        const int32_t lo = m_DrawBase->m_lMinValue;
        // The second pass starts from the limits of the buy series, so both curves share one
        // scale. Buys from 100 to 500 and sells from 80 to 620 give a maximum of 620.
        m_lMaxValue = m_DrawBase->GetMaxMinValue(pPriceValues, nStart, m_nValueNum, hi, lo, true);
        m_DrawBase->RecalUnitMaxValue(m_lMaxValue);
        break;
    }
    default:
        break;
    }
}

// The cursor may point past the data, so it is clamped to the last usable value; -1 means there is
// none.
int32_t QPVCLiangBi::TitleIndex() const {
    if (m_nValueNum < 1)
        return -1;
    return std::clamp(m_nCurPoint, 0,
                      std::min<int32_t>(m_nValueNum, static_cast<int32_t>(m_pValues.size())) - 1);
}

void QPVCLiangBi::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !IsShow() || !m_DrawBase || !g_pDefStyle || QPVIsRectEmpty(&m_DrawRect))
        return;
    const QPVCDisStyleObj& st = *g_pDefStyle;
    const QPVCVraRect r = m_DrawBase->GetDrawRect();
    if (QPVIsRectEmpty(&r))
        return;
    m_DrawBase->AutoSetRecalAxisScalePos();
    pDC->MoveTo(r.left, r.top - 1, st.m_GridColor);
    pDC->LineTo(r.right, r.top - 1, st.m_GridColor);
    pDC->MoveTo(r.left, r.top - 1, st.m_GridColor);
    pDC->LineTo(r.left, r.bottom, st.m_GridColor);
    pDC->MoveTo(r.right, r.top - 1, st.m_GridColor);
    pDC->LineTo(r.right, r.bottom, st.m_GridColor);
    pDC->MoveTo(r.left, r.bottom, st.m_GridColor);
    pDC->LineTo(r.right, r.bottom, st.m_GridColor);
    // A configured row count wins; otherwise there is one row per 20 pixels, so a height of 100
    // gives 5.
    const int32_t rows =
        m_DrawBase->m_nVertCellNum != 0 ? m_DrawBase->m_nVertCellNum : QPVHeight(m_DrawRect) / 20;
    m_DrawBase->DrawHAxis(pDC, r.left, r.top, r.right, r.bottom, 8, rows, st.m_GridColor);
    const int16_t kind = Kind();
    // Kinds 3 and 4 hold plain numbers and the others hundredths, the same split DrawCurrentPoint
    // uses.
    m_DrawBase->DrawHAxisStyle1(pDC, m_DrawBase->m_lMinValue, static_cast<float>(m_DrawBase->m_fUnitValue),
                                kind == 3 || kind == 4 ? 1 : 100, kind == 1 ? 2 : 0, st.m_GridColor,
                                st.m_LianBiAxis, 5, 1);
    const int32_t n = std::min<int32_t>(m_nValueNum, static_cast<int32_t>(m_pValues.size()));
    if (kind == 1 || kind == 3 || kind == 4) {
        if (n > 0)
            QPVDrawIntradayCurve(pDC, *m_DrawBase, st.m_LianBi, m_pValues.data(), m_lMaxValue,
                                 m_DrawBase->m_lMinValue, n);
    } else if ((kind == 2 || kind == 5) && m_pBuyValues && m_pSellValues) {
        // Equal limits would make range zero and the division below invalid.
        if (m_lMax == m_lMin)
            return;
        const float H = static_cast<float>(QPVHeight(r));
        const float range = static_cast<float>(int64_t{m_lMax} - m_lMin);
        // Bars use the middle half of the plot. With height 100, maximum 300 and minimum -100, the
        // base is 25 + 12.5 + 0.5, cut to 38 pixels above the bottom.
        const int32_t base =
            r.bottom -
            static_cast<int32_t>(H * 0.25f + static_cast<float>(-int64_t{m_lMin}) * H / range * 0.5f + 0.5f);
        // Twice the range as full scale halves the bar height to match the base line above. The
        // bars come first so that both curves stay visible over them.
        m_DrawBase->DrawBarStyle2(pDC, 1, st.m_UpColor, st.m_DownColor, m_pValues.data(),
                                  2 * (int64_t{m_lMax} - m_lMin), base, n);
        QPVDrawIntradayCurve(pDC, *m_DrawBase, st.m_clBuy, m_pBuyValues, m_lMaxValue, m_DrawBase->m_lMinValue,
                             n);
        QPVDrawIntradayCurve(pDC, *m_DrawBase, st.m_clSell, m_pSellValues, m_lMaxValue,
                             m_DrawBase->m_lMinValue, n);
    } else {
        return;
    }
    if (m_nCurPoint >= 0)
        DrawCurrentPoint(pDC);
}

void QPVCLiangBi::DrawCurrentPoint(QPVCVraCDC* pDC) {
    const int32_t c = TitleIndex();
    if (!pDC || !g_pDefStyle || c < 0)
        return;
    const QPVCDisStyleObj& st = *g_pDefStyle;
    const std::size_t u = static_cast<std::size_t>(c);
    const int32_t w0 = pDC->GetTextExtent("0").cx;
    const bool outside = st.m_nDrawVerScale != 0;
    // Six digit widths are kept free for the label. With the scale outside the plot the figures
    // start at the left edge and the label moves into the scale column.
    int32_t x = m_rectValue.left + (outside ? 0 : 6 * w0);
    auto text = [&](const std::string& s, int32_t at, uint32_t colour) {
        QPVCVraRect rc{at, m_rectValue.top, m_rectValue.right, m_rectValue.bottom};
        return pDC->DrawText(s.c_str(), &rc, 36, colour);
    };
    const int16_t kind = Kind();
    if (kind == 1 || kind == 3 || kind == 4) {
        // Kind 1 is stored in hundredths, so 125 is shown as +1.25.
        const double v = kind == 1 ? m_pValues[u] / 100.0 : static_cast<double>(m_pValues[u]);
        text(Signed2(v), x, st.m_LianBi);
        text(kind == 1 ? "量比" : kind == 3 ? "A D L" : "多空", x - 6 * w0, st.m_LianBiAxis);
    } else if ((kind == 2 || kind == 5) && m_pBuyValues && m_pSellValues) {
        const struct {
            const char* label;
            double value;
            uint32_t colour;
        } items[] = {{"B", m_pBuyValues[u] / 100.0, st.m_clWhite},
                     {"S", m_pSellValues[u] / 100.0, st.m_TitleColor},
                     {"D", m_pValues[u] / 100.0, st.m_LianBi}};
        for (const auto& it : items) {
            // The result of DrawText serves as the text width, so each item starts one digit width
            // after the previous one.
            x += text(it.label, x, it.colour) + w0;
            x += text(Signed2(it.value), x, it.colour) + w0;
        }
        text("买卖", outside ? m_rectValue.left - 6 * w0 : m_rectValue.left, st.m_LianBiAxis);
    }
}
