#pragma once
// Timed morphs: components that turn one value (normally 0 to 1) into a visible change of
// their target (an alpha, a colour, vertex colours or positions, an active state). The base
// only names the operation; what moves the value is up to the caller: the morph's own timer, or
// a CurveTimerAnimation that drives a list of morphs along a curve.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class TimedMorphBase : public MonoBehaviour {
    ENGINE_COMPONENT(TimedMorphBase, MonoBehaviour)
public:
    // Morphs clamp the value to [0, 1] themselves, keep it and update their target (at once, or
    // on their next frame where the target needs one). Applying the same value again is
    // harmless. The base does nothing.
    virtual void Apply(float /*value*/) {}
};

// Drives its morphs with curve(progress); the progress follows its timer (started at start
// when PlayOnStart is set) or is set by hand while the timer is stopped.
class CurveTimerAnimation : public MonoBehaviour {
    ENGINE_COMPONENT(CurveTimerAnimation, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float get_Progress() const { return progress_; }
    // Clamped to [0, 1]; the next update applies it when it differs from the last applied.
    void set_Progress(float value);
    // As it comes, not clamped (a drive writes its own share of the way).
    void SetProgressDirect(float value) { progress_ = value; }

    // The timer that moves the progress: start it from outside to play (again).
    GameTimer& get_Timer() { return timer_; }

    AnimationCurve Curve;
    std::vector<Ref<TimedMorphBase>> Targets;
    bool PlayOnStart = false;
    float Duration = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    float progress_ = 0.0f;
    // Below any progress, so the first update always applies.
    float lastApplied_ = -1.0f;
    GameTimer timer_;
};

}  // namespace game
