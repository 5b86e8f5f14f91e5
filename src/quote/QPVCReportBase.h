#pragma once
// The list pane of the quote engine: the grid behind every stock list (own
// stocks, recently viewed, a user block) and behind the ranking lists. It
// holds the rows and their values, sends the page's asks through its message
// window, takes the answers addressed to it, re-sorts a ranking page on pushed
// quotes and prepares the text cells a list view shows. The canvas drawing,
// column pages, heads, touches and menu commands are in QPVCReportBaseView.cpp.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFont.h"
#include "base/QPVDrawImageData.h"
#include "base/QPVReportInfo.h"
#include "base/QPVUserReportData.h"
#include "base/QPVUserReportGridData.h"
#include "platform/core/IdRegistry.h"
#include "platform/core/TimerGroup.h"
#include "protocol/QPVhqstruct.h"
#include "quote/QPVCBase.h"

class QPVCMsgWnd;
class QPVCReportBase;
class QPVCVraCDC;

// A row page or a column page: first and last row (inclusive) / first and end column (exclusive).
struct PAGEINFO {
    int16_t first;
    int16_t last;
};

#pragma pack(push, 1)
// One row of the ranking answer.
struct PaimingRecord {
    CodeInfo m_ciStockCode;
    char m_cStockName[16]; // GBK
    int32_t m_lPrevClose;
    int32_t m_lSortValue;
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    float m_fAvgPrice; // amount
    int32_t m_lBuyPrice;
    int32_t m_lSellPrice;
    uint16_t m_nHand;
    char m_cReserved[2];
    int32_t m_lCurrent;
};
#pragma pack(pop)
static_assert(sizeof(PaimingRecord) == 72);
static_assert(offsetof(PaimingRecord, m_lPrevClose) == 24);
static_assert(offsetof(PaimingRecord, m_lNewPrice) == 44);
static_assert(offsetof(PaimingRecord, m_nHand) == 64);
static_assert(offsetof(PaimingRecord, m_lCurrent) == 68);

// One entry of the local re-sort: the row and its key.
struct QPVReportSortEntry {
    QPVUserReportData* pRow;
    double dKey;
};
static_assert(sizeof(QPVReportSortEntry) == 16 && offsetof(QPVReportSortEntry, dKey) == 8);

// The prepared page a list view shows.
struct QPVReportGridPage {
    int32_t nRowCount = 0;                                  // rows of the page
    std::span<const std::unique_ptr<QPVUserReportData>> ayRows; // the page's rows, in order
    QPVUserReportGridData* pGridData = nullptr;             // their text cells (row - first, column)
    QPVCReportBase* pReport = nullptr;
    const std::array<QPVCHqDataBuffer, 13>* pHeads = nullptr; // the 13 column heads
    int32_t nVisible = 3;                                   // columns the view shows besides the name
};

// State every list pane shares: the character metrics of the last pane made,
// the column pages (a narrow screen shows the 13 columns a few at a time) and
// the right-edge flag of the last tap. One object, so tests can reset it.
struct QPVReportShared {
    int32_t OneCharWidth = 8;
    int32_t OneCharHeight = 16;
    std::vector<PAGEINFO> g_nReportColPage; // first, end (exclusive)
    int8_t g_cColPageCount = 0;
    int8_t g_cCurColPage = 0;
    int8_t g_cCurPage = 0;
    int32_t g_nSpecialReportPage = 0;
    bool g_Flag = false; // the last tap fell within 60 pixels of the right edge

    void Reset() { *this = QPVReportShared{}; }
};
QPVReportShared& QPVReportSharedState();

class QPVCReportBase : public QPVCBase {
public:
    static constexpr int32_t kColCount = 13;
    static constexpr int32_t kValueCount = 26;
    static constexpr int32_t kRowsPerPage = 20;
    static constexpr double kRankingRedraw = 3.0;
    static constexpr double kHighlightRedraw = 1.5;
    static constexpr double kOpenDelay = 0.1;

