#pragma once
// The home screen: the grid of "QPVNineCell.ini". Its title is the shown
// block's (the firm's name on the first block); below the first block the left
// button climbs one level. Function numbers 3701-3799 show their block here.
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVShellScreens.h"
#include "shell/QPVUIRootView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QPVRootViewController : public QPVMyTimerViewController, public QPVNineCellHost {
public:
    static constexpr const char* kKind = "QPVRootViewController";
    static constexpr uint32_t kKeepBlock = 0xFFFFFFFFu;
    static constexpr const char* kBackTitle = "返回";
    // The left item of the first block: a blank.
    static constexpr uint16_t kBlankLeftItem = 999;

    explicit QPVRootViewController(std::string nibName = kKind);
    ~QPVRootViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Shows the block of the number now when the grid is on screen, else on
    // the next appearance.
    void GoToNineCellByID(int32_t nID) override;
    void LoadLeftBackItem(bool bBelow, const std::optional<std::string>& name);
    void ReturnBack();

    QPVUIRootView* rootView();

    uint32_t m_nGoToCellID = 0;

private:
    bool onScreen();
};
