#pragma once
// A row of a stock list: name, code, a signed figure in the colour of its
// sign and a button with the change on a red or green ground; the row just
// past the data offers the next rows.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class QPVStockListTableCell : public ui::TableViewCell {
public:
    static constexpr const char* kMoreText = "请求下面10条信息";

    explicit QPVStockListTableCell(std::string reuseIdentifier);

    void SetCellTextEmpt();
    void SetCellText(const std::vector<std::string>* pTexts, int nIndex, int nRows);
    void doClick();
    // The numeric value of a cell text: a text without a number reads 0; NaN stays NaN.
    static double ValueOf(const std::string& text);

    ui::Label* Label(int tag) const;
    ui::Button* ChangeButton() const { return m_button.get(); }
    std::vector<std::string> storeStringArray;

private:
    std::shared_ptr<ui::Label> m_labels[3];
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_more;
};
