#include "chart/QPVCTechObj.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "chart/QPVTechArith.h"

QPVCTechObj::QPVCTechObj(QPVCMsgWnd* pMsgWnd) : m_pMsgWnd(pMsgWnd) {}

QPVCTechObj::~QPVCTechObj() = default;

void QPVCTechObj::Create(const char* strName, int32_t nParamNum, int32_t nCurves, int32_t nDefLines) {
    DestroyObj();
    if (strName) {
        std::size_t n = std::strlen(strName);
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
        for (auto& curve : m_ppCurveValue)
            std::vector<int32_t>().swap(curve);
        m_nValueNum = 0;
        m_nKeptBars = 0;
        return;
    }
    if (n == m_nValueNum)
        return;
    for (auto& curve : m_ppCurveValue)
        curve.resize(static_cast<std::size_t>(n), 0);
    m_nValueNum = n;
    m_nKeptBars = std::min(m_nKeptBars, n);
    char trace[48];
    std::snprintf(trace, sizeof trace, "SetValueNumber:%d", n);
    QPVCMacFilePath::WriteLog(trace);
}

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

int32_t QPVCTechObj::trimdouble(double x) { return qpvtech::TrimDouble(x); }

namespace {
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
    for (std::size_t i = 0; i < m_pParamValue.size(); ++i)
        if (i == 0 || m_pParamValue[i] > nMax)
            nMax = m_pParamValue[i];
    return nMax;
}

void QPVCTechObj::CalculateValue(std::span<const StockCompDayDataEx>, int32_t, int32_t) {}

void QPVCTechObj::CalculateValue(std::span<const QWWYLC>, int32_t, int32_t) {}

bool QPVCTechObj::IsValidRange(int32_t nBegin, int32_t nEnd, std::size_t nBars) const {
    if (nBegin >= nEnd || nBegin < 0 || nEnd > m_nValueNum || static_cast<std::size_t>(nEnd) > nBars)
        return false;
    for (const auto& curve : m_ppCurveValue)
        if (curve.size() < static_cast<std::size_t>(m_nValueNum))
            return false;
    return true;
}
