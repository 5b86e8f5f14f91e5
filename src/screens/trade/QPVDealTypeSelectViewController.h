#pragma once
// A plain list of the securities trading functions; a tap sends the row's
// function number through the dispatcher.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

class QPVDealTypeSelectViewController : public ui::TableViewController {
public:
    QPVDealTypeSelectViewController();
    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::vector<std::string> arrayDealName;
    std::vector<int32_t> arrayDealTyps;
    int32_t intselect = 0;
};
