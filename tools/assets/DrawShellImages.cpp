// Draws the shell's and the screens' images (navigation bar and its buttons in
// both themes, the toolbar's pressed button, dialog and settings buttons,
// page backgrounds, grouped-section and report-row backgrounds, the trading
// screens' small buttons) with the platform's graphics layer and writes them
// as <name>@2x.png into the folder given on the command line
// (resources/images). Run once when the artwork changes; the PNGs are
// committed, the build never runs this.
//
// Buttons the screens stretch keep a plain middle column and row; pattern
// tiles repeat without seams.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace gfx;

namespace {

constexpr float kScale = 2; // sharp on the 2x window
constexpr float kPi = 3.14159265f;

Color rgb(int hex, float alpha = 1) {
    return Color::fromRGB255((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, alpha);
}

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

// A back button's outline: a point on the left, rounded corners on the right.
void backShape(Context& g, const Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY(), tip = r.size.height * 0.42f;
    g.beginPath();
    g.moveTo(x0, r.midY());
    g.addLineTo(x0 + tip, y0 + 0.5f);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * kPi, false);
    g.addLineTo(x0 + tip, y1 - 0.5f);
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

// A glossy face: a lit upper half over the body colour, an outline.
struct Look {
    Color top, bottom, edge;
    Color gloss = Color(1, 1, 1, 0.18f);
};

void glossy(Context& g, const std::function<void(Context&)>& shape, const Rect& r, const Look& k) {
    g.saveGState();
    shape(g);
    g.clip();
    g.drawLinearGradient(Gradient{{{0, k.top}, {1, k.bottom}}}, {0, r.minY()}, {0, r.maxY()});
    g.setFillColor(k.gloss);
    g.fillRect(Rect(r.minX(), r.minY(), r.size.width, r.size.height / 2));
    g.restoreGState();
    shape(g);
    g.setStrokeColor(k.edge);
    g.setLineWidth(1);
    g.strokePath();
}

void button(Context& g, const Rect& r, float radius, const Look& k) {
    glossy(g, [&](Context& c) { roundedRect(c, r, radius); }, r, k);
}

void triangle(Context& g, Point a, Point b, Point c, const Color& colour) {
    g.setFillColor(colour);
    g.addLines({a, b, c});
    g.closePath();
    g.fillPath();
}

// Navigation bar background, 340 x 44 (the bar's image view starts 10 points left).
void navBar(Context& g, bool black) {
    const Rect r(0, 0, 340, 44);
    if (black) {
        g.drawLinearGradient(Gradient{{{0, rgb(0x4A4A4E)}, {0.5f, rgb(0x2A2A2E)}, {0.5f, rgb(0x1E1E22)},
                                       {1, rgb(0x0C0C0E)}}},
                             {0, 0}, {0, 44});
        g.setFillColor(Color(1, 1, 1, 0.25f));
        g.fillRect(Rect(0, 0, r.size.width, 1));
        g.setFillColor(rgb(0x000000));
        g.fillRect(Rect(0, 43, r.size.width, 1));
    } else {
        // The white theme's bar is the brokerage red of its tint, so the white and
        // yellow title texts read on it as on the black bar.
        g.drawLinearGradient(Gradient{{{0, rgb(0xF0644A)}, {0.5f, rgb(0xDE3A1E)}, {0.5f, rgb(0xD52609)},
                                       {1, rgb(0xB21E05)}}},
                             {0, 0}, {0, 44});
        g.setFillColor(Color(1, 1, 1, 0.35f));
        g.fillRect(Rect(0, 0, r.size.width, 1));
        g.setFillColor(rgb(0x7A1403));
        g.fillRect(Rect(0, 43, r.size.width, 1));
    }
}

Look navButtonLook(bool black, bool down) {
    if (black)
        return down ? Look{rgb(0x2A2A2E), rgb(0x141416), rgb(0x000000), Color(1, 1, 1, 0.05f)}
                    : Look{rgb(0x5A5A60), rgb(0x2A2A2E), rgb(0x0A0A0A)};
    return down ? Look{rgb(0x9A1A05), rgb(0xB82209), rgb(0x5E0F02), Color(1, 1, 1, 0.05f)}
                : Look{rgb(0xEE6A52), rgb(0xC8260B), rgb(0x7A1403), Color(1, 1, 1, 0.3f)};
}

// Back button, 60 x 30 (the title sits over it).
void backButton(Context& g, bool black, bool down) {
    const Rect r(1, 1, 58, 28);
    glossy(g, [&](Context& c) { backShape(c, r, 5); }, r, navButtonLook(black, down));
}

// A page tile of faint vertical pinstripes over a base colour.
void pinstripes(Context& g, int size, const Color& base, const Color& stripe) {
    g.setFillColor(base);
    g.fillRect(Rect(0, 0, float(size), float(size)));
    g.setFillColor(stripe);
    for (int x = 0; x < size; x += 4)
        g.fillRect(Rect(float(x), 0, 1, float(size)));
}

// A triangle pointing down (or up) centred in `r`.
void arrow(Context& g, const Rect& r, float w, float h, bool up, const Color& c) {
    const float cx = r.midX(), cy = r.midY();
    if (up)
        triangle(g, {cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx, cy - h / 2}, c);
    else
        triangle(g, {cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx, cy + h / 2}, c);
}

// A key face as the numeric field's drop-down button has it (22 x 22).
void smallKey(Context& g, float w, float h, bool pressed) {
    const Rect face(2, 2, w - 4, h - 4);
    roundedRect(g, face.offsetBy(0, 1), 4);
    g.setFillColor(Color(0, 0, 0, 0.35f));
    g.fillPath();
    button(g, face, 4,
           pressed ? Look{rgb(0xD6DAE2), rgb(0x969CAA), rgb(0x606470), Color(1, 1, 1, 0.1f)}
                   : Look{rgb(0xFFFFFF), rgb(0xC8CAD0), rgb(0x787C84), Color(1, 1, 1, 0.2f)});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    // --- navigation bar, both themes ---
    ok &= write(dir, "QPVnavbarbg", 340, 44, [](Context& g) { navBar(g, true); });
    ok &= write(dir, "QPVnavbarbgwhite", 340, 44, [](Context& g) { navBar(g, false); });
    ok &= write(dir, "QPVnavbarbackbg", 60, 30, [](Context& g) { backButton(g, true, false); });
    ok &= write(dir, "QPVnavbarbackDownbg", 60, 30, [](Context& g) { backButton(g, true, true); });
    ok &= write(dir, "QPVnavbarbackbgwhite", 60, 30, [](Context& g) { backButton(g, false, false); });
    ok &= write(dir, "QPVnavbarbackDownbgwhite", 60, 30, [](Context& g) { backButton(g, false, true); });
    // Bar buttons: left 70 x 30, right 50 x 30, dark in both themes (white titles).
    ok &= write(dir, "QPVnavbarleftbg", 70, 30,
                [](Context& g) { button(g, Rect(1, 1, 68, 28), 5, navButtonLook(true, false)); });
    ok &= write(dir, "QPVnavbarleftDownbg", 70, 30,
                [](Context& g) { button(g, Rect(1, 1, 68, 28), 5, navButtonLook(true, true)); });
    ok &= write(dir, "QPVnavbarrightbg", 50, 30, [](Context& g) {
        button(g, Rect(1, 1, 48, 28), 5, Look{rgb(0xE8503A), rgb(0xB01E06), rgb(0x5A0E02)});
    });
    ok &= write(dir, "QPVnavbarrightDownbg", 50, 30, [](Context& g) {
        button(g, Rect(1, 1, 48, 28), 5, Look{rgb(0x9A1A04), rgb(0x6A1002), rgb(0x3A0800), Color(1, 1, 1, 0.05f)});
    });

    // --- toolbar: a pressed button's glow, 80 x 44 ---
    ok &= write(dir, "QPVtoolbarBG", 80, 44, [](Context& g) {
        roundedRect(g, Rect(3, 4, 74, 36), 6);
        g.setFillColor(Color(1, 1, 1, 0.22f));
        g.fillPath();
        roundedRect(g, Rect(3.5f, 4.5f, 73, 35), 6);
        g.setStrokeColor(Color(1, 1, 1, 0.35f));
        g.setLineWidth(1);
        g.strokePath();
    });

    // --- dialogs and settings ---
    ok &= write(dir, "QPVDialogButton2", 78, 38, [](Context& g) {
        button(g, Rect(1, 1, 76, 35), 7, Look{rgb(0xFFFFFF), rgb(0xD9DBE0), rgb(0x8E9198), Color(1, 1, 1, 0.3f)});
    });
    ok &= write(dir, "QPVSysSettingButton", 133, 38, [](Context& g) {
        button(g, Rect(1, 1, 131, 35), 7, Look{rgb(0xFDFDFD), rgb(0xCFD2D8), rgb(0x7E8188), Color(1, 1, 1, 0.3f)});
    });
    ok &= write(dir, "QPVDefaultBackground", 32, 32,
                [](Context& g) { pinstripes(g, 32, rgb(0xC5CCD4), rgb(0xBCC3CC)); });
    ok &= write(dir, "QPVTableGroupCellSectionWhite", 320, 34, [](Context& g) {
        g.drawLinearGradient(Gradient{{{0, rgb(0xF4F5F7)}, {1, rgb(0xE1E3E8)}}}, {0, 0}, {0, 34});
        g.setFillColor(rgb(0xD52609));
        g.fillRect(Rect(8, 8, 4, 18));
        g.setFillColor(rgb(0xC4C7CD));
        g.fillRect(Rect(0, 33, 320, 1));
    });
    // The server settings page: a soft vertical gradient with a lit top edge.
    ok &= write(dir, "QPVServerSetting", 320, 416, [](Context& g) {
        g.drawLinearGradient(Gradient{{{0, rgb(0xE9EDF2)}, {1, rgb(0xC9D0DA)}}}, {0, 0}, {0, 416});
        g.setFillColor(Color(1, 1, 1, 0.6f));
        g.fillRect(Rect(0, 0, 320, 1));
    });
    // Its "modify" button, 90 x 36, with a pencil.
    for (bool down : {false, true}) {
        ok &= write(dir, down ? "QPVServerSettingModify1" : "QPVServerSettingModify", 90, 36, [down](Context& g) {
            button(g, Rect(1, 1, 88, 33), 7,
                   down ? Look{rgb(0x1C4A96), rgb(0x2A63BE), rgb(0x0E2A5A), Color(1, 1, 1, 0.05f)}
                        : Look{rgb(0x6C9EE8), rgb(0x2A63BE), rgb(0x143A78)});
            g.saveGState();
            g.translate(45, 17);
            g.rotate(-0.7854f);
            g.setFillColor(Color::white());
            g.fillRect(Rect(-9, -2.5f, 14, 5));
            triangle(g, {5, -2.5f}, {5, 2.5f}, {9.5f, 0}, Color::white());
            g.setFillColor(rgb(0xF3C969));
            g.fillRect(Rect(-11, -2.5f, 2, 5));
            g.restoreGState();
        });
    }

    // --- report lists ---
    ok &= write(dir, "QPVReportContentBG", 320, 40, [](Context& g) {
        g.drawLinearGradient(Gradient{{{0, rgb(0x202226)}, {1, rgb(0x121316)}}}, {0, 0}, {0, 40});
        g.setFillColor(rgb(0x34363C));
        g.fillRect(Rect(0, 39, 320, 1));
    });
    ok &= write(dir, "QPVReportTitleBG", 320, 43, [](Context& g) {
        g.drawLinearGradient(Gradient{{{0, rgb(0x3C4656)}, {1, rgb(0x1C222C)}}}, {0, 0}, {0, 43});
        g.setFillColor(Color(1, 1, 1, 0.18f));
        g.fillRect(Rect(0, 0, 320, 1));
        g.setFillColor(rgb(0x000000));
        g.fillRect(Rect(0, 42, 320, 1));
        g.setFillColor(rgb(0x4E5868));
        for (float x : {80.0f, 160.0f, 240.0f})
            g.fillRect(Rect(x, 8, 1, 27));
    });
    ok &= write(dir, "QPVReportUpBG", 80, 32, [](Context& g) {
        button(g, Rect(3, 3, 74, 26), 5, Look{rgb(0xE84A36), rgb(0xB41C08), rgb(0x6A0E02)});
    });
    ok &= write(dir, "QPVReportDownBG", 80, 32, [](Context& g) {
        button(g, Rect(3, 3, 74, 26), 5, Look{rgb(0x3EB04A), rgb(0x1A7A24), rgb(0x0C4212)});
    });
    // The detail button of a report row: a blue disc with a chevron, 24 x 24.
    ok &= write(dir, "QPVBaseDetailLeft", 24, 24, [](Context& g) {
        g.setFillColor(Color(0, 0, 0, 0.4f));
        g.fillEllipseInRect(Rect(2, 3, 20, 20));
        g.setFillColor(rgb(0x2F6FD8));
        g.fillEllipseInRect(Rect(2, 2, 20, 20));
        g.setStrokeColor(Color::white());
        g.setLineWidth(1.5f);
        g.strokeEllipseInRect(Rect(2.75f, 2.75f, 18.5f, 18.5f));
        g.setLineWidth(2.5f);
        g.setLineCap(LineCap::Round);
        g.setLineJoin(LineJoin::Round);
        g.beginPath();
        g.moveTo(10, 7.5f);
        g.addLineTo(14.5f, 12);
        g.addLineTo(10, 16.5f);
        g.strokePath();
    });

    // --- trading screens ---
    ok &= write(dir, "QPVTradeBuySaleBG", 32, 32,
                [](Context& g) { pinstripes(g, 32, rgb(0x1D1D1D), rgb(0x232323)); });
    ok &= write(dir, "QPVTradeDateSelect", 32, 32,
                [](Context& g) { pinstripes(g, 32, rgb(0x1D1D1D), rgb(0x242424)); });
    ok &= write(dir, "QPVTradeDateSelectWhite", 32, 32,
                [](Context& g) { pinstripes(g, 32, rgb(0xF5F5F5), rgb(0xEDEDEF)); });
    // Account and stock pickers beside a field, 30 x 29.
    for (bool down : {false, true})
        ok &= write(dir, down ? "QPVTradeSelectAccount1" : "QPVTradeSelectAccount", 30, 29, [down](Context& g) {
            smallKey(g, 30, 29, down);
            arrow(g, Rect(2, 2, 26, 25), 10, 6, false, rgb(0x46464C));
        });
    // The price and volume step buttons' up arrow, the pair of the drop-down's 22 x 22.
    for (bool down : {false, true})
        ok &= write(dir, down ? "QPVTradeValueUp1" : "QPVTradeValueUp", 22, 22, [down](Context& g) {
            smallKey(g, 22, 22, down);
            triangle(g, {7, 13}, {15, 13}, {11, 8}, rgb(0x46464C));
        });
    // The stepper's field, 162 x 28, with room for a button at each end.
    ok &= write(dir, "QPVcontrolBackgroud", 162, 28, [](Context& g) {
        roundedRect(g, Rect(0.5f, 0.5f, 161, 27), 6);
        g.setFillColor(Color::white());
        g.fillPath();
        g.saveGState();
        roundedRect(g, Rect(0.5f, 0.5f, 161, 27), 6);
        g.clip();
        g.drawLinearGradient(Gradient{{{0, Color(0, 0, 0, 0.18f)}, {1, Color(0, 0, 0, 0)}}}, {0, 0}, {0, 5});
        g.restoreGState();
        roundedRect(g, Rect(0.5f, 0.5f, 161, 27), 6);
        g.setStrokeColor(rgb(0x8A8D94));
        g.setLineWidth(1);
        g.strokePath();
        g.setFillColor(rgb(0xC2C4CA));
        g.fillRect(Rect(33, 3, 1, 22));
        g.setFillColor(rgb(0xC2C4CA));
        g.fillRect(Rect(128, 3, 1, 22));
    });
    ok &= write(dir, "QPVdown", 27, 20, [](Context& g) {
        button(g, Rect(0.5f, 0.5f, 26, 19), 4, Look{rgb(0xFAFAFB), rgb(0xD4D6DB), rgb(0x8A8D94)});
        g.setFillColor(rgb(0x3A3A40));
        g.fillRect(Rect(8.5f, 9, 10, 2));
    });
    ok &= write(dir, "QPVup", 27, 20, [](Context& g) {
        button(g, Rect(0.5f, 0.5f, 26, 19), 4, Look{rgb(0xFAFAFB), rgb(0xD4D6DB), rgb(0x8A8D94)});
        g.setFillColor(rgb(0x3A3A40));
        g.fillRect(Rect(8.5f, 9, 10, 2));
        g.fillRect(Rect(12.5f, 5, 2, 10));
    });
    // The search keypad's erase key: a key with a left-pointing back-space mark, 30 x 30.
    for (bool down : {false, true})
        ok &= write(dir, down ? "QPVdelete_press" : "QPVdelete", 30, 30, [down](Context& g) {
            const Color ink = down ? Color::white() : rgb(0x4A4A50);
            if (down) {
                g.setFillColor(rgb(0xD52609));
                g.fillEllipseInRect(Rect(1, 1, 28, 28));
            }
            g.beginPath();
            g.moveTo(5, 15);
            g.addLineTo(11, 9);
            g.addLineTo(25, 9);
            g.addLineTo(25, 21);
            g.addLineTo(11, 21);
            g.closePath();
            g.setStrokeColor(ink);
            g.setLineWidth(1.6f);
            g.setLineJoin(LineJoin::Round);
            g.strokePath();
            g.setLineCap(LineCap::Round);
            g.strokeLine({14.5f, 12}, {20.5f, 18});
            g.strokeLine({20.5f, 12}, {14.5f, 18});
        });
    // The date buttons' combo look: a field end with a down arrow, 30 x 30.
    ok &= write(dir, "QPVBaseTextFieldCmbBG", 30, 30, [](Context& g) {
        button(g, Rect(1, 1, 28, 28), 5, Look{rgb(0xFFFFFF), rgb(0xDADCE1), rgb(0x8A8D94), Color(1, 1, 1, 0.3f)});
        arrow(g, Rect(1, 1, 28, 28), 12, 7, false, rgb(0x2A63BE));
    });
    return ok ? 0 : 1;
}
