/*
 * Builds a grouped settings table from the parameter store and carries the edits back to it.
 * viewDidLoad copies the store into members, makes rows that point to those members, then creates
 * the table. A touched switch, list field or colour field finds its row by the flag in its tag,
 * and the handler changes the member through the row's pointer. The store gets the edits when
 * viewDidDisappear calls LoadAndSaveFile(false), which then rebuilds the display style. Reset goes
 * the other way: it changes the store first, then loads the members and rows again.
 */
#include "shell/QPVSystermSettingViewController.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCSystermConfig.h"
#include "base/VraMsgBox.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "shell/QPVAppObj.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVColorSetSheet.h"
#include "shell/QPVMyTableViewCellEx.h"
#include "shell/QPVNetMonitor.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVTheme.h"
#include "shell/QPVUIBaseStyle.h"

#include <algorithm>
#include <cstdlib>

namespace {

using VC = QPVSystermSettingViewController;
using Store = QPVCHqDataBufferArray_Gvu;

// The section bits of the row kinds.
constexpr uint32_t kSection1 = 0x100, kSection2 = 0x200, kSection3 = 0x300;
// Has no section bits, which means section 0; rows of other sections add theirs. kNumber makes
// OnComboxSel read the chosen text as a number.
constexpr uint32_t kListKind = QPVMyTableData::kOpensList | QPVMyTableData::kNumber;
// kWord is what lets OnColorChange accept the row, and the section bits are built in because
// colours appear only in section 3.
constexpr uint32_t kColourKind = QPVMyTableData::kOpensColour | QPVMyTableData::kWord | kSection3;

// Ties a screen member to its store getter and setter, so loading, saving and row building run
// from one table. A new colour that must be saved needs an entry in kColours and one in
// kColourSaveOrder; with only the first it is loaded and shown but not written back.
struct Colour {
    const char* title; // nullptr: a colour without a row
    uint32_t VC::*field;
    RGBData (Store::*get)() const;
    int (Store::*set)(const RGBData&); // nullptr: not written back
    // Handed to VraIntToRGB along with the stored triple when the colour is loaded.
    int r, g, b;
};

// The name is pasted behind GetGif and SetGif: UpColor becomes Store::GetGifUpColor and
// Store::SetGifUpColor, so both functions must exist under that pattern.
#define QPV_COLOUR(title, field, name, r, g, b)                                                              \
    { title, &VC::field, &Store::GetGif##name, &Store::SetGif##name, r, g, b }
// Without a title the colour gets no row, and without a setter the save loop passes over it.
#define QPV_COLOUR_RO(field, name, r, g, b)                                                                  \
    { nullptr, &VC::field, &Store::GetGif##name, nullptr, r, g, b }

// The colours in the order of the screen's fields; the rows of section 3 are
// those with a title, in this order too.
const Colour kColours[] = {
    QPV_COLOUR("日线坐标", m_nCoordinateColor, CoordinateColor, 255, 0, 0),
    QPV_COLOUR("日线图内文本", m_nTechText, TechText, 255, 255, 0),
    QPV_COLOUR("固定文本", m_nFixTextColor, FixTextColor, 244, 244, 244),
    QPV_COLOUR("上涨", m_nUpColor, UpColor, 255, 0, 0),
    QPV_COLOUR("下跌", m_nDownColor, DownColor, 0, 255, 0),
    QPV_COLOUR("标题", m_nTitleColor, TitleColor, 255, 255, 0),
    {nullptr, &VC::m_nCompanyColor, &Store::GetGifCompanyColor, &Store::SetGifCompanyColor, 255, 192, 0},
    QPV_COLOUR("表格线", m_nGridColor, GridColor, 128, 0, 0),
    QPV_COLOUR("背景", m_nBackColor, BackColor, 0, 0, 0),
    QPV_COLOUR_RO(m_nLianBiAxis, LianBiAxis, 192, 192, 192),
    QPV_COLOUR_RO(m_nLianBi, LianBi, 255, 0, 255),
    QPV_COLOUR("平盘", m_nclWhite, clWhite, 255, 255, 255),
    QPV_COLOUR("买卖力道 买", m_nclBuy, clBuy, 255, 255, 255),
    QPV_COLOUR("买卖力道 卖", m_nclSell, clSell, 255, 255, 0),
    QPV_COLOUR("分时价格线", m_nclFenshiPrice, clFenshiPrice, 255, 255, 255),
    QPV_COLOUR("走势图均线", m_nclAvgPrice, clAvgPrice, 255, 255, 0),
    QPV_COLOUR("分时中间，如:昨收盘", m_nclFenshiMid, clFenshiMid, 255, 255, 255),
    QPV_COLOUR("分时底部，如:9:30", m_nclFenshiBottomHor, clFenshiBottomHor, 255, 255, 255),
    QPV_COLOUR("成交量坐标", m_nVolumeAxis, VolumeAxis, 255, 255, 0),
    QPV_COLOUR("指标均线1", m_nclAvg1, clAvg1, 255, 255, 255),
    QPV_COLOUR("指标均线2", m_nclAvg2, clAvg2, 255, 255, 0),
    QPV_COLOUR("指标均线3", m_nclAvg3, clAvg3, 255, 0, 255),
    QPV_COLOUR("指标均线4", m_nclAvg4, clAvg4, 0, 255, 128),
    QPV_COLOUR("指标均线5", m_nclAvg5, clAvg5, 0, 128, 255),
    QPV_COLOUR("内部背景", m_nInSideBack, InSideBack, 0, 0, 0),
    QPV_COLOUR("内部边框", m_nInSideGrid, InSideGrid, 128, 0, 0),
    QPV_COLOUR("k线填充色", m_nSolidPKline, SolidPKline, 0, 255, 255),
    QPV_COLOUR_RO(m_nParamBack, ParamBack, 0, 0, 0),
    // m_nParamBarBack falls back on the back colour; read on its own.
    QPV_COLOUR_RO(m_nParamValue, ParamValue, 0, 0, 0),
    QPV_COLOUR("金额", m_nJinE, JinE, 255, 0, 0),
    QPV_COLOUR("现手", m_nXianShou, XianShou, 255, 255, 0),
    QPV_COLOUR("总手", m_nTotalHand, TotalHand, 0, 255, 255),
};
#undef QPV_COLOUR
#undef QPV_COLOUR_RO

// The order the colours are written back in (the company colour after the title).
uint32_t VC::*const kColourSaveOrder[] = {
    &VC::m_nCoordinateColor, &VC::m_nTechText,   &VC::m_nFixTextColor, &VC::m_nUpColor,
    &VC::m_nDownColor,       &VC::m_nTitleColor, &VC::m_nCompanyColor, &VC::m_nGridColor,
    &VC::m_nBackColor,       &VC::m_nclWhite,    &VC::m_nclBuy,        &VC::m_nclSell,
    &VC::m_nclFenshiPrice,   &VC::m_nclAvgPrice, &VC::m_nclFenshiMid,  &VC::m_nclFenshiBottomHor,
    &VC::m_nVolumeAxis,      &VC::m_nclAvg1,     &VC::m_nclAvg2,       &VC::m_nclAvg3,
    &VC::m_nclAvg4,          &VC::m_nclAvg5,     &VC::m_nInSideBack,   &VC::m_nInSideGrid,
    &VC::m_nSolidPKline,     &VC::m_nJinE,       &VC::m_nXianShou,     &VC::m_nTotalHand,
};

// Compares member pointers, not values, so two fields holding the same colour are still told
// apart. Null means the field has no entry in kColours, and the save loop skips it.
const Colour* colourOf(uint32_t VC::*field) {
    for (const Colour& c : kColours)
        if (c.field == field)
            return &c;
    return nullptr;
}

// Turns a member's packed colour back into the triple the store setters take, the reverse of the
// load. The cast changes only the type, not the bits.
RGBData tripleOf(uint32_t word) {
    RGBData d{};
    MakeRGBDataByInt(&d, static_cast<int32_t>(word));
    return d;
}

// Keeps the low eight bits: a stored 0 or 1 passes unchanged, while 256 would arrive as 0.
int8_t byteOf(int32_t v) {
    return static_cast<int8_t>(v);
}

gfx::Color colourWord(uint32_t c) {
    return colorByCOLORREF(static_cast<COLORREF>(c));
}

} // namespace

QPVSystermSettingViewController::QPVSystermSettingViewController(std::string nibName)
    : QPVUIBaseTitleVC(std::move(nibName)) {}

// The table was given this object as a plain pointer and is held by shared pointers, so it may
// live longer than the screen. Clearing both links keeps it from calling a destroyed object.
// m_tvMenu is null if the view was never loaded.
QPVSystermSettingViewController::~QPVSystermSettingViewController() {
    if (m_tvMenu) {
        m_tvMenu->setDataSource(nullptr);
        m_tvMenu->setDelegate(nullptr);
    }
}

void QPVSystermSettingViewController::loadView() {
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416)));
    // Has to exist before viewDidLoad, which uses it without a null test.
    pSubView = QPVColorSetSubView::make();
}

