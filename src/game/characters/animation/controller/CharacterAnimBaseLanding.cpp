// CharacterAnimBase: around leaving and touching the ground. The late-jump window after walking
// off an edge, the ground probe of a falling player who asks for a jump, the fall bool, sliding
// down slide zones (CharacterSlideDrive), a short step backwards with a ground snap, and the pull zones. The landing
// itself and the reset of the air flags are with the jumps (CharacterAnimBaseMotion.cpp).
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

// ---- the tuning fields of the shared states' half -----------------------------------------

void CharacterAnimBase::ReflectStateFields(Reflector& r) {
    r.Field("turnRate", slope_.turnRate);
    r.Field("realignThreshold", slope_.realignThreshold);
    r.Field("noRevertTurnThreshold", slope_.noRevertTurnThreshold);
    r.Field("sideTurnRate", slope_.sideTurnRate);
    r.Field("groundProbeEnabled", groundProbeEnabled);
    r.Field("groundProbeLength", groundProbeLength);
    r.Field("slideMinSpeed", slideDrive_.slideMinSpeed);
    r.Field("slideDefaultSpeed", slideDrive_.slideDefaultSpeed);
    r.Field("slideSlopeAngle", slideDrive_.slideSlopeAngle);
    r.Field("slideNormalLimit", slideDrive_.slideNormalLimit);
    r.Field("stepBackSpeed", stepBackSpeed);
    r.Field("airStuckTime", airStuckTime);
    r.Field("airFlatContactLimit", airFlatContactLimit);
    r.Field("pullUpWindow", pullUpWindow);
    r.Field("windResistFactor", windResistFactor);
    r.Field("inputActionEnabled", inputActionEnabled);
    r.Field("ledgeClimbEnabled", ledges_.ledgeClimbEnabled);
    r.Field("ledgeReachY", ledges_.ledgeReachY);
    r.Field("extendedMotion", extendedMotion);
}

// ---- the late jump -----------------------------------------------------------------------

void CharacterAnimBase::StartLaunchWindow() {
    if (!launchResetEnabled) return;
    launchSpeedOverride = Motor().get_AirHorizontalSpeed();
    launchResetTimer_.Start();
    TraceController("late-jump window opened");
}

void CharacterAnimBase::TryLateJump() {
    if (airborneFlag) return;
    if (!launchResetTimer_.IsRunning() || !launchResetEnabled || !WantsJump()) return;
    SetBool(kLateJumpParameter, true);
    Motor().set_VerticalSpeed(0.0f);
    launchResetTimer_.Stop();
    TraceController("late jump");
}

// ---- the ground probe and the fall bool --------------------------------------------------

void CharacterAnimBase::ProbeGroundBelow() {
    if (!groundProbeEnabled) return;
    // Asked before the jump request, so that an AI's request is not used up here.
    if (IPlayableCharacter* source = InputProvider.get(); source != nullptr && source->IsAIControlled()) return;
    if (!airborneFlag || !pastApex || !WantsJump()) return;
    if (Physics::Raycast(GetProbeOrigin(), Vector3::down, groundProbeLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
        groundBelowFlag = true;
}

bool CharacterAnimBase::TrySetFallBool() {
    if (CharacterMode == 1 || IsInAirborneState() || GetBool(kFallParameter)) return false;
    SetBool(kFallParameter, true);
    return true;
}

// ---- stepping ----------------------------------------------------------------------------

void CharacterAnimBase::StepBack() {
    const Ref<Transform> t = transform();
    const float speed = jumpFlag ? stepBackSpeed : GetStepSpeed();
    const float distance = speed * Time::deltaTime();
    const Vector3 back = -t->forward();
    if (!Physics::Raycast(Motor().GetRearRay().origin(), back, distance, PhysicsLayerMasks::get_DefaultCollisionMask())) {
        t->set_position(t->position() + back * distance);
        SampleTracker();
    }
    SnapToGround();
}

void CharacterAnimBase::SnapToGround() {
    CharacterMotor& m = Motor();
    // The motor settles a character it moves itself.
    if (!m.get_IsActiveMode() && m.IsCollisionResolveOn()) return;
    const float drop = std::fabs(transform()->position().y - LastPosition.y) * 2.0f;
    if (m.SweepTest(Vector3::down, drop)) SetVerticalSpeed(0.0f);
}

}  // namespace game
