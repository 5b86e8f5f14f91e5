#pragma once
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;
namespace detail {
struct ViewAnimState;
class Renderer;
class AnimationEngine;
} // namespace detail

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle of the view tree. Views are shared-owned: a superview holds its
// subviews, and screens, timers and callbacks may hold a view too, so removing
// a view from its superview never destroys it while someone still holds it.
// Create views with std::make_shared.
//
// Geometry follows the model values; while an animation runs the screen shows
// the presentation values (presentationFrame() and friends).
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    ~View() override;

    // --- geometry (model values) ---
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return m_bounds; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    virtual void setCenter(Point center);
    const Transform& transform() const { return m_transform; }
    void setTransform(const Transform& t);
    // Where center() sits inside the view, in unit coordinates ((0.5, 0.5) = the middle).
    Point anchorPoint() const { return m_anchor; }
    void setAnchorPoint(Point p);

    // --- appearance ---
    float alpha() const { return m_alpha; }
    void setAlpha(float a);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool h);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool o) { m_opaque = o; }
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool c);
    const gfx::Color& backgroundColor() const { return m_background; }
    void setBackgroundColor(const gfx::Color& c);
    // The dark slate behind the screens that show the back of the app
    // (settings, forms, lists of the trading side).
    static constexpr gfx::Color viewFlipsideBackgroundColor() { return gfx::Color::fromRGB255(31, 33, 36); }
    // A pattern colour: the image tiled over the bounds from their top-left
    // corner, over the background colour (a null image: none).
    const gfx::Image& backgroundPatternImage() const { return m_pattern; }
    void setBackgroundPatternImage(const gfx::Image& img);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode m);

    // --- identity and input ---
    std::intptr_t tag() const { return m_tag; }
    void setTag(std::intptr_t t) { m_tag = t; }
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool e) { m_interaction = e; }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool e) { m_multipleTouch = e; }

    // --- hierarchy ---
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // The window the view is in (null when it is not in one).
    virtual Window* window() const;
    // Moves `view` (from any superview) to the top of this view's subviews.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(std::size_t i, std::size_t j);
    bool isDescendantOfView(const View* view) const;
    // Depth-first, this view first; null when none has the tag.
    View* viewWithTag(std::intptr_t tag);

    // Hooks around changes of the hierarchy.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

    // --- resizing and layout ---
    unsigned autoresizingMask() const { return m_autoresizing; }
    void setAutoresizingMask(unsigned m) { m_autoresizing = m; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool a) { m_autoresizesSubviews = a; }
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // --- coordinates (null view = the window) ---
    Point convertPointToView(Point p, const View* view) const;
    Point convertPointFromView(Point p, const View* view) const;
    Rect convertRectToView(const Rect& r, const View* view) const;
    Rect convertRectFromView(const Rect& r, const View* view) const;

    // --- hit-testing ---
    // The deepest visible, interactive view under `p` (in this view's
    // coordinates), or null. Hidden views, views with alpha below 0.01 and
    // views that do not take touches are skipped with their subviews.
    virtual View* hitTest(Point p, const Event* event);
    virtual bool pointInside(Point p, const Event* event) const;
    // Whether this view can receive touches at all (interaction enabled; a
    // control also needs to be enabled).
    virtual bool acceptsTouches() const { return m_interaction; }

    // --- drawing ---
    // Draws the view's content in its bounds coordinates, with the current
    // graphics context (gfx) set up; `rect` is the part that needs drawing.
    virtual void drawRect(const Rect& rect) { (void)rect; }
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);

    // --- responder chain: controller if one owns the view, else the superview ---
    Responder* nextResponder() const override;
    Responder* viewController() const { return m_controller; }
    // Set by a view controller on its root view; cleared by it when it lets go.
    void setViewController(Responder* controller) { m_controller = controller; }

    // --- presentation values (what is on screen while animations run) ---
    Point presentationCenter() const;
    Rect presentationBounds() const;
    float presentationAlpha() const;
    Transform presentationTransform() const;
    Rect presentationFrame() const;
    bool hasRunningAnimations() const;

    // --- view animations: begin/commit blocks, nestable ---
    static void beginAnimations(const std::string& name, void* context = nullptr);
    static void commitAnimations();
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    // The delegate is not owned; a destroyed delegate is simply not called.
    static void setAnimationDelegate(AnimationDelegate* delegate);
    static void setAnimationDidStopHandler(AnimationDidStop handler);
    static void setAnimationWillStartHandler(AnimationWillStart handler);
    static void setAnimationTransition(AnimationTransition transition, View* view, bool cache);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // --- layer animations (key-frame opacity) ---
    void addAnimation(const KeyframeAnimation& animation, const std::string& key);
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    bool hasAnimationForKey(const std::string& key) const;

protected:
    // Drawn after the subviews (scroll indicators and the like).
    virtual void drawOverlay(const Rect& rect) { (void)rect; }
    // Called when the bounds size changed: resizes subviews by their masks.
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    // Marks the area the view covers on screen for repainting.
    void invalidateVisual();

private:
    friend class Window;
    friend class detail::Renderer;
    friend class detail::AnimationEngine;

    void attach(const std::shared_ptr<View>& view, std::size_t index);
    // Highest index a new or moved subview may take (below a window's modal overlays).
    std::size_t modalFloor(const View* incoming) const;
    void detachSubview(View* v);
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow();
    void boundsSizeChanged(Size oldSize);
    // Transform from this view's bounds coordinates to its superview's.
    Transform toSuperview(bool presentation) const;
    Transform toWindow() const;
    // The screen area (window coordinates) covered by the view and unclipped subviews.
    Rect visualRectInWindow() const;
    Rect visualRectInSuperviewPresentation() const;
    bool isWindowView() const { return m_isWindow; }

    Point m_center;
    Rect m_bounds;
    Transform m_transform;
    Point m_anchor{0.5f, 0.5f};
    float m_alpha = 1;
    bool m_hidden = false;
    bool m_isWindow = false;
    bool m_opaque = true;
    bool m_clips = false;
    bool m_interaction = true;
    bool m_multipleTouch = false;
    bool m_autoresizesSubviews = true;
    bool m_needsLayout = true;
    unsigned m_autoresizing = AutoresizingNone;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    gfx::Color m_background;
    gfx::Image m_pattern;
    std::intptr_t m_tag = 0;
    View* m_superview = nullptr;
    Responder* m_controller = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::unique_ptr<detail::ViewAnimState> m_anim;
};

} // namespace ui
