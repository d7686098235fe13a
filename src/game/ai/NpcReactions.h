#pragma once
// The bools the non-player AIs raise on a character's animator, and the hit reaction a
// non-player character gives a character it runs into or bites: the front bool when the
// character faces the non-player character, else the back bool.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/Prelude.h"

namespace game {

// Only a bool the animator declares: an AI's bool is not every controller's, and asking for a
// missing one would warn every time.
inline bool HasAnimatorBool(const BasicAnimation& c, const char* name) {
    const Ref<Animator> animator = c.get_Animator();
    if (!animator) return false;
    for (const AnimatorControllerParameter& p : animator->parameters())
        if (p.name == name) return true;
    return false;
}

inline void SetAnimatorBool(BasicAnimation& c, const char* name, bool value) {
    if (HasAnimatorBool(c, name)) c.SetBool(name, value);
}

inline bool GetAnimatorBool(BasicAnimation& c, const char* name) { return HasAnimatorBool(c, name) && c.GetBool(name); }

inline bool FacesHitter(const Transform& target, const Transform& hitter) {
    const Vector3 forward = hitter.forward();
    const float v = Vector3::Dot(target.forward(), forward);
    const float i = Vector3::Dot((target.position() - hitter.position()).normalized(), forward);
    return (v < 0.0f && i > 0.0f) || (v >= 0.0f && i <= 0.0f);
}

inline void PlayHitReaction(CharacterAnimBase& target, const Transform& hitter, const char* frontBool, const char* backBool) {
    SetAnimatorBool(target, FacesHitter(*target.transform(), hitter) ? frontBool : backBool, true);
}

}  // namespace game
