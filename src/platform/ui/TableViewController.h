#pragma once
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A screen whose view is a table it feeds itself.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain, std::string nibName = {});

    // The screen's view as a table (null when a layout gave it another view).
    TableView* tableView();
    TableViewStyle tableViewStyle() const { return m_tableStyle; }

    void loadView() override;
    // Loads the rows the first time and clears the selection.
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

private:
    TableViewStyle m_tableStyle;
    bool m_loadedOnce = false;
};

} // namespace ui
