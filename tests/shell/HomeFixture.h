#pragma once
// The service started on its home screen: the real screens of the shell in
// the table of kinds (fakes registered first stay in place), the bundle's
// configuration and display style, and the shared navigation controller in
// the key window with the home grid at its root.
#include "ShellFixture.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCSystermConfig.h"
#include "platform/core/Paths.h"
#include "shell/QPVRootViewController.h"
#include "shell/QPVUINavgationbarView.h"

namespace shelltest {

class HomeTest : public ShellTest {
protected:
    void StartHome() {
        QPVRegisterAllScreens();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->InitPath(core::Paths::bundleDir() + "/QPVSystermSetting.ini");
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        g_pDefStyle->CalcFontSize();
        auto root = QPVScreenTable::Make(QPVRootViewController::kKind);
        ASSERT_TRUE(root);
        g_navigationController = std::make_shared<ui::NavigationController>(root);
        window().addSubview(g_navigationController->view());
        // The bar as the start-up styles it.
        g_navigationController->navigationBar().setBarStyle(ui::BarStyle::Black);
        g_navigationController->navigationBar().setTintColor(
            g_nQPVBlackTitle == 1 ? gfx::Color::black() : colorByCOLORREF(0xD52609));
        g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
        g_nQPVOpenFirst = 0;
        display();
    }

    QPVRootViewController* Home() {
        return g_navigationController ? dynamic_cast<QPVRootViewController*>(
                                            g_navigationController->viewControllers().front().get())
                                      : nullptr;
    }
    ui::ViewController* TopScreen() { return g_navigationController->topViewController(); }
    // Whether the left item of the top screen is a back button (not the blank item).
    bool HasBackButton() {
        auto item = TopScreen()->navigationItem().leftBarButtonItem();
        return item && dynamic_cast<QPVUINavgationbarView*>(item->customView().get());
    }
    // The middle of a grid cell's image, in window points.
    ui::Point CellPoint(const std::string& caption) {
        display();
        QPVUIRootView* v = Home()->rootView();
        for (const auto& item : v->m_pNine->m_ayButtonList)
            if (item->m_nsText == caption) {
                const QPVCVraRect& r = item->m_rcImgDraw;
                return v->convertPointToView(ui::Point((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f),
                                             nullptr);
            }
        ADD_FAILURE() << "no cell " << caption;
        return {};
    }
    void TapCell(const std::string& caption) {
        tap(CellPoint(caption));
        advance(0.06);
        display();
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (const auto& item : Home()->rootView()->m_pNine->m_ayButtonList)
            out.push_back(item->m_nsText);
        return out;
    }
};

} // namespace shelltest
