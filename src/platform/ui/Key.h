#pragma once
#include <string>

namespace ui {

// A key press from the desktop keyboard, as the kit hands it to the first responder.
enum class Key {
    Character, // printable text in `text`
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Return,
    Escape,
    Tab,
    Other,
};

struct KeyPress {
    Key key = Key::Other;
    std::string text; // UTF-8; for Character keys and shortcuts ("a" for Ctrl+A)
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    static KeyPress character(std::string t) { return {Key::Character, std::move(t), false, false, false}; }
    static KeyPress special(Key k, bool shiftDown = false) { return {k, {}, false, shiftDown, false}; }
    static KeyPress shortcut(char c) { return {Key::Character, std::string(1, c), true, false, false}; }
};

} // namespace ui
