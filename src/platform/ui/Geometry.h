/*
 * Value types for layout, hit-testing and drawing: points, sizes, rects, edge insets and affine
 * transforms. Operations return new values and leave their operands alone. Rect accepts negative
 * sizes; its min and max accessors put the edges in order, and the containment, overlap and union
 * tests build on them. Transform maps points, and maps a rect by way of its corners. Equality is
 * exact float comparison throughout, with no tolerance for rounding.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace ui {

// Geometry in float points, origin top-left, y down.
struct Point {
    float x = 0;
    float y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    friend constexpr bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr float x() const { return origin.x; }
    constexpr float y() const { return origin.y; }
    constexpr float width() const { return size.width; }
    constexpr float height() const { return size.height; }
    // Orders the edges when the width is negative: x 10 with width -4 gives minX 6 and maxX 10,
    // though isEmpty() is still true.
    constexpr float minX() const { return std::min(origin.x, origin.x + size.width); }
    constexpr float maxX() const { return std::max(origin.x, origin.x + size.width); }
    constexpr float minY() const { return std::min(origin.y, origin.y + size.height); }
    constexpr float maxY() const { return std::max(origin.y, origin.y + size.height); }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr Point center() const { return {midX(), midY()}; }
    // Written as !(w > 0) rather than w <= 0 so that a NaN size also counts as empty.
    constexpr bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }

    // Half-open on the far edges, as hit-testing expects.
    constexpr bool contains(Point p) const {
        // A point on a shared edge belongs to one neighbour only: x = 10 is outside (0, 0, 10, 10)
        // but inside (10, 0, 10, 10). A rect of zero width contains no point.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    constexpr bool contains(const Rect& r) const {
        // Far edges are included here, unlike for points, so a rect contains itself.
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    constexpr bool intersects(const Rect& r) const {
        // Strict comparisons: rects that only share an edge do not intersect.
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && r.maxX() > minX() && r.minY() < maxY() &&
               r.maxY() > minY();
    }
    // Empty (0,0,0,0) when they do not meet.
    constexpr Rect intersection(const Rect& r) const {
        if (!intersects(r))
            return {};
        // The larger near edges and smaller far edges bound the overlap: (0, 0, 10, 10) and (6, 4,
        // 10, 10) give (6, 4, 4, 6).
        float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // An empty rect does not widen the union.
    constexpr Rect united(const Rect& r) const {
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        // Covers the gap between the two as well: (0, 0, 10, 10) with (20, 5, 5, 5) gives (0, 0,
        // 25, 10).
        float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Moves both edges on each axis, hence the factor 2. Negative values grow the rect. Nothing is
    // clamped: (0, 0, 10, 10) inset by 6 is (6, 6, -2, -2), which isEmpty() reports as empty.
    constexpr Rect insetBy(float dx, float dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    constexpr Rect offsetBy(float dx, float dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.origin == b.origin && a.size == b.size;
    }
};

struct EdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    friend constexpr bool operator==(const EdgeInsets& a, const EdgeInsets& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    }
};

// Positive insets move each edge inwards: (0, 0, 100, 40) with top 2, left 10, bottom 4, right 20
// gives (10, 2, 70, 34). Insets larger than the rect leave a negative size.
inline constexpr Rect insetRect(const Rect& r, const EdgeInsets& e) {
    return {r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right,
            r.size.height - e.top - e.bottom};
}

// Affine transform [a b 0; c d 0; tx ty 1], applied as p' = (a x + c y + tx, b x + d y + ty).
struct Transform {
    // The defaults form the identity, which is why `return {}` means identity below.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static constexpr Transform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // With y pointing down, a positive angle turns clockwise on screen: a quarter turn takes (1,
    // 0) to (0, 1), give or take rounding.
    static Transform rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    constexpr bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // this, then t.
    constexpr Transform concat(const Transform& t) const {
        // Order matters: scale(2, 2).concat(translation(10, 0)) takes x = 1 to 12, while the
        // reverse order takes it to 22.
        return {a * t.a + b * t.c,        a * t.b + b * t.d,        c * t.a + d * t.c,
                c * t.b + d * t.d,        tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Identity when not invertible.
    constexpr Transform inverted() const {
        // Zero when the transform flattens the plane, as scale(0, 1) does. For scale 2 with tx 10,
        // det is 4 and the inverse has a = 0.5 and tx = -5, taking 12 back to 1.
        float det = a * d - b * c;
        if (det == 0)
            return {};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Bounding box of a transformed rect.
    Rect apply(const Rect& r) const {
        // Under rotation each corner can become an extreme, so all four are mapped: a quarter turn
        // takes (0, 0, 10, 20) to about (-20, 0, 20, 10).
        Point p[4] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                      apply(Point{r.maxX(), r.maxY()})};
        // Starts from a real corner, not from zero, which would stretch the box to the origin.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    friend constexpr bool operator==(const Transform& l, const Transform& r) {
        return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.tx == r.tx && l.ty == r.ty;
    }
};

} // namespace ui