// The order matters. The choice lists come first, because the load checks m_nReportSelType against
// one of them and the rows keep pointers to them. The load comes before the rows, since each
// control takes its starting value when its row is made. The table comes last, when there are rows
// to show.
void QPVSystermSettingViewController::viewDidLoad() {
    QPVUIBaseTitleVC::viewDidLoad();
    // This id belongs to no row; OnOpenColorSet replaces it with the flag of the row being edited.
    pSubView->setDelegate(this, 0xFFFFFFFFu);
    char info[64];
    std::snprintf(info, sizeof info, "随机颜色值：0x%08X", 0x00FFFFFFu);
    pSubView->setShowInfo(info);
    pSubView->setRGBValue(0x00FFFFFF, true);

    // Fills in the sizes 10 to 30, both included, so there are 21 entries and the size n stands at
    // index n - 10.
    m_ayFontSize.clear();
    for (int n = 10; n <= 30; ++n)
        m_ayFontSize.push_back(std::to_string(n));
    m_ayReflashTimer = {"5", "10", "15", "30", "60"};
    m_netChoose = {"Internet", "WIFI"};
    m_ayReportSelect = {"0 空", "1 选择框", "2 选择背景", "3 选择框加背景"};
    m_ayFontName = gfx::FontRegistry::families();

    m_ayFenshiKLine.clear();
    m_ayNetChooseSetting.clear();
    m_ayReportSetting.clear();
    m_ayColorSetting.clear();
    LoadAndSaveFile(true);
    CreateTableViewdata();
    CreateTableAndToolbar(ui::Application::shared().mainScreenBounds());
}

