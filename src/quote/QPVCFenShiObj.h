#pragma once
// The page object of every message window: owns the four pages a quote view
// can show (intraday, technical analysis, the report grid, F10) and routes
// menu ids, stocks, touches, answers, drawing and layout to the current one.
// A page request for a stock goes out 0.05 s after the last stock change, so
// paging quickly through stocks sends one request.
#include <cstdint>
#include <memory>

#include "platform/core/Timer.h"
#include "quote/QPVCBase.h"

class QPVCReportBase;
class QPVRealInfoF10;

// QuotePageType
enum : int32_t {
    QPV_PAGE_FENSHI = 1,
    QPV_PAGE_TECH = 2,
    QPV_PAGE_REPORT = 3,
    QPV_PAGE_REALINFO = 6,
};

class QPVCFenShiObj : public QPVCBase {
public:
    static constexpr double kRequestDelay = 0.05;

    // Makes the four pages in order: intraday, technical, report, F10.
    QPVCFenShiObj(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVCFenShiObj() override;

    int32_t GetPageType() const { return m_nPageType; }
    bool IsFenShiPage() const { return m_nPageType == QPV_PAGE_FENSHI; }
    bool IsTechPage() const { return m_nPageType == QPV_PAGE_TECH; }
    bool IsReportPage() const { return m_nPageType == QPV_PAGE_REPORT; }
    bool IsRealInfo() const { return m_nPageType == QPV_PAGE_REALINFO; }
    // Only with a message window; 0 becomes the intraday page.
    void SetPageType(int32_t nType, bool bRefresh);

    int16_t GetFenshiSplType() const { return m_nFenshiSplType; }
    void SetFenshiSplType(int16_t n) { m_nFenshiSplType = n; }
    int16_t GetTechSplType() const { return m_nTechSplType; }
    void SetTechSplType(int16_t n) { m_nTechSplType = n; }

    QPVCBase* GetFenshiObj() const { return m_pFenSelObj.get(); }
    QPVCBase* GetTechObj() const { return m_pTechSelObj.get(); }
    QPVCReportBase* GetReport() const { return m_pReport.get(); }
    QPVRealInfoF10* GetRealInfo() const { return m_pRealInfo.get(); }
    // The pane of the current page.
    QPVCBase* GetCurrentPage() const;

    // Null on the report page.
    StockUserInfo* GetCurrentStock() override;
    void SetCurrentStock(const StockUserInfo* pStock) override;
    void SetData();
    void SetStock(const StockUserInfo* pStock, int32_t nType) override;
    void SetStock(const StockUserInfo* pStock) override { SetStock(pStock, 0); }

    // Deferred: the page asks 0.05 s after the last call, for the stock of
    // that call; every stock goes on the recent list at once.
    int RequestData(const StockUserInfo* pStock) override;
    int GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                       std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                       std::vector<const StockUserInfo*>* ayStock) override;
    bool IsRequestPending() const { return static_cast<bool>(m_Timer); }
    int32_t GetFiredRequests() const { return iTimer; }

    int OnUpdateData(const char* pData, int32_t nLen) override;
    int OnKey(const VraMSG& msg) override;
    int OnMenuMsg(uint32_t nMenuID, const StockUserInfo* pStock) override;
    int OnMenuMsg(uint32_t nMenuID) override { return OnMenuMsg(nMenuID, nullptr); }

    int MouseDown(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseMove(uint32_t nFlags, QPVCVraPoint point) override;
    int MouseUp(uint32_t nFlags, QPVCVraPoint point) override;
    int OnCursor(uint32_t, QPVCVraPoint) override { return 0; }
    int OnDblClk(uint32_t nFlags, QPVCVraPoint point) override;
    int OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2) override;
    void SplitterUp(void*) override {}
    bool IsPanauision() const {
        return m_DrawRect.right - m_DrawRect.left > m_DrawRect.bottom - m_DrawRect.top;
    }

    void Draw(QPVCVraCDC* pDC) override;
    // The argument is not used: the rectangle is the window's page area.
    void SetSize(const QPVCVraRect& rect) override;
    void SetSize() override;
    // Every page's Delete; a pending request is cancelled.
    void Delete() override;
    void OnESC() {}

private:
    void incrementBar(uint32_t nGen);
    void CancelRequest();

    int32_t m_nPageType = QPV_PAGE_FENSHI;
    int16_t m_nFenshiSplType = 0;
    int16_t m_nTechSplType = 0;
    std::shared_ptr<QPVCBase> m_pFenSelObj;
    std::shared_ptr<QPVCBase> m_pTechSelObj;
    std::shared_ptr<QPVCReportBase> m_pReport;
    std::shared_ptr<QPVRealInfoF10> m_pRealInfo;
    core::Timer m_Timer;
    uint32_t m_nTimerGen = 0;
    int32_t iTimer = 0;
};
