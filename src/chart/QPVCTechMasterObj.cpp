/*
 * Sets up an indicator from its row in a fixed table and fills its curves from bar or fund data.
 * The constructor looks the code up once and copies names, parameters, reference lines and axis
 * limits into the object; CalculateValue later branches on the same code. The calculations shown
 * here pass through CanCompute before they touch a curve, because the writes that follow are
 * unchecked. Bars without a full averaging window hold kNoValue, which drawing code must treat as
 * a gap. ResumeBar and KeepState work as a pair, so that a later call can continue from earlier
 * results while the parameters are unchanged.
 */
#include "chart/QPVCTechMasterObj.h"

#include <algorithm>
#include <array>

#include "base/QPVCDisStyleObj.h"
#include "chart/QPVTechArith.h"

using qpvtech::kNoValue;

namespace {

// One row of the indicator table.
struct TechTableEntry {
    // Lookup key, compared with the type given to the constructor. The search stops at the first
    // match, so a second row with the same code would never be used.
    int32_t nCode;
    const char* szName;
    std::vector<int32_t> params;
    std::vector<const char*> labels; // one per curve
    // Copied to m_plDefValue. They share the scale of the curve values: RSI has 2000, 5000 and
    // 8000 within limits of 0 and 10000.
    std::vector<int32_t> lines;
    // Rows are filled by position, so a row that sets a later field must spell out those before
    // it. RSI writes 1 and 2 here, the defaults, just to reach its limits.
    int32_t nAxisStyle = 1;
    int32_t nVertCells = 2;
    int32_t lMaxValue = 0;
    int32_t lMinValue = 0;
};

const std::vector<TechTableEntry>& TechTable() {
    // Built on the first call and kept for the rest of the program, so references and iterators
    // into it stay valid.
    static const std::vector<TechTableEntry> table = {
        {21, "KLINE", {5, 10, 30}, {"5 ", "10 ", "30 "}, {}},
        {22, "VOL", {5, 10, 20}, {"5 ", "10 ", "20 "}, {}},
        {23, "WYLC", {1, 1}, {"份额", "累计"}, {}, 1, 4},
        {24, " ", {}, {}, {}, 1, 3},
        {25, " ", {}, {}, {}, 1, 3},
        {26, "散户", {}, {}, {}},
        {27, "中户", {}, {}, {}},
        {28, "大户", {}, {}, {}},
        {29, "主力", {}, {}, {}},
        {31, "OutFund", {1}, {"净值"}, {}, 1, 4},
        {32, "OutFundHB", {1, 1}, {"万份", "七日"}, {}, 1, 4},
        {1677, "MACD", {12, 26, 9}, {"DIF", "DEA", "MACD"}, {0}},
        {1678, "DMI", {7}, {"+DI", "-DI", "ADX", "ADXR"}, {2000, 5000}},
        {1679, "DMA", {10, 50}, {"DMA", "AMA"}, {}},
        {1680, "TRIX", {12, 20}, {"TRIX", "TMA"}, {}},
        {1681, "BRAR", {26}, {"BR", "AR"}, {}},
        {1682, "VR", {24}, {"VR"}, {}},
        {1683, "OBV", {}, {"OBV"}, {}},
        {1684, "ASI", {}, {"ASI"}, {}},
        {1685, "EMV", {14, 9}, {"EMV", "EMVA"}, {}},
        {1686, "WVAD", {6}, {"WVAD"}, {0}},
        {1687, "RSI", {6, 12}, {"6RSI", "12RSI"}, {2000, 5000, 8000}, 1, 2, 10000, 0},
        {1688, "W%R", {10, 0, 0}, {"10WR", " ", " "}, {2000, 5000, 8000}, 0, 2, 10000, 0},
        {1689, "KDJ", {9}, {"K", "D", "J"}, {2000, 5000, 8000}, 1, 2, 10000, 0},
        {1690, "CCI", {14}, {"CCI"}, {10000, -10000}},
        {1691, "ROC", {12}, {"ROC"}, {0}},
        {1692, "MIKE", {25}, {"MIKE", "", "", "", "", "", ""}, {}, 2, 0},
        {1693, "SAR", {4}, {"SAR", "", "", ""}, {}},
        {1694, "CR", {26, 10, 20, 40, 62}, {"CR", "A", "B", "C", "D"}, {}},
        {1695, "EXPMA", {12, 50}, {"12EXPMA", "50EXPMA"}, {}},
        {1696, "BOLL", {20, 2}, {"MB", "UP", "DOWN"}, {}},
    };
    return table;
}

} // namespace

