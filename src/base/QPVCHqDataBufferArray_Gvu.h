#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/QPVCProfileManager.h"

class QPVCHqDataBuffer;

// A colour as three components; valid when each lies in 0..255, empty as
// -1, -1, -1.
struct RGBData {
    int32_t r;
    int32_t g;
    int32_t b;
};

// Splits a colour word 0x00RRGGBB into the record; answers the record.
RGBData* MakeRGBDataByInt(RGBData* pData, int32_t lColor);
void SetRGBDataEmpty(RGBData* pData);
int IsValidRGBData(const RGBData* pData);

// The user's display and behaviour settings: section "ColorSetting" of
// "Config/SysParam.cfg" in the data directory, mirrored in a map from the
// upper-cased key to the value text. Getters supply defaults and corrections;
// setters write the file at once.
class QPVCHqDataBufferArray_Gvu {
public:
    static constexpr const char* kSection = "ColorSetting";

    QPVCHqDataBufferArray_Gvu();
    ~QPVCHqDataBufferArray_Gvu();
    QPVCHqDataBufferArray_Gvu(const QPVCHqDataBufferArray_Gvu&) = delete;
    QPVCHqDataBufferArray_Gvu& operator=(const QPVCHqDataBufferArray_Gvu&) = delete;

    // The value text of the key; NULL when absent or empty (an entry whose "="
    // ends the line reads as missing, as in every profile file). The text, and
    // that of the text getters below, stays valid until the store next changes.
    const char* GetValue(const char* szKey) const;
    int32_t GetNumValueDefault(const char* szKey, int32_t nDefault) const;
    int32_t GetNumValue(const char* szKey) const { return GetNumValueDefault(szKey, 0); }
    // Write the file (key as given) and the map. 1 when the file was written;
    // a text holding CR or LF is refused and changes nothing.
    int SetValue(const char* szKey, int32_t nValue);
    int SetValue(const char* szKey, const char* szValue);

    // "r,g,b": missing or empty pieces give 0; an absent key gives the empty colour.
    RGBData GetGifRGB(const char* szKey) const;
    int SetGifRGB(const char* szKey, const RGBData& RGBVale);
    // The word 0x00RRGGBB of a valid colour, else -1.
    int32_t GetGifRGBByWord(const char* szKey) const;
    int SetGifRGBByWord(const char* szKey, int32_t RGBWord);

    // Empties the section in the file (the header stays) and the map.
    int ResetToDefault();
    void FreeMap() { m_map.clear(); }

    // Chart colours (empty when unset; the display style supplies defaults).
#define QPV_GVU_COLOUR(Name, Key)                                                                            \
    RGBData GetGif##Name() const {                                                                           \
        return GetGifRGB(Key);                                                                               \
    }                                                                                                        \
    int SetGif##Name(const RGBData& rgb) {                                                                   \
        return SetGifRGB(Key, rgb);                                                                          \
    }
    QPV_GVU_COLOUR(TotalHand, "TotalHand")
    QPV_GVU_COLOUR(XianShou, "XIANSHOU")
    QPV_GVU_COLOUR(JinE, "JINE")
    QPV_GVU_COLOUR(ParamValue, "PARAMVALUE")
    QPV_GVU_COLOUR(ParamBarBack, "PARAMBARBACK")
    QPV_GVU_COLOUR(ParamBack, "PARAMBACK")
    QPV_GVU_COLOUR(SolidPKline, "SOLIDPKLINE")
    QPV_GVU_COLOUR(InSideGrid, "INSIDEGRID")
    QPV_GVU_COLOUR(InSideBack, "INSIDEBACK")
    QPV_GVU_COLOUR(clAvg1, "AVG1")
    QPV_GVU_COLOUR(clAvg2, "AVG2")
    QPV_GVU_COLOUR(clAvg3, "AVG3")
    QPV_GVU_COLOUR(clAvg4, "AVG4")
    QPV_GVU_COLOUR(clAvg5, "AVG5")
    QPV_GVU_COLOUR(clMacdHor, "MACDHOR")
    QPV_GVU_COLOUR(VolumeAxis, "VOLUMEAXIS")
    QPV_GVU_COLOUR(clFenshiBottomHor, "FENSHIBOTTOMHOR")
    QPV_GVU_COLOUR(clFenshiMid, "FENSHIMID")
    QPV_GVU_COLOUR(clAvgPrice, "AVGPRICE")
    QPV_GVU_COLOUR(clFenshiPrice, "FENSHIPRICE")
    QPV_GVU_COLOUR(clSell, "SELL")
    QPV_GVU_COLOUR(clBuy, "BUY")
    QPV_GVU_COLOUR(clWhite, "WHITE")
    QPV_GVU_COLOUR(LianBi, "LIANBI")
    QPV_GVU_COLOUR(LianBiAxis, "LIANBIAXIS")
    QPV_GVU_COLOUR(BackColor, "BACKCOLOR")
    QPV_GVU_COLOUR(GridColor, "GRIDCOLOR")
    QPV_GVU_COLOUR(CompanyColor, "COMPANYCOLOR")
    QPV_GVU_COLOUR(TitleColor, "TITLECOLOR")
    QPV_GVU_COLOUR(DownColor, "DOWNCOLOR")
    QPV_GVU_COLOUR(UpColor, "UPCOLOR")
    QPV_GVU_COLOUR(FixTextColor, "FIXTEXTCOLOR")
    QPV_GVU_COLOUR(TechText, "TECHTEXT")
    QPV_GVU_COLOUR(CoordinateColor, "COORDINATECOLOR")
