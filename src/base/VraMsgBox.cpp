/*
 * Builds alert boxes and shows them, through a chain of functions that fill in defaults for one
 * another. VraMsgBox and VraMsgBox2 go through VraMsgBox3, which decodes the C string, then 4 and
 * 5 to VraMsgBox7; VraMsgBox6 joins at the end. There buttonsFor picks the titles, makeBox
 * assembles the box and show displays it. AfxVraMsgBoxEx calls makeBox itself because it may have
 * to set the automatic closing before the box is shown.
 */
#include "base/VraMsgBox.h"

#include "base/QPVUIAlertView.h"
#include "platform/core/Codec.h"

#include <memory>

namespace {

ui::TextAlignment alignmentOf(int nAlign) {
    switch (nAlign) {
    case 1:
        return ui::TextAlignment::Center;
    case 2:
        return ui::TextAlignment::Right;
    // Any value other than 1 and 2 means left, negative ones included.
    default:
        return ui::TextAlignment::Left;
    }
}

// Bytes that are not UTF-8 are taken one character per byte.
std::string decodeCString(const char* sz) {
    std::string s(sz);
    if (core::isValidUtf8(s))
        return s;
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // Bytes from 0x80 up take two bytes in UTF-8: 0xA9 becomes 0xC2 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Every box ends here: title, message, delegate and cancel button first, the
// other buttons in order, the tag, the alignment, then shown.
std::shared_ptr<QPVUIAlertView> makeBox(const std::string& text, ui::AlertViewDelegate* pDelegate,
                                        const std::vector<std::string>& buttons, int32_t nTag, int nAlign) {
    auto box = std::make_shared<QPVUIAlertView>(kVraMsgBoxTitle, text, pDelegate,
                                                buttons.empty() ? std::string() : buttons.front());
    // Title 0 already went to the constructor as the cancel button, so adding starts at 1 and the
    // delegate's indexes follow the list.
    for (std::size_t i = 1; i < buttons.size(); ++i)
        box->addButtonWithTitle(buttons[i]);
    box->setTag(nTag);
    box->setMessageAlignment(alignmentOf(nAlign));
    // The box is returned before it is shown, so the caller can still adjust it and must call show
    // itself.
    return box;
}

std::vector<std::string> buttonsFor(ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons) {
    // A list that is given wins over the delegate's default pair, and an empty one is replaced so
    // that the box still has a button.
    if (pButtons)
        return pButtons->empty() ? std::vector<std::string>{"确定"} : *pButtons;
    if (pDelegate)
        return {"确定", "取消"};
    return {"确定"};
}

} // namespace

void AfxVraMsgBoxEx(const std::string& text, int nAlign, int nDismiss) {
    auto box = makeBox(text, nullptr, {"确定"}, 0, nAlign);
    // The test and the time use different arithmetic: 5 gives 5 seconds, 300 (low byte 44) gives
    // 300 - 255 = 45, and 256 (low byte 0) sets no closing time.
    if ((nDismiss & 0xFF) != 0)
        box->OpenAutoDismiss(nDismiss % 255);
    box->show();
}

void AfxVraMsgBoxEx(const char* szText, int nAlign, int nDismiss) {
    // Building the std::string selects the other overload; passing szText on as it is would call
    // this function again without end. The other C string overloads work the same way.
    if (szText)
        AfxVraMsgBoxEx(std::string(szText), nAlign, nDismiss);
}

void VraMsgBox7(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign, int32_t nTag) {
    makeBox(text, pDelegate, buttonsFor(pDelegate, pButtons), nTag, nAlign)->show();
}

void VraMsgBox7(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign, int32_t nTag) {
    if (szText)
        VraMsgBox7(std::string(szText), pDelegate, pButtons, nAlign, nTag);
}

void VraMsgBox6(const std::string& text, ui::AlertViewDelegate* pDelegate, int32_t nTag, int nAlign) {
    VraMsgBox7(text, pDelegate, nullptr, nAlign, nTag);
}

void VraMsgBox6(const char* szText, ui::AlertViewDelegate* pDelegate, int32_t nTag, int nAlign) {
    if (szText)
        VraMsgBox6(std::string(szText), pDelegate, nTag, nAlign);
}

void VraMsgBox5(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign) {
    VraMsgBox7(text, pDelegate, pButtons, nAlign, 0);
}

void VraMsgBox5(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign) {
    if (szText)
        VraMsgBox5(std::string(szText), pDelegate, pButtons, nAlign);
}

void VraMsgBox4(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons) {
    // Alignment 1 is the centre, so everything that arrives through here is centred.
    VraMsgBox5(text, pDelegate, pButtons, 1);
}

void VraMsgBox4(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons) {
    if (szText)
        VraMsgBox4(std::string(szText), pDelegate, pButtons);
}

void VraMsgBox3(const char* szMsg, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons) {
    if (szMsg)
        VraMsgBox4(decodeCString(szMsg), pDelegate, pButtons);
}

void VraMsgBox(const char* szMsg) { VraMsgBox3(szMsg, nullptr, nullptr); }

void VraMsgBox2(const char* szMsg, ui::AlertViewDelegate* pDelegate) {
    // Both lists are built once, on the first call; buttonsFor copies the one it is given.
    static const std::vector<std::string> yesNo = {"是", "否"};
    static const std::vector<std::string> okCancel = {"确定", "取消"};
    // The pair is passed even without a delegate, because a null list would then give a single
    // button.
    VraMsgBox3(szMsg, pDelegate, pDelegate ? &yesNo : &okCancel);
}
