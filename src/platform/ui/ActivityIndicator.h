#pragma once
#include "platform/core/Timer.h"
#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The spinning wheel: twelve spokes, the brightest going round once a second
// on the one clock while animating.
class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle s);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool h);
    // Which spoke is brightest now (0..11).
    int phase() const;

    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;

private:
    ActivityIndicatorStyle m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    double m_start = 0;
    core::Timer m_tick;
};

} // namespace ui
