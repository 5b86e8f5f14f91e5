/*
 * Turns the stored display parameters into ready colour words, sizes and switches that can be read
 * straight from public fields. The constructor creates the parameter store, but the fields stay 0
 * until InitStyle copies the values over, so InitStyle has to run before they are used.
 * CalcFontSize stands apart: it needs only the store and writes the shared cell size, which is a
 * global and not a field of the object.
 */
#include "base/QPVCDisStyleObj.h"

std::unique_ptr<QPVCDisStyleObj> g_pDefStyle;
QPVCVraSize m_szFont = {0, 0};

QPVCDisStyleObj::QPVCDisStyleObj() : m_pParam(std::make_unique<QPVCHqDataBufferArray_Gvu>()) {}

QPVCDisStyleObj::~QPVCDisStyleObj() = default;

// Each component is cut to its low byte before the shift, so a stray value cannot spill into its
// neighbour: 255, 192, 0 gives 0x00FFC000, and a red of 256 counts as 0.
uint32_t QPVCDisStyleObj::VraRGB(int32_t r, int32_t g, int32_t b) {
    return ((static_cast<uint32_t>(r) & 0xFF) << 16) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           (static_cast<uint32_t>(b) & 0xFF);
}

// The stored colour is taken whole or not at all: {255, 0, 300} has one component out of range, so
// all three defaults are used.
uint32_t QPVCDisStyleObj::VraIntToRGB(const RGBData& rgb, int32_t r, int32_t g, int32_t b) {
    return IsValidRGBData(&rgb) ? VraRGB(rgb.r, rgb.g, rgb.b) : VraRGB(r, g, b);
}

uint32_t QPVCDisStyleObj::VraIntToRGBInt(const RGBData& rgb, uint32_t cl) {
    return IsValidRGBData(&rgb) ? VraRGB(rgb.r, rgb.g, rgb.b) : cl;
}

void QPVCDisStyleObj::InitStyle() {
    QPVCHqDataBufferArray_Gvu& p = *m_pParam;
    m_CoordinateColor = VraIntToRGB(p.GetGifCoordinateColor(), 255, 0, 0);
    m_TechText = VraIntToRGB(p.GetGifTechText(), 255, 255, 0);
    m_FixTextColor = VraIntToRGB(p.GetGifFixTextColor(), 244, 244, 244);
    m_UpColor = VraIntToRGB(p.GetGifUpColor(), 255, 0, 0);
    m_DownColor = VraIntToRGB(p.GetGifDownColor(), 0, 255, 0);
    m_TitleColor = VraIntToRGB(p.GetGifTitleColor(), 255, 255, 0);
    m_CompanyColor = VraIntToRGB(p.GetGifCompanyColor(), 255, 192, 0);
    m_GridColor = VraIntToRGB(p.GetGifGridColor(), 128, 0, 0);
    // Has to be set before m_ParamBarBack, which falls back on this finished word.
    m_BackColor = VraIntToRGB(p.GetGifBackColor(), 0, 0, 0);
    m_InSideBack = VraIntToRGB(p.GetGifInSideBack(), 0, 0, 0);
    m_InSideGrid = VraIntToRGB(p.GetGifInSideGrid(), 128, 0, 0);
    m_solidPKline = VraIntToRGB(p.GetGifSolidPKline(), 0, 255, 255);
    m_ParamBack = VraIntToRGB(p.GetGifParamBack(), 0, 0, 0);
    // The parameter bar follows the background unless it has a colour of its own.
    m_ParamBarBack = VraIntToRGBInt(p.GetGifParamBarBack(), m_BackColor);
    m_ParamValue = VraIntToRGB(p.GetGifParamValue(), 0, 0, 0);
    m_LianBiAxis = VraIntToRGB(p.GetGifLianBiAxis(), 192, 192, 192);
    m_LianBi = VraIntToRGB(p.GetGifLianBi(), 255, 0, 255);
    m_clWhite = VraIntToRGB(p.GetGifclWhite(), 255, 255, 255);
    m_clBuy = VraIntToRGB(p.GetGifclBuy(), 255, 255, 255);
    m_clSell = VraIntToRGB(p.GetGifclSell(), 255, 255, 0);
    m_clFenshiPrice = VraIntToRGB(p.GetGifclFenshiPrice(), 255, 255, 255);
    m_clAvgPrice = VraIntToRGB(p.GetGifclAvgPrice(), 255, 255, 0);
    m_clFenshiBottomHor = VraIntToRGB(p.GetGifclFenshiBottomHor(), 255, 255, 255);
    m_clFenshiMid = VraIntToRGB(p.GetGifclFenshiMid(), 255, 255, 255);
    m_clVolumeAxis = VraIntToRGB(p.GetGifVolumeAxis(), 255, 255, 0);
    m_clMacdHor = VraIntToRGB(p.GetGifclMacdHor(), 244, 233, 222);
    m_clAvg1 = VraIntToRGB(p.GetGifclAvg1(), 255, 255, 255);
    m_clAvg2 = VraIntToRGB(p.GetGifclAvg2(), 255, 255, 0);
    m_clAvg3 = VraIntToRGB(p.GetGifclAvg3(), 255, 0, 255);
    m_clAvg4 = VraIntToRGB(p.GetGifclAvg4(), 0, 255, 128);
    m_clAvg5 = VraIntToRGB(p.GetGifclAvg5(), 0, 128, 255);
    m_clJinE = VraIntToRGB(p.GetGifJinE(), 255, 0, 0);
    m_clXianShou = VraIntToRGB(p.GetGifXianShou(), 255, 255, 0);
    m_clTotalHand = VraIntToRGB(p.GetGifTotalHand(), 0, 255, 255);

    m_nDrawVerScale = p.GetDrawVerScale();
    m_nReportFontSize = p.GetReportFontSize();
    m_nReportRealBack = p.GetReportRealBack();
    m_nReportPreFrame = p.GetReportPreFrame();
    // The store limits row height and font size separately, so the two are matched here: a height
    // of 40 with a font of 60 becomes 60, and a row is never lower than its font size.
    if (m_nReportPreFrame < m_nReportFontSize)
        m_nReportPreFrame = m_nReportFontSize;
    m_nReportSelType = p.GetReportSelType();
    m_nReportSelected = p.GetReportSelected();
    m_nReportCode = p.GetReportCode();
    m_nReportName = p.GetReportName();
    m_nReportRaise = p.GetReportRaise();
    m_nReportDown = p.GetReportDown();
    m_nDebugInfo = p.GetDebugInfo();
    m_nAutoPush = p.GetAutoPush();
}

// The store answers 1..72, with 15 in place of an unusable size, which gives a cell of 15 by 17.
void QPVCDisStyleObj::CalcFontSize() {
    int32_t size = m_pParam->GetCommFontSize();
    m_szFont.cx = size;
    m_szFont.cy = size + 2;
}
