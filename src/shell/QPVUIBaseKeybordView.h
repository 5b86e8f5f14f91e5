#pragma once
// Views that close the keyboards when a touch ends on them: the shared
// numeric keyboard hides (when one exists) and every responder below the view
// gives up the focus. A plain view, a table and a scroll view share the rule,
// so the three live together here.
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class QPVUIBaseKeybordView : public ui::View {
public:
    explicit QPVUIBaseKeybordView(const ui::Rect& frame = {}) : ui::View(frame) {}

    void drawRect(const ui::Rect&) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void OnCloseKeybord();
    // Resigns the view, then every view below it, depth first.
    static void OnCloseKeybord(ui::View* view);
    // Hides the shared numeric keyboard if one was ever made (never makes one).
    static void HideNumberKeyboard();
};

class QPVUIBaseKeybordTableView : public ui::TableView {
public:
    explicit QPVUIBaseKeybordTableView(const ui::Rect& frame = {},
                                       ui::TableViewStyle style = ui::TableViewStyle::Plain)
        : ui::TableView(frame, style) {}

    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void OnCloseKeybord();
};

class QPVUIBaseKeybordScrollView : public ui::ScrollView {
public:
    explicit QPVUIBaseKeybordScrollView(const ui::Rect& frame = {}) : ui::ScrollView(frame) {}

    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void OnCloseKeybord();
};
