#pragma once
// Headless screens for tests: a key window on the virtual clock, gestures
// that go through the host window's input path, and ways to read the screen.
#include "platform/gfx/Recorder.h"
#include "platform/testing/HeadlessApp.h"
#include "platform/testing/UiInput.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qpvtest {

// Fixture: HeadlessApp plus a fresh key window (portrait, status bar shown)
// and the gestures above as members; no alert or action sheet is left over
// from another test.
class UiTest : public HeadlessApp {
protected:
    void setUpPlatform() override;
    void tearDownPlatform() override;

    ui::Window& window() { return *m_window; }
    std::shared_ptr<ui::Window> windowPtr() { return m_window; }
    // Layout and repaint of what changed.
    void display() { m_window->displayIfNeeded(); }

    void tap(ui::Point p) { ui_input::tap(p, m_window.get()); }
    void tap(const ui::View& v) { ui_input::tap(v); }
    bool tapText(const std::string& t) { return ui_input::tapText(t, m_window.get()); }
    void doubleTap(ui::Point p) { ui_input::doubleTap(p, m_window.get()); }
    void drag(ui::Point from, ui::Point to, int steps = 10) { ui_input::drag(from, to, steps, m_window.get()); }
    void pinch(ui::Point c, float from, float to, int steps = 10) { ui_input::pinch(c, from, to, steps, m_window.get()); }
    void typeText(const std::string& s) { ui_input::typeText(s, m_window.get()); }
    void composeText(const std::string& s) { ui_input::composeText(s, m_window.get()); }
    void commitText(const std::string& s) { ui_input::commitText(s, m_window.get()); }
    void pressKey(ui::Key k, bool shift = false) { ui_input::pressKey(k, shift, m_window.get()); }
    void pressShortcut(char c) { ui_input::pressShortcut(c, m_window.get()); }
    bool rotate(ui::Orientation o) { return ui_input::rotate(o); }
    std::vector<gfx::RecordedText> screenTexts() { return ui_input::screenTexts(m_window.get()); }
    std::optional<gfx::RecordedText> findText(const std::string& t) { return ui_input::findText(t, m_window.get()); }
    std::string snapshot(const std::string& name) { return ui_input::snapshot(name, m_window.get()); }

private:
    std::shared_ptr<ui::Window> m_window;
};

} // namespace qpvtest
