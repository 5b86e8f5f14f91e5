#pragma once
// The root of every screen of the service: the screen's current stock and
// its navigation bar: a title view with one to three labels on a themed
// background, a left button that is a back button or a quote shortcut chosen
// by the stock's market, and an optional right button.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "protocol/QPVhqstruct.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class QPVUINavgationbarView;

class QPVUIBaseTitleVC : public ui::ViewController {
public:
    static constexpr std::intptr_t kImageTag = 1;
    static constexpr std::intptr_t kShortcutTag = 256;
    static constexpr std::intptr_t kLabelTags[3] = {0x10000, 0x20000, 0x30000};
    static constexpr double kLeftDelay = 0.4;

    explicit QPVUIBaseTitleVC(std::string nibName = {});
    ~QPVUIBaseTitleVC() override;

    void viewDidLoad() override;
    virtual void OnAddSubViews() {}

    StockUserInfo* GetStock() { return &m_pStock; }
    // 1 when the stock changed, else 0.
    virtual int SetStock(const StockUserInfo* pStock);
    virtual void ViewControlSetTitle();
    virtual void SetTitleView(const StockUserInfo* pStock);
    void SetFirstTitleView(const std::string& text);
    virtual void SetTitleView(const std::string& first, const std::string& second);
    void SetTitleView(const std::string& first, const std::string& second, const std::string& third);
    void CreateTitleView();
    void SetTitleImageView();

    // The label and function number of the left button for a market code type
    // (the label in the name field of a record emptied on each call).
    static const StockUserInfo* GetLeftButtonInfo(uint16_t nCodeType, int32_t* pnFunction);
    void SetLeftButtonItem(uint16_t nKind);
    // With an action the button calls it; without one it sends its function number.
    void SetLeftButtonItem(uint16_t nKind, const std::string& title, std::function<void()> action);
    void SetRightButtonItem(int32_t nKind);
    void SetRightButtonItem(int32_t nKind, const std::string& title, std::function<void()> action);
    void OnLeftItem();
    static void OnLeftItemDelay();
    virtual void OnRightItem() { OnQueryStock(); }
    void OnQueryStock();
    void OnRootView();
    virtual void OnCloseKeybord();
    void SetScrollViewHeight(int32_t nExtra);

    ui::View* TitleView() const { return m_titleView.get(); }

    StockUserInfo m_pStock{};
    int32_t m_lLeftbtnWidth = 0;
    int32_t m_lNavHeight = 44;
    int32_t m_lNavWidth = 340;
    int32_t m_lTitleNum = 1;
    int32_t m_bTitleHor = 0;
    int8_t m_bHqTitle = 0;

protected:
    std::function<void()> selfAction(void (QPVUIBaseTitleVC::*fn)());
    std::shared_ptr<ui::View> m_titleView;
};

// Table screens: the same title bar and back button.
class QPVUIBaseTableTitleVC : public QPVUIBaseTitleVC {
public:
    using QPVUIBaseTitleVC::QPVUIBaseTitleVC;
    void viewDidLoad() override;
    void ViewControlSetTitle() override;
    virtual void OnReturnBack();
};
