/*
 * Checks the display settings store against the "ColorSetting" section of SysParam.cfg, and the
 * style object that turns those settings into colours and sizes. Tests of stored input write raw
 * file text first, then compare getters, file bytes or style members with literal values. In the
 * style tests InitStyle has to come first, since it loads the members; CalcFontSize then fills
 * m_szFont.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "SettingsFixture.h"
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCHqDataBufferArray_Gvu.h"

namespace {

using qpvtest::SettingsTest;

// Three times -1 marks a colour that is not set, which keeps it distinct from black (0, 0, 0).
bool isEmpty(const RGBData& c) {
    return c.r == -1 && c.g == -1 && c.b == -1;
}

class DisplayParamTest : public SettingsTest {
protected:
    std::string cfg() { return dataFile("Config/SysParam.cfg"); }
    // A store over a "SysParam.cfg" holding these "ColorSetting" lines.
    std::unique_ptr<QPVCHqDataBufferArray_Gvu> storeWith(const std::string& lines) {
        // The text follows the section header directly, so `lines` may also open further sections.
        // The file is written before the store exists, so it is in place whenever the store reads
        // it.
        put(cfg(), "[ColorSetting]\r\n" + lines);
        return std::make_unique<QPVCHqDataBufferArray_Gvu>();
    }
};

TEST_F(DisplayParamTest, MissingFileGivesEveryDefault) {
    QPVCHqDataBufferArray_Gvu p;
    using G = QPVCHqDataBufferArray_Gvu;
    // A table of member pointers works here because these getters share one signature; text and
    // colour getters are checked separately below.
    const std::pair<int32_t (G::*)() const, int32_t> numbers[] = {
        {&G::GetRefreshTimer, 15},
        {&G::GetCommFontSize, 15},
        {&G::GetReportFontSize, 18},
        {&G::GetReportPreFrame, 40},
        {&G::GetReportSelType, 2},
        {&G::GetDrawVerScale, 1},
        {&G::GetAutoPush, 1},
        {&G::GetDebugInfo, 0},
        {&G::GetGifFontSize, 18},
        {&G::GetGifDAY, 240},
        {&G::GetGifHeight, 230},
        {&G::GetGifWidth, 400},
        {&G::GetRefreshtime, 10},
        {&G::GetGifKeyboard, 1},
        {&G::GetGifClock, 1},
        {&G::GetGifLeftPrice, 1},
        {&G::GetGifVolume, 1},
        {&G::GetGifWantana, 1},
        {&G::GetReportSplit, 1},
        {&G::GetReportPositon, 1},
        {&G::GetGifLinetype, 0},
        {&G::GetMarketValue, 0},
        {&G::GetSrvValue, 0},
        {&G::GetReportSelected, 0x00A0D2},
        {&G::GetReportRealBack, 0x400064},
        {&G::GetReportMoney, 0xFF0000},
        {&G::GetReportVolum, 0xF4F4F4},
        {&G::GetReportDown, 0x00B400},
        {&G::GetReportRaise, 0xBE0000},
        {&G::GetReportEqual, 0xFFFFFF},
        {&G::GetReportName, 0xFFFF00},
        {&G::GetReportCode, 0xF4F4F4},
    };
    for (const auto& [getter, want] : numbers)
        EXPECT_EQ((p.*getter)(), want);
    EXPECT_STREQ(p.GetGifZbkind(), "VOL");
    EXPECT_STREQ(p.GetCommFontName(), "Arial");
    EXPECT_STREQ(p.GetGifFontName(), "Arial");
    // These two have no default text and give nullptr rather than an empty string.
    EXPECT_EQ(p.GetReportBlockName(), nullptr);
    EXPECT_EQ(p.GetGifStkCode(), nullptr);
    // The store has no default for these colours. A fallback such as 0x0080FF for m_clAvg5 shows
    // up in the style tests instead.
    for (const RGBData& c : {p.GetGifUpColor(), p.GetGifTotalHand(), p.GetGifclAvg5(), p.GetGifParamBarBack(),
                             p.GetGifCoordinateColor(), p.GetGifLianBiAxis()})
        EXPECT_TRUE(isEmpty(c));
    // Comes last so that it covers all the reads above.
    EXPECT_FALSE(core::fileExists(cfg())) << "reading creates nothing";
}

TEST_F(DisplayParamTest, GettersCorrectStoredValues) {
    using G = QPVCHqDataBufferArray_Gvu;
    struct Case {
        std::string lines;
        int32_t (G::*getter)() const;
        int32_t want;
    };
    // Out-of-range values are treated per key: a ReportPreFrame of 10 is raised to 24, but 5000
    // falls back to the default 40. MARKET=3 reads as 48, sixteen times the stored number, and a
    // result too large stops at INT32_MAX. The GIF width is W plus WID: 300 + 20 gives 320, 300 -
    // 400 is held at 1, and 0 + 0 gives the default 400. An empty DrawVerScale counts as missing,
    // while "abc" reads as 0.
    const Case cases[] = {
        {"RefreshTimer=0", &G::GetRefreshTimer, 15},
        {"RefreshTimer=-2", &G::GetRefreshTimer, 15},
        {"RefreshTimer=30", &G::GetRefreshTimer, 30},
        {"ReportPreFrame=10", &G::GetReportPreFrame, 24},
        {"ReportPreFrame=5000", &G::GetReportPreFrame, 40},
        {"ReportFontSize=5", &G::GetReportFontSize, 8},
        {"ReportFontSize=900", &G::GetReportFontSize, 18},
        {"ReportSelType=-3", &G::GetReportSelType, 1},
        {"CommFontSize=-4", &G::GetCommFontSize, 15},
        {"CommFontSize=100000", &G::GetCommFontSize, 15},
        {"CommFontSize=12", &G::GetCommFontSize, 12},
        {"FONTSIZE=0", &G::GetGifFontSize, 18},
        {"DAY=-1", &G::GetGifDAY, 240},
        {"H=0", &G::GetGifHeight, 230},
        {"MARKET=3", &G::GetMarketValue, 48},
        {"MARKET=999999999", &G::GetMarketValue, INT32_MAX},
        {"W=0\r\nWID=0", &G::GetGifWidth, 400},
        {"W=300\r\nWID=-400", &G::GetGifWidth, 1},
        {"W=300\r\nWID=20", &G::GetGifWidth, 320},
        {"DrawVerScale=", &G::GetDrawVerScale, 1},
        {"DrawVerScale=abc", &G::GetDrawVerScale, 0},
        {"AutoPush=99999999999", &G::GetAutoPush, INT32_MAX},
    };
    for (const Case& c : cases) {
        // Each case rewrites the whole file and makes a new store, so no value carries over from
        // the case before.
        auto p = storeWith(c.lines + "\r\n");
        EXPECT_EQ(((*p).*c.getter)(), c.want) << c.lines;
    }
    // Indexed by the stored number: 2 and 3 become 5 and 6, 4 to 7 become 1 to 4, and the rest
    // give 0.
    const int32_t lineTypes[] = {0, 0, 5, 6, 1, 2, 3, 4, 0, 0};
    for (int stored = 0; stored <= 9; ++stored) {
        auto p = storeWith("LINETYPE=" + std::to_string(stored) + "\r\n");
        EXPECT_EQ(p->GetGifLinetype(), lineTypes[stored]) << stored;
    }
}

TEST_F(DisplayParamTest, ColoursAreThreeNumbers) {
    QPVCHqDataBufferArray_Gvu p;
    ASSERT_EQ(p.SetGifRGB("UPCOLOR", RGBData{255, 0, 128}), 1);
    EXPECT_EQ(get(cfg()), "[ColorSetting]\r\nUPCOLOR=255,0,128\r\n");
    // Red sits in the high byte: 255, 0, 128 becomes FF 00 80.
    EXPECT_EQ(p.GetGifRGBByWord("UPCOLOR"), 0xFF0080);
    ASSERT_EQ(p.SetReportCode(0x123456), 1);
    // 0x12, 0x34 and 0x56 are 18, 52 and 86 in decimal; the lower-case key also shows that lookup
    // ignores case.
    EXPECT_EQ(p.GetValue("reportcode"), std::string("18,52,86"));
    EXPECT_EQ(p.GetReportCode(), 0x123456);

    // Missing components count as 0, so "12" is 12,0,0 and ",5" is 0,5,0; a fourth number is
    // dropped. A component above 255 or below 0 makes the whole colour invalid, which
    // GetGifRGBByWord reports as -1.
    auto q = storeWith("REPORTDOWN=300,0,0\r\nJINE=12\r\nXIANSHOU=,5\r\nBUY=1,2,3,4\r\nSELL=-1,0,0\r\n");
    EXPECT_EQ(q->GetGifRGBByWord("REPORTDOWN"), -1);
    EXPECT_EQ(q->GetReportDown(), 0x00B400) << "an invalid colour gives the default";
    const RGBData jine = q->GetGifJinE();
    EXPECT_EQ((std::array<int32_t, 3>{jine.r, jine.g, jine.b}), (std::array<int32_t, 3>{12, 0, 0}));
    EXPECT_EQ(q->GetGifRGBByWord("XIANSHOU"), 0x000500);
    EXPECT_EQ(q->GetGifRGBByWord("BUY"), 0x010203);
    EXPECT_EQ(q->GetGifRGBByWord("SELL"), -1);
}

TEST_F(DisplayParamTest, SettersWriteTheFileAndKeepEverythingElse) {
    // The input mixes a comment, a foreign section, bare line feeds and one key in two spellings,
    // so that the rewrite has something to preserve.
    put(cfg(), "; settings\n[Systerm]\nServer=1\n[ColorSetting]\ndebuginfo=1\nDebugInfo=0\nUPCOLOR=1,2,3\n");
    QPVCHqDataBufferArray_Gvu p;
    EXPECT_EQ(p.GetDebugInfo(), 1) << "keys match whatever their case; the first entry counts";
    ASSERT_EQ(p.SetDebugInfo(0), 1);
    ASSERT_EQ(p.SetGifZbkind("MACD"), 1);
    // Written as it stands, this value would open a second section with its own DebugInfo entry.
    // Text with line breaks is refused with 0, and the earlier MACD stays.
    EXPECT_EQ(p.SetGifZbkind("KDJ\r\n[ColorSetting]\r\nDebugInfo=1"), 0);
    EXPECT_STREQ(p.GetGifZbkind(), "MACD");
    // The setter rewrites the first matching entry in its own spelling and leaves the second
    // alone. The new key goes to the end of the section, and line ends become CRLF.
    EXPECT_EQ(get(cfg()),
              "; settings\r\n[Systerm]\r\nServer=1\r\n[ColorSetting]\r\nDebugInfo=0\r\nDebugInfo=0\r\n"
              "UPCOLOR=1,2,3\r\nZBKIND=MACD\r\n");

    // A second store has only the file to go by, so it shows that the values were saved and not
    // just remembered by p.
    QPVCHqDataBufferArray_Gvu fresh;
    EXPECT_EQ(fresh.GetDebugInfo(), 0) << "the change does not revert at the next start";
    EXPECT_STREQ(fresh.GetGifZbkind(), "MACD");
    EXPECT_EQ(fresh.GetGifRGBByWord("UPCOLOR"), 0x010203);
}

TEST_F(DisplayParamTest, ResetToDefaultEmptiesTheSectionOnly) {
    auto p = storeWith("RefreshTimer=30\r\nZBKIND=KDJ\r\n[Other]\r\nA=1\r\n");
    // Reading before the reset makes sure the store has seen 30, so the 15 further down proves
    // that no old value lingers in memory.
    EXPECT_EQ(p->GetRefreshTimer(), 30);
    EXPECT_EQ(p->ResetToDefault(), 1);
    EXPECT_EQ(get(cfg()), "[ColorSetting]\r\n[Other]\r\nA=1\r\n");
    EXPECT_EQ(p->GetRefreshTimer(), 15);
    EXPECT_STREQ(p->GetGifZbkind(), "VOL");
}

TEST_F(DisplayParamTest, ASettingsFileThatIsAFolderGivesDefaultsAndStaysAFolder) {
    // A folder at the file's path makes both reading and writing fail.
    ASSERT_TRUE(core::makeDirectories(cfg()));
    QPVCHqDataBufferArray_Gvu p;
    EXPECT_EQ(p.GetRefreshTimer(), 15);
    // The return value tells only whether the file was written; the value in memory changes either
    // way.
    EXPECT_EQ(p.SetRefreshTimer(20), 0) << "nothing written";
    EXPECT_EQ(p.GetRefreshTimer(), 20) << "the session still uses the new value";
    EXPECT_TRUE(core::isDirectory(cfg()));
}

class DisplayStyleTest : public DisplayParamTest {};

TEST_F(DisplayStyleTest, DefaultsWithoutSettingsFile) {
    QPVCDisStyleObj s;
    EXPECT_EQ(s.m_UpColor, 0u) << "nothing before InitStyle";
    s.InitStyle();
    EXPECT_EQ(s.m_UpColor, 0xFF0000u);
    EXPECT_EQ(s.m_DownColor, 0x00FF00u);
    EXPECT_EQ(s.m_clMacdHor, 0xF4E9DEu);
    EXPECT_EQ(s.m_CompanyColor, 0xFFC000u);
    EXPECT_EQ(s.m_clAvg5, 0x0080FFu);
    EXPECT_EQ(s.m_LianBiAxis, 0xC0C0C0u);
    EXPECT_EQ(s.m_BackColor, 0u);
    // With no colour of its own the parameter bar takes the background's.
    EXPECT_EQ(s.m_ParamBarBack, s.m_BackColor);
    EXPECT_EQ(s.m_nReportPreFrame, 40);
    EXPECT_EQ(s.m_nReportFontSize, 18);
    EXPECT_EQ(s.m_nReportRealBack, 0x400064);
    EXPECT_EQ(s.m_nAutoPush, 1);
    EXPECT_EQ(s.m_nDebugInfo, 0);
    s.CalcFontSize();
    // The height is the font size plus 2: 15 gives 17 here, and a stored 20 gives 22 in the next
    // test.
    EXPECT_EQ(m_szFont.cx, 15);
    EXPECT_EQ(m_szFont.cy, 17);
}

TEST_F(DisplayStyleTest, StoredColoursAndSizes) {
    // The row height of 20 passes two limits: the store raises it to 24, then InitStyle raises it
    // to the font size of 30.
    put(cfg(), "[ColorSetting]\nBACKCOLOR=16,16,16\nUPCOLOR=256,0,0\nDOWNCOLOR=1,2,3\n"
               "ReportPreFrame=20\nReportFontSize=30\nCommFontSize=20\n");
    QPVCDisStyleObj s;
    s.InitStyle();
    s.CalcFontSize();
    EXPECT_EQ(s.m_BackColor, 0x101010u);
    EXPECT_EQ(s.m_ParamBarBack, 0x101010u) << "the parameter bar follows the background";
    EXPECT_EQ(s.m_UpColor, 0xFF0000u) << "a component outside 0..255 counts as missing";
    EXPECT_EQ(s.m_DownColor, 0x010203u);
    EXPECT_EQ(s.m_nReportPreFrame, 30) << "the row height is raised to the font size";
    EXPECT_EQ(m_szFont.cx, 20);
    EXPECT_EQ(m_szFont.cy, 22);

    // The changes go through the style's own store and reach the members only when InitStyle runs
    // again.
    s.m_pParam->SetGifRGB("PARAMBARBACK", RGBData{1, 1, 1});
    s.m_pParam->SetReportFontSize(18);
    s.InitStyle();
    EXPECT_EQ(s.m_ParamBarBack, 0x010101u);
    // The font size is now 18, below 24, so only the store's limit takes effect.
    EXPECT_EQ(s.m_nReportPreFrame, 24) << "the store first raises 20 to 24";
}

TEST_F(DisplayStyleTest, TheLogSwitchFollowsTheStore) {
    put(cfg(), "[ColorSetting]\ndebuginfo=1\n");
    // WriteLog consults the global style object: it returns 0 while that has not been initialised
    // and again once it is gone. Resetting it below also keeps the switch from staying on for
    // later tests.
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    EXPECT_EQ(QPVCMacFilePath::WriteLog("before InitStyle"), 0);
    g_pDefStyle->InitStyle();
    EXPECT_EQ(QPVCMacFilePath::WriteLog("on"), 1);
    g_pDefStyle.reset();
    EXPECT_EQ(QPVCMacFilePath::WriteLog("after"), 0);
    const std::string log = get(dataFile("Log/QPVlog.dat"));
    EXPECT_NE(log.find(":on\r\n"), std::string::npos);
    EXPECT_EQ(log.find("before"), std::string::npos);
}

TEST_F(DisplayStyleTest, ColourWords) {
    // 300 is 0x12C, and just its low byte 0x2C is kept; nothing is rejected here.
    EXPECT_EQ(QPVCDisStyleObj::VraRGB(300, 1, 2), 0x2C0102u);
    EXPECT_EQ(QPVCDisStyleObj::VraIntToRGB(RGBData{1, 2, 3}, 9, 9, 9), 0x010203u);
    // The three numbers after the colour are the fallback, used when the colour is not valid.
    EXPECT_EQ(QPVCDisStyleObj::VraIntToRGB(RGBData{-1, -1, -1}, 9, 9, 9), 0x090909u);
    // One component out of range, here 256, is enough to bring in the fallback.
    EXPECT_EQ(QPVCDisStyleObj::VraIntToRGBInt(RGBData{0, 0, 256}, 0xABCDEF), 0xABCDEFu);
    RGBData c;
    MakeRGBDataByInt(&c, 0x7F123456);
    EXPECT_EQ(QPVCDisStyleObj::VraIntToRGBInt(c, 0), 0x123456u) << "bits 24-31 are ignored";
    SetRGBDataEmpty(&c);
    EXPECT_EQ(IsValidRGBData(&c), 0);
    // A null pointer is accepted and counts as no valid colour.
    EXPECT_EQ(IsValidRGBData(nullptr), 0);
}

} // namespace
