#pragma once
// Gestures and screen reading for a window of the kit, delivered through the
// host window's input path as a user's would be. Used by the tests and by the
// client's scripted mode, so it depends on the UI kit only.
#include "platform/gfx/Recorder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qpvtest {

// Gestures and screen reading on a window (the key window by default). Each
// gesture is delivered as desktop input events (mouse, touch, keys, input
// method) to the window's host, as a user's would be. No time passes.
namespace ui_input {

ui::Window* target(ui::Window* w = nullptr);

// Centre of `v` in window coordinates.
ui::Point centerOf(const ui::View& v);
void tap(ui::Point p, ui::Window* w = nullptr);
void tap(const ui::View& v);
// Taps the middle of the first drawn text equal to `text`; answers whether
// the screen shows it.
bool tapText(const std::string& text, ui::Window* w = nullptr);
void doubleTap(ui::Point p, ui::Window* w = nullptr);
void doubleTap(const ui::View& v);
// Press at `from`, `steps` moves to `to`, release there.
void drag(ui::Point from, ui::Point to, int steps = 10, ui::Window* w = nullptr);
// Two fingers on a line through `center`, `fromDistance` apart, moving to `toDistance` apart.
void pinch(ui::Point center, float fromDistance, float toDistance, int steps = 10, ui::Window* w = nullptr);
// Touch phases one by one (several fingers: one point per finger; ids from 1).
void touch(const std::vector<ui::Window::TouchInput>& points, ui::Window* w = nullptr);
// One key press per character.
void typeText(const std::string& text, ui::Window* w = nullptr);
// The input method: a composition shown at the caret, then its committed text.
void composeText(const std::string& preedit, ui::Window* w = nullptr);
void commitText(const std::string& text, ui::Window* w = nullptr);
void pressKey(ui::Key key, bool shift = false, ui::Window* w = nullptr);
// Ctrl + letter.
void pressShortcut(char letter, ui::Window* w = nullptr);
void wheel(ui::Point at, float dy, ui::Window* w = nullptr);
bool rotate(ui::Orientation o);

// Every text and image a full paint of the window draws (window points).
std::vector<gfx::RecordedText> screenTexts(ui::Window* w = nullptr);
std::vector<gfx::RecordedImage> screenImages(ui::Window* w = nullptr);
std::optional<gfx::RecordedText> findText(const std::string& text, ui::Window* w = nullptr);
// Writes the screen as "<dir>/<name>.png"; dir = $QPV_SNAPSHOT_DIR, else
// "snapshots" next to the test program. Answers the path ("" on failure).
std::string snapshot(const std::string& name, ui::Window* w = nullptr);
std::string snapshotDir();
// Delivers a paint event to the window's host, as the desktop does when it
// shows the window (the host repaints what is dirty, then shows it).
void hostPaint(ui::Window* w = nullptr);

} // namespace ui_input

} // namespace qpvtest
