/*
 * Keeps the storage, the value range and the default drawing of a chart indicator. Create sizes
 * the parameters, labels and colours, SetValueNumber then gives every curve its bars, and a
 * CalculateValue override fills them. CalcMaxMinValue must follow before Draw, which scales by the
 * stored range and draws nothing while that range is empty. The held bar count m_nValueNum is what
 * the range checks measure against, so curves should be resized through SetValueNumber alone.
 */
#include "chart/QPVCTechObj.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawPKLine.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"

QPVCTechObj::QPVCTechObj(QPVCMsgWnd* pMsgWnd) : m_pMsgWnd(pMsgWnd) {}

QPVCTechObj::~QPVCTechObj() = default;

// Clearing first also sets the bar count to 0, so a later SetValueNumber is never skipped as
// unchanged. Until that call the new curves have no values.
void QPVCTechObj::Create(const char* strName, int32_t nParamNum, int32_t nCurves, int32_t nDefLines) {
    DestroyObj();
    if (strName) {
        std::size_t n = std::strlen(strName);
        // The buffer has just been zeroed, so stopping one byte short leaves the closing zero in
        // place. A 300-byte name keeps its first 255 bytes.
        n = std::min(n, sizeof m_strName - 1);
        std::memcpy(m_strName, strName, n);
    }
    if (nParamNum > 0) {
        m_pParamValue.assign(static_cast<std::size_t>(nParamNum), 0);
        m_nParams = nParamNum;
    }
    if (nCurves > 0) {
        m_strCurvesName.assign(static_cast<std::size_t>(nCurves), std::string());
        m_ppCurveValue.assign(static_cast<std::size_t>(nCurves), std::vector<int32_t>());
        m_pColorValue.assign(static_cast<std::size_t>(nCurves), 0);
        if (const QPVCDisStyleObj* style = g_pDefStyle.get()) {
            const uint32_t colours[5] = {style->m_clAvg1, style->m_clAvg2, style->m_clAvg3, style->m_clAvg4,
                                         style->m_clAvg5};
            // There are five style colours; the sixth and later curves share the fifth.
            for (int32_t i = 0; i < nCurves; ++i)
                m_pColorValue[static_cast<std::size_t>(i)] = colours[std::min(i, 4)];
        }
        m_nCurves = nCurves;
    }
    if (nDefLines > 0) {
        m_plDefValue.assign(static_cast<std::size_t>(nDefLines), 0);
        m_nDefLines = nDefLines;
    }
}

void QPVCTechObj::SetValueNumber(int32_t n) {
    if (n <= 0) {
        // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
        // capacity.
        for (auto& curve : m_ppCurveValue)
            std::vector<int32_t>().swap(curve);
        m_nValueNum = 0;
        m_nKeptBars = 0;
        return;
    }
    // An unchanged count leaves values and kept bars alone, so the caller has to recompute when
    // only the data has changed.
    if (n == m_nValueNum)
        return;
    for (auto& curve : m_ppCurveValue)
        curve.resize(static_cast<std::size_t>(n), 0);
    m_nValueNum = n;
    // Kept state may not reach past the held bars: 200 kept bars become 150 when n is 150. Growth
    // leaves the count alone, so added bars do not pass as computed.
    m_nKeptBars = std::min(m_nKeptBars, n);
    char trace[48];
    std::snprintf(trace, sizeof trace, "SetValueNumber:%d", n);
    QPVCMacFilePath::WriteLog(trace);
}

// The window pointer, axis style and cell count are not touched and so survive a new Create.
void QPVCTechObj::DestroyObj() {
    m_pParamValue.clear();
    m_pColorValue.clear();
    m_plDefValue.clear();
    m_ppCurveValue.clear();
    m_strCurvesName.clear();
    std::memset(m_strName, 0, sizeof m_strName);
    m_nParams = m_nCurves = m_nDefLines = m_nValueNum = 0;
    m_nKeptBars = 0;
    m_iDiv = 1;
    m_lMaxValue = m_lMinValue = 0;
}

int32_t QPVCTechObj::trimdouble(double x) {
    return qpvtech::TrimDouble(x);
}

namespace {
// Compares ASCII letters without regard to case, up to the end of the prefix: "kline5" matches
// "KLINE". A text shorter than the prefix fails at its closing zero, so nothing is read past it.
bool StartsWithNoCase(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (!*s || lower(*s) != lower(*prefix))
            return false;
    }
    return true;
}
} // namespace

bool QPVCTechObj::IsDrawName() const {
    return !(StartsWithNoCase(m_strName, "KLINE") || StartsWithNoCase(m_strName, "WYLC") ||
             StartsWithNoCase(m_strName, "OutFun"));
}

int32_t QPVCTechObj::GetMaxParam() {
    int32_t nMax = 0;
    // The first parameter is taken whatever its sign, so a list of negative values gives its
    // largest member and not 0.
    for (std::size_t i = 0; i < m_pParamValue.size(); ++i)
        if (i == 0 || m_pParamValue[i] > nMax)
            nMax = m_pParamValue[i];
    return nMax;
}

void QPVCTechObj::CalculateValue(std::span<const StockCompDayDataEx>, int32_t, int32_t) {}

void QPVCTechObj::CalculateValue(std::span<const QWWYLC>, int32_t, int32_t) {}