// The chooser and the colour sheet are added as subviews of this screen, so opening them does not
// lead here and saves nothing.
void QPVSystermSettingViewController::viewDidDisappear(bool animated) {
    LoadAndSaveFile(false);
    QPVUIBaseTitleVC::viewDidDisappear(animated);
}

void QPVSystermSettingViewController::CreateTableAndToolbar(const ui::Rect& rect) {
    view()->setBackgroundColor(colourWord(QPVIsBlackTheme() ? 0x1D1D1D : 0xF5F5F5));
    // The table is 64 shorter than the given bounds: a screen of 320 by 480 gives 320 by 416, the
    // size loadView uses.
    m_tvMenu = std::make_shared<ui::TableView>(
        ui::Rect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height - 64),
        ui::TableViewStyle::Grouped);
    m_tvMenu->setDelegate(this);
    m_tvMenu->setDataSource(this);
    m_tvMenu->setBackgroundColor(ui::TableView::groupTableViewBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyle(m_tvMenu.get(), -1);
    m_tvMenu->setAlpha(1);
    m_tvMenu->setOpaque(true);
    view()->addSubview(m_tvMenu);
}

// Copies between the members and the store in either direction. Without a style object or a store
// it returns without touching the members, so a load leaves the old values and a save loses the
// edits. Some members are loaded but not written back, among them m_nWanthead, m_nNotWantCode,
// m_nRightPrice, the two font names and the report colours from m_nReportEqual to m_nReportMoney.
void QPVSystermSettingViewController::LoadAndSaveFile(bool bLoad) {
    if (!g_pDefStyle)
        return;
    // Fetched again at each call, because the style object owns the store and this is only a
    // borrowed pointer.
    m_pParam = g_pDefStyle->m_pParam.get();
    Store* p = m_pParam;
    if (!p)
        return;
    if (bLoad) {
        m_nReflashTime = p->GetRefreshTimer();
        m_nKeyboard = byteOf(p->GetGifKeyboard());
        m_nLeftPrice = byteOf(p->GetGifLeftPrice());
        m_nRightRate = byteOf(p->GetGifRightRate());
        m_nWanthead = byteOf(p->GetGifWanthead());
        m_nNotWantCode = byteOf(p->GetGifNotWantCode());
        m_nClock = byteOf(p->GetGifClock());
        m_nWantana = byteOf(p->GetGifWantana());
        m_nVolume = byteOf(p->GetGifVolume());
        m_nRightPrice = byteOf(p->GetGifRightPrice());
        m_nFontSize = p->GetGifFontSize();
        const char* fontName = p->GetGifFontName();
        m_pFontName = fontName ? fontName : "";
        m_nCommFontSize = p->GetCommFontSize();
        const char* commName = p->GetCommFontName();
        m_pCommFontName = commName ? commName : "";
        m_nDrawVerScale = byteOf(p->GetDrawVerScale());
        m_nKLineChuQuan = byteOf(p->GetKLineChuQuan());
        m_nDebugInfo = p->GetDebugInfo();
        m_nAutoPush = p->GetAutoPush();
        m_nReportAscending = byteOf(p->GetReportAscending());
        m_nReportCode = static_cast<uint32_t>(p->GetReportCode());
        m_nReportName = static_cast<uint32_t>(p->GetReportName());
        m_nReportEqual = static_cast<uint32_t>(p->GetReportEqual());
        m_nReportRaise = static_cast<uint32_t>(p->GetReportRaise());
        m_nReportDown = static_cast<uint32_t>(p->GetReportDown());
        m_nReportVolum = static_cast<uint32_t>(p->GetReportVolum());
        m_nReportMoney = static_cast<uint32_t>(p->GetReportMoney());
        m_nReportFontSize = p->GetReportFontSize();
        m_nReportRealBack = static_cast<uint32_t>(p->GetReportRealBack());
        m_nReportSelType = p->GetReportSelType();
        // An index outside the list becomes 1: with the four entries of viewDidLoad, a stored 7
        // turns into 1 and m_strSelType into "1 选择框".
        if (m_nReportSelType < 0 || m_nReportSelType >= static_cast<int32_t>(m_ayReportSelect.size()))
            m_nReportSelType = 1;
        // Tested again because the fallback 1 is itself out of range when the list is still empty;
        // the text is then empty.
        m_strSelType = static_cast<std::size_t>(m_nReportSelType) < m_ayReportSelect.size()
                           ? m_ayReportSelect[static_cast<std::size_t>(m_nReportSelType)]
                           : std::string();
        m_nReportSelected = static_cast<uint32_t>(p->GetReportSelected());
        m_nReportPositon = p->GetReportPositon();
        m_nReportSplit = p->GetReportSplit();
        for (const Colour& c : kColours) {
            // Calls the getter through the table's member pointer and puts the packed result into
            // the matching member of this screen.
            this->*c.field = QPVCDisStyleObj::VraIntToRGB((p->*c.get)(), c.r, c.g, c.b);
            // m_nParamBarBack needs a back colour that is already loaded, so it is read right
            // after that entry and not ahead of the loop.
            if (c.field == &VC::m_nBackColor)
                m_nParamBarBack = QPVCDisStyleObj::VraIntToRGBInt(p->GetGifParamBarBack(), m_nBackColor);
        }
        m_netChoosed = p->GetChoosedNet();
        return;
    }
    p->SetGifKeyboard(m_nKeyboard);
    p->SetGifLeftPrice(m_nLeftPrice);
    p->SetGifRightRate(m_nRightRate);
    p->SetGifClock(m_nClock);
    p->SetGifWantana(m_nWantana);
    p->SetGifVolume(m_nVolume);
    p->SetGifFontSize(m_nFontSize);
    p->SetCommFontSize(m_nCommFontSize);
    p->SetRefreshTimer(m_nReflashTime);
    p->SetChoosedNet(m_netChoosed);
    p->SetDrawVerScale(m_nDrawVerScale);
    p->SetKLineChuQuan(m_nKLineChuQuan);
    p->SetDebugInfo(m_nDebugInfo);
    p->SetAutoPush(m_nAutoPush);
    p->SetReportAscending(m_nReportAscending);
    p->SetReportCode(static_cast<int32_t>(m_nReportCode));
    p->SetReportName(static_cast<int32_t>(m_nReportName));
    p->SetReportFontSize(m_nReportFontSize);
    p->SetReportRealBack(static_cast<int32_t>(m_nReportRealBack));
    p->SetReportSelType(m_nReportSelType);
    p->SetReportSelected(static_cast<int32_t>(m_nReportSelected));
    p->SetReportPositon(m_nReportPositon);
    p->SetReportSplit(m_nReportSplit);
    // Follows the save list and not kColours, so a colour missing from the list is not written
    // even if it has a setter.
    for (uint32_t VC::*field : kColourSaveOrder)
        if (const Colour* c = colourOf(field); c && c->set)
            (p->*c->set)(tripleOf(this->*field));
    // Comes after all the setters, because the style has to be rebuilt from the new store values.
    // The font sizes follow the style, and the display object is sized last, if there is one.
    g_pDefStyle->InitStyle();
    g_pDefStyle->CalcFontSize();
    if (g_pDisplayObj)
        g_pDisplayObj->SetSize();
}

