// The two keypads of the shared keyboard, built in code in place of interface
// files: "QPVNumberKeyboard" for prices, volumes, amounts and stock codes
// (digits, point, "00", the common code prefixes, delete or sign, confirm) and
// "QPVKeyBoardForPhoneNum" for account and telephone numbers (digits, "00",
// delete, confirm). Both are 320 x 210 points: shown at the centre (160, 267)
// of a screen's content view they end at y 372, the top of the toolbar.
#include "platform/ui/LayoutRegistry.h"
#include "widgets/NumberButton.h"
#include "widgets/NumberKeyboard.h"

namespace {

constexpr float kWidth = 320, kHeight = 210;
constexpr float kUnitAreaWidth = 60;
const gfx::Color kKeyboardBackground{0.40f, 0.43f, 0.48f, 1.0f};

struct Builder {
    NumberKeyboard& kb;
    std::shared_ptr<NumberKeyboard> self;
    float colWidth, rowHeight;

    ui::Rect cell(int col, int row, int cols = 1, int rows = 1) const {
        return {static_cast<float>(col) * colWidth, static_cast<float>(row) * rowHeight,
                static_cast<float>(cols) * colWidth, static_cast<float>(rows) * rowHeight};
    }

    std::shared_ptr<NumberButton> key(ui::View& parent, const ui::Rect& frame, long tag) const {
        auto k = NumberButton::buttonWithFrame(frame);
        k->setTag(tag);
        k->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleLeftMargin |
                               ui::AutoresizingFlexibleRightMargin);
        k->setKeyboard(self);
        k->setup();
        parent.addSubview(k);
        return k;
    }

    // The shared place of the delete key and the sign key.
    void deleteAndSign(ui::View& parent, const ui::Rect& frame) const {
        kb.containerViewForPmDelete = std::make_shared<ui::View>(frame);
        auto& c = *kb.containerViewForPmDelete;
        c.setBackgroundColor(gfx::Color::clear());
        c.setOpaque(false);
        c.setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleLeftMargin |
                              ui::AutoresizingFlexibleRightMargin);
        parent.addSubview(kb.containerViewForPmDelete);
        const ui::Rect inner(0, 0, frame.width(), frame.height());
        kb.pmButton = key(c, inner, kNumberKeySign);
        kb.pmButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        kb.pmButton->setHidden(true);
        kb.deleteButton = key(c, inner, kNumberKeyDelete);
        kb.deleteButton->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    }

    // The keyboard's view with its key area and its (pushed away) unit area.
    ui::View& frameViews() const {
        kb.view = std::make_shared<ui::View>(ui::Rect(0, 0, kWidth, kHeight));
        kb.view->setBackgroundColor(kKeyboardBackground);
        kb.view->setClipsToBounds(true);
        kb.buttonArea = std::make_shared<ui::View>(ui::Rect(0, 0, kWidth, kHeight));
        kb.buttonArea->setBackgroundColor(gfx::Color::clear());
        kb.buttonArea->setOpaque(false);
        kb.view->addSubview(kb.buttonArea);
        kb.unitArea = std::make_shared<ui::View>(ui::Rect(kWidth, 0, kUnitAreaWidth, kHeight));
        kb.unitArea->setBackgroundColor(gfx::Color::clear());
        kb.unitArea->setOpaque(false);
        kb.view->addSubview(kb.unitArea);
        return *kb.buttonArea;
    }
};

ui::LayoutRegistry::Objects buildNumbers(NumberKeyboard& kb) {
    Builder b{kb, std::static_pointer_cast<NumberKeyboard>(kb.shared_from_this()), kWidth / 5, kHeight / 4};
    ui::View& area = b.frameViews();
    // Code prefixes down the left: Shanghai, Shenzhen, ChiNext, small caps.
    kb.button600 = b.key(area, b.cell(0, 0), 600);
    b.key(area, b.cell(0, 1), kNumberKeyTripleZero);
    kb.button300 = b.key(area, b.cell(0, 2), 300);
    b.key(area, b.cell(0, 3), kNumberKeyZeroZeroTwo);
    std::shared_ptr<NumberButton>* digits[9] = {&kb.button1, &kb.button2, &kb.button3,
                                                &kb.button4, &kb.button5, &kb.button6,
                                                &kb.button7, &kb.button8, &kb.button9};
    for (int i = 0; i < 9; ++i)
        *digits[i] = b.key(area, b.cell(1 + i % 3, i / 3), i + 1);
    kb.dotButton = b.key(area, b.cell(1, 3), kNumberKeyDot);
    kb.button0 = b.key(area, b.cell(2, 3), 0);
    kb.button00 = b.key(area, b.cell(3, 3), kNumberKeyDoubleZero);
    b.deleteAndSign(area, b.cell(4, 0));
    kb.button601 = b.key(area, b.cell(4, 1), 601);
    kb.doOK = b.key(area, b.cell(4, 2, 1, 2), kNumberKeyConfirm);
    return {kb.view};
}

ui::LayoutRegistry::Objects buildPhone(NumberKeyboard& kb) {
    Builder b{kb, std::static_pointer_cast<NumberKeyboard>(kb.shared_from_this()), kWidth / 4, kHeight / 4};
    ui::View& area = b.frameViews();
    std::shared_ptr<NumberButton>* digits[9] = {&kb.button1, &kb.button2, &kb.button3,
                                                &kb.button4, &kb.button5, &kb.button6,
                                                &kb.button7, &kb.button8, &kb.button9};
    for (int i = 0; i < 9; ++i)
        *digits[i] = b.key(area, b.cell(i % 3, i / 3), i + 1);
    kb.button0 = b.key(area, b.cell(0, 3, 3, 1), 0);
    b.deleteAndSign(area, b.cell(3, 0));
    kb.button00 = b.key(area, b.cell(3, 1), kNumberKeyDoubleZero);
    kb.doOK = b.key(area, b.cell(3, 2, 1, 2), kNumberKeyConfirm);
    return {kb.view};
}

} // namespace

void NumberKeyboard::registerLayouts() {
    if (!ui::LayoutRegistry::contains(kLayoutNumbers))
        ui::LayoutRegistry::add<NumberKeyboard>(kLayoutNumbers, buildNumbers);
    if (!ui::LayoutRegistry::contains(kLayoutPhone))
        ui::LayoutRegistry::add<NumberKeyboard>(kLayoutPhone, buildPhone);
}