bool QPVCTechObj::IsValidRange(int32_t nBegin, int32_t nEnd, std::size_t nBars) const {
    // The tests on nBegin come before the cast: with nBegin >= 0 and nEnd above it, nEnd is
    // positive and cannot turn into a huge unsigned number.
    if (nBegin >= nEnd || nBegin < 0 || nEnd > m_nValueNum || static_cast<std::size_t>(nEnd) > nBars)
        return false;
    // A curve shorter than the bar count would be overrun by code that writes through a raw
    // pointer.
    for (const auto& curve : m_ppCurveValue)
        if (curve.size() < static_cast<std::size_t>(m_nValueNum))
            return false;
    return true;
}

void QPVCTechObj::Draw(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) {
    // An empty range (every value missing) has no scale to draw on.
    if (!pDC || !pPK || nValueNum <= 0 || nStart < 0 || int64_t{nStart} + nValueNum > m_nValueNum ||
        m_lMaxValue <= m_lMinValue)
        return;
    for (std::size_t k = 0; k < m_ppCurveValue.size(); ++k) {
        if (m_ppCurveValue[k].size() < static_cast<std::size_t>(m_nValueNum))
            continue;
        // The pointer is moved to the first bar shown, so the drawing code counts its values from
        // 0.
        pPK->DrawCurveStyle1(pDC, 1, CurveColor(k), m_ppCurveValue[k].data() + nStart, m_lMaxValue,
                             m_lMinValue, nValueNum);
    }
}

// The running range goes into each scan and comes out widened, so the curves share one scale. The
// caller sets the starting range.
void QPVCTechObj::WidenByCurves(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, std::size_t nCurves) {
    nCurves = std::min(nCurves, m_ppCurveValue.size());
    for (std::size_t k = 0; k < nCurves; ++k) {
        const auto& curve = m_ppCurveValue[k];
        if (curve.size() < static_cast<std::size_t>(nEnd))
            continue;
        if (pPK) {
            m_lMaxValue = pPK->GetMaxMinValue(curve.data(), nStart, nEnd, m_lMaxValue, m_lMinValue, true);
            // The scan returns only the maximum and leaves the minimum in the pane object, so it
            // must be fetched before the next curve is scanned.
            m_lMinValue = pPK->m_lMinValue;
            continue;
        }
        for (int32_t i = nStart; i < nEnd; ++i) {
            const int32_t v = curve[static_cast<std::size_t>(i)];
            // The mark is the largest 32-bit number and would otherwise become the maximum. From
            // the empty range, the values 5, missing and -3 give a maximum of 5 and a minimum of
            // -3.
            if (v == qpvtech::kNoValue)
                continue;
            m_lMaxValue = std::max(m_lMaxValue, v);
            m_lMinValue = std::min(m_lMinValue, v);
        }
    }
}

void QPVCTechObj::CalcMaxMinValue(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool) {
    if (m_nValueNum == 0) {
        m_lMaxValue = INT32_MIN;
        m_lMinValue = INT32_MAX;
        return;
    }
    if (nStart >= nEnd || nStart < 0 || nEnd > m_nValueNum)
        return;
    // The limits start reversed so that the first real value replaces both. If every value is
    // missing they stay reversed, which Draw recognises.
    m_lMaxValue = INT32_MIN;
    m_lMinValue = INT32_MAX;
    WidenByCurves(pPK, nStart, nEnd, m_ppCurveValue.size());
}

// A null name becomes an empty string, so callers always get a valid pointer.
const char* QPVCTechObj::ChartFontName() const {
    const char* name = m_pMsgWnd ? m_pMsgWnd->m_ChartFont.m_lpszBuffer() : nullptr;
    return name ? name : "";
}

// Falls back to size 15 when there is no style or it has no parameters.
float QPVCTechObj::LegendFontSize() {
    const QPVCDisStyleObj* style = g_pDefStyle.get();
    return static_cast<float>(style && style->m_pParam ? style->m_pParam->GetCommFontSize() : 15);
}

void QPVCTechObj::DrawExplainText(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                                  int16_t nDecimal, QPVCDrawPKLine*) {
    if (!pDC || nPos < 0 || nPos >= m_nValueNum || QPVIsRectEmpty(&rect))
        return;
    const char* font = ChartFontName();
    const float size = LegendFontSize();
    auto x = static_cast<int16_t>(rect.left);
    QPVCHqDataBuffer number;
    for (std::size_t k = 0; k < m_ppCurveValue.size() && k < m_strCurvesName.size(); ++k) {
        // An unlabelled curve, or one too short for this bar, takes up no room in the line.
        if (m_strCurvesName[k].empty() || m_ppCurveValue[k].size() <= static_cast<std::size_t>(nPos))
            continue;
        const int32_t v = m_ppCurveValue[k][static_cast<std::size_t>(nPos)];
        const std::string text =
            m_strCurvesName[k] + QPVCMsgWnd::LongToString(v, 0, nDiv != 0 ? nDiv : 1, nDecimal, &number);
        const QPVCVraSize extent = pDC->GetChineseTextExtent(text.c_str(), font, size);
        // The width is tested before drawing, so no entry is cut off. With left 0, right 80 and
        // entries 40 wide, the first moves x to 42, and the second would end at 83 and stops the
        // line.
        if (x + 1 + extent.cx > rect.right)
            break;
        if (v != qpvtech::kNoValue)
            pDC->TextChinese(x + 1, rect.top + 1, text.c_str(), CurveColor(k), size, 0, font);
        x = static_cast<int16_t>(x + extent.cx + 2);
    }
}
