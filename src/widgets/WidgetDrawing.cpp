#include "widgets/WidgetDrawing.h"

#include <algorithm>

namespace widgets {

void addFieldOutline(gfx::Context& g, float w, float h, float c, float radius, bool squareRight, float edge) {
    g.moveTo(c - radius, c);
    g.addArc(c, c, radius, kPi, 1.5f * kPi, false);
    if (squareRight) {
        g.addLineTo(w, edge);
        g.addLineTo(w, h - edge);
    } else {
        g.addArc(w - c, c, radius, 1.5f * kPi, 2 * kPi, false);
        g.addArc(w - c, h - c, radius, 0, 0.5f * kPi, false);
    }
    g.addArc(c, h - c, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

void addRoundedRect(gfx::Context& g, const ui::Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    radius = std::max(0.0f, std::min({radius, r.width() / 2, r.height() / 2}));
    g.moveTo(x0, y0 + radius);
    g.addArc(x0 + radius, y0 + radius, radius, kPi, 1.5f * kPi, false);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * kPi, false);
    g.addArc(x0 + radius, y1 - radius, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

void addRightRoundedRect(gfx::Context& g, const ui::Rect& r, float e) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    e = std::max(0.0f, std::min({e, r.width(), r.height() / 2}));
    g.moveTo(x0, y0);
    g.addArc(x1 - e, y0 + e, e, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - e, y1 - e, e, 0, 0.5f * kPi, false);
    g.addLineTo(x0, y1);
    g.closePath();
}

namespace {

struct Band {
    float src0, src1; // in image points
    float dst0, dst1; // in the destination
};

// Up to three bands of one axis: cap, one stretched point, cap.
int bands(float imageSize, float destSize, float cap, Band out[3]) {
    const float far = imageSize - cap - 1;
    if (cap <= 0 || far < 0 || destSize < cap + far) {
        out[0] = {0, imageSize, 0, destSize};
        return 1;
    }
    out[0] = {0, cap, 0, cap};
    out[1] = {cap, cap + 1, cap, destSize - far};
    out[2] = {cap + 1, imageSize, destSize - far, destSize};
    return 3;
}

} // namespace

void drawStretchableImage(gfx::Context& g, const gfx::Image& img, const ui::Rect& r, float leftCap,
                          float topCap) {
    if (img.isNull() || r.isEmpty())
        return;
    const gfx::Size s = img.size();
    if (topCap <= 0) {
        if (leftCap > 0)
            g.drawImageThreeSlice(img, r, leftCap, std::max(0.0f, s.width - leftCap - 1));
        else
            g.drawImage(img, r);
        return;
    }
    Band bx[3], by[3];
    const int nx = bands(s.width, r.width(), leftCap, bx);
    const int ny = bands(s.height, r.height(), topCap, by);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const Band& x = bx[i];
            const Band& y = by[j];
            if (x.src1 <= x.src0 || y.src1 <= y.src0 || x.dst1 <= x.dst0 || y.dst1 <= y.dst0)
                continue;
            const float kx = (x.dst1 - x.dst0) / (x.src1 - x.src0);
            const float ky = (y.dst1 - y.dst0) / (y.src1 - y.src0);
            g.saveGState();
            g.clipToRect(ui::Rect(r.x() + x.dst0, r.y() + y.dst0, x.dst1 - x.dst0, y.dst1 - y.dst0));
            g.drawImage(img, ui::Rect(r.x() + x.dst0 - x.src0 * kx, r.y() + y.dst0 - y.src0 * ky,
                                      s.width * kx, s.height * ky));
            g.restoreGState();
        }
}

} // namespace widgets