// Adds a row whose switch edits the member behind the field pointer. The kind must fit the
// pointer: kByte for int8_t and kWord for int32_t, since OnSwitchChange tests both and ignores a
// row where they disagree.
void QPVSystermSettingViewController::AddSwitch(uint32_t nKind, QPVMyTableData::Field field,
                                                const std::string& name, Rows& rows) {
    auto row = std::make_shared<QPVMyTableData>();
    // The row's future index goes into the low bits, so the flag is taken before push_back. The
    // third switch of section 0 gets kByte | 2. An index of 256 or more would run into the section
    // bits.
    row->m_nFlag = nKind | static_cast<uint32_t>(rows.size());
    row->m_nType = field;
    // A word is reduced to 0 or 1 before it is narrowed; a plain cast would turn 256 into 0 and
    // show the switch as off. Any other pointer type leaves it off.
    int8_t value = 0;
    if (auto* const* b = std::get_if<int8_t*>(&field))
        value = **b;
    else if (auto* const* w = std::get_if<int32_t*>(&field))
        value = **w != 0 ? 1 : 0;
    // The flag has to be set by now, because the new control copies it as its tag.
    row->setName(name, getViewSwitch(*row, value));
    rows.push_back(row);
}

void QPVSystermSettingViewController::AddCombox(uint32_t nKind, QPVMyTableData::Field field,
                                                const std::string& name, Rows& rows,
                                                const std::vector<std::string>& choices) {
    auto row = std::make_shared<QPVMyTableData>();
    row->m_nFlag = nKind | static_cast<uint32_t>(rows.size());
    row->m_nType = field;
    // Keeps the address of the caller's list and no copy, so the list has to live as long as the
    // row.
    row->m_pChoices = &choices;
    int32_t value = 0;
    if (auto* const* w = std::get_if<int32_t*>(&field))
        value = **w;
    row->setName(name, getViewTextField(*row, value, choices));
    rows.push_back(row);
}

