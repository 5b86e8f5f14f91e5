#pragma once
// The list screens' row table: a second tap on the row tapped last is a
// double tap, and a row's button reaches the table through the responder
// chain and is handed on with the row.
#include <optional>

#include "platform/ui/TableView.h"

class QPVTouchTableView;

class QPVTouchTableViewDelegate {
public:
    virtual ~QPVTouchTableViewDelegate() = default;
    virtual void didDoubleTapRowAtIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) = 0;
    virtual void clickButtonForRowWithIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) {
        (void)table;
        (void)ip;
    }
};

// What a row's button looks for up the chain.
class QPVTableCellButtonSink {
public:
    virtual ~QPVTableCellButtonSink() = default;
    virtual void clickTableCellButton(ui::TableViewCell* cell) = 0;
};

class QPVTouchTableView : public ui::TableView, public QPVTableCellButtonSink {
public:
    explicit QPVTouchTableView(const ui::Rect& frame = {}) : ui::TableView(frame) {}

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void clickTableCellButton(ui::TableViewCell* cell) override;
    void immediatelySelectRowAtIndexPath(const ui::IndexPath& ip) {
        selectRowAtIndexPath(ip, false, ui::TableViewScrollPosition::None);
    }

    QPVTouchTableViewDelegate* touchDelegate = nullptr;
    std::optional<ui::IndexPath> indexPathOfLastSelectedRow;
};
