#pragma once
// The home screen's view: owns the grid model and its drawing canvas, draws
// the grid and hands touches to it.
#include "base/QPVCVraCDC.h"
#include "platform/ui/View.h"
#include "shell/QPVCZZNineCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QPVUIRootView : public ui::View {
public:
    static constexpr std::intptr_t kContainerTag = 0x01010101;

    explicit QPVUIRootView(const ui::Rect& frame = ui::Rect(0, 0, 320, 416));
    ~QPVUIRootView() override;

    void drawRect(const ui::Rect& rect) override;
    // The cells' container (no cell makes a button, so it stays empty); made
    // outside drawing, anew unless the last touch hit a cell.
    void ChangeTwoView(const ui::Rect& rect);
    void ChangeToCellByID(uint32_t nID);
    bool IsFirstCell() const;
    void OnReturnBack();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    // A touch taken away (a sheet or alert came up) runs nothing and leaves no cell shaded.
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    std::unique_ptr<QPVCZZNineCell> m_pNine;
    std::unique_ptr<QPVCVraCDC> m_pDC;
    int8_t m_bReflush = 0;

private:
    QPVCVraPoint pointOf(const ui::TouchSet& touches) const;
};