QPVCTechMasterObj::QPVCTechMasterObj(QPVCMsgWnd* pMsgWnd, int32_t nType)
    : QPVCTechObj(pMsgWnd), m_nType(nType) {
    // Defaults for a code that is not in the table: the constructor then returns early, without
    // calling Create.
    m_nAxisStyle = 1;
    m_nVertCellNum = 2;
    m_lMinValue = 0;
    const auto& table = TechTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.nCode == nType; });
    if (it == table.end())
        return;
    // Create must come before the copies below: it receives the counts, and the loop then writes
    // m_strCurvesName by index without a size check.
    Create(it->szName, static_cast<int32_t>(it->params.size()), static_cast<int32_t>(it->labels.size()),
           static_cast<int32_t>(it->lines.size()));
    m_pParamValue = it->params;
    for (std::size_t i = 0; i < it->labels.size(); ++i)
        m_strCurvesName[i] = it->labels[i];
    m_plDefValue = it->lines;
    m_nAxisStyle = static_cast<uint8_t>(it->nAxisStyle);
    m_nVertCellNum = it->nVertCells;
    m_lMaxValue = it->lMaxValue;
    m_lMinValue = it->lMinValue;
    // DrawSAR draws curves 2 and 3 in the up and down colours, so the stored curve colours are set
    // to match. Without a default style they stay as they were.
    if (nType == TECH_SAR && g_pDefStyle) {
        m_pColorValue[2] = g_pDefStyle->m_UpColor;
        m_pColorValue[3] = g_pDefStyle->m_DownColor;
    }
}

int32_t QPVCTechMasterObj::GetMaxParamDMA() {
    if (m_pParamValue.size() < 2)
        return QPVCTechObj::GetMaxParam();
    // The first two parameters are added, not compared, for kinds that need both spans one after
    // the other: DMA with 10 and 50 gives 60, EMV with 14 and 9 gives 23. The sum is taken in 64
    // bits before StoreInt narrows it.
    return qpvtech::StoreInt(int64_t{m_pParamValue[0]} + m_pParamValue[1]);
}

int32_t QPVCTechMasterObj::GetMaxParam() {
    switch (m_nType) {
    case TECH_MACD:
    case TECH_DMA:
    case TECH_EMV:
        return GetMaxParamDMA();
    default:
        return QPVCTechObj::GetMaxParam();
    }
}

void QPVCTechMasterObj::CalculateValue(std::span<const StockCompDayDataEx> pData, int32_t nBegin,
                                       int32_t nEnd) {
    switch (m_nType) {
    case TECH_KLINE:
        return CalculateValueKLine(pData, nBegin, nEnd);
    case TECH_VOL:
    case TECH_VOL_PLAIN:
        return CalculateValueVolume(pData, nBegin, nEnd);
    case TECH_OUTFUND:
        return CalculateValueOutFund(pData, nBegin, nEnd);
    case TECH_OUTFUNDHB:
        return CalculateValueOutFundHB(pData, nBegin, nEnd);
    case TECH_MACD:
        return CalculateValueMACD(pData, nBegin, nEnd);
    case TECH_DMI:
        return CalculateValueDMI(pData, nBegin, nEnd);
    case TECH_DMA:
        return CalculateValueDMA(pData, nBegin, nEnd);
    case TECH_TRIX:
        return CalculateValueTRIX(pData, nBegin, nEnd);
    case TECH_BRAR:
        return CalculateValueBRAR(pData, nBegin, nEnd);
    case TECH_VR:
        return CalculateValueVR(pData, nBegin, nEnd);
    case TECH_OBV:
        return CalculateValueOBV(pData, nBegin, nEnd);
    case TECH_ASI:
        return CalculateValueASI(pData, nBegin, nEnd);
    case TECH_EMV:
        return CalculateValueEMV(pData, nBegin, nEnd);
    case TECH_WVAD:
        return CalculateValueWVAD(pData, nBegin, nEnd);
    case TECH_RSI:
        return CalculateValueRSI(pData, nBegin, nEnd);
    case TECH_WR:
        return CalculateValueWR(pData, nBegin, nEnd);
    case TECH_KDJ:
        return CalculateValueKDJ(pData, nBegin, nEnd);
    case TECH_CCI:
        return CalculateValueCCI(pData, nBegin, nEnd);
    case TECH_ROC:
        return CalculateValueROC(pData, nBegin, nEnd);
    case TECH_MIKE:
        return CalculateValueMIKE(pData, nBegin, nEnd);
    case TECH_SAR:
        return CalculateValueSAR(pData, nBegin, nEnd);
    case TECH_CR:
        return CalculateValueCR(pData, nBegin, nEnd);
    case TECH_EXPMA:
        return CalculateValueEXPMA(pData, nBegin, nEnd);
    case TECH_BOLL:
        return CalculateValueBOLL(pData, nBegin, nEnd);
    // TECH_WYLC falls through to here because its records have another type and come in by the
    // overload below.
    default:
        return;
    }
}

