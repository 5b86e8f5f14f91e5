/*
 * Declares a screen that is data source and delegate of its table, listens to its scroll view and
 * receives report pages through QPVUIBaseViewSetData. The strip uses two page numberings: logical
 * pages, counted by pageCount, and physical pages, which are shifted by one full run while
 * _pageLoopEnabled is set. The small inline functions convert between the two, so code that moves
 * or lays out the strip has to know which kind of number it holds.
 */
#pragma once
// The one screen of every stock list: market reports, rankings, own stocks,
// blocks and the recently viewed list. The list view's window asks for the
// rows; the screen shows them in a table and, in split mode, the selected
// stock in a strip of paged price views. A double tap or the row's button
// opens the stock's intraday screen once; the list stays frozen until the
// screen is shown again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVReportInfo.h"
#include "platform/core/Timer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "protocol/QPVhqstruct.h"
#include "screens/quote/QPVTouchTableView.h"
#include "screens/quote/QPVUIQuoteViewDelegates.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVUIBaseView.h"

// Forward declarations are enough here, because the header names these views only through
// references, pointers and shared_ptr.
class QPVUIReportView;
class QPVUIPriceView;

class QPVStockListInfoViewControllerpage : public QPVMyTimerViewController,
                                           public QPVQuotePage,
                                           public QPVUIBaseViewDelegate,
                                           public QPVReportViewDelegate,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public QPVTouchTableViewDelegate {
public:
    static constexpr const char* kKind = "QPVStockListInfoViewControllerpage";
    static constexpr float kPageWidth = 320;
    static constexpr float kPageHeight = 156;
    static constexpr int kMinRows = 20;

    explicit QPVStockListInfoViewControllerpage(std::string nibName = {});
    ~QPVStockListInfoViewControllerpage() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Only stores the report: nothing is requested or redrawn by this call.
    void setReportInfo(const QPVReportInfo& info) override { m_riReportInfo.CopyData(&info); }
    void ForceReloadData() override;
    // Adapts the bool overload to the int result of the base interface. The second argument
    // selects the two-parameter overload, so this does not call itself.
    int SetStock(const StockUserInfo* pStock) override { return SetStock(pStock, false) ? 1 : 0; }
    bool SetStock(const StockUserInfo* pStock, bool bDoubleClick);
    void ShowListInfoView(int nRow, bool bDoubleClick = false);
    void QPVUIBaseViewSetData(QPVUIReportView& view, const QPVReportGridPage& page) override;
    void OnDealCancel() override;

    void OnTurnPageBack();
    void OnTurnPageNext();
    void OpenReportItemMenu();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void doAddUserStock();
    void doDeleteStock();
    void doPreStock();
    void doNextStock();
    void doClearAllUserStock();
    void DosortDif();
    void reViewSegtoolBar();
    void doHideSegtoolBar();

    // Strip arithmetic.
    static int PageCountFor(uint16_t nCodeType);
    // Folds a physical page back to its logical page: with pageCount 5, physical 7 gives 2. The
    // test keeps a pageCount of 0 from dividing by zero. The argument must not be negative, since
    // % keeps the sign and -1 would give -1.
    int pageForPhysicalPage(int physical) const { return pageCount > 0 ? physical % pageCount : 0; }
    // While looping, a page is placed in the second run, so there are pages to its left even for
    // page 0: with pageCount 5, page 2 becomes physical 7, and pageForPhysicalPage turns 7 back
    // into 2. Without looping both numbers are the same.
    int physicalPageForPage(int page) const { return _pageLoopEnabled ? page + pageCount : page; }
    int physicalPageIndex() const;
    void setPhysicalPageIndex(int index);
    void layoutPages();
    void layoutPhysicalPage(int physical);
    // Hands out a bare pointer without ownership, unlike loadViewForPage, which returns a shared
    // one.
    QPVUIPriceView* viewForPhysicalPage(int physical);
    void currentPageIndexDidChange();
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& sv) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didDoubleTapRowAtIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) override;
    void clickButtonForRowWithIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) override;

    QPVUIReportView* ReportView() const;

    uint32_t nMenuID = 0;
    QPVReportInfo m_riReportInfo;
    std::vector<std::vector<std::string>> m_allData;
    std::vector<StockUserInfo> m_pStockList;
    uint32_t m_TableIndex = 0;
    std::shared_ptr<QPVTouchTableView> m_tableview;
    bool m_bFirst = true;
    bool m_bDoubleClick = false;
    bool m_bSplit = false;
    bool m_bUp = false;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::vector<std::shared_ptr<QPVUIPriceView>> pageViews; // null: not made yet
    int pageCount = 1;
    int currentPageIndex = 0;
    int _currentPhysicalPageIndex = 0;
    // Decides what physicalPageForPage returns, so a physical index worked out before a change of
    // this flag or of pageCount no longer names the same page.
    bool _pageLoopEnabled = true;
    std::shared_ptr<ui::Toolbar> FirstLevelToolbar;

private:
    // The handler is a pointer to a member of QPVUIBaseViewController; a method declared only in
    // this class needs an explicit cast to be passed.
    void LoadToolbar(int32_t nOptionKind, bool bDefault, const char* szSecond, void (QPVUIBaseViewController::*second)());
    void LoadMyStockToolBar();
    void OpenRow(int nRow);
    void PageViewsremoveFromSuperview(int from);
    std::shared_ptr<QPVUIPriceView> loadViewForPage(int page);
    core::Timer m_reload;
    bool m_bRegistered = false;
};
