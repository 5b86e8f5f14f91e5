// Draws the input widgets' images (the numeric keyboard's keys, the unit keys
// and their bevel, the clear and drop-down buttons of the numeric field, the
// on/off switch's track and knob) with the platform's graphics layer and
// writes them as <name>@2x.png into the folder given on the command line
// (resources/images). Run once when the artwork changes; the PNGs are
// committed, the build never runs this.
//
// Stretchable images keep their middle column (and, for the keys, their
// middle row) plain, so that stretching them changes nothing but the size.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace gfx;

namespace {

constexpr float kScale = 2; // sharp on the 2x window
constexpr float kPi = 3.14159265f;

void roundedRect(Context& g, const Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    g.beginPath();
    g.moveTo(x0, y0 + radius);
    g.addArc(x0 + radius, y0 + radius, radius, kPi, 1.5f * kPi, false);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * kPi, false);
    g.addArc(x0 + radius, y1 - radius, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

bool write(const std::string& dir, const std::string& name, int w, int h,
           const std::function<void(Context&)>& draw) {
    Canvas c(w, h, kScale);
    draw(c.context());
    const std::string path = dir + "/" + name + "@2x.png";
    if (!c.writePNG(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s  %d x %d points (%d x %d pixels)\n", path.c_str(), w, h, c.pixelWidth(), c.pixelHeight());
    return true;
}

struct KeyLook {
    Color top, body, bottom, edge;
};

// A key face inside a 2-point margin: a lit top band, a plain body (the
// stretched row lies in it), a darker lower edge and a thin outline.
void keyFace(Context& g, float w, float h, const KeyLook& k, float radius) {
    const Rect face(2, 2, w - 4, h - 4);
    // Drop shadow one point below.
    roundedRect(g, face.offsetBy(0, 1), radius);
    g.setFillColor(Color(0, 0, 0, 0.35f));
    g.fillPath();
    g.saveGState();
    roundedRect(g, face, radius);
    g.clip();
    g.setFillColor(k.body);
    g.fillRect(face);
    g.drawLinearGradient(Gradient{{{0, k.top}, {1, k.body}}}, {0, face.minY()}, {0, face.minY() + 9});
    g.drawLinearGradient(Gradient{{{0, k.body}, {1, k.bottom}}}, {0, face.maxY() - 6}, {0, face.maxY()});
    g.restoreGState();
    roundedRect(g, face.insetBy(0.25f, 0.25f), radius);
    g.setStrokeColor(k.edge);
    g.setLineWidth(0.5f);
    g.strokePath();
}

// A round grey button with a white cross.
void clearButton(Context& g, float size, const Color& disc) {
    g.setFillColor(disc);
    g.fillEllipseInRect({1, 1, size - 2, size - 2});
    g.setStrokeColor(Color::white());
    g.setLineWidth(1.6f);
    g.setLineCap(LineCap::Round);
    const float a = size * 0.33f, b = size - a;
    g.strokeLine({a, a}, {b, b});
    g.strokeLine({b, a}, {a, b});
}

// A small rounded button with a downward triangle.
void dropDown(Context& g, const KeyLook& k) {
    keyFace(g, 22, 22, k, 4);
    g.setFillColor(Color::fromRGB255(70, 70, 76));
    g.addLines({{7, 9}, {15, 9}, {11, 14}});
    g.closePath();
    g.fillPath();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    const KeyLook white{Color::fromRGB255(255, 255, 255), Color::fromRGB255(236, 237, 240),
                        Color::fromRGB255(200, 202, 208), Color::fromRGB255(120, 124, 132)};
    const KeyLook red{Color::fromRGB255(246, 120, 100), Color::fromRGB255(213, 38, 9),
                      Color::fromRGB255(160, 24, 4), Color::fromRGB255(110, 16, 0)};
    const KeyLook blue{Color::fromRGB255(110, 150, 220), Color::fromRGB255(40, 84, 170),
                       Color::fromRGB255(24, 56, 120), Color::fromRGB255(14, 34, 80)};
    const KeyLook unit{Color::fromRGB255(214, 218, 226), Color::fromRGB255(180, 186, 198),
                       Color::fromRGB255(150, 156, 170), Color::fromRGB255(96, 100, 112)};
    const KeyLook unitSelected{Color::fromRGB255(150, 190, 250), Color::fromRGB255(70, 130, 230),
                               Color::fromRGB255(40, 90, 180), Color::fromRGB255(20, 50, 110)};

    // Keyboard keys: 20 x 40 points, stretched at column 9 and row 19.
    ok &= write(dir, "QPVWhiteButtons", 20, 40, [&](Context& g) { keyFace(g, 20, 40, white, 5); });
    ok &= write(dir, "QPVRedButton", 20, 40, [&](Context& g) { keyFace(g, 20, 40, red, 5); });
    ok &= write(dir, "QPVNormalButton", 20, 40, [&](Context& g) { keyFace(g, 20, 40, blue, 5); });
    // Unit keys: 20 x 30 points, stretched at column 9 and row 14; the bevel is a
    // light line along their top, 20 x 2 points, stretched at column 9.
    ok &= write(dir, "UnitButton_normal", 20, 30, [&](Context& g) { keyFace(g, 20, 30, unit, 3); });
    ok &= write(dir, "UnitButton_highlight", 20, 30, [&](Context& g) { keyFace(g, 20, 30, red, 3); });
    ok &= write(dir, "UnitButton_selected", 20, 30, [&](Context& g) { keyFace(g, 20, 30, unitSelected, 3); });
    ok &= write(dir, "UnitButton_topBevel", 20, 2, [](Context& g) {
        g.setFillColor(Color(1, 1, 1, 0.7f));
        g.fillRect({2, 0, 16, 1});
        g.setFillColor(Color(1, 1, 1, 0.25f));
        g.fillRect({2, 1, 16, 1});
    });

    // The numeric field's clear button (16 x 16) and its pressed look.
    ok &= write(dir, "QPVBaseTextFieldClear", 16, 16,
                [](Context& g) { clearButton(g, 16, Color::fromRGB255(170, 172, 178)); });
    ok &= write(dir, "QPVBaseTextFieldClearBG", 16, 16,
                [](Context& g) { clearButton(g, 16, Color::fromRGB255(96, 98, 104)); });
    // The drop-down button (22 x 22) and its pressed look.
    ok &= write(dir, "QPVTradeValueDown", 22, 22, [&](Context& g) { dropDown(g, white); });
    ok &= write(dir, "QPVTradeValueDown1", 22, 22, [&](Context& g) { dropDown(g, unit); });

    // The switch: a dark track 53 x 38 (caps 26, the middle column stretched) and
    // a light knob 45 x 38 (caps 22); both scale to the switch's height.
    ok &= write(dir, "CUSwitch-A", 53, 38, [](Context& g) {
        const Rect r(1, 1, 51, 36);
        g.saveGState();
        roundedRect(g, r, 8);
        g.clip();
        g.drawLinearGradient(
            Gradient{{{0, Color::fromRGB255(40, 44, 52)}, {1, Color::fromRGB255(86, 92, 104)}}},
            {0, r.minY()}, {0, r.maxY()});
        // An inner shadow along the top.
        g.drawLinearGradient(Gradient{{{0, Color(0, 0, 0, 0.45f)}, {1, Color(0, 0, 0, 0)}}}, {0, r.minY()},
                             {0, r.minY() + 6});
        g.restoreGState();
        roundedRect(g, r.insetBy(0.25f, 0.25f), 8);
        g.setStrokeColor(Color::fromRGB255(20, 22, 26));
        g.setLineWidth(0.5f);
        g.strokePath();
    });
    ok &= write(dir, "CUSwitch-B", 45, 38, [](Context& g) {
        const Rect r(1, 1, 43, 36);
        roundedRect(g, r.offsetBy(0, 0.5f), 8);
        g.setFillColor(Color(0, 0, 0, 0.4f));
        g.fillPath();
        g.saveGState();
        roundedRect(g, r, 8);
        g.clip();
        g.drawLinearGradient(Gradient{{{0, Color::fromRGB255(252, 252, 252)},
                                       {0.5f, Color::fromRGB255(232, 233, 236)},
                                       {1, Color::fromRGB255(198, 200, 206)}}},
                             {0, r.minY()}, {0, r.maxY()});
        g.restoreGState();
        roundedRect(g, r.insetBy(0.25f, 0.25f), 8);
        g.setStrokeColor(Color::fromRGB255(120, 122, 130));
        g.setLineWidth(0.5f);
        g.strokePath();
    });
    return ok ? 0 : 1;
}
