#pragma once
#include "platform/ui/View.h"

namespace ui {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

// A bar filled from the left by progress 0..1.
class ProgressView : public View {
public:
    explicit ProgressView(const Rect& frame = {}, ProgressViewStyle style = ProgressViewStyle::Default);

    float progress() const { return m_progress; }
    // Clamped to 0..1.
    void setProgress(float p);
    ProgressViewStyle style() const { return m_style; }
    void setStyle(ProgressViewStyle s);
    void drawRect(const Rect& rect) override;

private:
    float m_progress = 0;
    ProgressViewStyle m_style;
};

} // namespace ui
