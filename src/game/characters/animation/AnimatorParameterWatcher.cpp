#include "game/characters/animation/AnimatorParameterWatcher.h"

#include "engine/math/Mathf.h"
#include "game/characters/animation/BasicAnimation.h"

namespace game {

AnimatorParameterWatcher::AnimatorParameterWatcher(const Ref<BasicAnimation>& owner, const Ref<Animator>& animator,
                                                   const std::string& parameterName)
    : animator_(animator), owner_(owner), parameterName_(parameterName),
      parameterHash_(Animator::StringToHash(parameterName)) {}

void AnimatorParameterWatcher::Update() {
    currentValue_ = animator_->GetFloat(parameterHash_);
    if (previousValue_ == 0.0f) {
        previousValue_ = currentValue_;
        return;
    }
    // A crossing in the first 5 per cent of a loop is the curve starting over, not an event.
    if (Mathf::Sign(currentValue_) != Mathf::Sign(previousValue_) && owner_->GetNormalizedTimeLoop() > 0.05f)
        owner_->RaiseEvent(parameterName_);
    previousValue_ = currentValue_;
}

}  // namespace game
