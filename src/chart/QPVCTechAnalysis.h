#pragma once
// The K-line page of the quote page container: for one stock it asks for the
// period bars (5 to 60 minutes, days, weeks, months), merges the answers into
// one date-ordered array and hands it to its two chart panes, the K-line pane
// on top and the indicator pane below; it also shows the net-value history of
// open-end funds, money-market funds and wealth products. It lays the panes
// out, draws the boxes around them, moves the cursor and zooms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCVraTime.h"
#include "chart/QPVCDrawPKLine.h"
#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechRecords.h"
#include "platform/core/IdRegistry.h"
#include "quote/QPVCBase.h"
#include "quote/QPVCMsgWndView.h"

class QPVCTraceBox;

// Page kinds.
enum KLineKind : int32_t {
    KLINE_STOCK = 1,
    KLINE_WYLC = 2,
    KLINE_OUTFUND = 4,
    KLINE_OUTFUNDHB = 5,
};

// Periods: 5, 15, 30, 60 minutes, day, week, month.
enum KLinePeriodIndex : int16_t {
    PERIOD_MIN5 = 0,
    PERIOD_MIN15 = 1,
    PERIOD_MIN30 = 2,
    PERIOD_MIN60 = 3,
    PERIOD_DAY = 4,
    PERIOD_WEEK = 5,
    PERIOD_MONTH = 6,
};

// Page events and ids the page sends or answers.
enum : int32_t {
    QPV_KLINE_BUTTON_ZOOM_OUT = 1654, // "缩小"
    QPV_KLINE_BUTTON_ZOOM_IN = 1655,  // "放大"
    QPV_KLINE_PERIOD_FIRST = 1658,    // 1658 .. 1664: the periods
    QPV_BACK_OPEN_DAY_TREND = 3438,
};

// The period strip of the landscape page.
class QPVTechPriodButton {
public:
    struct Button {
        int32_t type;
        int32_t id;
        std::string name;
    };
    QPVTechPriodButton();
    // Null or empty: the default buttons.
    void InitByMenuData(const std::vector<Button>* pMenu);
    void InitOutFund();
    void SetSpace(int32_t n) { m_nSpace = std::max(n, 0); }
    void SetShow(int32_t n) { m_nShow = n; }
    void SetPriodIndex(int32_t nId) { m_nSelect = nId; }
    void SetSize(const QPVCVraRect& rect, int32_t nMargin);
    int32_t GetPriodByIndex(int32_t nIndex) const;
    QPVCVraRect ButtonRect(int32_t nIndex) const;
    void DrawButton(QPVCVraCDC* pDC) const;
    // The id under the point, or -1; a period id also becomes the selection.
    int32_t GetClickID(QPVCVraPoint point);

    int32_t m_nShow = 0;
    int32_t m_nSelect = -1;
    std::vector<Button> m_ayPriodBtn;
    QPVCVraRect m_rcFirst{0, 0, 0, 0};
    int32_t m_nSpace = 0;
    int32_t m_nWidth = 0;
};

// A landscape K-line view that shows the selected range in its title (it
// reads GetPriodTime when told).
class QPVKLineTitleView {
public:
    virtual ~QPVKLineTitleView() = default;
    virtual void SetVCData() = 0;
};

// What the landscape title shows of a selected range.
struct KLinePeriodText {
    std::string text;
    const class QPVCTechAnalysis* page;
};

class QPVCTechAnalysis : public QPVCBase {
public:
    QPVCTechAnalysis(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVCTechAnalysis() override;

    // ================================================================ data and requests
    void SetKLineType(int32_t nType);
    int32_t GetKLineType() const { return m_nKLineType; }
    void SetStock(const StockUserInfo* pStock) override;
    using QPVCBase::SetStock;
    void SetCurrentStock(const StockUserInfo* pStock) override;
    StockUserInfo* GetCurrentStock() override { return &m_stockInfo; }
    int RequestData(const StockUserInfo* pStock) override;
    void RequestDayLineData(const StockUserInfo* pStock);
    // The 44-byte request (empty for none); with bSend it is sent and nothing answered.
    std::vector<char> GetRequestData(const StockUserInfo* pStock, int nPacketIndex, int16_t* lRetLen,
                                     bool bSend);
    int GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                       std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                       std::vector<const StockUserInfo*>* ayStock) override;
    // Fills the period fields and the name; false for an index outside 0..6.
    bool GetPeriodType(int16_t nIndex, int16_t* nPeriodNumber, int16_t* nPeriodType);
    void OnF8(int16_t nIndex);
    int OnUpdateData(const char* pData, int32_t nLen) override;
    void HandleDayData(const StockCompDayDataEx* pData, int32_t nSize, bool bDisk = false);
    void SetWYLCData(const char* pData, int32_t nSize);
    void OnUpdate();
    void ReleaseMem(bool bAll);
    void ReleaseWYLCData();
    void Delete() override;
    int32_t GetZsIndexDiv() const;
    // True for a bar to drop: a date or price that is not valid.
    bool VraIsNotDayData(const StockCompDayDataEx* pData) const;
    bool ShowDayPeriodType() const { return m_pAsk.m_cPeriod == 0x10 && m_pAsk.m_nPeriodNum == 1; }
    bool IsMinutePeriod() const { return m_nPKLineType >= PERIOD_MIN5 && m_nPKLineType <= PERIOD_MIN60; }
    static QPVCVraTime LongToDate(int32_t lDate);
    std::string GetTime(int32_t nIndex) const;
    int32_t GetLastTransDay() {
        const int32_t n = m_nLastTransDay;
        m_nLastTransDay = 0;
        return n;
    }
    bool IsShowTraceBox() const { return m_nKLineType == KLINE_STOCK; }
    int32_t GetKey() const { return static_cast<int32_t>(m_idKey.id()); }