void QPVCTechMasterObj::CalculateValue(std::span<const QWWYLC> pData, int32_t nBegin, int32_t nEnd) {
    if (m_nType == TECH_WYLC)
        CalculateValueWYLC(pData, nBegin, nEnd);
}

bool QPVCTechMasterObj::CanCompute(int32_t nBegin, int32_t nEnd, std::size_t nBars, std::size_t nCurves,
                                   std::size_t nParams, bool bAnyParam) const {
    // Callers index pData and the curves directly afterwards, so the bar range and the number of
    // curves and parameters are settled here.
    if (!IsValidRange(nBegin, nEnd, nBars) || m_ppCurveValue.size() < nCurves ||
        m_pParamValue.size() < nParams)
        return false;
    // Window lengths below 1 are refused unless bAnyParam is set. Callers that set it either deal
    // with such lengths themselves or use no parameters.
    if (!bAnyParam)
        for (int32_t p : m_pParamValue)
            if (p < 1)
                return false;
    return true;
}

int32_t QPVCTechMasterObj::ResumeBar(int32_t nBegin) const {
    // Resuming needs kept results up to nBegin and the same parameters. With 200 bars kept, nBegin
    // 199 resumes at 199, while 201 would leave a hole and restarts at 0. A changed parameter
    // restarts at 0 as well, since the old state belongs to other windows.
    return nBegin > 0 && m_nKeptBars >= nBegin && m_keptParams == m_pParamValue ? nBegin : 0;
}

void QPVCTechMasterObj::KeepState(int32_t nEnd) {
    // Call this after the bars up to nEnd are done. Bar count and parameters are stored together
    // because ResumeBar trusts the count only for the parameters it was made with.
    m_nKeptBars = nEnd;
    m_keptParams = m_pParamValue;
}

// ---- chart kinds ----

void QPVCTechMasterObj::CalculateValueKLine(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 0, 0, true))
        return;
    // A curve is paired with the parameter of the same index; where the counts differ, the surplus
    // is left alone.
    const std::size_t nCurves = std::min(m_ppCurveValue.size(), m_pParamValue.size());
    for (std::size_t k = 0; k < nCurves; ++k) {
        const int32_t n = m_pParamValue[k];
        int32_t* out = Curve(k);
        // A window below 1 has no average and would later be used as a divisor, so the curve is
        // blanked over the range.
        if (n < 1) {
            std::fill(out + nStart, out + nEnd, kNoValue);
            continue;
        }
        // The first n - 1 bars have no full window. With n = 5, bars 0 to 3 get no value and the
        // first average stands at bar 4.
        for (int32_t j = nStart; j < std::min(nEnd, n - 1); ++j)
            out[j] = kNoValue;
        // Averages the last n closes, with the sum in 64 bits: thirty closes of 100000000 already
        // make 3000000000, beyond int32_t. Closes of 10, 11, 12, 13 and 14 sum to 60 and store 12.
        qpvtech::SlideWindow<int64_t>(
            nStart, nEnd, n, n - 1,
            [&](int32_t j) { return int64_t{pData[static_cast<std::size_t>(j)].m_lClosePrice}; },
            [&](int32_t j, int64_t s) {
                // A sum within 32 bits divides as 32 bits: the same quotient, faster.
                out[j] = s >= INT32_MIN && s <= INT32_MAX ? qpvtech::StoreInt(static_cast<int32_t>(s) / n)
                                                          : qpvtech::StoreInt(s / n);
            });
    }
}

