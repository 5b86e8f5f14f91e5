#pragma once
// The intraday chart of one security: the price and average pane, the volume
// pane and the sub-pane over nine per-minute arrays of equal length, the one
// compound request that asks for the day (with the circulating capital, ticks
// and the push subscription), the answers and pushed snapshots that fill the
// arrays, and the view side: layout, cursor read-out, touches and drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVDrawImageData.h"
#include "platform/core/IdRegistry.h"
#include "quote/QPVCBase.h"

class QPVCPriceAVG;
class QPVCVolume;
class QPVCLiangBi;

// A pushed snapshot in a market-independent form.
struct GeneralStockRealTimeData {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    float m_fAvgPrice;
    int32_t m_lBuyPrice;
    int32_t m_lSellPrice;
    uint32_t m_lBuyCount;
    uint32_t m_lSellCount;
    int32_t m_nHand;
};
struct GeneralIndexRealTimeData {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    uint32_t m_lBuyCount;
    uint32_t m_lSellCount;
    int16_t m_nLead;
    int16_t m_nRiseTrend;
    int16_t m_nFallTrend;
    int32_t m_lADL;
    int32_t m_nHand;
};
union GeneralRealTimeData {
    GeneralStockRealTimeData m_stock;
    GeneralIndexRealTimeData m_index;
};
GeneralStockRealTimeData* EmptyGeneralRealTimeData(GeneralStockRealTimeData* p);
GeneralIndexRealTimeData* EmptyGeneralIndexRealTimeData(GeneralIndexRealTimeData* p);

class QPVCFenshiAnalysis : public QPVCBase {
public:
    static constexpr int32_t kMinRange = 241;

