/*
 * Binds table rows to plain members of one screen object. A row holds a pointer to the member it
 * edits, a flag made of kind, section and index, and the view with its control. Controls and
 * choosers report back with the flag, RowOfFlag finds the row, and the handler writes through the
 * pointer. LoadAndSaveFile(true) has to run before CreateTableViewdata, which reads the members
 * for the controls. As the rows point into the object, it must stay in place while they exist.
 */
#pragma once
// The quote settings screen (function 3430, "行情设置"): the display and colour
// parameters of the parameter store in a grouped table of four sections of
// switches, list choices and colours. It edits copies of its own and writes
// them all back when it disappears; then the display style is rebuilt. The
// header of the first section resets the store to its defaults.
#include "base/QPVCHqDataBufferArray_Gvu.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/QPVColorSetSubView.h"
#include "shell/QPVMyTableData.h"
#include "shell/QPVUIBaseTitleVC.h"
#include "widgets/CUCustomSwitch.h"
#include "widgets/QPVCMyComboxView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Acts as data source, delegate and receiver of both choosers, and gives itself to them as a plain
// pointer.
class QPVSystermSettingViewController : public QPVUIBaseTitleVC,
                                        public ui::TextFieldDelegate,
                                        public QPVCChooseColorMsg,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVSystermSettingViewController";
    static constexpr const char* kResetTitle = "还原设置";
    static constexpr const char* kResetDone = "已经还原到默认设置！！";
    static constexpr const char* kResetImage = "QPVSysSettingButton.png";
    // Must differ from the row flags, or a search for a control by its flag could return the box
    // around it.
    static constexpr std::intptr_t kContainerTag = 101;

    using Rows = std::vector<std::shared_ptr<QPVMyTableData>>;

    explicit QPVSystermSettingViewController(std::string nibName = kKind);
    ~QPVSystermSettingViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // True fills the members from the store; false writes to the store and rebuilds the style.
    void LoadAndSaveFile(bool bLoad);
    void CreateTableViewdata();
    void CreateTableAndToolbar(const ui::Rect& rect);
    void AddSwitch(uint32_t nKind, QPVMyTableData::Field field, const std::string& name, Rows& rows);
    // Pass a member vector as choices, never a temporary, since the row keeps its address.
    void AddCombox(uint32_t nKind, QPVMyTableData::Field field, const std::string& name, Rows& rows,
                   const std::vector<std::string>& choices);
    void AddColorset(uint32_t nKind, uint32_t* field, const std::string& name, Rows& rows);
    std::shared_ptr<ui::View> getViewSwitch(const QPVMyTableData& row, int8_t value);
    std::shared_ptr<ui::View> getViewTextField(const QPVMyTableData& row, int32_t value,
                                               const std::vector<std::string>& choices);
    std::shared_ptr<ui::View> getViewTextField(const QPVMyTableData& row, uint32_t colour);
    static const std::vector<std::string>* getViewCombox(const QPVMyTableData* row);
    static std::string getViewTitle(const QPVMyTableData* row) {
        return row ? row->m_strName : std::string();
    }
    // Gives -1 if no entry equals the text or if either pointer is null.
    static int32_t FindDefaultCombox(const std::vector<std::string>* choices, const std::string* text);

    // The row of a flag (controls and choosers carry it), or null.
    QPVMyTableData* RowOfFlag(uint32_t nFlag);

    void OnOpenCombox(ui::TextField* field);
    void OnOpenColorSet(ui::TextField* field);
    void OnSwitchChange(CUCustomSwitch* sender);
    void LoadDefaultParam();

    // QPVMyComboxSelect, QPVCChooseColorMsg, text field delegate
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    void OnColorChange(ui::View* sender, uint32_t nColorID, uint32_t nColor) override;
    bool textFieldShouldBeginEditing(ui::TextField& f) override;

    // Table
    int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForHeaderInSection(ui::TableView&, int) override { return 34; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;

    // Null for a section outside 0 to 3, which callers have to test.
    Rows* rowsOfSection(int section);

    // Views
    std::shared_ptr<ui::TableView> m_tvMenu;
    std::shared_ptr<QPVColorSetSubView> pSubView;
    // Rows by section.
    Rows m_ayFenshiKLine, m_ayNetChooseSetting, m_ayReportSetting, m_ayColorSetting;
    // Choices.
    std::vector<std::string> m_ayFontSize, m_ayReflashTimer, m_netChoose, m_ayReportSelect, m_ayFontName;
    // Borrowed from g_pDefStyle, so it must not be deleted here. Null until LoadAndSaveFile has
    // found a store.
    QPVCHqDataBufferArray_Gvu* m_pParam = nullptr;

    // The copies, in the store's order.
    int32_t m_nReflashTime = 0;
    // Single bytes: a switch on one of these needs the kByte kind.
    int8_t m_nKeyboard = 0, m_nLeftPrice = 0, m_nRightRate = 0, m_nWanthead = 0, m_nNotWantCode = 0,
           m_nClock = 0, m_nWantana = 0, m_nVolume = 0, m_nRightPrice = 0;
    int32_t m_nFontSize = 0;
    // A copy of the store's C string, with null read as empty.
    std::string m_pFontName;
    int32_t m_nCommFontSize = 0;
    std::string m_pCommFontName;
    int8_t m_nDrawVerScale = 0, m_nKLineChuQuan = 0;
    // Full words, so their switches take the kWord kind, although they too are set only to 0 or 1.
    int32_t m_nDebugInfo = 0, m_nAutoPush = 0;
    int8_t m_nReportAscending = 0;
    uint32_t m_nReportCode = 0, m_nReportName = 0, m_nReportEqual = 0, m_nReportRaise = 0, m_nReportDown = 0,
             m_nReportVolum = 0, m_nReportMoney = 0;
    int32_t m_nReportFontSize = 0;
    uint32_t m_nReportRealBack = 0;
    // An index into m_ayReportSelect; m_strSelType holds the text of that entry.
    int32_t m_nReportSelType = 0;
    std::string m_strSelType;
    uint32_t m_nReportSelected = 0;
    int32_t m_nReportPositon = 0, m_nReportSplit = 0;
    // Packed colour words. The store holds them as triples, and LoadAndSaveFile converts in both
    // directions.
    uint32_t m_nCoordinateColor = 0, m_nTechText = 0, m_nFixTextColor = 0, m_nUpColor = 0, m_nDownColor = 0,
             m_nTitleColor = 0, m_nCompanyColor = 0, m_nGridColor = 0, m_nBackColor = 0, m_nLianBiAxis = 0,
             m_nLianBi = 0, m_nclWhite = 0, m_nclBuy = 0, m_nclSell = 0, m_nclFenshiPrice = 0,
             m_nclAvgPrice = 0, m_nclFenshiMid = 0, m_nclFenshiBottomHor = 0, m_nVolumeAxis = 0,
             m_nclMacdHor = 0, m_nclAvg1 = 0, m_nclAvg2 = 0, m_nclAvg3 = 0, m_nclAvg4 = 0, m_nclAvg5 = 0,
             m_nInSideBack = 0, m_nInSideGrid = 0, m_nSolidPKline = 0, m_nParamBack = 0, m_nParamBarBack = 0,
             m_nParamValue = 0, m_nJinE = 0, m_nXianShou = 0, m_nTotalHand = 0;
    // An index into m_netChoose: 0 is "Internet", 1 is "WIFI".
    int32_t m_netChoosed = 0;

private:
    // Follow it with reloadData if the table exists, because its cells still hold the views of the
    // old rows.
    void rebuildRows();
    ui::TextField* fieldOfRow(const QPVMyTableData& row);
};
