#include "screens/quote/QPVChartScreenKinds.h"

#include <memory>

#include "screens/quote/QPVDealViewController.h"
#include "screens/quote/QPVHistoryTrendViewController.h"
#include "screens/quote/QPVIndexTrendViewController.h"
#include "screens/quote/QPVKLineHorViewController.h"
#include "screens/quote/QPVKLineViewController.h"
#include "screens/quote/QPVKLineWYLCViewController.h"
#include "screens/quote/QPVStockTrendViewController.h"
#include "screens/quote/QPVUIDetailView.h"
#include "screens/quote/QPVUIHistoryTrendView.h"
#include "screens/quote/QPVUIKLineHorView.h"
#include "screens/quote/QPVUIKLineView.h"
#include "screens/quote/QPVUIKLineWYLCView.h"
#include "screens/quote/QPVUIStockTrendView.h"
#include "shell/QPVScreenTable.h"
#include "platform/ui/LayoutRegistry.h"
#include "platform/ui/Toolbar.h"

namespace {

template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

// A chart screen's interface: its quote view filling the screen, the toolbar
// along the bottom over the chart's spare room.
template <class Screen, class View> void chartLayout(const char* nib, ui::Rect frame, bool bToolbar) {
    if (ui::LayoutRegistry::contains(nib))
        return;
    ui::LayoutRegistry::add<Screen>(nib, [frame, bToolbar](Screen& s) {
        auto v = std::make_shared<View>();
        v->setFrame(frame);
        if (bToolbar) {
            auto bar = std::make_shared<ui::Toolbar>(ui::Rect(0, frame.height() - 44, frame.width(), 44));
            bar->setBarStyle(ui::BarStyle::Black);
            v->addSubview(bar);
            s.toolBar = bar;
        }
        return ui::LayoutRegistry::Objects{v};
    });
}

template <class Screen> void screen(const char* kind) {
    registerOnce<Screen>(kind, [kind](const QPVScreenRequest& req) {
        return std::make_shared<Screen>(req.nib.empty() ? std::string(kind) : req.nib);
    });
}

} // namespace

void QPVRegisterChartScreens() {
    const ui::Rect portrait(0, 0, 320, 416);
    chartLayout<QPVStockTrendViewController, QPVUIStockTrendView>(QPVStockTrendViewController::kKind, portrait, true);
    chartLayout<QPVKLineViewController, QPVUIKLineView>(QPVKLineViewController::kKind, portrait, true);
    chartLayout<QPVKLineHorViewController, QPVUIKLineHorView>(QPVKLineHorViewController::kKind,
                                                              ui::Rect(0, 0, 480, 268), false);
    chartLayout<QPVKLineWYLCViewController, QPVUIKLineWYLCView>(QPVKLineWYLCViewController::kKind, portrait, true);
    chartLayout<QPVDealViewController, QPVUIDetailView>(QPVDealViewController::kKind, portrait, true);
    chartLayout<QPVHistoryTrendViewController, QPVUIHistoryTrendView>(QPVHistoryTrendViewController::kKind, portrait,
                                                                      true);

    screen<QPVStockTrendViewController>(QPVStockTrendViewController::kKind);
    screen<QPVKLineViewController>(QPVKLineViewController::kKind);
    screen<QPVKLineHorViewController>(QPVKLineHorViewController::kKind);
    screen<QPVKLineWYLCViewController>(QPVKLineWYLCViewController::kKind);
    screen<QPVDealViewController>(QPVDealViewController::kKind);
    screen<QPVHistoryTrendViewController>(QPVHistoryTrendViewController::kKind);
    // Built in code: no interface name.
    registerOnce<QPVIndexTrendViewController>(QPVIndexTrendViewController::kKind, [](const QPVScreenRequest&) {
        return std::make_shared<QPVIndexTrendViewController>();
    });
}
