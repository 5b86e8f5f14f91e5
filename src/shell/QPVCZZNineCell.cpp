/*
 * Keeps a grid of tappable cells read from an ini file, walks through nested blocks of them,
 * paints them and runs the one tapped. ChangeToExistLevel is where a block comes into view: it
 * updates m_ayHistory, has LoadAllBmpByBlock fill m_ayButtonList from the cell map, and SetSize
 * gives the cells their rectangles. Draw works out the image rectangles that Click tests, so hits
 * depend on the last drawing. A lift passes from Click through a short timer to ExecuteAction,
 * which opens a sub-block or calls m_runner. The map and the list share the same item objects.
 */
#include "shell/QPVCZZNineCell.h"

#include "base/QPVCSystermConfig.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVDrawImageData.h"
#include "base/QPVVraFunc.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Zero means not read yet. A missing or non-positive setting also leaves zero, so it is looked up
// again on the next call.
int32_t s_nAcross = 0;
int32_t s_nErect = 0;
constexpr uint32_t kDefaultBackground = 0x091023;

// Clamps instead of wrapping, so a cell edge far outside the grid stays at the int32_t limit.
int32_t toInt32(long long v) {
    return static_cast<int32_t>(
        std::clamp<long long>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string trimmed(const QPVCHqDataBuffer& b) {
    QPVCHqDataBuffer copy(b);
    copy.Trim();
    return copy.IsEmpty() ? std::string() : std::string(copy.m_lpszBuffer());
}

std::vector<std::string> fields(const std::string& text) {
    std::vector<QPVCHqDataBuffer> parts;
    QPVAnalyzeStr(text.c_str(), "|", &parts, true);
    std::vector<std::string> out;
    out.reserve(parts.size());
    for (const auto& p : parts)
        out.push_back(trimmed(p));
    return out;
}

} // namespace

void QPVCZZNineCell::ResetCountCache() {
    s_nAcross = 0;
    s_nErect = 0;
}

void QPVCZZNineCell::CZZNineCell_() {
    m_nFocus = -1;
    m_nSelectBtn = -1;
    m_rcDraw = {0, 0, 320, 416};
    m_nAcrossNumber = m_nErectNumber = m_nHaveText = 0;
}

void QPVCZZNineCell::_CZZNineCell() {
    // The timer's callback captures this, so a pending run is cancelled before the members go.
    m_runTimer.invalidate();
    m_ayButtonList.clear();
    m_mapAllBmpList.clear();
    m_ayHistory.clear();
}

// Neither the cell map nor the process-wide counts are dropped here. After a change of file,
// ReleaseMap and ResetCountCache make the next reads use the new values.
void QPVCZZNineCell::SetCfgFilePath(const std::string& path) {
    m_sCfgFile = path;
    m_iniFile.SetFileName(path.c_str());
    m_iniFile.ReadIniFile();
}

std::string QPVCZZNineCell::LoadCfgItem(const char* szSection, const char* szItem) {
    return trimmed(m_iniFile.GetString(szSection, szItem, ""));
}

std::optional<std::string> QPVCZZNineCell::GetSectionTitle(const std::string& section) {
    std::string title = LoadCfgItem(section.c_str(), "Title");
    if (title.empty())
        return std::nullopt;
    return title;
}

bool QPVCZZNineCell::IsValidNineCell(const std::string& section) {
    return !LoadCfgItem(section.c_str(), "ReadLineList").empty();
}

// strCell is written only when a name is found, so the caller's value survives a miss.
bool QPVCZZNineCell::FindFuctionIDCell(uint32_t nID, std::string& strCell) {
    std::string name = LoadCfgItem(kPageSection, std::to_string(nID).c_str());
    if (name.empty())
        return false;
    strCell = name;
    return true;
}

int32_t QPVCZZNineCell::GetAcrossCount() {
    if (s_nAcross <= 0)
        s_nAcross = std::max(0, m_iniFile.GetInt(kScreenSection, "Across", 0));
    return s_nAcross;
}

int32_t QPVCZZNineCell::GetErectCount() {
    if (s_nErect <= 0)
        s_nErect = std::max(0, m_iniFile.GetInt(kScreenSection, "Erect", 0));
    return s_nErect;
}

// Zero and negative counts fall back too: with Across=0 in the block and 4 in the screen section,
// the block gets 4 columns.
int32_t QPVCZZNineCell::blockCount(const std::string& block, const char* key, int32_t fallback) {
    const int32_t n = m_iniFile.GetInt(block.c_str(), key, 0);
    return n > 0 ? n : fallback;
}

int32_t QPVCZZNineCell::GetAcrossCount(const std::string& block) {
    return blockCount(block, "Across", GetAcrossCount());
}

int32_t QPVCZZNineCell::GetErectCount(const std::string& block) {
    return blockCount(block, "Erect", GetErectCount());
}

int32_t QPVCZZNineCell::GetHaveText(const std::string& block) {
    return m_iniFile.GetInt(block.c_str(), "HaveText", 0);
}

std::shared_ptr<QPVCMacImage> QPVCZZNineCell::LoadBMP(const std::string& name) {
    if (name.empty())
        return nullptr;
    gfx::Image img = QPVCMacImage::LoadName(name.c_str());
    if (!img)
        return nullptr;
    auto m = std::make_shared<QPVCMacImage>();
    m->LoadImageUIImage(img);
    return m;
}

// A later entry with the same image name replaces the earlier one. Trailing fields may be absent
// and then keep the item's defaults: "a.png|News|12" sets text and number and leaves sub-flag,
// sub-block and parameter alone.
void QPVCZZNineCell::LoadAllBmp(QPVCProfileManager& profile, const char* szSection) {
    std::vector<QPVCHqDataBuffer> values;
    profile.ReadEntryArray(szSection, &values, nullptr);
    for (const auto& value : values) {
        const std::vector<std::string> f = fields(trimmed(value));
        // The image name is the cell's key: a cell without one cannot be listed.
        if (f.empty() || f[0].empty())
            continue;
        auto item = std::make_shared<QPVNineCellItem>();
        item->m_pImg = LoadBMP(f[0]);
        if (f.size() > 1)
            item->m_nsText = f[1];
        if (f.size() > 2)
            item->m_nID = static_cast<uint32_t>(std::strtoll(f[2].c_str(), nullptr, 10));
        if (f.size() > 3)
            item->m_bHaveSub = std::atoi(f[3].c_str()) != 0 ? 1 : 0;
        if (f.size() > 4)
            item->m_nsSubBlock = f[4];
        if (f.size() > 5)
            item->m_nsParam = f[5];
        m_mapAllBmpList[f[0]] = item;
    }
}

// Appends to the list, so the caller empties it first. Names in ReadLineList that the map doesn't
// hold are skipped and leave no gap in the grid.
void QPVCZZNineCell::LoadAllBmpByBlock(const std::string& block,
                                       std::vector<std::shared_ptr<QPVNineCellItem>>& list) {
    // The cell section is parsed once and serves later blocks until the map is emptied.
    if (m_mapAllBmpList.empty())
        LoadAllBmp(m_iniFile, kCellSection);
    m_nAcrossNumber = GetAcrossCount(block);
    m_nErectNumber = GetErectCount(block);
    m_nHaveText = GetHaveText(block);
    for (const std::string& name : fields(LoadCfgItem(block.c_str(), "ReadLineList"))) {
        auto it = m_mapAllBmpList.find(name);
        if (it != m_mapAllBmpList.end())
            list.push_back(it->second);
    }
    // Needs the counts set above. It lays out m_ayButtonList, the list ChangeToExistLevel passes
    // in.
    SetSize();
}

// Asking for the block already on top of the history keeps its cells and just updates selection,
// focus and title. A negative nFocus leaves m_nFocus as it is.
void QPVCZZNineCell::ChangeToExistLevel(const std::string& block, bool bReflush, int32_t nFocus) {
    if (block.empty())
        return;
    if (m_ayHistory.empty() || m_ayHistory.back() != block) {
        m_ayButtonList.clear();
        // The first block is the root, so opening it from anywhere drops the path walked so far.
        if (block == kFirstBlock)
            m_ayHistory.clear();
        m_ayHistory.push_back(block);
        LoadAllBmpByBlock(block, m_ayButtonList);
    }
    m_nSelectBtn = -1;
    if (nFocus >= 0)
        m_nFocus = nFocus;
    if (bReflush)
        redraw();
    if (m_levelChanged)
        m_levelChanged(GetSectionTitle(block), m_ayHistory.size() > 1);
}

void QPVCZZNineCell::ReturnBack() {
    if (m_ayHistory.size() < 2)
        return;
    m_ayHistory.pop_back();
    // Copied because the next pop destroys the string. That pop is needed as well: with the name
    // still on top, ChangeToExistLevel would take the block as shown and keep the old cells. It
    // pushes the name again itself.
    std::string name = m_ayHistory.back();
    m_ayHistory.pop_back();
    ChangeToExistLevel(name, true, -1);
}

// Cells are kept if the first block is already on top of the history; ClearNineCell beforehand
// makes the list be built again.
void QPVCZZNineCell::InitNineCell() {
    m_nAcrossNumber = GetAcrossCount();
    m_nErectNumber = GetErectCount();
    m_nFocus = -1;
    ChangeToExistLevel(kFirstBlock, false, -1);
}

void QPVCZZNineCell::ClearNineCell() {
    m_runTimer.invalidate();
    m_ayButtonList.clear();
    m_ayHistory.clear();
    m_nFocus = m_nSelectBtn = -1;
}

// Fills the grid row by row with whole-point cells. In 320 x 416 with 3 columns and 4 rows a cell
// is 106 x 104, two points stay unused at the right, and index 4 lands in column 1, row 1 at (106,
// 104). Items beyond the last row continue below m_rcDraw.
void QPVCZZNineCell::SetSize() {
    const int32_t cols = m_nAcrossNumber, rows = m_nErectNumber;
    if (cols < 1 || rows < 1 || m_ayButtonList.empty() || QPVIsRectEmpty(&m_rcDraw))
        return;
    const int32_t cw = QPVWidth(m_rcDraw) / cols, ch = QPVHeight(m_rcDraw) / rows;
    // Cells under one point cannot be laid out or tapped.
    if (cw < 1 || ch < 1)
        return;
    for (std::size_t i = 0; i < m_ayButtonList.size(); ++i) {
        const long long col = static_cast<long long>(i) % cols, row = static_cast<long long>(i) / cols;
        const long long left = m_rcDraw.left + col * cw, top = m_rcDraw.top + row * ch;
        m_ayButtonList[i]->m_rcDraw = {toInt32(left), toInt32(top), toInt32(left + cw), toInt32(top + ch)};
    }
}

QPVCVraRect QPVCZZNineCell::GetFocusCGRect() const {
    if (m_nFocus < 0 || static_cast<std::size_t>(m_nFocus) >= m_ayButtonList.size())
        return {0, 0, 0, 0};
    return m_ayButtonList[static_cast<std::size_t>(m_nFocus)]->m_rcImgDraw;
}

void QPVCZZNineCell::Draw(QPVCVraCDC* pDC, ui::View*) {
    if (!pDC)
        return;
    pDC->FillRect(m_rcDraw, g_pSystermConfig ? g_pSystermConfig->m_clNineCellBG : kDefaultBackground);
    for (std::size_t i = 0; i < m_ayButtonList.size(); ++i) {
        QPVNineCellItem& item = *m_ayButtonList[i];
        const QPVCVraRect& cell = item.m_rcDraw;
        if (QPVIsRectEmpty(&cell))
            continue; // not laid out
        const int32_t cw = QPVWidth(cell), ch = QPVHeight(cell);
        QPVCVraSize img = item.m_pImg ? item.m_pImg->GetImageSize() : QPVCVraSize{cw - 15, ch - 30};
        QPVCVraSize text{0, 0};
        if (m_nHaveText && !item.m_nsText.empty())
            text = pDC->GetTextExtent(item.m_nsText.c_str());
        // Image and text are centred together as one block. For a 104 high cell, a 74 high image
        // and 14 high text, the image starts 8 below the cell's top; with texts off it starts at
        // 15.
        const int32_t left = cell.left + (cw - img.cx) / 2;
        const int32_t top =
            m_nHaveText ? cell.top + (ch - text.cy - img.cy) / 2 : cell.top + (ch - img.cy) / 2;
        item.m_rcImgDraw = {left, top, left + img.cx, top + img.cy};
        QPVDrawImage(pDC, item.m_rcImgDraw, item.m_pImg.get(), 0,
                     static_cast<int32_t>(i) == m_nFocus ? kFocusAlpha : 0);
        // The text is centred on the image: 80 wide under a 60 wide image, it starts 10 to the
        // left of it.
        if (m_nHaveText && !item.m_nsText.empty())
            pDC->TextOut(left - (text.cx - img.cx) / 2, item.m_rcImgDraw.bottom + 3, item.m_nsText.c_str(),
                         0xFFFFFF, 0);
    }
}

bool QPVCZZNineCell::Click(uint32_t nMode, QPVCVraPoint point) {
    if (nMode == 0)
        return false;
    if (m_nFocus >= 0) {
        // Taken before m_nFocus is reset, because GetFocusCGRect returns an empty rectangle
        // without a focus.
        const QPVCVraRect old = GetFocusCGRect();
        m_nFocus = -1;
        redraw(old);
    }
    m_nSelectBtn = -1;
    for (std::size_t i = 0; i < m_ayButtonList.size(); ++i) {
        if (QPVPtInRect(&m_ayButtonList[i]->m_rcImgDraw, point)) {
            m_nFocus = m_nSelectBtn = static_cast<int32_t>(i);
            break;
        }
    }
    // A missed lift returns without touching the timer. A run still pending then finds
    // m_nSelectBtn at -1 and does nothing.
    if (m_nSelectBtn < 0)
        return false;
    if (nMode == 1)
        return true;
    // One run per lift: a second lift within the delay replaces the first.
    m_runTimer.invalidate();
    m_runTimer = core::Timer::once(kRunDelay, [this] { OnDelayExcute(); });
    return false;
}

// The index is read when the timer fires, not at the lift, so a level change in between, which
// sets it to -1, cancels the run.
void QPVCZZNineCell::OnDelayExcute() {
    ExecuteAction(m_nSelectBtn);
}

void QPVCZZNineCell::ExecuteAction(int32_t nIndex) {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_ayButtonList.size())
        return;
    // Held through the call: running it may replace the shown block.
    std::shared_ptr<QPVNineCellItem> item = m_ayButtonList[static_cast<std::size_t>(nIndex)];
    if (m_nFocus >= 0) {
        m_nFocus = -1;
        redraw();
    }
    // The sub-flag wins over the number: a cell with both opens its block and never reaches
    // m_runner. Number 0 stands for no function.
    if (item->m_bHaveSub)
        ChangeToExistLevel(item->m_nsSubBlock, true, -1);
    else if (item->m_nID != 0 && m_runner)
        m_runner(item->m_nID, *item);
}

void QPVCZZNineCell::redraw() {
    if (m_pView)
        m_pView->setNeedsDisplay();
}

void QPVCZZNineCell::redraw(const QPVCVraRect& rc) {
    if (m_pView)
        m_pView->setNeedsDisplayInRect(ui::Rect(static_cast<float>(rc.left), static_cast<float>(rc.top),
                                                static_cast<float>(QPVWidth(rc)),
                                                static_cast<float>(QPVHeight(rc))));
}
