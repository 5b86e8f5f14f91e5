#pragma once
// The message boxes of the whole system: the title "系统提示", the message, one
// or more buttons (index 0 is the cancel button), an optional delegate told
// the index of the button pressed, a tag, and the alignment of the message
// (0 left, 1 centre, 2 right). Every function returns at once; the answer
// reaches the delegate. A NULL message shows nothing.
//
// Text messages are UTF-8. A list of button titles, when given, supplies the
// cancel button (its first title) and the others in order; an empty list gives
// "确定" alone; no list gives "确定" and, with a delegate, "取消".
#include "platform/ui/AlertView.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kVraMsgBoxTitle = "系统提示";

// "确定" alone, no delegate; when the low byte of nDismiss is not 0 the box
// closes itself after nDismiss mod 255 seconds.
void AfxVraMsgBoxEx(const char* szText, int nAlign, int nDismiss);
void AfxVraMsgBoxEx(const std::string& text, int nAlign, int nDismiss);

// "确定", then "取消" when there is a delegate; with the tag.
void VraMsgBox6(const char* szText, ui::AlertViewDelegate* pDelegate, int32_t nTag, int nAlign);
void VraMsgBox6(const std::string& text, ui::AlertViewDelegate* pDelegate, int32_t nTag, int nAlign);

void VraMsgBox7(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign, int32_t nTag);
void VraMsgBox7(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign, int32_t nTag);
// VraMsgBox7 with tag 0.
void VraMsgBox5(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign);
void VraMsgBox5(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons,
                int nAlign);
// VraMsgBox5 centred.
void VraMsgBox4(const char* szText, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons);
void VraMsgBox4(const std::string& text, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons);

// C strings: read as UTF-8, else one character per byte; then VraMsgBox4.
void VraMsgBox3(const char* szMsg, ui::AlertViewDelegate* pDelegate, const std::vector<std::string>* pButtons);
// One "确定" button, centred.
void VraMsgBox(const char* szMsg);
// "是" (0) and "否" (1) with a delegate; "确定" and "取消" without one.
void VraMsgBox2(const char* szMsg, ui::AlertViewDelegate* pDelegate);
