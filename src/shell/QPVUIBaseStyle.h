#pragma once
// The shared look of tables, cells and form rows. Screens call these to
// colour their tables and cells and to lay out form rows with labels and
// input fields. Colours are colour words (0x00RRGGBB).
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVUiBaseTextField;
namespace ui {
class Button;
}

class QPVUIBaseStyle {
public:
    static constexpr float kRowHeight = 43;
    static constexpr std::intptr_t kMenuCellLabelTag = 101;
    static constexpr std::intptr_t kSectionHeaderTag = 257;
    static constexpr const char* kDialogBackground = "QPVDefaultBackground.png";
    static constexpr const char* kSectionWhiteImage = "QPVTableGroupCellSectionWhite.png";
    static constexpr const char* kDialogButtonImage = "QPVDialogButton2.png";

    static void SetTableViewStyle(ui::TableView*, int32_t) {}
    static void SetDialogButton(ui::Button*, int32_t) {}
    static void SetTableViewStyleReport(ui::TableView* table, int32_t nMode);
    static void SetTableViewStyleQuery(ui::TableView* table, int32_t nMode);
    static void SetTableViewStyleMenu(ui::TableView* table, int32_t nMode);

    static void SetTableCellStyle(ui::TableViewCell* cell, int32_t nMode);
    static void SetTableCellStyleReport(ui::TableViewCell* cell, int32_t nMode);
    static void SetTableCellStyleQuery(ui::TableViewCell* cell, int32_t nMode);
    static void SetTableCellStyleMenu(ui::TableViewCell* cell, const std::string& nsName);

    static void SetTableCellSubTxt(ui::TextField* field, int32_t nMode);
    static void SetTableCellSubLbl(ui::Label* label, int32_t nMode);
    static std::shared_ptr<ui::Label> GetTabelCellSubLable(int32_t nMode, int32_t nRow);
    static std::shared_ptr<QPVUiBaseTextField> GetTabelCellSubTextField(int32_t nMode, int32_t nRow);

    static int32_t GetTabelCellSubViewMode(int32_t nMode);
    static int32_t QPVBaseCellHeight(int32_t) { return static_cast<int32_t>(kRowHeight); }
    static int32_t QPVBaseCellVCenter(int32_t) { return 0; }
    static gfx::Image QPVBaseCellBackImage(int32_t) { return {}; }
    // The edit-box frame of a form row.
    static std::shared_ptr<ui::ImageView> GetTabelCellSubViewBG(int32_t nMode);

    static void SetDialogBackgroud(ui::View* view, int32_t backgroud);
    // The section header (added behind the view's other subviews when a view
    // is given); `pBottom` receives its bottom.
    static std::shared_ptr<ui::View> initQPVUIBaseCellSection(ui::View* view, const std::string& title,
                                                              int32_t* pBottom);
    static std::shared_ptr<ui::View> initQPVUIBaseCellSection(ui::View* view, const std::string& title) {
        return initQPVUIBaseCellSection(view, title, nullptr);
    }
    // One form row from `nTop` down; answers the y below it. The label and the
    // field (either may be null) are views of `view` already; they get frames.
    static int32_t SetDialogTableCell(ui::View* view, int32_t nTop, int32_t nMode, ui::View* lable,
                                      ui::View* textField);
};
