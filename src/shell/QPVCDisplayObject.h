#pragma once
// The registry of the quote pages: creates each page from the screen table
// (or reuses the one on top), gives it its stock or report, asks it for its
// data and remembers which page is awaited. The page is pushed when its data
// arrives (3599).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/QPVCVraRect.h"
#include "protocol/QPVhqstruct.h"

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui
class QPVUIBaseViewController;
class QPVUIBaseView;
class QPVReportInfo;

class QPVCDisplayObject {
public:
    using Page = std::shared_ptr<QPVUIBaseViewController>;

    // Display ids.
    enum : int32_t {
        kTrend = 0, kKLine = 1, kReport = 2, kUserStock = 3, kUserBlock = 4, kRecentBlk = 5, kDetail = 6,
        kNewPrice = 7, kTrendEx = 8, kHistory = 9, kHorKLine = 10, kRealInfo = 11, kOutFund = 12,
    };
    // Screen kinds of the pages (their class names).
    static constexpr const char* kTrendKind = "QPVStockTrendViewController";
    static constexpr const char* kKLineKind = "QPVKLineViewController";
    static constexpr const char* kListKind = "QPVStockListInfoViewControllerpage";
    static constexpr const char* kDetailKind = "QPVDealViewController";
    static constexpr const char* kNewPriceKind = "QPVStockInformationViewController";
    static constexpr const char* kHistoryKind = "QPVHistoryTrendViewController";
    static constexpr const char* kHorKLineKind = "QPVKLineHorViewController";
    static constexpr const char* kRealInfoKind = "QPVRealInfoViewController";
    static constexpr const char* kOutFundKind = "QPVFundStocksListInfoViewController";
    static constexpr const char* kWYLCKind = "QPVKLineWYLCViewController";
    static constexpr const char* kSearchKind = "QPVStockQueryViewController";

    QPVCDisplayObject();
    ~QPVCDisplayObject();
    void InitAllObj() {}

    static QPVCVraRect GetSysDisplayRect(int nType);

    QPVUIBaseViewController* GetDisplayObj(int32_t nID) const;
    Page GetDisplayObjPtr(int32_t nID) const;
    bool IsDisplayObj(int32_t nID) const { return m_nDisplayObjID == nID; }
    void CancelObj() { m_nDisplayObjID = -1; }
    void setM_nDisplayObjID(int32_t n) { m_nDisplayObjID = n; }
    void setTopViewControl(const ui::ViewController* vc);
    void setCurReportID();
    void PushCurrentPage(ui::NavigationController* nav);
    std::optional<StockUserInfo> GetNextStock(const StockUserInfo* pStock) const;
    std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* pStock) const;
    void SetSize();

    // Stock pages; the answer is true when a new page was made.
    bool InitTrend(const StockUserInfo* pStock, int32_t nMsg, bool bReq);
    bool InitKLine(const StockUserInfo* pStock, bool bReq);
    bool InitNewPrice(const StockUserInfo* pStock, int32_t nMsg, bool bReq);
    bool InitDetail(const StockUserInfo* pStock, int32_t nMsg, bool bReq);
    bool InitHistoryTrend(const StockUserInfo* pStock, int32_t nDay, bool bReq);
    bool InitHorKLine(const StockUserInfo* pStock, bool bReq);
    bool InitRealInfo(const StockUserInfo* pStock, bool bReq);
    bool InitWYLC(const StockUserInfo* pStock, bool bReq);
    // List pages; a null report does nothing.
    bool InitReport(const QPVReportInfo* pReport, bool bReq);
    bool InitUserStock(const QPVReportInfo* pReport, bool bReq);
    bool InitUserBlock(const QPVReportInfo* pReport, bool bReq);
    bool InitRecentBlk(const QPVReportInfo* pReport, bool bReq);
    bool InitOutFund(const QPVReportInfo* pReport, bool bReq);

    Page m_pTrend, m_pKLine, m_pReport, m_pUserStock, m_pUserBlock, m_pRecentBlk, m_pDetail, m_pNewPrice,
        m_pTrendEx, m_pHistory;
    int32_t m_nDisplayObjID = -1;
    // The list page the current stock came from (not kept alive by the registry).
    std::weak_ptr<QPVUIBaseViewController> m_pCurReport;
    Page m_pWYLCKLine, m_pHorKLine, m_pRealInfo, m_pOutFund;
    bool m_bHorReturn = false;

private:
    enum class Reuse { Never, OnTop };
    bool InitStockPage(Page& slot, int32_t nID, const char* kind, Reuse reuse, bool bToolbar, int nRect,
                       bool bRefresh, bool bTracksList, const StockUserInfo* pStock, int32_t nMsg, bool bReq);
    bool InitListPage(Page& slot, int32_t nID, const char* kind, Reuse reuse, const QPVReportInfo* pReport,
                      bool bReq);
    static bool IsTop(const Page& page);
    static QPVUIBaseView* ViewOf(const Page& page);
};
