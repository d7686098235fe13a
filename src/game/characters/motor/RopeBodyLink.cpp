/*
 * Keeps a body's rigidbody state while it hangs on a rope and answers the rope's questions about
 * position and animation. Awake records whether the body was dynamic, and SetKinematic later
 * relies on that; the character variant answers from its controller instead of the transform.
 */
#include "game/characters/motor/RopeBodyLink.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/ropes/RopeBuilder.h"

namespace game {

void RopeBodyLink::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ReleaseDirection", ReleaseDirection);
}

void RopeBodyLink::Awake() {
    PathConstraint::Awake();
    body_ = GetComponent<Rigidbody>();
    // Read at wake, before a rope can make the body kinematic and hide its own state.
    if (body_) WasDynamic = !body_->isKinematic();
    // Carried by weight along the rope, not looking anywhere of its own, and kept at its depth.
    projectionMode = static_cast<int>(PathProjection::Point);
    pathMode = 1;
    keepX = false;
    keepZ = true;
}

void RopeBodyLink::SetKinematic(bool on) {
    if (body_ && (on || WasDynamic)) body_->set_isKinematic(on);
}

// Physics ignores forces on a kinematic body, so SetKinematic(false) has to come first on release.
void RopeBodyLink::ApplyReleaseForce(float strength) {
    if (body_ && !body_->isKinematic()) body_->AddForce(ReleaseDirection * strength, ForceMode::Impulse);
}

Ref<CharacterAnimBase> RopeBodyLink::GetAnimation() { return {}; }

void CharacterRopeBodyLink::Awake() {
    RopeBodyLink::Awake();
    controller_ = GetComponent<CharacterAnimBase>();
}

Ref<CharacterAnimBase> CharacterRopeBodyLink::GetAnimation() { return controller_; }

Vector3 CharacterRopeBodyLink::GetCurrentPosition() {
    return controller_ ? controller_->GetMotorPosition() : transform()->position();
}

// Zero when there is no controller, as both positions are then the transform's.
Vector3 CharacterRopeBodyLink::GetPositionOffset() { return GetCurrentPosition() - transform()->position(); }

}  // namespace game
