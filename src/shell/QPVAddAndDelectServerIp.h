#pragma once
#include "platform/ui/TableView.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The list editor "增减服务器及端口": a section of addresses and a section of
// ports, in editing mode; rows are deleted, moved and added here. The chosen
// servers stay chosen when other entries move or go.
class QPVAddAndDelectServerIp : public QPVUIBaseTitleVC,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "增减服务器及端口";

    QPVAddAndDelectServerIp();
    ~QPVAddAndDelectServerIp() override;

    void loadView() override;
    void viewDidLoad() override;
    // Adds an address (tag 0) or a port (tag 1); refused unless it is one.
    bool AddIptoArray(const std::string& text, int32_t tag);
    void AddTableData();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::string titleForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& ip) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    bool canMoveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& ip) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& ip) override;
    ui::IndexPath targetIndexPathForMoveFromRowAtIndexPath(ui::TableView& table, const ui::IndexPath& source,
                                                           const ui::IndexPath& proposed) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                            const ui::IndexPath& to) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    std::shared_ptr<ui::TableView> ipTable;

private:
    std::vector<std::string> listOf(int section);
    void openAdd(int section);
};
