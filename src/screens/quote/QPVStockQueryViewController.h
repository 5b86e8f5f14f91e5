#pragma once
// "个股查询": finds a stock by code digits or pinyin initials with two keypads
// of its own (never the system keyboard), lists the hits of the keyboard
// wizard, of the code tables and, on "确定", of the quote server, then opens
// the chosen stock or adds it to the own stocks.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/QPVhqstruct.h"
#include "quote/QPVQuoteDelegates.h"
#include "shell/QPVMyTimerViewController.h"
#include "platform/core/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class QPVStockQueryViewController : public QPVMyTimerViewController,
                                    public QPVNetSearchAsker,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate {
public:
    static constexpr const char* kKind = "QPVStockQueryViewController";
    static constexpr int kKeyCount = 19;
    static constexpr double kRunGap = 0.5, kQueryDelay = 0.6;

    explicit QPVStockQueryViewController(std::string nibName = kKind);
    ~QPVStockQueryViewController() override;

    void viewDidLoad() override;
    void InitProgressView(ui::Size page) override;
    void setSearchOrAddSotck(bool bSearch) { searchOrAddSotck = bSearch; }
    void setNeedCancelButton(bool b) { needCancelButton = b; }

    const std::vector<std::string>& GetKeyNameArray(int nPad) const;
    void LoadNameOfKey(const std::vector<std::string>& titles);
    void doSelect(int nTag);
    void doClearText();
    void cancelQuery();
    void backToRootView();
    void doCatTheString(const std::string& key);
    void doCatWordString(const std::string& letter, int nDelay, int nTag);
    void StarDelay();
    void StopDelay();
    void OnDelayQuery();
    void doQueryWithString(const std::string& text);
    void doNetQueryWithString(const std::string& text);
    int NetSearchResult(const QPVCHqDataBuffer* pBuffer) override;
    void LocalSearchOne(std::size_t nRow);
    // True when the hit was a keyboard-wizard command and has been acted on.
    bool DealKeyboard(const StockInitInfo& record);
    void TakeHit(std::size_t nRow);

    const std::vector<std::pair<std::string, std::string>>& GetqueriedData() const { return queriedData; }
    const std::vector<StockInitInfo>& GetqueriedDataStock() const { return m_queriedDataStock; }
    std::string Text() const { return m_text ? m_text->text() : std::string(); }

    bool textFieldShouldBeginEditing(ui::TextField& f) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // Outlets, made by the layout.
    std::array<std::shared_ptr<ui::Button>, kKeyCount> buttonArray{};
    std::shared_ptr<ui::View> m_view;
    std::shared_ptr<ui::TextField> m_text;
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::Button> delButton;

    // Rows [code, name]; one copied record per row (the tables behind the
    // hits are rebuilt by start-up answers and network searches).
    std::vector<std::pair<std::string, std::string>> queriedData;
    std::vector<StockInitInfo> m_queriedDataStock;
    std::vector<std::string> NumArray, WordArray, B_wordArray;
    int selectKeyBoardType = 0;
    bool BigOrSmallWord = false;
    int switchWord = -1;
    int preTag = -1, nowTag = -1;
    double currentTime1 = 0, currentTime2 = 0;
    std::string strbuf;
    std::string lastStr;
    std::string m_nsDelay;
    bool searchOrAddSotck = true;
    bool needCancelButton = true;

private:
    void SetText(const std::string& t);
    void Backspace();
    core::Timer m_pDelayTimer;
};
