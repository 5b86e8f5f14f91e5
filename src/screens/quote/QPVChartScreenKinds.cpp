/*
 * Fills two tables looked up by name: layouts, which build a screen's views, and factories, which
 * build the screen itself. The two meet through the kind name: a layout is stored under it, and a
 * factory passes it to the screen as interface name unless the request brings its own. The
 * registered lambdas do the building later, when a screen or its interface is asked for.
 */
#include "screens/quote/QPVChartScreenKinds.h"

#include <memory>

#include "screens/quote/QPVDealViewController.h"
#include "screens/quote/QPVHistoryTrendViewController.h"
#include "screens/quote/QPVIndexTrendViewController.h"
#include "screens/quote/QPVKLineHorViewController.h"
#include "screens/quote/QPVKLineViewController.h"
#include "screens/quote/QPVKLineWYLCViewController.h"
#include "screens/quote/QPVStockQueryViewController.h"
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

// T can't be deduced from the arguments and must be named by the caller. Because of the check,
// running QPVRegisterChartScreens again leaves the earlier factories in place.
template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

// A chart screen's interface: its quote view filling the screen, the toolbar
// along the bottom over the chart's spare room.
template <class Screen, class View> void chartLayout(const char* nib, ui::Rect frame, bool bToolbar) {
    if (ui::LayoutRegistry::contains(nib))
        return;
    // The frame and the flag are captured by value because the lambda outlives this call.
    ui::LayoutRegistry::add<Screen>(nib, [frame, bToolbar](Screen& s) {
        auto v = std::make_shared<View>();
        v->setFrame(frame);
        if (bToolbar) {
            // The bar takes the bottom 44 points of the quote view: with a height of 416 it starts
            // at 372. It is a subview of the chart, so it lies over it and doesn't shrink it.
            auto bar = std::make_shared<ui::Toolbar>(ui::Rect(0, frame.height() - 44, frame.width(), 44));
            bar->setBarStyle(ui::BarStyle::Black);
            v->addSubview(bar);
            // The screen shares the bar, so its own code can put the buttons in later. Without a
            // bar, toolBar is left untouched.
            s.toolBar = bar;
        }
        return ui::LayoutRegistry::Objects{v};
    });
}

template <class Screen> void screen(const char* kind) {
    // The lambda keeps the bare pointer, so kind must outlive the table; the kKind constants
    // passed in do.
    registerOnce<Screen>(kind, [kind](const QPVScreenRequest& req) {
        return std::make_shared<Screen>(req.nib.empty() ? std::string(kind) : req.nib);
    });
}

// The search screen: the text field and its clear button, the result table,
// and the keypad of 19 keys in five rows (the fifth row's "确定" spans two).
void queryLayout() {
    using Q = QPVStockQueryViewController;
    if (ui::LayoutRegistry::contains(Q::kKind))
        return;
    ui::LayoutRegistry::add<Q>(Q::kKind, [](Q& q) {
        auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
        q.m_text = std::make_shared<ui::TextField>(ui::Rect(10, 12, 262, 36));
        q.m_text->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        v->addSubview(q.m_text);
        q.delButton = std::make_shared<ui::Button>(ui::Rect(274, 12, 36, 36));
        v->addSubview(q.delButton);
        // The table reaches down to 246 while the keypad starts at 179, so the keypad, added
        // later, covers the table's lowest 67 points.
        q.m_table = std::make_shared<ui::TableView>(ui::Rect(0, 60, 320, 186));
        v->addSubview(q.m_table);
        q.m_view = std::make_shared<ui::View>(ui::Rect(0, 179, 320, 281));
        q.m_view->setBackgroundColor(gfx::Color::black());
        for (int i = 0; i < Q::kKeyCount; ++i) {
            const int row = i / 4, col = i % 4;
            // Four columns, 80 apart across and 46 down: key 6 is row 1, column 2, at x 162 and y
            // 50.
            ui::Rect f(static_cast<float>(2 + col * 80), static_cast<float>(4 + row * 46), 76, 42);
            // Key 17 keeps its place in column 1 but is 156 wide, two keys of 76 and the gap of 4.
            // That pushes key 18 from column 2 to column 3, at x 242.
            if (i == 17)
                f = ui::Rect(82, 4 + 4 * 46, 156, 42);
            else if (i == 18)
                f = ui::Rect(242, 4 + 4 * 46, 76, 42);
            auto key = std::make_shared<ui::Button>(f);
            // The array index is the key's number in the grid, counted row by row from 0.
            q.buttonArray[static_cast<std::size_t>(i)] = key;
            q.m_view->addSubview(key);
        }
        v->addSubview(q.m_view);
        return ui::LayoutRegistry::Objects{v};
    });
}

} // namespace

void QPVRegisterChartScreens() {
    queryLayout();
    registerOnce<QPVStockQueryViewController>(QPVStockQueryViewController::kKind, [](const QPVScreenRequest& req) {
        auto q = std::make_shared<QPVStockQueryViewController>(req.nib.empty() ? std::string(QPVStockQueryViewController::kKind) : req.nib);
        q->setNeedCancelButton(false);
        // The flag is inverted: a request without bFlag sets this to true.
        q->setSearchOrAddSotck(!req.bFlag);
        return q;
    });
    const ui::Rect portrait(0, 0, 320, 416);
    chartLayout<QPVStockTrendViewController, QPVUIStockTrendView>(QPVStockTrendViewController::kKind, portrait, true);
    chartLayout<QPVKLineViewController, QPVUIKLineView>(QPVKLineViewController::kKind, portrait, true);
    // The one landscape frame here, 480 by 268, and the one chart layout without a toolbar.
    chartLayout<QPVKLineHorViewController, QPVUIKLineHorView>(QPVKLineHorViewController::kKind,
                                                              ui::Rect(0, 0, 480, 268), false);
    chartLayout<QPVKLineWYLCViewController, QPVUIKLineWYLCView>(QPVKLineWYLCViewController::kKind, portrait, true);
    chartLayout<QPVDealViewController, QPVUIDetailView>(QPVDealViewController::kKind, portrait, true);
    chartLayout<QPVHistoryTrendViewController, QPVUIHistoryTrendView>(QPVHistoryTrendViewController::kKind, portrait,
                                                                      true);

    // These names must match the ones used for the layouts above, or a screen would ask for an
    // interface that isn't registered here.
    screen<QPVStockTrendViewController>(QPVStockTrendViewController::kKind);
    screen<QPVKLineViewController>(QPVKLineViewController::kKind);
    screen<QPVKLineHorViewController>(QPVKLineHorViewController::kKind);
    screen<QPVKLineWYLCViewController>(QPVKLineWYLCViewController::kKind);
    screen<QPVDealViewController>(QPVDealViewController::kKind);
    screen<QPVHistoryTrendViewController>(QPVHistoryTrendViewController::kKind);
    // Built in code: no interface name.
    registerOnce<QPVIndexTrendViewController>(QPVIndexTrendViewController::kKind, [](const QPVScreenRequest&) {
        // The request is ignored, including any interface name in it.
        return std::make_shared<QPVIndexTrendViewController>();
    });
}
