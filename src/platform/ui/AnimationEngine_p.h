#pragma once
// Kit-internal: the engine behind View's animation blocks and layer animations.
#include "platform/core/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
namespace detail {

enum class AnimProp { Center, Bounds, Alpha, Transform, Transition };

struct AnimValue {
    Point point;
    Rect rect;
    float number = 0;
    Transform transform;
};

// One committed block.
struct AnimGroup {
    std::string name;
    void* context = nullptr;
    AnimationDelegate* delegate = nullptr;
    AnimationDidStop didStop;
    AnimationWillStart willStart;
    int live = 0;
    bool interrupted = false;
    bool done = false;
    core::Timer endTimer;
};

struct PropAnim {
    AnimProp prop = AnimProp::Center;
    AnimValue from, to;
    double start = 0;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    AnimationTransition transition = AnimationTransition::None;
    std::shared_ptr<AnimGroup> group;
};

struct LayerAnim {
    KeyframeAnimation animation;
    double start = 0;
    core::Timer endTimer;
};

struct ViewAnimState {
    std::vector<PropAnim> props;
    std::map<std::string, LayerAnim> layers;
    // The screen area last painted while animating (window coordinates).
    Rect lastVisual;
    bool empty() const { return props.empty() && layers.empty(); }
};

class AnimationEngine {
public:
    static AnimationEngine& shared();

    // --- blocks ---
    void begin(const std::string& name, void* context);
    void commit();
    bool isRecording() const { return m_enabled && !m_blocks.empty(); }
    // Before a model change of `prop` inside a block: remembers where it starts.
    void record(View* view, AnimProp prop);
    // A change outside any block ends a running animation of that property.
    void cancel(View* view, AnimProp prop);
    struct Block;
    Block* top() { return m_blocks.empty() ? nullptr : &m_blocks.back(); }
    void setDuration(double d);
    void setDelay(double d);
    void setCurve(AnimationCurve c);
    void setBeginsFromCurrentState(bool b);
    void setDelegate(AnimationDelegate* d);
    void setDidStop(AnimationDidStop f);
    void setWillStart(AnimationWillStart f);
    void setTransition(AnimationTransition t, View* view);
    void setEnabled(bool e) { m_enabled = e; }
    bool enabled() const { return m_enabled; }

    // --- layer animations ---
    void addLayer(View* view, const KeyframeAnimation& a, const std::string& key);
    void removeLayer(View* view, const std::string& key);
    void removeAllLayers(View* view);
    bool hasLayer(const View* view, const std::string& key) const;

    // --- reading ---
    bool presentation(const View* view, AnimProp prop, AnimValue& out) const;
    bool layerOpacity(const View* view, float& out) const;
    // Horizontal squeeze of a running flip transition (1 = none).
    float transitionScale(const View* view) const;
    bool isAnimating(const View* view) const;
    // Marks what animated views in `w` cover now and covered at the last paint.
    void invalidateAnimated(Window* w);

    void viewDestroyed(View* view);
    void delegateDestroyed(AnimationDelegate* d);
    // Drops every animation and open block without calling anyone (test fixtures).
    void reset();

    struct Block {
        std::string name;
        void* context = nullptr;
        double duration = 0.2;
        double delay = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        bool fromCurrent = false;
        AnimationDelegate* delegate = nullptr;
        AnimationDidStop didStop;
        AnimationWillStart willStart;
        AnimationTransition transition = AnimationTransition::None;
        std::weak_ptr<View> transitionView;
        struct Rec {
            std::weak_ptr<View> view;
            View* raw = nullptr;
            AnimProp prop;
            AnimValue from;
        };
        std::vector<Rec> recs;
    };

private:
    ViewAnimState& state(View* v);
    void dropIfEmpty(View* v);
    void interrupt(View* v, std::size_t index);
    void finishGroup(const std::shared_ptr<AnimGroup>& g);
    static void deliverStop(const std::shared_ptr<AnimGroup>& g, bool finished);
    void ensureTicker();

    std::vector<Block> m_blocks;
    std::set<View*> m_animated;
    std::set<AnimGroup*> m_groups;
    // Interrupted groups whose stop is still to be delivered: a delegate that dies
    // meanwhile must be forgotten by them too.
    std::vector<std::weak_ptr<AnimGroup>> m_stopping;
    bool m_enabled = true;
    core::Timer m_ticker;
};

AnimValue currentValue(const View* v, AnimProp prop, bool presentation);
float curveValue(AnimationCurve c, double t);

} // namespace detail
} // namespace ui
