/*
 * Compares an animator parameter with its value from the update before and raises the owner's
 * event on a change of sign.
 */
#include "game/core/AnimatorParameterWatcher.h"

#include "game/characters/animation/BasicAnimation.h"

namespace game {

AnimatorParameterWatcher::AnimatorParameterWatcher(Ref<BasicAnimation> owner, Ref<engine::Animator> animator,
                                                   std::string parameterName)
    : owner_(std::move(owner)), animator_(std::move(animator)), parameterName_(std::move(parameterName)) {}

void AnimatorParameterWatcher::Update() {
    currentValue_ = animator_->GetFloat(parameterName_);
    const float previous = previousValue_;
    previousValue_ = currentValue_;
    // A previous value of exactly 0 raises nothing, which covers the first update; -0.2 followed
    // by 0.3 does count.
    if (previous == 0.0f || Mathf::Sign(currentValue_) == Mathf::Sign(previous)) return;
    if (owner_->GetNormalizedTimeLoop() > BasicAnimation::kCurveEventMinLoopTime) owner_->RaiseEvent(parameterName_);
}

}  // namespace game
