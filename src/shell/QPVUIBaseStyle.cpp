/*
 * Gives tables, cells and form rows fixed colours, fonts and frames, laid out for a width of 320.
 * Setters change the view handed in and do nothing on null. SetDialogTableCell stacks form rows:
 * it takes a top, places the caller's label and field over a new row view and answers the top for
 * the next row. The mode matters to the query table, the sub-view mode, the edit box and the form
 * row; the other functions here ignore it.
 */
#include "shell/QPVUIBaseStyle.h"

#include "base/QPVCGColor.h"
#include "shell/QPVTheme.h"
#include "shell/QPVUiBaseTextField.h"
#include "widgets/MCInputField.h"

#include <algorithm>

namespace {

gfx::Color word(COLORREF c) {
    return colorByCOLORREF(c);
}

std::shared_ptr<ui::View> backgroundOf(const ui::Rect& frame, COLORREF c) {
    auto v = std::make_shared<ui::View>(frame);
    v->setBackgroundColor(word(c));
    return v;
}

} // namespace

void QPVUIBaseStyle::SetTableViewStyleReport(ui::TableView* table, int32_t) {
    if (!table)
        return;
    table->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setSeparatorColor(word(0xFFFFFF));
    table->setBackgroundColor(word(0x1D1D1D));
}

void QPVUIBaseStyle::SetTableViewStyleQuery(ui::TableView* table, int32_t nMode) {
    if (!table)
        return;
    // Mode 0 forces the dark look and -1 follows the theme flag; other values give the light look
    // even under the black theme.
    const bool dark = nMode == 0 || (nMode == -1 && QPVIsBlackTheme());
    if (dark) {
        table->setBackgroundColor(word(0x1D1D1D));
        table->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
        table->setSeparatorColor(word(0x262626));
    } else {
        table->setBackgroundColor(word(0xF5F5F5));
        table->setIndicatorStyle(ui::ScrollIndicatorStyle::Black);
        table->setSeparatorColor(word(0xFF0000));
    }
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
}

void QPVUIBaseStyle::SetTableViewStyleMenu(ui::TableView* table, int32_t) {
    if (!table)
        return;
    table->setBackgroundColor(word(0x1D1D1D));
    table->setIndicatorStyle(ui::ScrollIndicatorStyle::White);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    table->setSeparatorColor(word(0x353535));
}

void QPVUIBaseStyle::SetTableCellStyle(ui::TableViewCell* cell, int32_t) {
    if (cell)
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void QPVUIBaseStyle::SetTableCellStyleReport(ui::TableViewCell* cell, int32_t) {
    if (cell)
        cell->setSelectedBackgroundView(backgroundOf(ui::Rect(0, 0, 320, 32), 0x555555));
}

void QPVUIBaseStyle::SetTableCellStyleQuery(ui::TableViewCell* cell, int32_t) {
    if (!cell)
        return;
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundView(backgroundOf(ui::Rect(0, 0, 320, 40), 0x1D1D1D));
}

void QPVUIBaseStyle::SetTableCellStyleMenu(ui::TableViewCell* cell, const std::string& nsName) {
    if (!cell)
        return;
    // A reused cell already carries the label, found by its tag, and gets the new text alone.
    // Adding another would pile labels up, and the look set on the first pass still holds.
    if (auto* existing = dynamic_cast<ui::Label*>(cell->viewWithTag(kMenuCellLabelTag))) {
        existing->setText(nsName);
        return;
    }
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 1, 300, 41));
    label->setTag(kMenuCellLabelTag);
    label->setFont(gfx::Font::boldSystemFont(18));
    label->setTextColor(word(0xCCCCCC));
    label->setHighlightedTextColor(word(0xFFFFFF));
    label->setBackgroundColor(word(0x1D1D1D));
    label->setText(nsName);
    cell->contentView().addSubview(label);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
}

void QPVUIBaseStyle::SetTableCellSubTxt(ui::TextField* field, int32_t) {
    if (!field)
        return;
    field->setFont(gfx::Font::systemFont(16));
    field->setTextColor(word(0x0A0A0A));
}

void QPVUIBaseStyle::SetTableCellSubLbl(ui::Label* label, int32_t) {
    if (!label)
        return;
    label->setTextColor(word(0x0A0A0A));
    label->setFont(gfx::Font::systemFont(16));
    label->setBackgroundColor(gfx::Color::clear());
}

std::shared_ptr<ui::Label> QPVUIBaseStyle::GetTabelCellSubLable(int32_t nMode, int32_t) {
    auto label = std::make_shared<ui::Label>(ui::Rect(18, 0, 100, 43));
    SetTableCellSubLbl(label.get(), nMode);
    return label;
}

std::shared_ptr<QPVUiBaseTextField> QPVUIBaseStyle::GetTabelCellSubTextField(int32_t nMode, int32_t) {
    auto field = QPVUiBaseTextField::make(ui::Rect(110, 10, 162, 24));
    SetTableCellSubTxt(field.get(), nMode);
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    return field;
}

int32_t QPVUIBaseStyle::GetTabelCellSubViewMode(int32_t nMode) {
    switch (nMode) {
    case 0:
        return 0;
    case -1:
        return 2;
    case -2:
        return 3;
    default:
        return 1;
    }
}

