#pragma once
// The home grid model: the grid file "QPVNineCell.ini", the cells of the
// block shown, the blocks opened so far, the layout, the hit test and the
// drawing. A block section lists its cells by image name ("ReadLineList");
// section "NineBmp" describes every cell as "image|text|number|sub-flag|
// sub-block|parameter".
#include "base/QPVCProfileManager.h"
#include "base/QPVCVraRect.h"
#include "platform/core/Timer.h"
#include "shell/QPVNineCellItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPVCVraCDC;
namespace ui {
class View;
}

class QPVCZZNineCell {
public:
    static constexpr const char* kFileName = "QPVNineCell.ini";
    static constexpr const char* kFirstBlock = "FirstNineCellBlock";
    static constexpr const char* kScreenSection = "NINECELL_SCREEN_SET";
    static constexpr const char* kCellSection = "NineBmp";
    static constexpr const char* kPageSection = "PageCellInfo";
    static constexpr double kRunDelay = 0.05;
    static constexpr int kFocusAlpha = 50;
    // The lParam of a cell's function number.
    static constexpr std::uintptr_t kCellTap = 5;

    // Runs a tapped cell's function number (the dispatcher, once the shell runs).
    using Runner = std::function<void(uint32_t nID, const QPVNineCellItem& item)>;

    QPVCZZNineCell() { CZZNineCell_(); }
    ~QPVCZZNineCell() { _CZZNineCell(); }
    QPVCZZNineCell(const QPVCZZNineCell&) = delete;
    QPVCZZNineCell& operator=(const QPVCZZNineCell&) = delete;

    void CZZNineCell_();
    void _CZZNineCell();

    void SetCfgFilePath(const std::string& path);
    // The value, "" when missing.
    std::string LoadCfgItem(const char* szSection, const char* szItem);
    std::optional<std::string> GetSectionTitle(const std::string& section);
    bool IsValidNineCell(const std::string& section);
    bool FindFuctionIDCell(uint32_t nID, std::string& strCell);
    // The counts of every block without its own, read once per process.
    int32_t GetAcrossCount();
    int32_t GetErectCount();
    int32_t GetAcrossCount(const std::string& block);
    int32_t GetErectCount(const std::string& block);
    int32_t GetHaveText(const std::string& block);
    static std::shared_ptr<QPVCMacImage> LoadBMP(const std::string& name);
    void LoadAllBmp(QPVCProfileManager& profile, const char* szSection);
    void ReleaseMap() { m_mapAllBmpList.clear(); }
    void LoadAllBmpByBlock(const std::string& block, std::vector<std::shared_ptr<QPVNineCellItem>>& list);
    void ChangeToExistLevel(const std::string& block, bool bReflush, int32_t nFocus);
    void ReturnBack();
    void InitNineCell();
    void ClearNineCell();
    void SetSize();
    QPVCVraRect GetFocusCGRect() const;
    void Draw(QPVCVraCDC* pDC, ui::View* pView);
    // Mode 1 (press, move): answers whether a cell was hit. Other non-zero
    // modes (lift): the hit cell runs 0.05 s later; answers false.
    bool Click(uint32_t nMode, QPVCVraPoint point);
    void OnDelayExcute();
    void ExecuteAction(int32_t nIndex);

    // Forgets the process-wide counts (test fixtures).
    static void ResetCountCache();

    std::string m_sCfgFile;
    QPVCProfileManager m_iniFile;
    int32_t m_nFocus = -1;
    QPVCVraRect m_rcDraw{0, 0, 320, 416};
    std::vector<std::shared_ptr<QPVNineCellItem>> m_ayButtonList;
    int32_t m_nAcrossNumber = 0;
    int32_t m_nErectNumber = 0;
    int32_t m_nHaveText = 0;
    std::map<std::string, std::shared_ptr<QPVNineCellItem>> m_mapAllBmpList;
    ui::View* m_pView = nullptr; // the host view, which owns the model
    std::vector<std::string> m_ayHistory;
    int32_t m_nSelectBtn = -1;
    Runner m_runner;
    // Told the title (or none) and whether a level below the first is shown.
    std::function<void(const std::optional<std::string>& title, bool below)> m_levelChanged;

private:
    void redraw();
    void redraw(const QPVCVraRect& rc);
    int32_t blockCount(const std::string& block, const char* key, int32_t fallback);

    core::Timer m_runTimer;
};