    // CReportBase_: the page of the window's start page when it is valid, else
    // Shanghai A shares; kind 0 until LoadReportInfo chooses one.
    QPVCReportBase(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVCReportBase() override;
    void Delete() override;

    // ---------------------------------------------------------------- page kind
    bool IsReport() const { return m_nPageType == 0; }
    bool IsPaiming() const { return m_nPageType == 1; }
    bool IsSpacial() const { return m_nPageType == 2; }
    bool IsUserStock() const { return m_nPageType == 3; }
    bool IsUserBlock() const { return m_nPageType == 4; }
    bool IsRecent() const { return IsUserBlock() && m_nCurReportType == 3; }
    void SetPageType(int32_t n) { m_nPageType = static_cast<int8_t>(n); }
    void SetReportType(int32_t n) { m_nCurReportType = n; }

    // Points the pane at the page a descriptor names, rebuilds it and relabels the heads.
    void LoadReportInfo(const QPVReportInfo* pInfo, int32_t nMode);
    // The same for a ranking page from loose arguments.
    void Load(uint16_t nMarket, const QPVCHqDataBuffer* strName, int16_t nPageItem,
              const QPVCHqDataBuffer* strFileName);
    void ChangeType();
    void InitData();
    void CutPageT(int32_t nTotal);

    // ---------------------------------------------------------------- asks and answers
    int RequestData(const StockUserInfo* pStock) override;
    int GetRequestData(const StockUserInfo* pStock, int nPacketIndex, std::vector<std::vector<char>>* ayReqData,
                       std::vector<int32_t>* ayReqLen, std::vector<const StockUserInfo*>* ayStock) override;
    int GetRequestData(const StockUserInfo* pStock, int nPacketIndex, std::vector<std::vector<char>>* ayReqData,
                       std::vector<int32_t>* ayReqLen, std::vector<const StockUserInfo*>* ayStock, bool bSend);
    int OnUpdateData(const char* pData, int32_t nLen) override;
    // The auto-push subscription of the active page's codes (key 0); empty
    // without an active page.
    std::vector<char> GetCurStockAutoPush(int nPacketIndex) const;
    void GetPaimingCommData(int nPacketIndex, std::vector<std::vector<char>>* ayReqData,
                            std::vector<int32_t>* ayReqLen) const;
    // The ranking ask of the active page; empty when the item has no server column.
    std::vector<char> BuildPaimingAsk(int nPacketIndex) const;
    // The real-time ask of the active page's codes (type 0x0201 or 0x0A01).
    std::vector<char> BuildReportAsk(uint16_t nType, int nPacketIndex) const;

    void OnReportData(const char* pData, int32_t nLen);
    void OnPaimingData(const char* pData, int32_t nLen);
    void UpdateAutoPaiming(const char* pData, int32_t nLen);
    // A real-time record into a row (all slots, the sort value included).
    void UpdataRow(const QPVCommRealRecord& rec, int32_t nDataPos);
    // A pushed record into a row: its previous close and every slot but the sort value.
    void UpdataPaimingRow(const QPVCommRealRecord& rec, int32_t nPos);
    // The ranking slots of a row from a ranking record.
    static void SetPaimingValues(QPVUserReportData* pRow, const PaimingRecord& rec);
    // The real-time slots of a row; false for a market the list does not map (the row is untouched).
    static bool SetRealTimeValues(int32_t* pValue, const QPVCommRealRecord& rec, bool bSortValue);
    void SortPaimingRow(int32_t nFirst, int32_t nEnd);
    // The ranking column's figure of a row: unit, decimals, close and value
    // for LongToString (64-bit; callers fit them), the mask as the result.
    int32_t GetPaimingCalData(const QPVUserReportData* pRow, int64_t* nUnit, int16_t* nDecimal, int64_t* lClose,
                              int64_t* nValue, bool bSaveSort) const;
    double GetSortColData(const QPVUserReportData* pRow) const;
    int32_t FindRealtimeRow(const CodeInfo* pCode, int32_t nStar, int32_t nEnd) const;

    // ---------------------------------------------------------------- the page
    // Fills the text cells of the active page.
    void PreDrawContent(QPVCVraCDC* pDC);
    void PreDrawContentOutFund(QPVCVraCDC* pDC);
    void PreDrawContentOutFundHB(QPVCVraCDC* pDC);
    std::optional<QPVReportGridPage> GetGridData();
    // The selected row's stock record when the selection lies on the active page.
    const StockUserInfo* GetCurCode() const;
    const StockUserInfo* GetNextStock(const CodeInfo* pCode) const;
    const StockUserInfo* GetPreviousStock(const CodeInfo* pCode) const;
    void PageUpAndDown(int nUp);
    void SetReportPage(int32_t nPage);
    void Set(const StockUserInfo* pStock);
    const std::vector<std::unique_ptr<QPVUserReportData>>& GetReportList() const { return m_pData; }
    int32_t GetReportListCount() const { return m_nRowCount; }
    bool HasActivePage() const;

    // ---------------------------------------------------------------- timers
    void startTimer(double dInterval, int nFlag, bool bForce);
    void endTimer(int nFlag, bool bForce);
    void OnTimer();
    void OnMessageClick(std::uintptr_t wParam, std::intptr_t lParam);
    void OnClickOpenFenshi();
    bool IsTimerPending() const { return m_theDisplayTimer.isValid(); }
    bool IsOpenPending() const { return m_tmOpen.isValid(); }

    // ---------------------------------------------------------------- layout, drawing, touches
    void SetSize(const QPVCVraRect& rect) override;
    void Draw(QPVCVraCDC* pDC) override;
    void DrawModen(QPVCVraCDC* pDC);
    void DrawModenContent(QPVCVraCDC* pDC);
    void DrawBottom(QPVCVraCDC* pDC);
    void DrawPageSep(QPVCVraCDC* pDC);
    void DrawPageNum(QPVCVraCDC* pDC);
    void DrawCursorLine(int nRow, QPVCVraCDC* pDC);
    void DrawTitle(QPVCVraCDC* pDC, int32_t nLeft, int32_t nTop, uint32_t crTextColor);
    void DrawColumnText(QPVCVraCDC* pDC);
    void DrawContent(QPVCVraCDC* pDC, bool bShowText);
    void DrawContentEx(QPVCVraCDC* pDC);
    int CheckColWidth(int nCol, const char* strColVal, int nCurLen) const;
    void AutoScaleColWidth();
    void ChangeSortHeader();
    // The heads of fund, forex and futures pages after a change of page.
    void RelabelMarketHeads();
    int MouseDown(uint32_t nFlags, QPVCVraPoint point) override;
    int OnDblClk(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseMove(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseUp(uint32_t, QPVCVraPoint) override { return 1; }
    // The row under the point on the active page, or -1.
    int ConvertMousePointToRow(QPVCVraPoint point, QPVCReportBase** pObj);
    int IsTabPageItem(QPVCVraPoint point);
    void OnClickHeadCol(int nCol);
    int OnMenuMsg(uint32_t nMenuID) override;
    int OnMenuMsg(uint32_t nMenuID, const StockUserInfo*) override { return OnMenuMsg(nMenuID); }
    void SetCode(const char* szCode, int nSubType);

    // ---------------------------------------------------------------- hooks of the page-kind family
    void OnSpacialData(const char*) {}
    void ReportEverytimeData(const char*, int32_t) {}
    void SetSpecialReportType() {}
    void SetShowCol(int) {}
    void OnMenu(uint32_t, const char*) {}
    void DrawReportContent(QPVCVraCDC*) {}
    void DrawPaimingContent(QPVCVraCDC*) {}
    int OnKey(const VraMSG&) override { return 0; }
    int OpenMarket(int) { return 0; }
    int GetPaiMingData(int) { return -1; }
    int TurnPage(int) { return 1; }
    QPVCReportBase* FindObj(int) { return this; }
    int IsNeedShowCol(int) const { return 1; }

    // The 32-bit key of the pane's asks.
    int32_t GetKey() const { return static_cast<int32_t>(m_idKey.id()); }
    // The sequence byte of the pane's last list or ranking ask.
    uint8_t GetLastPacketIndex() const { return m_cLastIndex; }

    // ---------------------------------------------------------------- fields
    std::vector<std::unique_ptr<QPVUserReportData>> m_pData;
    int32_t m_nRowCount = 0;
    int32_t m_nColCount = kColCount;
    std::vector<PAGEINFO> m_PageInfoT;
    int32_t m_nPageNumT = 0;
    int32_t m_nActivePage = -1;
    int32_t m_nCurSelT = 0;
    int32_t m_nMaxRowNum = kRowsPerPage;
    int8_t m_nPageType = 0;
    uint16_t m_nReportType = 0x1101;
    int32_t m_nCurReportType = 0;
    int16_t m_nPageItem = 0;
    int8_t m_bAscending = 0;
    QPVCHqDataBuffer m_strPageName;
    QPVCHqDataBuffer m_strFileName;
    QPVCHqDataBuffer m_SpecialName;
    QPVUserReportGridData m_pGridData;
    std::array<QPVCHqDataBuffer, kColCount> m_strHeadName;
    bool m_bHeadsMade = false;
    int8_t m_cSendAutoPush = 0;
    int8_t m_cReceiveData = 0;
    QPVCReportBase* m_pCurSelObj = nullptr;

    // metrics and images
    QPVCVraSize m_szFontSize{16, 16};
    std::shared_ptr<QPVCMacFont> m_pReportFont;
    int32_t m_nPerRowHeight = 24;
    int32_t m_nPreRowWidth = 40;
    int32_t m_nPreColWidth = 40;
    int32_t m_nToTopDist = 0;
    QPVCVraRect m_rectDisp{0, 0, 0, 0};
    QPVCVraRect m_LineRect{0, 0, 0, 0};
    std::vector<int32_t> m_nColWidth;
    QPVDrawImageData m_oSortUp, m_oSortDown, m_oPageSep, m_oPageUp, m_oPageDown, m_oPageLeft, m_oPageRight;
    bool m_bMouseMove = false;
    int32_t m_nKeyPos = 1;

private:
    const PAGEINFO* ActivePage() const;
    // Rows of kinds 3 and 4 from their lists.
    std::vector<StockUserInfo> LoadListStocks(bool bRefresh) const;
    int32_t ListCount() const;
    void MakeRows(int32_t nCount);
    void SetCell(const char* szText, int32_t nColor, int32_t nRow, int32_t nCol);
    // Clears the cells, keeping their texts so a changed one can be marked.
    void ClearCells();
    void FillFundRow(const QPVUserReportData& row, int32_t nGridRow, bool bMoneyFund);
    void FillRowCells(const QPVUserReportData& row, int32_t nGridRow, int32_t nColFirst, int32_t nColEnd);
    bool ValidColPage() const;
    void SelectFirstRowOfPage();
    void RedrawAll();
    void LoadDataToView();
    void InitMetrics();

    std::vector<ReportContent> m_prevCells;
    core::RegisteredId m_idKey{this};
    uint8_t m_cLastIndex = 0;
    bool m_bHaveAsked = false;
    core::TimerGroup m_timers;
    core::Timer m_theDisplayTimer;
    core::Timer m_tmOpen;
};
