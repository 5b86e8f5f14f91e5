#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {

// A horizontal slider: drag the thumb to choose a value between the minimum
// and the maximum; value changed is sent while dragging (continuous) or at the end.
class Slider : public Control {
public:
    explicit Slider(const Rect& frame = {});

    float value() const { return m_value; }
    void setValue(float v, bool animated = false);
    float minimumValue() const { return m_min; }
    void setMinimumValue(float v);
    float maximumValue() const { return m_max; }
    void setMaximumValue(float v);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool c) { m_continuous = c; }
    void setThumbImage(const gfx::Image& img) { m_thumb = img; setNeedsDisplay(); }
    void setMinimumTrackImage(const gfx::Image& img, float leftCap = 0);
    void setMaximumTrackImage(const gfx::Image& img, float leftCap = 0);

    Rect trackRectForBounds(const Rect& b) const;
    Rect thumbRectForBounds(const Rect& b, float value) const;

    bool beginTrackingWithTouch(const Touch& t, const Event* e) override;
    bool continueTrackingWithTouch(const Touch& t, const Event* e) override;
    void endTrackingWithTouch(const Touch* t, const Event* e) override;
    void drawRect(const Rect& rect) override;

private:
    float valueAt(float x) const;
    float m_value = 0, m_min = 0, m_max = 1;
    bool m_continuous = true;
    bool m_dragging = false;
    bool m_changed = false;
    float m_grabOffset = 0;
    gfx::Image m_thumb, m_minTrack, m_maxTrack;
    float m_minCap = 0, m_maxCap = 0;
};

} // namespace ui
