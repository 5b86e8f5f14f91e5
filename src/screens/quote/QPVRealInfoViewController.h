/*
 * Declares a screen that feeds its own title table as data source and delegate and receives the
 * list and the texts through overridden page methods. A row number in the table is also the index
 * into m_ayInfoList and the number passed on when a text is requested, so the three must stay in
 * step.
 */
#pragma once
// "信息地雷": the information titles of one stock, each led by its time, and
// the text of the chosen one, in three layouts (list and text, list, text).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVUIRealInfoView;

class QPVRealInfoViewController : public QPVMyTimerViewController,
                                  public QPVQuotePage,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kKind = "QPVRealInfoViewController";
    // Stands in the text area from the moment a request is made until SetRealInfoContent replaces
    // it.
    static constexpr const char* kWaitText = "正在请求数据，请稍候 ...";

    explicit QPVRealInfoViewController(std::string nibName = {});
    ~QPVRealInfoViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void SetTitleView(const std::string& first, const std::string& second) override;
    void OnReturnBack() override;

    void LoadToolBar();
    void OnNormal();
    void OnTitle();
    void OnContent();
    void ReLayout();
    // bRequest also asks for the text of entry 0; without it only the table changes.
    void SetRealInfoList(const std::vector<std::string>& list, bool bRequest) override;
    void SetRealInfoContent(const std::string& text) override;
    void RequestInfoContent(int nIndex);
    // Only updates the display; RequestInfoContent calls it and then has the view send the
    // request.
    void SetRequestInfo(int nIndex);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void accessoryButtonTappedForRowWithIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    QPVUIRealInfoView* InfoView() const;

    // These stay null until loadView creates them, so methods callable earlier test them first.
    std::shared_ptr<ui::TableView> m_pTitleTable;
    std::shared_ptr<ui::TextView> m_pInfoContent;
    std::shared_ptr<ui::Label> m_pInfoTitle;
    // Titles stay in the encoding they came in and are converted each time they are shown.
    std::vector<std::string> m_ayInfoList;
    std::string m_nsInfoData;

private:
    void RelayoutSoon();
    // One timer for all delayed scrolls: starting a new one cancels the last.
    core::Timer m_relayout;
    bool m_bRegistered = false;
};
