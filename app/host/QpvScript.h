#pragma once
// The steps of a qpv script, one a line: tap TEXT, tap X Y, type TEXT,
// key NAME, open N, wait S, until TEXT S, expect TEXT, expect-not TEXT,
// snapshot FILE, dump-texts FILE. Blank lines and lines starting with "#"
// are skipped.
#include <string>
#include <vector>

namespace ui {
class Window;
}

struct QpvScriptStep {
    int line = 0;
    std::string op;
    std::string text;   // the text, key name, file or number
    float x = 0, y = 0; // tap X Y
    double seconds = 0; // wait, until
    bool atPoint = false;
};

// 0, or 2 with "line N: why" in `error` (nothing runs from a bad script).
int ParseQpvScript(const std::string& source, std::vector<QpvScriptStep>& steps, std::string& error);
// Runs the steps on the key window: 0, or 1 with "line N: why" in `error`.
int RunQpvScript(const std::vector<QpvScriptStep>& steps, std::string& error);