    QPVCFenshiAnalysis(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVCFenshiAnalysis() override;

    // ---------------------------------------------------------------- pane overrides
    void Delete() override;
    int MouseDown(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseMove(uint32_t nFlags, QPVCVraPoint point) override;
    int OnCursor(uint32_t, QPVCVraPoint) override { return 0; }
    void Draw(QPVCVraCDC* pDC) override;
    void SplitterUp(void*) override {}
    int MouseUp(uint32_t, QPVCVraPoint) override { return 1; }
    void SetSize(const QPVCVraRect& rect) override;
    void SetSize() override;
    int OnDblClk(uint32_t, QPVCVraPoint) override { return 1; }
    int OnKey(const VraMSG&) override { return 0; }
    int OnMenuMsg(uint32_t) override { return 0; }
    void OnESC() {}
    void OnHomeEnd(int) {}
    void HistendEveryTime() {}
    void ResetLeftMargin(int) {}

    // ---------------------------------------------------------------- requests
    int RequestData(const StockUserInfo* pStock) override;
    int GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                       std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                       std::vector<const StockUserInfo*>* ayStock) override;
    // The 36-byte tick ask (empty for a code outside kind 0x1000); sent alone with bSend.
    std::vector<char> RequestTrace(const StockUserInfo* pStock, int32_t nDirection, int32_t nCount,
                                   bool bSend, int nPacketIndex, int16_t* lRetLen);
    void RequestTrace(const StockUserInfo* pStock, int32_t nDirection, int32_t nCount);
    void RequestTrace(const StockUserInfo* pStock);
    // The 28-byte trend ask of the chart kind, or empty.
    std::vector<char> GetTrendAsk(int nPacketIndex, uint16_t nType) const;
    uint16_t TrendType() const;
    // The 36-byte history-date ask.
    std::vector<char> GetHistoryAsk(const StockUserInfo* pStock, int nPacketIndex) const;

    // ---------------------------------------------------------------- answers
    int OnUpdateData(const char* pData, int32_t nLen) override;
    // Merges ticks into a list: see the .cpp.
    static void MergerTraceData(StockTick* pDst, int32_t nDstLen, const StockTick* pSrc, int32_t nSrcLen);

    // ---------------------------------------------------------------- pushes
    void RealTimeGeneralStock(const char* pData, int32_t nLen);
    void RealTimeIndexStock(const char* pData, int32_t nLen);
    void RealTimeShSzStock(const char* pData, int32_t nLen);
    // Fills the general form from a record; the per-market record size.
    int32_t GetRealTimeData(const QPVCommRealRecord& rec, GeneralRealTimeData* pData);
    // Copies one per-market record by market; its length, or -1.
    static int32_t MemcpyNowData(void* pDst, const void* pSrc, uint16_t nMarket);

    // ---------------------------------------------------------------- security and arrays
    void SetStock(const StockUserInfo* pStock, int32_t nType) override;
    void SetStock(const StockUserInfo* pStock) override { SetStock(pStock, 0); }
    void SetCurrentStock(const StockUserInfo* pStock) override;
    StockUserInfo* GetCurrentStock() override { return &m_stockInfo; }
    void Clear();
    void SetData();
    int32_t GetHand() const;
    std::string GetNewTime() const;
    int32_t GetTraceCount() const { return static_cast<int32_t>(m_uTraceCount); }
    uint16_t SetReqOffset(uint16_t n) { return m_nOffset = n; }
    bool IsValidFenshiRang(int32_t n) const;
    bool CheckValidAndRenew(int32_t n);
    int32_t ChangeFenShiRang(int32_t nOperation, int32_t n);
    static int32_t GetMarketDataLen(uint16_t nCodeType);
    void ReqSetStockType(const CodeInfo* pCode);
    int IsZhiShu(const CodeInfo* pCode);
    static uint16_t SetIndexHisTrend(const CodeInfo* pCode);
    void SetPageType(int16_t nType, int32_t /*bShow*/) { m_nPageType = nType; }
    void SetCurrentDate(int32_t lDate) { m_lDate = lDate; }
    void SetSplPos(int16_t n) { m_nSplPosType = n; }
    void SetDrawCurLineFlag(uint8_t b) { m_bNeedDrawCurLine = b; }
    uint8_t GetDrawCurLineFlag() const { return m_bNeedDrawCurLine; }

    // ---------------------------------------------------------------- view
    void DrawCursorLine(QPVCVraPoint point, bool bKey);
    void DrawCursorLine();
    void SetCurrentPoint(int32_t nPos);
    void DrawTraceBottom(QPVCVraCDC* pDC);
    void DrawRealInfo(QPVCVraCDC* pDC);
    void DrawRealInfoImg(QPVCVraCDC* pDC, int32_t xPos);
    int GetRealInfo(QPVCVraPoint point);
    void ChageLeftVer(const QPVCVraRect& rect);
    // The area a push changed: from the previous last point to the right edge
    // of the price and volume panes, the sub-pane's title and the read-out
    // box; empty when the whole page must be redrawn.
    QPVCVraRect PushDirtyRect(int32_t nOldLast) const;

    // The 32-bit key of this page's asks.
    int32_t GetKey() const { return static_cast<int32_t>(m_idKey.id()); }
    int32_t ChartKind() const;
    int16_t SubKind() const;
    const int32_t* Array(int i) const { return m_ay[static_cast<std::size_t>(i)].data(); }

    // ---------------------------------------------------------------- fields
    std::shared_ptr<QPVCPriceAVG> m_pPrice;
    std::shared_ptr<QPVCVolume> m_pVolume;
    std::shared_ptr<QPVCLiangBi> m_pLiangBi;

    enum ArrayIndex {
        kPrice,
        kChengJiao,
        kAvePrice,
        kLiangBi,
        kBuy,
        kSell,
        kADL,
        kDuoKong,
        kRealInfo,
        kArrays
    };
    int32_t* m_pPriceValues = nullptr;
    int32_t* m_pChengJiaoValues = nullptr;
    int32_t* m_pAvePriceValues = nullptr;
    int32_t* m_pLiangBiValues = nullptr;
    int32_t* m_pBuyValues = nullptr;
    int32_t* m_pSellValues = nullptr;
    int32_t* m_pADLValues = nullptr;
    int32_t* m_pDuoKongValues = nullptr;
    int32_t* m_pRealInfoFlag = nullptr;

    int32_t m_nCurFenShiRang = 0;
    int32_t m_nUsedRang = kMinRange;
    int32_t m_nValueNum = 0;
    int32_t m_nHoriPoints = 241;
    int32_t m_nCursorPos = 0;
    double m_lTotalPrice = 0;
    double m_lTotalVol = 0;
    StockUserInfo m_stockInfo{};
    uint32_t m_uTraceCount = 16;
    int32_t m_nDirction = 0;
    uint16_t m_nOffset = 0;
    int16_t m_nPageType = 0;
    int32_t m_lDate = 0;
    int16_t m_nSplPosType = -1;
    int32_t m_hBottom = 0;
    uint8_t m_bNeedDrawCurLine = 0;
    QPVDrawImageData m_pReakInfoBmp;

private:
    void BindArrays();
    // Readers of the answers, each over the bytes that arrived.
    bool ReadSecurityTrend(const char* p, std::size_t len, uint16_t type);
    bool ReadBuySell(const char* p, std::size_t len);
    bool ReadHistory(const char* p, std::size_t len, uint16_t type);
    bool ReadIndex(const char* p, std::size_t len, uint16_t type);
    void ReadTicks(const char* p, std::size_t len);
    void Report(uint16_t type);
    // SetData without the redraw; false while nothing can be handed over.
    bool HandOver();
    void HandIndexArrays();
    // The cursor read-out of DrawCursorLine, with or without the redraw.
    void CursorLine(QPVCVraPoint point, bool bKey, bool bRefresh);
    // What a push redraws: the scale of every pane.
    struct Scale {
        int32_t price[4];
        double unit;
        int32_t volume;
        int32_t sub[4];
        bool operator==(const Scale&) const = default;
    };
    Scale GetScale() const;
    void AfterPush(int32_t nOldLast, int32_t nOldNum, const Scale& old);
    void IndexDeviation();
    // One point of an answer's price line.
    void AddPoint(int32_t i, int32_t price, uint32_t cum, bool bAverage, bool bRatio);
    int32_t Ratio(int32_t i) const;
    bool PushRecord(const QPVCommRealRecord& rec, int kind);
    void Push(const char* pData, int32_t nLen, int kind);
    int32_t FirstPoint(QPVCVraPoint point) const;

    std::vector<int32_t> m_ay[kArrays];
    core::RegisteredId m_idKey{this};
};
