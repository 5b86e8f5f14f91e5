#pragma once
// The root of every screen of the service: the screen's current stock and
// its navigation bar (title labels, the left back or quote-shortcut button,
// an optional right button).
#include <cstdint>
#include <string>

#include "protocol/QPVhqstruct.h"
#include "platform/ui/ViewController.h"

class QPVUIBaseTitleVC : public ui::ViewController {
public:
    explicit QPVUIBaseTitleVC(std::string nibName = {});
    ~QPVUIBaseTitleVC() override;

    void viewDidLoad() override;

    StockUserInfo* GetStock() { return &m_pStock; }
    // 1 when the stock changed, else 0.
    virtual int SetStock(const StockUserInfo* pStock);
    virtual void ViewControlSetTitle();
    virtual void SetTitleView(const StockUserInfo* pStock);
    virtual void SetTitleView(const std::string& first, const std::string& second);
    virtual void OnAddSubViews() {}

    StockUserInfo m_pStock{};
    int32_t m_lLeftbtnWidth = 0;
    int32_t m_lNavHeight = 44;
    int32_t m_lNavWidth = 340;
    int32_t m_lTitleNum = 1;
    int32_t m_bTitleHor = 0;
    int8_t m_bHqTitle = 0;
};
