// Draws the report grid's and the charts' skin images with the platform's
// graphics layer and writes them as <name>@2x.png into the folder given on
// the command line (resources/images). Run once when the artwork changes;
// the PNGs are committed, the build never runs this.
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace gfx;

namespace {

constexpr float kScale = 2; // sharp on the 2x window

const Color kButtonTop = Color::fromRGB255(96, 96, 104);
const Color kButtonBottom = Color::fromRGB255(44, 44, 50);
const Color kEdge = Color::fromRGB255(140, 140, 150);
const Color kArrow = Color::fromRGB255(235, 235, 240);

void roundedRect(Context& g, const Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    const float pi = 3.14159265f;
    g.beginPath();
    g.addArc(x0 + radius, y0 + radius, radius, pi, 1.5f * pi, false);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * pi, 2 * pi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * pi, false);
    g.addArc(x0 + radius, y1 - radius, radius, 0.5f * pi, pi, false);
    g.closePath();
}

// A dark rounded button with a vertical sheen.
void button(Context& g, const Rect& r) {
    g.saveGState();
    roundedRect(g, r.insetBy(0.5f, 0.5f), 3);
    g.clip();
    g.drawLinearGradient(Gradient::twoColor(kButtonTop, kButtonBottom), {0, r.minY()}, {0, r.maxY()}, 3);
    g.restoreGState();
    roundedRect(g, r.insetBy(0.5f, 0.5f), 3);
    g.setStrokeColor(kEdge);
    g.setLineWidth(1);
    g.strokePath();
}

// A filled triangle pointing in a direction: 0 up, 1 down, 2 left, 3 right.
void arrow(Context& g, const Rect& box, int dir, const Color& c) {
    const float cx = box.midX(), cy = box.midY(), w = box.width() / 2, h = box.height() / 2;
    Point p[3];
    switch (dir) {
    case 0: p[0] = {cx, cy - h}, p[1] = {cx + w, cy + h}, p[2] = {cx - w, cy + h}; break;
    case 1: p[0] = {cx, cy + h}, p[1] = {cx + w, cy - h}, p[2] = {cx - w, cy - h}; break;
    case 2: p[0] = {cx - w, cy}, p[1] = {cx + w, cy - h}, p[2] = {cx + w, cy + h}; break;
    default: p[0] = {cx + w, cy}, p[1] = {cx - w, cy - h}, p[2] = {cx - w, cy + h}; break;
    }
    g.setFillColor(c);
    g.addLines({p[0], p[1], p[2]});
    g.closePath();
    g.fillPath();
}

bool write(const std::string& dir, const std::string& name, int w, int h, const std::function<void(Context&)>& draw) {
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // Row-page and column-page buttons of the report grid (16 x 16 points).
    const char* names[] = {"QPVReportUp", "QPVReportDown", "QPVReportLeft", "QPVReportRight"};
    for (int dir4 = 0; dir4 < 4; ++dir4)
        ok &= write(dir, names[dir4], 16, 16, [dir4](Context& g) {
            button(g, {0, 0, 16, 16});
            arrow(g, {4, 5, 8, 6}, dir4, kArrow);
        });
    // The scroll thumb of the grid's page track (16 x 24 points).
    ok &= write(dir, "QPVReportSep", 16, 24, [](Context& g) {
        roundedRect(g, {3.5f, 0.5f, 9, 23}, 4.5f);
        g.setFillColor(Color::fromRGB255(150, 150, 160));
        g.setStrokeColor(Color::fromRGB255(210, 210, 220));
        g.drawPath(PathMode::FillStroke);
        g.setStrokeColor(Color::fromRGB255(100, 100, 110));
        for (float y : {9.5f, 12.0f, 14.5f})
            g.strokeLine({6, y}, {10, y});
    });
    // Sort direction marks beside a column head (10 x 12 points).
    ok &= write(dir, "QPVReportSortUp", 10, 12,
                [](Context& g) { arrow(g, {1, 3, 8, 6}, 0, Color::fromRGB255(255, 204, 0)); });
    ok &= write(dir, "QPVReportSortDown", 10, 12,
                [](Context& g) { arrow(g, {1, 3, 8, 6}, 1, Color::fromRGB255(255, 204, 0)); });
    // Information marker on the intraday chart (17 x 17 points).
    ok &= write(dir, "QPVRealInfo", 17, 17, [](Context& g) {
        g.setFillColor(Color::fromRGB255(255, 204, 0));
        g.setStrokeColor(Color::fromRGB255(120, 80, 0));
        g.setLineWidth(1);
        g.addEllipseInRect({2.5f, 2.5f, 12, 12});
        g.drawPath(PathMode::FillStroke);
        g.setFillColor(Color::fromRGB255(120, 80, 0));
        g.fillRect({7.75f, 7.5f, 1.5f, 5});
        g.fillEllipseInRect({7.5f, 4.75f, 2, 2});
    });
    // Inner background tile (32 x 32 points): a dark vertical gradient.
    ok &= write(dir, "QPVInnerBack", 32, 32, [](Context& g) {
        g.drawLinearGradient(Gradient::twoColor(Color::fromRGB255(30, 30, 36), Color::fromRGB255(8, 8, 12)), {0, 0},
                             {0, 32}, 3);
        g.setStrokeColor(Color::fromRGB255(48, 48, 56));
        g.setLineWidth(0.5f);
        g.strokeLine({0, 0.25f}, {32, 0.25f});
    });
    return ok ? 0 : 1;
}