void QPVCTechMasterObj::CalculateValueVolume(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 0, 0, true))
        return;
    const std::size_t nCurves = std::min(m_ppCurveValue.size(), m_pParamValue.size());
    const auto div = static_cast<uint32_t>(m_iDiv);
    for (std::size_t k = 0; k < nCurves; ++k) {
        const int32_t n = m_pParamValue[k];
        if (n <= 0)
            continue;
        int32_t* out = Curve(k);
        // A zero divisor would fault in the division below, so the curve is marked as having no
        // values instead.
        if (div == 0) {
            std::fill(out + nStart, out + nEnd, kNoValue);
            continue;
        }
        for (int32_t j = nStart; j < std::min(nEnd, n - 1); ++j)
            out[j] = kNoValue;
        // A sum that fits 32 bits divides as 32 bits: the same quotient, faster.
        const auto store = [&](int32_t j, uint64_t s) {
            out[j] = s <= UINT32_MAX ? qpvtech::StoreInt(static_cast<int64_t>(static_cast<uint32_t>(s) /
                                                                              static_cast<uint32_t>(n)))
                                     : qpvtech::StoreInt(static_cast<int64_t>(s / static_cast<uint64_t>(n)));
        };
        // With a divisor of 1 the division per bar is skipped. Otherwise a volume is divided
        // before it is summed, which drops its remainder: with a divisor of 100, two bars of 150
        // add up to 2, not 3.
        if (div == 1)
            qpvtech::SlideWindow<uint64_t>(
                nStart, nEnd, n, n - 1,
                [&](int32_t j) { return uint64_t{pData[static_cast<std::size_t>(j)].m_lTotal}; }, store);
        else
            qpvtech::SlideWindow<uint64_t>(
                nStart, nEnd, n, n - 1,
                [&](int32_t j) { return uint64_t{pData[static_cast<std::size_t>(j)].m_lTotal / div}; },
                store);
    }
}

void QPVCTechMasterObj::CalculateValueWYLC(std::span<const QWWYLC> pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 0, true))
        return;
    // Values are copied bar for bar with no window, so there is no run of missing values at the
    // start.
    for (int32_t j = nStart; j < nEnd; ++j) {
        Curve(0)[j] = qpvtech::StoreInt(pData[static_cast<std::size_t>(j)].lFejz);
        Curve(1)[j] = qpvtech::StoreInt(pData[static_cast<std::size_t>(j)].lLjjz);
    }
}

void QPVCTechMasterObj::CalculateValueOutFund(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 1, 0, true))
        return;
    for (int32_t j = nStart; j < nEnd; ++j)
        Curve(0)[j] = qpvtech::StoreInt(pData[static_cast<std::size_t>(j)].m_lClosePrice);
}

namespace {
// Fund words: the low 28 bits are the magnitude, any of the top four bits
// makes the value negative.
int32_t SignMagnitude(uint32_t w) {
    // This is not two's complement: 0x10000064 gives -100, and 0xFFFFFFFF gives -268435455, not
    // -1. The magnitude never exceeds 28 bits, so negating it cannot overflow.
    const auto magnitude = static_cast<int32_t>(w & 0x0FFFFFFFu);
    return (w & 0xF0000000u) ? -magnitude : magnitude;
}
} // namespace

void QPVCTechMasterObj::CalculateValueOutFundHB(Bars pData, int32_t nStart, int32_t nEnd) {
    if (!CanCompute(nStart, nEnd, pData.size(), 2, 0, true))
        return;
    for (int32_t j = nStart; j < nEnd; ++j) {
        const auto& bar = pData[static_cast<std::size_t>(j)];
        // For this kind the close and total fields carry the two fund words, not a price and a
        // volume. The close is cast to unsigned first so that its bits reach the mask unchanged.
        Curve(0)[j] = SignMagnitude(static_cast<uint32_t>(bar.m_lClosePrice));
        Curve(1)[j] = SignMagnitude(bar.m_lTotal);
    }
}