    // ================================================================ layout and drawing
    using QPVCBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override;
    void Draw(QPVCVraCDC* pDC) override;
    void DrawKLineName(QPVCVraCDC* pDC, const QPVCVraRect& rect);
    void DrawZbName(QPVCVraCDC* pDC, const QPVCVraRect& rect);
    void DrawFsName(QPVCVraCDC* pDC);
    void DrawTimeMark(QPVCVraCDC* pDC, int32_t y);
    void DrawOutFundInfo(const QPVCVraRect& rect, QPVCVraCDC* pDC);

    // ================================================================ cursor, zoom, touches, keys
    int32_t ZoomInOut(int16_t nStep);
    int32_t SetHoriCellWidth(int32_t nWidth);
    void DrawCursorLine(QPVCVraPoint point, bool bKey, bool bRefresh);
    void DrawCursorLine() { DrawCursorLine({0, 0}, true, true); }
    void SetCurrentPoint(int32_t nPoint, QPVCVraCDC* pDC);
    void RefreshValueRect();
    int MouseDown(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseMove(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseUp(uint32_t, QPVCVraPoint) override { return 1; }
    int OnDblClk(uint32_t, QPVCVraPoint) override { return 1; }
    int OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2) override;
    void AreaStatistics(const StockCompDayDataEx* pData, int32_t nBegin, int32_t nEnd, int32_t nType);
    // Null unless landscape (and not a fund).
    std::unique_ptr<KLinePeriodText> GetPriodTime() const;
    int OnKey(const VraMSG& msg) override;
    // Menu ids 22 and 1677..1691 on the stock kind.
    bool SetTechAnaObj(int32_t nCode);
    bool SetTechAnaObjTurn(bool bNext);
    std::unique_ptr<QPVCTechObj> GetTechAnalysisObj(int32_t nCode) const;
    void SetDrawCurLineFlag(bool b) { m_bDrawCurLine = b; }
    bool GetDrawCurLineFlag() const { return m_bDrawCurLine; }

    // ================================================================ fields
    StockUserInfo m_stockInfo{};
    ReqDayData m_pAsk{};
    std::vector<StockCompDayDataEx> m_pData; // the merged bars
    int32_t m_nValueNum = 0;
    int32_t m_nKLineType = KLINE_STOCK;
    int16_t m_nPKLineType = PERIOD_DAY;
    std::string m_strPKLineName = "日 线";
    std::vector<char> m_lpWYLCTech; // the wealth-product image, head included
    int32_t m_nWYLCTech = 0;
    int32_t m_nTechIndex = TECH_VOL;
    int32_t m_nCursorPos = 0;
    bool m_bDrawCurLine = false;
    int32_t m_nAreaCalc = 0;
    int32_t m_nSecondLine = -1;
    int16_t m_nSplPosType = -1;
    int32_t m_nLastTransDay = 0;
    // The bars a request from the newest bar asks for, apart from m_nDay, so
    // each request multiplies by the periods per bar once.
    int32_t m_nWantBars = 0;
    std::shared_ptr<QPVCDrawPKLine> m_pKLineObj;
    std::shared_ptr<QPVCDrawPKLine> m_pTechAnaObj;
    std::unique_ptr<QPVTechPriodButton> m_pPriodBtn;
    QPVCVraRect m_rcDrawContent{0, 0, 0, 0};
    QPVCVraRect m_rcDrawZq{0, 0, 0, 0};
    QPVCVraRect m_rcDrawZb{0, 0, 0, 0};
    QPVCVraRect m_rcDrawFs{0, 0, 0, 0};
    QPVCVraRect m_rcDrawLeft{0, 0, 0, 0};
    QPVCVraRect m_rcDrawRight{0, 0, 0, 0};

private:
    QPVCTraceBox* TraceBox() const;
    void CreatePanes();
    void RecreateKLinePane(int32_t nCode, int16_t nDiv, int16_t nDecimal);
    void FillReadout(int32_t nBar);
    // The bars of the kind held (bars, or the wealth-product series).
    bool HasKindData() const;
    const QWWYLC* WYLCRecords() const;
    core::RegisteredId m_idKey{this};
};
