#pragma once
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Cosmetic transitions of a whole view.
enum class AnimationTransition { None, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

// Called when a committed animation block has ended. `finished` is false when
// one of its animations was replaced by a later one (or removed) before its end;
// that call comes after the commit that replaced it.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate();
    virtual void animationWillStart(const std::string& name, void* context) {
        (void)name;
        (void)context;
    }
    virtual void animationDidStop(const std::string& name, bool finished, void* context) {
        (void)name;
        (void)finished;
        (void)context;
    }
};

using AnimationDidStop = std::function<void(const std::string& name, bool finished, void* context)>;
using AnimationWillStart = std::function<void(const std::string& name, void* context)>;

// A key-frame animation of a layer property; only "opacity" is animated. It
// changes what is shown, never the model value.
struct KeyframeAnimation {
    std::string keyPath = "opacity";
    std::vector<double> keyTimes; // 0..1, ascending; empty = evenly spaced
    std::vector<float> values;
    double duration = 0.25;
    // 0 or 1 = once; infinity = until removed.
    float repeatCount = 0;
    static constexpr float repeatForever() { return std::numeric_limits<float>::infinity(); }

    // The value at `t` seconds after the start (the last value once over).
    float valueAt(double t) const;
    bool isOverAt(double t) const;
};

} // namespace ui
