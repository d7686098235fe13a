#include "game/core/TimedMorphBase.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace game {

void CurveTimerAnimation::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Targets", Targets);
    r.Field("PlayOnStart", PlayOnStart);
    r.Field("Duration", Duration);
}

void CurveTimerAnimation::set_Progress(float value) { progress_ = Mathf::Clamp01(value); }

void CurveTimerAnimation::Start() {
    if (PlayOnStart) timer_.Start();
}

void CurveTimerAnimation::Update() {
    if (timer_.IsRunning() && !Mathf::Approximately(Duration, 0.0f)) {
        if (timer_.HasElapsedAny(Duration)) {
            timer_.Stop();
            progress_ = 1.0f;
        } else {
            progress_ = Mathf::Clamp01(timer_.get_Elapsed() / Duration);
        }
    }
    if (Mathf::Approximately(progress_, lastApplied_)) return;
    const float progress = Mathf::Clamp01(progress_);
    const float value = Curve.Evaluate(progress);
    // A target may change the list (or destroy itself or others) from its Apply.
    const std::vector<Ref<TimedMorphBase>> targets = Targets;
    for (const Ref<TimedMorphBase>& target : targets)
        if (TimedMorphBase* morph = target.get()) morph->Apply(value);
    // Only reached when no target threw: a fault leaves the progress to be applied again.
    lastApplied_ = progress_;
}

}  // namespace game
