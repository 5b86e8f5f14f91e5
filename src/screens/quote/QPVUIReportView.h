#pragma once
// The list view of the list screens: the engine's report grid in a window
// that it never draws; the hosting screen shows the rows it is handed.
#include <memory>

#include "base/QPVReportInfo.h"
#include "screens/quote/QPVUIQuoteView.h"

class QPVCReportBase;

class QPVUIReportView : public QPVUIQuoteView {
public:
    static constexpr const char* kRankingListKind = "QPVFundStocksListInfoViewController";

    // Made by a layout: with an empty descriptor; in code: with none.
    explicit QPVUIReportView(bool bWithDescriptor = true);

    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawReport(const ui::Rect& rect);

    // Only kept: the window follows its descriptor, not a stock.
    void SetStock(const StockUserInfo* pStock) override;
    void setReportInfo(const QPVReportInfo& info) override { setReportInfo(&info); }
    void setReportInfo(const QPVReportInfo* pInfo);
    const QPVReportInfo* ReportInfo() const { return m_riReportInfo.get(); }
    bool IsRectBrowse() const;
    bool IsUserStock() const;
    void OnClickCol(int nCol);
    void LoadData() override;
    void ClearRecentList() override;
    void AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) override;
    void OnMenuMsg(uint32_t) {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

    // The window's report pane, when it has one.
    QPVCReportBase* ReportPane() const;

private:
    void ReloadList();

    std::unique_ptr<QPVReportInfo> m_riReportInfo;
};
