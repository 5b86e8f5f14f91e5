#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCHqDataBufferArray_Gvu.h"
#include "base/QPVCVraRect.h"

// The display style: every chart and report colour as a ready colour word
// 0x00RRGGBB, the report sizes and the log and push switches, filled from the
// parameter store by InitStyle with a default for every colour the store lacks.
class QPVCDisStyleObj {
public:
    // Creates the parameter store (which reads "Config/SysParam.cfg").
    QPVCDisStyleObj();
    ~QPVCDisStyleObj();
    QPVCDisStyleObj(const QPVCDisStyleObj&) = delete;
    QPVCDisStyleObj& operator=(const QPVCDisStyleObj&) = delete;

    void InitStyle();
    // m_szFont = (common font size, common font size + 2).
    void CalcFontSize();

    static uint32_t VraRGB(int32_t r, int32_t g, int32_t b);
    static uint32_t VraIntToRGB(const RGBData& rgb, int32_t r, int32_t g, int32_t b);
    static uint32_t VraIntToRGBInt(const RGBData& rgb, uint32_t cl);

    std::unique_ptr<QPVCHqDataBufferArray_Gvu> m_pParam;

    uint32_t m_CoordinateColor = 0;
    uint32_t m_TechText = 0;
    uint32_t m_FixTextColor = 0;
    uint32_t m_UpColor = 0;
    uint32_t m_DownColor = 0;
    uint32_t m_TitleColor = 0;
    uint32_t m_CompanyColor = 0;
    uint32_t m_GridColor = 0;
    uint32_t m_BackColor = 0;
    uint32_t m_InSideBack = 0;
    uint32_t m_InSideGrid = 0;
    uint32_t m_solidPKline = 0;
    uint32_t m_ParamBack = 0;
    uint32_t m_ParamBarBack = 0;
    uint32_t m_ParamValue = 0;
    uint32_t m_LianBiAxis = 0;
    uint32_t m_LianBi = 0;
    uint32_t m_clWhite = 0;
    uint32_t m_clBuy = 0;
    uint32_t m_clSell = 0;
    uint32_t m_clFenshiPrice = 0;
    uint32_t m_clAvgPrice = 0;
    uint32_t m_clFenshiBottomHor = 0;
    uint32_t m_clFenshiMid = 0;
    uint32_t m_clVolumeAxis = 0;
    uint32_t m_clMacdHor = 0;
    uint32_t m_clAvg1 = 0;
    uint32_t m_clAvg2 = 0;
    uint32_t m_clAvg3 = 0;
    uint32_t m_clAvg4 = 0;
    uint32_t m_clAvg5 = 0;
    uint32_t m_clJinE = 0;
    uint32_t m_clXianShou = 0;
    uint32_t m_clTotalHand = 0;

    int32_t m_nDrawVerScale = 0;
    int32_t m_nReportFontSize = 0;
    int32_t m_nReportRealBack = 0;
    int32_t m_nReportPreFrame = 0;
    int32_t m_nReportSelType = 0;
    int32_t m_nReportSelected = 0;
    int32_t m_nReportCode = 0;
    int32_t m_nReportName = 0;
    int32_t m_nReportRaise = 0;
    int32_t m_nReportDown = 0;
    int32_t m_nDebugInfo = 0; // the log is on while this is not 0
    int32_t m_nAutoPush = 0;
};

// The one display style of the process; null before start-up and after the
// service is torn down (the log is off then).
extern std::unique_ptr<QPVCDisStyleObj> g_pDefStyle;
// The common cell size: (common font size, that size + 2).
extern QPVCVraSize m_szFont;
