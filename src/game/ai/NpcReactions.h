#pragma once
// The hit reaction a non-player character gives a character it runs into or bites: the front
// bool when the character faces the non-player character, else the back bool.
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/Prelude.h"

namespace game {

inline bool FacesHitter(const Transform& target, const Transform& hitter) {
    const Vector3 forward = hitter.forward();
    const float v = Vector3::Dot(target.forward(), forward);
    const float i = Vector3::Dot((target.position() - hitter.position()).normalized(), forward);
    return (v < 0.0f && i > 0.0f) || (v >= 0.0f && i <= 0.0f);
}

inline void PlayHitReaction(CharacterAnimBase& target, const Transform& hitter, const char* frontBool, const char* backBool) {
    if (target.get_Animator()) target.SetBool(FacesHitter(*target.transform(), hitter) ? frontBool : backBool, true);
}

}  // namespace game