// The colour member is read here for the first background; later changes go through the stored
// pointer in OnColorChange.
void QPVSystermSettingViewController::AddColorset(uint32_t nKind, uint32_t* field, const std::string& name,
                                                  Rows& rows) {
    auto row = std::make_shared<QPVMyTableData>();
    row->m_nFlag = nKind | static_cast<uint32_t>(rows.size());
    row->m_nType = field;
    row->setName(name, getViewTextField(*row, *field));
    rows.push_back(row);
}

// Appends to the row lists, which must be empty beforehand, as the size of a list gives the next
// index. The rows point into this object's members, so controls and choosers edit the copies and
// not the store.
void QPVSystermSettingViewController::CreateTableViewdata() {
    Rows& s0 = m_ayFenshiKLine;
    AddSwitch(QPVMyTableData::kByte, &m_nKeyboard, "键盘模式 数字/字母", s0);
    AddSwitch(QPVMyTableData::kByte, &m_nLeftPrice, "显示左边价", s0);
    AddSwitch(QPVMyTableData::kByte, &m_nClock, "显示时钟", s0);
    AddSwitch(QPVMyTableData::kByte, &m_nWantana, "显示技术指标", s0);
    AddSwitch(QPVMyTableData::kByte, &m_nVolume, "显示成交量", s0);
    AddCombox(kListKind, &m_nFontSize, "标题字体大小", s0, m_ayFontSize);
    AddCombox(kListKind, &m_nCommFontSize, "通用字体大小", s0, m_ayFontSize);
    AddCombox(kListKind, &m_nReflashTime, "自动刷新频率", s0, m_ayReflashTimer);
    AddSwitch(QPVMyTableData::kByte, &m_nDrawVerScale, "左边刻度:外部/内部", s0);
    AddSwitch(QPVMyTableData::kByte, &m_nKLineChuQuan, "K线复权", s0);
    AddSwitch(QPVMyTableData::kWord, &m_nDebugInfo, "开启日志记录", s0);
    AddSwitch(QPVMyTableData::kWord, &m_nAutoPush, "开启主推", s0);

    AddCombox(kListKind | kSection1, &m_netChoosed, "网络选择", m_ayNetChooseSetting, m_netChoose);

    Rows& s2 = m_ayReportSetting;
    // These two rows depend on the configuration, so the indexes behind them move: the "升序" row
    // has index 2 with them and 0 without. Look rows up by flag, not by a fixed position.
    if (g_pSystermConfig && g_pSystermConfig->m_nOpenReportSplit) {
        AddSwitch(QPVMyTableData::kWord | kSection2, &m_nReportSplit, "分屏展示", s2);
        AddSwitch(QPVMyTableData::kWord | kSection2, &m_nReportPositon, "上图下表", s2);
    }
    AddSwitch(QPVMyTableData::kByte | kSection2, &m_nReportAscending, "升序", s2);
    AddCombox(kListKind | kSection2, &m_nReportFontSize, "绘制字体大小", s2, m_ayFontSize);

    // Entries without a title are skipped and use up no index: the grid colour follows the hidden
    // company colour but still gets index 6.
    for (const Colour& c : kColours)
        if (c.title)
            AddColorset(kColourKind, &(this->*c.field), c.title, m_ayColorSetting);
}