#undef QPV_GVU_COLOUR

    // Report colour words, with their defaults.
#define QPV_GVU_WORD(Name, Key, Default)                                                                     \
    int32_t Get##Name() const {                                                                              \
        return WordOrDefault(Key, Default);                                                                  \
    }                                                                                                        \
    int Set##Name(int32_t word) {                                                                            \
        return SetGifRGBByWord(Key, word);                                                                   \
    }
    QPV_GVU_WORD(ReportSelected, "ReportSelected", 0x00A0D2)
    QPV_GVU_WORD(ReportRealBack, "ReportRealBack", 0x400064)
    QPV_GVU_WORD(ReportMoney, "REPORTMONEY", 0xFF0000)
    QPV_GVU_WORD(ReportVolum, "REPORTVOLUM", 0xF4F4F4)
    QPV_GVU_WORD(ReportDown, "REPORTDOWN", 0x00B400)
    QPV_GVU_WORD(ReportRaise, "REPORTRAISE", 0xBE0000)
    QPV_GVU_WORD(ReportEqual, "REPORTEQUAL", 0xFFFFFF)
    QPV_GVU_WORD(ReportName, "REPORTNAME", 0xFFFF00)
    QPV_GVU_WORD(ReportCode, "REPORTCODE", 0xF4F4F4)
#undef QPV_GVU_WORD

    // Number settings with a plain default.
#define QPV_GVU_NUMBER(Setter, Getter, Key, Default)                                                         \
    int Setter(int32_t n) {                                                                                  \
        return SetValue(Key, n);                                                                             \
    }                                                                                                        \
    int32_t Getter() const {                                                                                 \
        return GetNumValueDefault(Key, Default);                                                             \
    }
    QPV_GVU_NUMBER(SetDrawVerScale, GetDrawVerScale, "DrawVerScale", 1)
    QPV_GVU_NUMBER(SetReportSplit, GetReportSplit, "REPORTSPLIT", 1)
    QPV_GVU_NUMBER(SetReportPositon, GetReportPositon, "REPORTPOSITON", 1)
    QPV_GVU_NUMBER(SetReportAscending, GetReportAscending, "ASCENDING", 0)
    QPV_GVU_NUMBER(SetReportField, GetReportField, "REPORTFIELD", 0)
    QPV_GVU_NUMBER(SetReportSort, GetReportSort, "REPORTSORT", 0)
    QPV_GVU_NUMBER(SetRefreshMode, GetRefreshMode, "REFRESHMODE", 0)
    QPV_GVU_NUMBER(SetReportTotal, GetReportTotal, "REPORTTOTAL", 0)
    QPV_GVU_NUMBER(SetReportBegin, GetReportBegin, "REPORTBEGIN", 0)
    QPV_GVU_NUMBER(SetAutoPush, GetAutoPush, "AutoPush", 1)
    QPV_GVU_NUMBER(SetDebugInfo, GetDebugInfo, "DebugInfo", 0)
    QPV_GVU_NUMBER(SetKLineChuQuan, GetKLineChuQuan, "ChuQuan", 0)
    QPV_GVU_NUMBER(SetGifJpep, GetGifJpep, "JPEP", 0)
    QPV_GVU_NUMBER(SetChoosedNet, GetChoosedNet, "NETCHOOSED", 0)
    QPV_GVU_NUMBER(SetGifWithnow, GetGifWithnow, "WITHNOW", 0)
    QPV_GVU_NUMBER(SetGifWid, GetGifWid, "WID", 0)
    QPV_GVU_NUMBER(SetGifRightPrice, GetGifRightPrice, "RIGHTPRICE", 0)
    QPV_GVU_NUMBER(SetGifVolume, GetGifVolume, "VOLUME", 1)
    QPV_GVU_NUMBER(SetGifWantana, GetGifWantana, "WANTANA", 1)
    QPV_GVU_NUMBER(SetGifNotWantCode, GetGifNotWantCode, "NOTWANTCODE", 0)
    QPV_GVU_NUMBER(SetGifWanthead, GetGifWanthead, "WANTHEAD", 0)
    QPV_GVU_NUMBER(SetGifIszs, GetGifIszs, "ISZS", 0)
    QPV_GVU_NUMBER(SetGifStyle, GetGifStyle, "STYLE", 0)
    QPV_GVU_NUMBER(SetGifClock, GetGifClock, "CLOCK", 1)
    QPV_GVU_NUMBER(SetGifRightRate, GetGifRightRate, "RATE", 0)
    QPV_GVU_NUMBER(SetGifLeftPrice, GetGifLeftPrice, "PRICE", 1)
    QPV_GVU_NUMBER(SetGifKeyboard, GetGifKeyboard, "Keyboard", 1)
