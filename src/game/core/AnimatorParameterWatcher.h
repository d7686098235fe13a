#pragma once
// Curve events: an animator float parameter whose curve crosses zero marks a moment of a clip
// (a footstep, a grab). The watcher reads the parameter once a frame and tells its owner when
// the sign changes, except in the first 5 per cent of a loop.
#include <string>

#include "engine/animation/Animator.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;

class AnimatorParameterWatcher {
public:
    AnimatorParameterWatcher(Ref<BasicAnimation> owner, Ref<engine::Animator> animator, std::string parameterName);

    // Once a frame, from the owner's per-frame step.
    void Update();
    const std::string& get_ParameterName() const { return parameterName_; }

private:
    Ref<BasicAnimation> owner_;
    Ref<engine::Animator> animator_;
    std::string parameterName_;
    float currentValue_ = 0.0f;
    // 0 until a value has been taken.
    float previousValue_ = 0.0f;
};

}  // namespace game
