#pragma once
#include "platform/core/Timer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;

// Not a Trackable: a table's delegate is a scroll view delegate as well, and
// one object must not carry two of those bases. It has its own life token.
class ScrollViewDelegate {
public:
    ScrollViewDelegate() : m_scrollToken(std::make_shared<char>(0)) {}
    ScrollViewDelegate(const ScrollViewDelegate&) : ScrollViewDelegate() {}
    ScrollViewDelegate& operator=(const ScrollViewDelegate&) { return *this; }
    virtual ~ScrollViewDelegate() = default;
    std::weak_ptr<const void> scrollDelegateToken() const { return m_scrollToken; }
    virtual void scrollViewDidScroll(ScrollView& sv) { (void)sv; }
    virtual void scrollViewWillBeginDragging(ScrollView& sv) { (void)sv; }
    virtual void scrollViewDidEndDragging(ScrollView& sv, bool willDecelerate) {
        (void)sv;
        (void)willDecelerate;
    }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& sv) { (void)sv; }
    // A paging view settling on its page after the finger let go (and a wheel
    // step of a paging view, which turns a page at once).
    virtual void scrollViewWillBeginDecelerating(ScrollView& sv) { (void)sv; }
    virtual void scrollViewDidEndDecelerating(ScrollView& sv) { (void)sv; }

private:
    std::shared_ptr<char> m_scrollToken;
};

enum class ScrollIndicatorStyle { Default, Black, White };

// A view whose bounds origin is the content offset: subviews are the content,
// laid out in content coordinates. Dragging (mouse or finger) and the wheel
// scroll it; a drag that starts on a subview takes the touch away from that
// subview (touchesCancelled) once it has moved far enough to be a scroll.
class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point p, bool animated = false);
    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& e);
    // Makes `rect` (content coordinates) visible with the least movement.
    void scrollRectToVisible(const Rect& rect, bool animated = false);

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool e) { m_scrollEnabled = e; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool e) { m_paging = e; }
    bool canCancelContentTouches() const { return m_canCancel; }
    void setCanCancelContentTouches(bool c) { m_canCancel = c; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool e) { m_directionalLock = e; }
    bool alwaysBounceVertical() const { return m_bounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_bounceVertical = b; }

    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool s) { m_showsVertical = s; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool s) { m_showsHorizontal = s; }
    ScrollIndicatorStyle indicatorStyle() const { return m_indicatorStyle; }
    void setIndicatorStyle(ScrollIndicatorStyle s) { m_indicatorStyle = s; }
    EdgeInsets scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const EdgeInsets& e) { m_indicatorInsets = e; }
    // Shows the indicators for a moment.
    void flashScrollIndicators();
    bool indicatorsVisible() const { return m_indicatorsShown; }

    bool isDragging() const { return m_dragging; }
    bool isTracking() const { return m_tracking; }
    // Settling on a page after a drag.
    bool isDecelerating() const { return m_decelerating; }

    // Not owned; a delegate that is gone is no longer called.
    ScrollViewDelegate* delegate() const;
    void setDelegate(ScrollViewDelegate* d);

    // The offsets the content may take.
    Point minContentOffset() const;
    Point maxContentOffset() const;

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

    // Kit internals: the window asks before giving a content touch to the scroll view.
    bool shouldTakeOverTouch(const Touch& t) const;
    void beginDraggingTouch(const Touch& t);
    void scrollByWheel(float dx, float dy);

protected:
    void drawOverlay(const Rect& rect) override;

private:
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clampOffset(Point p) const;
    void applyOffset(Point p);
    void endDragging();
    void decelerateTo(Point target);
    void showIndicators();
    void hideIndicatorsLater();

    Size m_contentSize;
    EdgeInsets m_inset;
    EdgeInsets m_indicatorInsets;
    bool m_scrollEnabled = true;
    bool m_paging = false;
    bool m_canCancel = true;
    bool m_directionalLock = false;
    bool m_bounceVertical = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_indicatorsShown = false;
    bool m_dragging = false;
    bool m_tracking = false;
    bool m_decelerating = false;
    ScrollIndicatorStyle m_indicatorStyle = ScrollIndicatorStyle::Default;
    // The delegate for one call: held alive when it is a view or a screen.
    struct HeldDelegate {
        ScrollViewDelegate* p = nullptr;
        std::shared_ptr<const void> keep;
        ScrollViewDelegate* operator->() const { return p; }
        explicit operator bool() const { return p != nullptr; }
    };
    HeldDelegate lockDelegate() const;
    ScrollViewDelegate* m_delegate = nullptr;
    std::weak_ptr<const void> m_delegateToken;
    const Touch* m_dragTouch = nullptr;
    Point m_dragStartOffset;
    Point m_dragStartLocation; // window coordinates
    core::Timer m_hideTimer;
};

} // namespace ui