std::shared_ptr<ui::View> QPVSystermSettingViewController::getViewSwitch(const QPVMyTableData& row,
                                                                         int8_t value) {
    auto box = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    box->setTag(kContainerTag);
    box->setBackgroundColor(gfx::Color::clear());
    box->setOpaque(false);
    auto sw = CUCustomSwitch::make(ui::Rect(0, 2, 120, 38));
    sw->setOnText("ON");
    sw->setOffText("OFF");
    sw->setTextColor(gfx::Color::white());
    sw->setSliderTextColor(gfx::Color::clear());
    sw->setTag(static_cast<std::intptr_t>(row.m_nFlag));
    // Set before the handler is attached, so giving the switch its starting state cannot run
    // OnSwitchChange.
    sw->setOn(value != 0, false);
    // The handler captures a plain pointer; a shared one stored inside the switch's own handler
    // would keep the switch alive for good.
    CUCustomSwitch* raw = sw.get();
    sw->addTarget(ui::ControlEventValueChanged,
                  [this, raw](ui::Control&, const ui::Event*) { OnSwitchChange(raw); });
    box->addSubview(sw);
    return box;
}

// Makes the field of a list row. It looks like a text field but works as a button, because
// textFieldShouldBeginEditing refuses editing and opens the chooser.
std::shared_ptr<ui::View>
QPVSystermSettingViewController::getViewTextField(const QPVMyTableData& row, int32_t value,
                                                  const std::vector<std::string>& choices) {
    auto box = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    box->setBackgroundColor(gfx::Color::clear());
    box->setOpaque(false);
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 9, 120, 24));
    field->setTag(static_cast<std::intptr_t>(row.m_nFlag));
    QPVUIBaseStyle::SetTableCellSubTxt(field.get(), 0);
    std::string text = std::to_string(value);
    // A list of two holds words, so the value is an index into it: m_netChoosed 1 shows "WIFI". In
    // longer lists the value is the number itself, and a font size of 16 shows "16".
    if (choices.size() == 2 && (value == 0 || value == 1))
        text = choices[static_cast<std::size_t>(value)];
    field->setText(text);
    field->setDelegate(this);
    box->addSubview(field);
    return box;
}

// The field shows the colour as its background and stays without text. Its line border keeps it
// visible when the colour equals the background of the cell.
std::shared_ptr<ui::View> QPVSystermSettingViewController::getViewTextField(const QPVMyTableData& row,
                                                                            uint32_t colour) {
    auto box = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    box->setTag(kContainerTag);
    box->setBackgroundColor(gfx::Color::clear());
    box->setOpaque(false);
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 9, 116, 24));
    field->setText(std::string());
    field->setTag(static_cast<std::intptr_t>(row.m_nFlag));
    field->setDelegate(this);
    field->setBackgroundColor(colourWord(colour));
    field->setBorderStyle(ui::TextBorderStyle::Line);
    box->addSubview(field);
    return box;
}

const std::vector<std::string>* QPVSystermSettingViewController::getViewCombox(const QPVMyTableData* row) {
    return row ? row->m_pChoices : nullptr;
}

// The search is by exact text: "16" in the font sizes gives 6, while "8" is not in the list and
// gives -1, so nothing is preselected.
int32_t QPVSystermSettingViewController::FindDefaultCombox(const std::vector<std::string>* choices,
                                                           const std::string* text) {
    if (!choices || !text)
        return -1;
    auto it = std::find(choices->begin(), choices->end(), *text);
    return it == choices->end() ? -1 : static_cast<int32_t>(it - choices->begin());
}

QPVSystermSettingViewController::Rows* QPVSystermSettingViewController::rowsOfSection(int section) {
    switch (section) {
    case 0:
        return &m_ayFenshiKLine;
    case 1:
        return &m_ayNetChooseSetting;
    case 2:
        return &m_ayReportSetting;
    case 3:
        return &m_ayColorSetting;
    default:
        return nullptr;
    }
}

// The section bits pick the list, then the whole flag is compared, kind bits included. For the
// fourth colour row, section and index together are 0x303: the shifted mask gives section 3, and
// the row at index 3 matches. A flag from rows that were since rebuilt still works if the new row
// has the same kind and index.
QPVMyTableData* QPVSystermSettingViewController::RowOfFlag(uint32_t nFlag) {
    Rows* rows = rowsOfSection(static_cast<int>((nFlag & QPVMyTableData::kSectionMask) >> 8));
    if (!rows)
        return nullptr;
    for (const auto& r : *rows)
        if (r->m_nFlag == nFlag)
            return r.get();
    return nullptr;
}

// Finds the control inside the row's own view, so it works even when no cell shows the row. Null
// if the row has no view or the tagged control is no text field, as in switch rows; callers must
// test.
ui::TextField* QPVSystermSettingViewController::fieldOfRow(const QPVMyTableData& row) {
    return row.m_pView ? dynamic_cast<ui::TextField*>(
                             row.m_pView->viewWithTag(static_cast<std::intptr_t>(row.m_nFlag)))
                       : nullptr;
}

