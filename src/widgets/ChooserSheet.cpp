/*
 * Builds the choosers' sheet; buttons are numbered as added, so four blanks take 0 to 3, "确定" 4
 * and "取消" 5, matching the constants.
 */
#include "widgets/ChooserSheet.h"

namespace chooser {

std::shared_ptr<ui::ActionSheet> MakeSheet(ui::ActionSheetDelegate* delegate) {
    auto sheet = std::make_shared<ui::ActionSheet>("  ", delegate);
    for (int i = 0; i < kOKIndex; ++i)
        sheet->addButtonWithTitle("");
    sheet->addButtonWithTitle("确定");
    sheet->addButtonWithTitle("取消");
    sheet->setCancelButtonIndex(kCancelIndex);
    return sheet;
}

} // namespace chooser
