#pragma once
// The one builder of the "选项" menus of the quote and information screens,
// of the "画面切换" sub-menu and of the list descriptors (own stocks, recently
// viewed, rankings), and the factory of list screens for a descriptor.
// The class is also a plain list screen of its own, which no function
// number opens.
#include <cstdint>
#include <memory>
#include <string>

#include "base/QPVReportInfo.h"
#include "protocol/QPVhqstruct.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVCMenuData;

class QPVStocksListInfoViewController : public QPVMyTimerViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVStocksListInfoViewController";
    static constexpr const char* kListNib = "QPVStockListInfoViewControllerpage";

    // Option menu kinds.
    enum : int32_t {
        kOptUserStock = 0, kOptPaiming = 1, kOptRecent = 2, kOptBlock = 3, kOptTrend = 4, kOptKLine = 5,
        kOptNewsList = 6, kOptNewsContent = 7, kOptF10List = 8, kOptF10Content = 9, kOptFundKLine = 10,
        kOptFundList = 11,
    };

    // Appends the entries of a kind (0-11) to the menu; nothing for null or
    // another kind. The menu is not emptied first.
    static void LoadOptional(int32_t nKind, QPVCMenuData* pMenu);
    // The "画面切换" entries: "成交明细" only for a Shanghai or Shenzhen stock
    // that is no index (always with no stock).
    static void LoadSubMenuData(int32_t nType, const StockUserInfo* pStock, QPVCMenuData* pMenu);

    // New descriptors; the caller owns them.
    static std::unique_ptr<QPVReportInfo> GetUserStockReportInfo();
    static std::unique_ptr<QPVReportInfo> GetRecentReportInfo();
    static std::unique_ptr<QPVReportInfo> GetPaimingReportInfo(const std::string& strName, uint16_t sMarket,
                                                               int16_t nItem);
    static std::unique_ptr<QPVReportInfo> GetUserBlockReportInfo(const std::string& strName) {
        (void)strName;
        return nullptr;
    }

    // A new list screen for the descriptor (null for none): descriptor, title
    // and the descriptor on its view; nothing is requested.
    static std::shared_ptr<ui::ViewController> GetReportViewControl(const QPVReportInfo* pInfo);
    static std::shared_ptr<ui::ViewController> GetPaimingViewControl(const std::string& strName, uint16_t sMarket,
                                                                     int16_t nItem);
    static std::shared_ptr<ui::ViewController> GetRecentBrowseViewControl();
    static std::shared_ptr<ui::ViewController> GetUserStockViewControl();
    static std::shared_ptr<ui::ViewController> GetUserBlockViewControl(const std::string& strName) {
        (void)strName;
        return nullptr;
    }

    explicit QPVStocksListInfoViewController(std::string nibName = {});
    ~QPVStocksListInfoViewController() override;

    void setReportInfo(const QPVReportInfo& info) override;

    QPVReportInfo m_riReportInfo;
};