int QPVSystermSettingViewController::numberOfRowsInSection(ui::TableView&, int section) {
    Rows* rows = rowsOfSection(section);
    return rows ? static_cast<int>(rows->size()) : 0;
}

float QPVSystermSettingViewController::heightForRowAtIndexPath(ui::TableView& table,
                                                               const ui::IndexPath& ip) {
    const int last = numberOfRowsInSection(table, ip.section) - 1;
    // The first row gives 0, the last 2 and those between 1. The first test wins, so the only row
    // of the network section counts as a first row.
    const int32_t kind = ip.row == 0 ? 0 : ip.row == last ? 2 : 1;
    return static_cast<float>(QPVUIBaseStyle::QPVBaseCellHeight(kind));
}

std::shared_ptr<ui::View> QPVSystermSettingViewController::viewForHeaderInSection(ui::TableView&,
                                                                                  int section) {
    static const char* kTitles[] = {"分时K线设置", "网络选择", "报价排名设置", "颜色设置"};
    auto header = QPVUIBaseStyle::initQPVUIBaseCellSection(
        nullptr, section >= 0 && section < 4 ? kTitles[section] : "");
    // Only the first section carries the reset button, though it resets the parameters of all
    // sections.
    if (section == 0) {
        auto reset = std::make_shared<ui::Button>(ui::Rect(153, 3, 133, 38));
        for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
            reset->setTitle(kResetTitle, state);
            reset->setBackgroundImage(gfx::Image::named(kResetImage), state);
        }
        reset->setTitleColor(gfx::Color::black());
        reset->addTarget(ui::ControlEventTouchUpInside,
                         [this](ui::Control&, const ui::Event*) { LoadDefaultParam(); });
        header->addSubview(reset);
    }
    return header;
}

std::shared_ptr<ui::TableViewCell>
QPVSystermSettingViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    Rows* rows = rowsOfSection(ip.section);
    if (!rows || ip.row < 0 || static_cast<std::size_t>(ip.row) >= rows->size())
        return nullptr;
    // The control views belong to the rows and not to the cells. A reused cell is only given
    // another row's view, so switches and fields keep their state while the table scrolls.
    const QPVMyTableData& row = *(*rows)[static_cast<std::size_t>(ip.row)];
    std::shared_ptr<QPVMyTableViewCellEx> cell =
        std::dynamic_pointer_cast<QPVMyTableViewCellEx>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<QPVMyTableViewCellEx>(ui::Rect(), "Cell");
    const int count = static_cast<int>(rows->size());
    // Passes 5 only for the first row of a section with several rows. The single network row gets
    // 0.
    cell->SetContentText(row.m_strName, row.m_pView, ip.row == 0 && count > 1 ? 5 : 0);
    // The test for the last row comes first here: a single row is passed as -1, not as 0.
    QPVUIBaseStyle::SetTableCellStyle(cell.get(), ip.row == count - 1 ? -1 : ip.row);
    return cell;
}

// Returns false on every path, so the field never takes typed text. A known row opens its list or
// its colour sheet instead.
bool QPVSystermSettingViewController::textFieldShouldBeginEditing(ui::TextField& f) {
    const QPVMyTableData* row = RowOfFlag(static_cast<uint32_t>(f.tag()));
    if (!row)
        return false;
    if (row->m_nFlag & QPVMyTableData::kOpensList)
        OnOpenCombox(&f);
    else
        OnOpenColorSet(&f);
    return false;
}

void QPVSystermSettingViewController::OnOpenCombox(ui::TextField* field) {
    if (!field)
        return;
    QPVMyTableData* row = RowOfFlag(static_cast<uint32_t>(field->tag()));
    const std::vector<std::string>* choices = getViewCombox(row);
    // Without a choice list or a bound member there is nothing to pick or to store, so no chooser
    // opens.
    if (!row || !choices || std::holds_alternative<std::monostate>(row->m_nType))
        return;
    const std::string text = field->text();
    auto chooser = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    // The flag serves as the chooser's id and comes back in OnComboxSel. The text now in the field
    // decides which entry is marked.
    chooser->SetCombox(row->m_nFlag, *choices, FindDefaultCombox(choices, &text));
    chooser->setDelegate(this);
    chooser->setTitle(row->m_strName);
    view()->addSubview(chooser);
}