#undef QPV_GVU_NUMBER

    // Number settings with corrections.
    int SetReportSelType(int32_t n) {
        return SetValue("ReportSelType", n);
    }
    int32_t GetReportSelType() const; // default 2; negative gives 1
    int SetReportPreFrame(int32_t n) {
        return SetValue("ReportPreFrame", n);
    }
    int32_t GetReportPreFrame() const; // default 40; below 24 gives 24
    int SetReportFontSize(int32_t n) {
        return SetValue("ReportFontSize", n);
    }
    int32_t GetReportFontSize() const; // default 18; below 8 gives 8
    int SetRefreshtime(int32_t n) {
        return SetValue("REFRESHTIME", n);
    }
    int32_t GetRefreshtime() const; // 10 when not above 0
    int SetReportMarket(int32_t n) {
        return SetValue("MARKET", n);
    }
    int32_t GetMarketValue() const; // the value times 16
    int SetRefreshTimer(int32_t n) {
        return SetValue("RefreshTimer", n);
    }
    int32_t GetRefreshTimer() const; // seconds; 15 when not above 0
    int SetCommFontSize(int32_t n) {
        return SetValue("CommFontSize", n);
    }
    int32_t GetCommFontSize() const; // 15 when not above 0
    int SetGifFontSize(int32_t n) {
        return SetValue("FONTSIZE", n);
    }
    int32_t GetGifFontSize() const; // 18 when not above 0
    int SetGifDAY(int32_t n) {
        return SetValue("DAY", n);
    }
    int32_t GetGifDAY() const; // 240 when not above 0
    int SetGifLinetype(int32_t n) {
        return SetValue("LINETYPE", n);
    }
    int32_t GetGifLinetype() const; // stored 1..7 give 0, 5, 6, 1, 2, 3, 4; anything else 0
    int SetGifHeight(int32_t n) {
        return SetValue("H", n);
    }
    int32_t GetGifHeight() const; // 230 when not above 0
    int SetGifWidth(int32_t n) {
        return SetValue("W", n);
    }
    int32_t GetGifWidth() const; // "W" + "WID"; 400 when both are below 1; at least 1

    // Numbers with a getter only (default 0).
    int32_t GetTextCfgNum() const {
        return GetNumValue("CFGNUM");
    }
    int32_t GetTextOut() const {
        return GetNumValue("TEXTOUT");
    }
    int32_t GetXMLOut() const {
        return GetNumValue("XMLOUT");
    }
    int32_t GetReportMarket() const {
        return GetNumValue("REPORTMARKET");
    }
    int32_t GetSrvValue() const {
        return GetNumValue("SRV");
    }

    // Text settings; the getters answer NULL where there is no default.
#define QPV_GVU_TEXT(Setter, Getter, Key, Default)                                                           \
    int Setter(const char* sz) {                                                                             \
        return SetValue(Key, sz);                                                                            \
    }                                                                                                        \
    const char* Getter() const {                                                                             \
        return TextOrDefault(Key, Default);                                                                  \
    }
    QPV_GVU_TEXT(SetCommFontName, GetCommFontName, "CommFontName", "Arial")
    QPV_GVU_TEXT(SetGifFontName, GetGifFontName, "FONTNAME", "Arial")
    QPV_GVU_TEXT(SetGifZbkind, GetGifZbkind, "ZBKIND", "VOL")
    QPV_GVU_TEXT(SetReportBlockName, GetReportBlockName, "BLOCKNAME", nullptr)
    QPV_GVU_TEXT(SetGifStkName, GetGifStkName, "STKNAME", nullptr)
    QPV_GVU_TEXT(SetGifStkCode, GetGifStkCode, "STKCODE", nullptr)
#undef QPV_GVU_TEXT

    std::unique_ptr<QPVCProfileManager> m_pProfile;
    std::map<std::string, std::string> m_map;
    std::unique_ptr<QPVCHqDataBuffer> m_pBuffer;
    std::unique_ptr<QPVCHqDataBuffer> m_pSrcBuffer;
    int32_t m_nIsSend = 0;

private:
    int32_t WordOrDefault(const char* szKey, int32_t nDefault) const;
    const char* TextOrDefault(const char* szKey, const char* szDefault) const;
    void PutMap(const char* szKey, std::string value);
};
