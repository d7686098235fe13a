#pragma once
// Watches one float parameter of an animator for a character animation component and tells it
// when the parameter changes sign: animation clips mark moments (a footstep, a grab) with
// curves that cross zero.
#include <string>

#include "engine/animation/Animator.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;

class AnimatorParameterWatcher {
public:
    AnimatorParameterWatcher(const Ref<BasicAnimation>& owner, const Ref<Animator>& animator,
                             const std::string& parameterName);

    // Once per frame, from the owner's per-frame step.
    void Update();

    const std::string& get_ParameterName() const { return parameterName_; }
    float get_CurrentValue() const { return currentValue_; }
    float get_PreviousValue() const { return previousValue_; }

private:
    Ref<Animator> animator_;
    Ref<BasicAnimation> owner_;
    std::string parameterName_;
    int parameterHash_ = 0;  // hashed once: the name is read every frame
    float currentValue_ = 0.0f;
    float previousValue_ = 0.0f;  // 0 until a value has been taken
};

}  // namespace game
