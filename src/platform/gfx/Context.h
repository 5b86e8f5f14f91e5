#pragma once
// The 2-D graphics context every view draws with: a state stack, paths,
// stroke and fill, gradients, shadows, text and images over one drawing target.
// Coordinates are points, origin top-left, y down. Antialiasing is on.
//
// Contexts are made by the platform: the UI kit makes one over each drawing
// pass, an offscreen Canvas makes one over its bitmap. "The current context"
// exists only while a ContextScope is alive (during a drawing pass).
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"

#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

namespace detail {
struct ContextImpl;
}

enum class LineCap { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };
enum class FillRule { NonZero, EvenOdd };
enum class PathMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };

// The platform's blend-mode numbers. Hue, Saturation, Color, Luminosity and
// PlusDarker have no equivalent in our renderer and draw as Normal.
enum class BlendMode {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Darken = 4,
    Lighten = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    SoftLight = 8,
    HardLight = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    Clear = 16,
    Copy = 17,
    SourceIn = 18,
    SourceOut = 19,
    SourceAtop = 20,
    DestinationOver = 21,
    DestinationIn = 22,
    DestinationOut = 23,
    DestinationAtop = 24,
    XOR = 25,
    PlusDarker = 26,
    PlusLighter = 27,
};
// Any integer to a blend mode (outside 0..27: Normal).
BlendMode blendModeFromInt(int mode);

// Text drawing modes: how glyphs are painted, and whether they join the clip.
enum class TextMode {
    Fill = 0,
    Stroke = 1,
    FillStroke = 2,
    Invisible = 3,
    FillClip = 4,
    StrokeClip = 5,
    FillStrokeClip = 6,
    Clip = 7,
};

struct GradientStop {
    float location = 0; // 0..1
    Color color;
};
struct Gradient {
    std::vector<GradientStop> stops;
    static Gradient twoColor(Color from, Color to) { return {{{0, from}, {1, to}}}; }
};
// Gradient options: also paint before the start / after the end.
enum GradientDrawing : unsigned { GradientDrawsBeforeStart = 1u, GradientDrawsAfterEnd = 2u };

class Context {
public:
    explicit Context(std::unique_ptr<detail::ContextImpl> impl);
    Context(Context&&) noexcept;
    Context& operator=(Context&&) noexcept;
    ~Context();

    // The context of the drawing pass in progress, or null.
    static Context* current();

    // --- graphics state ---
    void saveGState();
    void restoreGState(); // ignored when nothing is saved
    int gstateDepth() const;

    void setStrokeColor(const Color& c);
    void setFillColor(const Color& c);
    Color strokeColor() const;
    Color fillColor() const;
    void setLineWidth(float w);
    float lineWidth() const;
    void setLineCap(LineCap c);
    void setLineJoin(LineJoin j);
    void setMiterLimit(float limit); // default 10
    // Dash lengths in absolute units (not scaled by the line width); an empty
    // list is a solid line.
    void setLineDash(float phase, const std::vector<float>& lengths);
    void setAlpha(float a); // global alpha 0..1
    float alpha() const;
    void setBlendMode(BlendMode m);
    void setShouldAntialias(bool on);
    // Shadow of what is drawn next: offset in points (y down), blur radius,
    // colour; a clear colour turns it off.
    void setShadow(Size offset, float blur, const Color& color);
    void clearShadow();

    // --- transform ---
    void translate(float tx, float ty);
    void scale(float sx, float sy);
    void rotate(float radians);
    void concat(const Transform& t);
    // From user space to the target's base space (points of the target).
    Transform ctm() const;

    // --- paths (the path is not part of the state; painting empties it) ---
    void beginPath();
    void moveTo(float x, float y);
    void addLineTo(float x, float y);
    // Arc around a centre from startAngle to endAngle (radians from +x towards
    // +y). clockwise = false sweeps with growing angle (which looks clockwise
    // on this y-down surface), true with falling angle: the platform's
    // convention in a top-left context. A line joins the arc to the current point.
    void addArc(float cx, float cy, float radius, float startAngle, float endAngle, bool clockwise);
    void addCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void addQuadCurveTo(float cx, float cy, float x, float y);
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addLines(const std::vector<Point>& points); // move to the first, lines to the rest
    void closePath();
    bool isPathEmpty() const;
    Point currentPoint() const; // (0, 0) without a path
    Rect pathBoundingBox() const;

    void fillPath(FillRule rule = FillRule::NonZero);
    void strokePath();
    void drawPath(PathMode mode);
    // Intersects the clip with the path (then empties it).
    void clip(FillRule rule = FillRule::NonZero);
    void clipToRect(const Rect& r);
    Rect clipBoundingBox() const;

    // --- shapes (their own path; the current path is left alone) ---
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void strokeRect(const Rect& r, float width);
    void clearRect(const Rect& r); // to transparent
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    void strokeLine(Point from, Point to);
    void strokeLineSegments(const std::vector<Point>& pairs);

    // --- gradients: fill the clip area (use clip() to bound them) ---
    void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options = 0);
    void drawRadialGradient(const Gradient& g, Point startCenter, float startRadius, Point endCenter,
                            float endRadius, unsigned options = 0);

    // --- text ---
    // The font of showText and the text position (a baseline point) it draws at.
    void setFont(const Font& f);
    Font font() const;
    void setTextDrawingMode(TextMode m);
    TextMode textDrawingMode() const;
    void setCharacterSpacing(float spacing); // extra points after each character
    void setTextPosition(float x, float y);
    Point textPosition() const;
    // Draws at the text position (baseline) in the context's font and moves the
    // position past the text; answers the advance.
    float showText(std::string_view utf8);

    // One line with its top-left corner at p (baseline = top + ascent), in the
    // fill colour and the current text mode; answers {advance, line height}.
    Size drawText(std::string_view utf8, Point p, const Font& font);
    // Word-wrapped in the rect (breaking inside a word only when it does not
    // fit a line), each line aligned; the first line is always drawn, later
    // ones only while they fit the rect's height. Answers {widest line,
    // height of the lines drawn}.
    Size drawText(std::string_view utf8, const Rect& rect, const Font& font,
                  TextAlignment align = TextAlignment::Left);
    // Measures as drawText(.., Point, ..) would draw, with the context's
    // character spacing; draws nothing.
    Size measureText(std::string_view utf8, const Font& font) const;

    // --- images (global alpha and blend mode apply) ---
    void drawImage(const Image& img, const Rect& r); // scaled into r
    void drawImage(const Image& img, Point p);       // at its own size
    // Left and right caps (points) drawn as they are, the middle stretched.
    void drawImageThreeSlice(const Image& img, const Rect& r, float leftCap, float rightCap);
    // A stretchable image: the left cap and the top cap (points) drawn as they
    // are, the one-point column after the left cap and the one-point row after
    // the top cap stretched to fill, the rest (right and bottom caps) as it is.
    // A cap of 0 scales the image along that axis instead. A rect smaller than
    // an axis's two caps shrinks them alike.
    void drawImageNineSlice(const Image& img, const Rect& r, float leftCap, float topCap);
    // A copy of the whole target as it is now (device pixels, target scale).
    // Drawing it back into this same target is not recorded (see Recorder).
    Image snapshot() const;
    // The target's size in points.
    Size targetSize() const;

    detail::ContextImpl& impl() const { return *m_impl; }

private:
    std::unique_ptr<detail::ContextImpl> m_impl;
};

// Makes a context the current one for its lifetime (nests).
class ContextScope {
public:
    explicit ContextScope(Context& c);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Context* m_previous;
};

} // namespace gfx