std::shared_ptr<ui::ImageView> QPVUIBaseStyle::GetTabelCellSubViewBG(int32_t nMode) {
    // The low byte picks the box: 0x20 to 0x2F gives the wide one, other values the narrow one
    // that leaves room for a label on its left. Higher bits are masked off, so 0x125 counts as
    // 0x25 and is wide.
    const int32_t low = nMode & 0xFF;
    const ui::Rect frame =
        (low >= 0x20 && low <= 0x2F) ? ui::Rect(20, 4, 260, 35) : ui::Rect(100, 6, 180, 30);
    auto box = std::make_shared<ui::ImageView>(frame);
    box->setBackgroundColor(gfx::Color::clear());
    box->setOpaque(false);
    return box;
}

void QPVUIBaseStyle::SetDialogBackgroud(ui::View* view, int32_t) {
    if (!view)
        return;
    gfx::Image img = gfx::Image::named(kDialogBackground);
    if (img)
        view->setBackgroundPatternImage(img);
}

std::shared_ptr<ui::View> QPVUIBaseStyle::initQPVUIBaseCellSection(ui::View* view, const std::string& title,
                                                                   int32_t* pBottom) {
    // The header starts at the origin, so `pBottom` gets 34 whatever the view; a caller that moves
    // the header must add its own offset.
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 34));
    header->setTag(kSectionHeaderTag);
    header->setOpaque(false);
    header->setBackgroundColor(gfx::Color::clear());
    if (!QPVIsBlackTheme())
        header->setBackgroundPatternImage(gfx::Image::named(kSectionWhiteImage));
    auto label = std::make_shared<ui::Label>(ui::Rect(20, 0, 320, 34));
    label->setText(title);
    label->setTextColor(word(0x0A0A0A));
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::boldSystemFont(20));
    header->addSubview(label);
    if (pBottom)
        *pBottom = static_cast<int32_t>(header->frame().maxY());
    if (view) {
        view->addSubview(header);
        view->sendSubviewToBack(header.get());
    }
    return header;
}

// The second hex digit from the right in nMode picks the layout: 1 and 2 give a label and an edit
// box, 3 gives two equal buttons, and other digits add an empty row and leave the label and field
// where they are.
int32_t QPVUIBaseStyle::SetDialogTableCell(ui::View* view, int32_t nTop, int32_t nMode, ui::View* lable,
                                           ui::View* textField) {
    const float top = static_cast<float>(nTop);
    auto row = std::make_shared<ui::ImageView>(ui::Rect(8, top, 304, kRowHeight));
    const ui::Rect rf = row->frame();
    const int32_t kind = nMode & 0xF0;
    if (kind == 0x10 || kind == 0x20) {
        auto box = GetTabelCellSubViewBG(nMode);
        row->addSubview(box);
        // The label and the field are siblings of the row, not its children, so the row's origin
        // is added to the box's. With nTop 100 and nMode 0x10 the label goes to (26, 100) and a
        // plain field to x 8 + 100 + 12 = 120, y 100 + 6 + 2 = 108, width 180 - 20 = 160.
        const ui::Rect bf = box->frame();
        if (lable)
            lable->setFrame(ui::Rect(rf.minX() + 18, rf.minY(), 100, kRowHeight));
        if (textField) {
            // An MCInputField, or a third hex digit of 1, drops the gap of 2 at the top; that
            // field then sits at y 106.
            const bool flush = dynamic_cast<MCInputField*>(textField) != nullptr || (nMode & 0xF00) == 0x100;
            const float k = flush ? 0 : 2;
            textField->setFrame(
                ui::Rect(rf.minX() + bf.minX() + 12, rf.minY() + bf.minY() + k, bf.size.width - 20, 30));
        }
    } else if (kind == 0x30) {
        // Both buttons take the larger width and height of the two views. With neither view given,
        // y0 is (43 - 38) / 2 = 2.5 and the second button starts at 280 - 78 = 202. A height of 43
        // or more would give zero or less, so y0 becomes 2.
        ui::Size size = lable ? lable->frame().size : ui::Size(78, 38);
        if (textField) {
            size.width = std::max(size.width, textField->frame().size.width);
            size.height = std::max(size.height, textField->frame().size.height);
        }
        float y0 = (kRowHeight - size.height) / 2;
        if (y0 <= 0)
            y0 = 2;
        const ui::Rect first(20, y0, size.width, size.height);
        const ui::Rect second(280 - size.width, y0, size.width, size.height);
        for (const ui::Rect& r : {second, first}) {
            auto back = std::make_shared<ui::ImageView>(r);
            back->setImage(gfx::Image::named(kDialogButtonImage));
            row->insertSubview(back, 0);
        }
        if (lable)
            lable->setFrame(first.offsetBy(rf.minX(), rf.minY()));
        if (textField)
            textField->setFrame(second.offsetBy(rf.minX(), rf.minY()));
    }
    if (view) {
        // The row joins after the label and field, so it must go to the back or it would cover
        // them.
        view->addSubview(row);
        view->sendSubviewToBack(row.get());
    }
    return nTop + static_cast<int32_t>(kRowHeight);
}
