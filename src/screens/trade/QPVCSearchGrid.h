#pragma once
// The base of the trading query screens: one request record with the
// screen's Action, pages of ten rows (row 0 of the first page the titles),
// paging, the bottom toolbar, the row detail page and the order-cancel
// protocol shared with that page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "comm/CCommMsg.h"
#include "comm/QPVJYRequestData.h"
#include "platform/ui/AlertView.h"
#include "shell/QPVMyTimerViewController.h"

class QPVCJyDataParse;

class QPVCSearchGrid : public QPVMyTimerViewController, public CCommMsg, public ui::AlertViewDelegate {
public:
    using Row = std::vector<std::string>;
    static constexpr int32_t kPageSize = 10;
    static constexpr const char* kLastPageText = "最后一页！";
    static constexpr const char* kFirstPageText = "第一页！";
    static constexpr const char* kNoOperatorText = "目前还没有处理函数！";
    static constexpr const char* kCancelQuestion = "您确定对所选委托进行撤单处理吗？";
    static constexpr const char* kBadCancelText = "该委托的合同号或股东账号有误，不能撤单。";

    explicit QPVCSearchGrid(std::string nibName = {});
    ~QPVCSearchGrid() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Set-up.
    void SetSearchSimple(const char* szAction);
    void SetSearchExtand(const char* szAction, int32_t lBegDate, int32_t lEndDate);
    // At most 31 bytes of the text, cut at a whole character.
    void SetAction(const char* szAction);
    void SetSearchDate(int32_t lBegDate, int32_t lEndDate);

    // Requests and answers.
    void LoadPage();
    virtual void SearchInfo(int32_t nType);
    int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) override;
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;
    bool HavePageInfo(int32_t nDirection) const;
    void NextPage();
    void BackPage();

    // Toolbar and navigation.
    virtual void CreateToolbar();
    virtual void OnDetail();
    void OnCancel();
    int32_t IsHaveOperator() const;
    void OnDealCancel() override;
    void LockInterface(bool unlock) override;

    // Hooks.
    // Step 0 writes the confirmation into the buffer, step 1 the request; YES
    // when the caller should go on (show it, send it).
    virtual bool GetOperatorAndShowMessage(int32_t nStep, QPVCHqDataBuffer* pMessage, int32_t nKey);
    virtual void DealOtherSearchData(QPVCJyDataParse& parse) { (void)parse; }
    virtual void DealOtherData(QPVCJyDataParse& parse);
    virtual void CreateGridData(QPVCJyDataParse& parse);
    virtual void Operator();

    // The cancel confirmation's "确定" sends.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    int32_t Key() const { return m_QuestInfo.m_nKey; }
    const std::vector<Row>& Rows() const { return m_myarray; }
    const Row& Titles() const { return m_titlearray; }
    // The sent request text (kept for the fixtures: queries carry no secret).
    const std::string& LastSent() const { return m_lastSent; }

    std::vector<Row> m_myarray;
    Row m_titlearray;
    int32_t m_nSearchT = 0;
    int32_t m_MaxCount = 0;
    int32_t m_StartPos = 0;
    int32_t m_nSelectRow = -1;
    QPVCHqDataBuffer m_strSending;
    GetQuestInfo m_QuestInfo{};
    int32_t m_nQuestType = 0;
    int32_t m_nDrawFormat = 0;
    int32_t m_nActionShowInDetail = -1;

protected:
    // Rows of the answer's grid as texts; empty cells become `empty`.
    void FillRows(QPVCJyDataParse& parse, const char* empty);
    // Asks to confirm the step-0 text; "确定" sends step 1.
    void AskAndCancel();
    // Writes m_strSending now (the session is up) or when it comes up.
    void SendPrepared();
    bool m_bInGrid = false; // the view listens to the hub

private:
    void WriteRequest();
    std::string m_lastSent;
    std::weak_ptr<ui::AlertView> m_confirm;
};

// Fills one cancel entry from a row: NO (and a message) when a cell is
// empty, too long for its field or holds a character that would break the
// request's lines or entry list.
bool QPVFillBatchWithdraw(BatchWithdraw& entry, int32_t nKey, const std::string& account, const std::string& contract);
