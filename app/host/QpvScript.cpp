/*
 * Reads a script into steps and plays them as user input on the key window. Parsing checks each
 * line's operands before a step is stored, so the runner relies on them and only reports what goes
 * wrong on the screen or when writing a file. The runner settles pending events and drawing before
 * each step, so that a step acts on what the one before it left behind. Both halves put the
 * script's line number in front of their errors.
 */
#include "host/QpvScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/QPVUIBaseVCMsg.h"
#include "platform/core/RunLoop.h"
#include "platform/testing/UiInput.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ui_input = qpvtest::ui_input;

namespace {
// Carriage returns are cut as well, so a script with CRLF line ends parses the same.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole text has to be used up by strtod: "12" passes, "12x" does not.
bool number(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Several names may stand for one key. They are matched exactly, so "Return" with a capital is
// unknown.
const std::pair<const char*, ui::Key> kKeys[] = {
    {"return", ui::Key::Return}, {"enter", ui::Key::Return}, {"escape", ui::Key::Escape},
    {"back", ui::Key::Escape},   {"backspace", ui::Key::Backspace}, {"delete", ui::Key::Delete},
    {"tab", ui::Key::Tab},       {"left", ui::Key::Left},     {"right", ui::Key::Right},
    {"up", ui::Key::Up},         {"down", ui::Key::Down},     {"home", ui::Key::Home},
    {"end", ui::Key::End},
};

bool keyNamed(const std::string& name, ui::Key& key) {
    for (auto& [n, k] : kKeys)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

// Lets pending work run, then brings the screen up to date.
void settle() {
    // Events come first because their handlers may change views, which the display pass then
    // draws.
    core::RunLoop::processEvents();
    if (ui::Window* w = ui::Application::shared().keyWindow())
        w->displayIfNeeded();
}

// Settles before each look, so a repeated check sees the current screen and not an old one.
bool onScreen(const std::string& text) {
    settle();
    return ui_input::findText(text).has_value();
}
} // namespace

int ParseQpvScript(const std::string& source, std::vector<QpvScriptStep>& steps, std::string& error) {
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in errors match the
        // file.
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        QpvScriptStep s;
        s.line = lineNo;
        auto sp = line.find_first_of(" \t");
        s.op = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp + 1));
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return 2;
        };
        if (s.op == "tap") {
            std::istringstream xy(rest);
            std::string a, b, extra;
            double x = 0, y = 0;
            // Exactly two numeric words make a point: "tap 10 20" taps at 10,20, while "tap 10 20
            // 30" and "tap Buy 2" look for that text. A label made of just two numbers can't be
            // tapped by its text.
            if ((xy >> a >> b) && !(xy >> extra) && number(a, x) && number(b, y)) {
                s.atPoint = true;
                s.x = static_cast<float>(x);
                s.y = static_cast<float>(y);
            } else if (rest.empty()) {
                return bad("tap needs a text or a point");
            }
            s.text = rest;
        } else if (s.op == "type" || s.op == "expect" || s.op == "expect-not" || s.op == "snapshot" ||
                   s.op == "dump-texts") {
            if (rest.empty())
                return bad(s.op + " needs a value");
            s.text = rest;
        } else if (s.op == "key") {
            ui::Key k;
            if (!keyNamed(rest, k))
                return bad("unknown key: " + rest);
            s.text = rest;
        } else if (s.op == "open") {
            double n = 0;
            // The range is tested before the cast, which keeps large values from overflowing int;
            // the last test refuses fractions such as 3400.5.
            if (!number(rest, n) || n < 0 || n > 99999 || n != static_cast<int>(n))
                return bad("open needs a function number");
            s.text = rest;
        } else if (s.op == "wait") {
            if (!number(rest, s.seconds) || s.seconds < 0 || s.seconds > 3600)
                return bad("wait needs seconds");
        } else if (s.op == "until") {
            // The last word is the time and everything before it the text: "until Market open 5"
            // waits up to 5 seconds for "Market open". "until 5" fails, as it has no text.
            auto last = rest.find_last_of(" \t");
            if (last == std::string::npos || !number(rest.substr(last + 1), s.seconds) || s.seconds < 0 ||
                s.seconds > 3600)
                return bad("until needs a text and seconds");
            s.text = trim(rest.substr(0, last));
        } else {
            return bad("unknown step: " + s.op);
        }
        // Steps read before a bad line stay in the vector, so the caller has to go by the result
        // and not by whether steps were added.
        steps.push_back(std::move(s));
    }
    return 0;
}

int RunQpvScript(const std::vector<QpvScriptStep>& steps, std::string& error) {
    for (const QpvScriptStep& s : steps) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(s.line) + ": " + why;
            return 1;
        };
        settle();
        if (s.op == "tap") {
            if (s.atPoint)
                ui_input::tap(ui::Point(s.x, s.y));
            else if (!ui_input::tapText(s.text))
                return fail("no \"" + s.text + "\" on the screen");
        } else if (s.op == "type") {
            ui_input::typeText(s.text);
        } else if (s.op == "key") {
            ui::Key k = ui::Key::Other;
            // The result isn't checked because the parser has already refused unknown names.
            keyNamed(s.text, k);
            ui_input::pressKey(k);
        } else if (s.op == "open") {
            QPVUIBaseVCMsg::OnMsg(std::atoi(s.text.c_str()));
        } else if (s.op == "wait") {
            // The condition never holds, so the loop runs for the full time and events are handled
            // meanwhile, which a plain sleep would not do.
            core::RunLoop::runUntil([] { return false; }, s.seconds);
        } else if (s.op == "until") {
            // The check settles the screen itself, so event handlers may run from inside the
            // condition.
            if (!core::RunLoop::runUntil([&] { return onScreen(s.text); }, s.seconds))
                return fail("\"" + s.text + "\" did not appear within " + std::to_string(s.seconds) + " s");
        } else if (s.op == "expect") {
            if (!onScreen(s.text))
                return fail("expected \"" + s.text + "\"");
        } else if (s.op == "expect-not") {
            if (onScreen(s.text))
                return fail("did not expect \"" + s.text + "\"");
        } else if (s.op == "snapshot") {
            ui::Window* w = ui::Application::shared().keyWindow();
            if (!w || !w->writeSnapshot(s.text))
                return fail("could not write " + s.text);
        } else if (s.op == "dump-texts") {
            std::ofstream out(s.text, std::ios::trunc);
            for (auto& t : ui_input::screenTexts())
                out << t.text << '\n';
            // Also catches a file that couldn't be opened, since writes to a failed stream do
            // nothing and leave it failed.
            if (!out)
                return fail("could not write " + s.text);
        }
    }
    // Lets the effects of the last step happen before success is reported.
    settle();
    return 0;
}
