#pragma once
// Fixture of the tests of tables, pickers, alerts, sheets and navigation: the
// headless key window, with no box or sheet left over from another test.
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

class Kit2Test : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        ui::AlertView::resetAll();
        ui::ActionSheet::resetAll();
    }
    void tearDownPlatform() override {
        ui::AlertView::resetAll();
        ui::ActionSheet::resetAll();
        UiTest::tearDownPlatform();
    }
    // A root view filling the screen under the status bar.
    std::shared_ptr<ui::View> screen() {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 20, 320, 460));
        v->setBackgroundColor(gfx::Color::white());
        window().addSubview(v);
        return v;
    }
    ui::Point centerInWindow(const ui::Rect& windowRect) { return ui::Point(windowRect.midX(), windowRect.midY()); }
};