// Stores the choice in the row's member and shows its text in the field. The id is looked up
// afresh instead of keeping a row pointer, so a choice for a row that no longer exists is ignored.
void QPVSystermSettingViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel,
                                                  const std::string& nsText) {
    QPVMyTableData* row = RowOfFlag(nComboxID);
    if (!row)
        return;
    ui::TextField* field = fieldOfRow(*row);
    if (row->m_nFlag & QPVMyTableData::kText) {
        if (auto* const* text = std::get_if<std::string*>(&row->m_nType)) {
            **text = nsText;
            if (*text == &m_strSelType)
                m_nReportSelType = nSel;
        }
        if (field)
            field->setText(nsText);
    } else if (row->m_nFlag & QPVMyTableData::kNumber) {
        // For the network row the text is a word and atoi yields 0; the block for two choices
        // below then sets the real value.
        if (auto* const* value = std::get_if<int32_t*>(&row->m_nType))
            **value = std::atoi(nsText.c_str());
        if (field)
            field->setText(nsText);
        // A list of exactly two choices is taken to be the network row. Choosing "WIFI" first
        // stores 0 through the pointer, then 1 here, so this has to stay after the atoi step.
        // Another number list with two entries would change the network too.
        if (row->m_pChoices && row->m_pChoices->size() == 2 && (nSel == 0 || nSel == 1)) {
            m_netChoosed = nSel;
            QPVChooseNetMonitor(nSel);
        }
    }
}

void QPVSystermSettingViewController::OnOpenColorSet(ui::TextField* field) {
    if (!field)
        return;
    const QPVMyTableData* row = RowOfFlag(static_cast<uint32_t>(field->tag()));
    // Null also for a row whose member is not a colour, so a list or switch row cannot open the
    // sheet.
    auto* const* colour = row ? std::get_if<uint32_t*>(&row->m_nType) : nullptr;
    if (!row || !colour)
        return;
    pSubView->setShowInfo(row->m_strName);
    pSubView->setRGBValue(**colour, true);
    // One colour view serves all colour rows, so its text, colour and id are set at each opening.
    // The flag given here is the nColorID that OnColorChange receives.
    pSubView->setDelegate(this, row->m_nFlag);
    auto sheet = QPVColorSetSheet::make(ui::Application::shared().mainScreenBounds(), pSubView);
    sheet->setDelegate(this);
    sheet->setTitle(row->m_strName);
    view()->addSubview(sheet);
}

// Updates the member and the field's background together, so the row shows the new colour without
// a reload of the table. The store keeps the old one until the screen disappears.
void QPVSystermSettingViewController::OnColorChange(ui::View*, uint32_t nColorID, uint32_t nColor) {
    QPVMyTableData* row = RowOfFlag(nColorID);
    if (!row || !(row->m_nFlag & (QPVMyTableData::kWord | QPVMyTableData::kNumber)))
        return;
    if (auto* const* colour = std::get_if<uint32_t*>(&row->m_nType))
        **colour = nColor;
    if (ui::TextField* field = fieldOfRow(*row))
        field->setBackgroundColor(colourWord(nColor));
}

void QPVSystermSettingViewController::OnSwitchChange(CUCustomSwitch* sender) {
    if (!sender)
        return;
    QPVMyTableData* row = RowOfFlag(static_cast<uint32_t>(sender->tag()));
    if (!row)
        return;
    const int on = sender->isOn() ? 1 : 0;
    // The kind decides the width to write, and get_if confirms that the pointer has that type; on
    // a mismatch nothing is written.
    if (row->m_nFlag & QPVMyTableData::kByte) {
        if (auto* const* b = std::get_if<int8_t*>(&row->m_nType)) {
            **b = static_cast<int8_t>(on);
            // The keyboard kind follows the switch at once.
            if (*b == &m_nKeyboard)
                SetKeyboardType(on);
        }
    } else if (row->m_nFlag & QPVMyTableData::kWord) {
        if (auto* const* w = std::get_if<int32_t*>(&row->m_nType))
            **w = on;
    }
}

// The lists must be emptied first: rows added behind the old ones would appear twice and get
// indexes that go on from the old count.
void QPVSystermSettingViewController::rebuildRows() {
    m_ayFenshiKLine.clear();
    m_ayNetChooseSetting.clear();
    m_ayReportSetting.clear();
    m_ayColorSetting.clear();
    CreateTableViewdata();
}

// Does nothing until a load has found a store. Edits not yet saved are lost, because the members
// are overwritten from the reset store.
void QPVSystermSettingViewController::LoadDefaultParam() {
    if (!m_pParam)
        return;
    m_pParam->ResetToDefault();
    LoadAndSaveFile(true);
    // The controls took their values when they were made, so new rows are needed to show the
    // defaults. reloadData then makes the cells take the new views in place of the old ones.
    rebuildRows();
    if (m_tvMenu)
        m_tvMenu->reloadData();
    VraMsgBox(kResetDone);
}
