/*
 * Declares a menu screen that is data source and delegate of its own table. Selection and sending
 * are separate steps joined by m_nSelectIndex, with a timer between them.
 */
#pragma once
// "大盘走势": the list of the index charts; a row opens the intraday screen on
// that chart.
#include <memory>

#include "shell/QPVMyTimerViewController.h"
#include "platform/core/TimerGroup.h"
#include "platform/ui/TableView.h"

class QPVCMenuData;

class QPVIndexTrendViewController : public QPVMyTimerViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kKind = "QPVIndexTrendViewController";
    // Waiting times between a tap and its action, handed to m_timers.
    static constexpr double kSendDelay = 0.2, kSubMenuDelay = 0.1;

    explicit QPVIndexTrendViewController(std::string nibName = {});
    ~QPVIndexTrendViewController() override;

    void viewDidLoad() override;
    void CreateTableAndToolbar();
    void OnSendMenuID();
    void OnReturnAll() { OnSendMenuID(); }
    void OnPopSubMenu() {}
    void OnEnableBack(int) {}
    void SetMenuData(QPVCMenuData*) {}

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void accessoryButtonTappedForRowWithIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // Owns the entries that m_pMenuShow points to; replacing it means resetting that pointer as
    // well.
    std::shared_ptr<QPVCMenuData> m_pMenuData;
    // Not owning. Null before viewDidLoad, when the table callbacks report no rows.
    QPVCMenuData* m_pMenuShow = nullptr;
    std::shared_ptr<ui::TableView> m_tableView;
    // Index of the last row tapped, -1 before the first tap.
    int m_nSelectIndex = -1;

private:
    // Its callbacks use this screen. As the last member it is destroyed before the other members.
    core::TimerGroup m_timers;
};
