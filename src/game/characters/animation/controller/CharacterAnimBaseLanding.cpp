// CharacterAnimBase: around leaving and touching the ground. The late-jump window after walking
// off an edge, the ground probe of a falling player who asks for a jump, the fall bool, sliding
// down slide zones, a short step backwards with a ground snap, and the pull zones. The landing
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
#include "game/triggers/MotorSettingTrigger.h"

namespace game {

namespace {
// The accelerated slide never stops completely.
constexpr float kSlideFloorSpeed = 0.1f;
}  // namespace

// ---- the tuning fields of the shared states' half -----------------------------------------

void CharacterAnimBase::ReflectStateFields(Reflector& r) {
    r.Field("turnRate", turnRate);
    r.Field("realignThreshold", realignThreshold);
    r.Field("noRevertTurnThreshold", noRevertTurnThreshold);
    r.Field("sideTurnRate", sideTurnRate);
    r.Field("groundProbeEnabled", groundProbeEnabled);
    r.Field("groundProbeLength", groundProbeLength);
    r.Field("slideMinSpeed", slideMinSpeed);
    r.Field("slideDefaultSpeed", slideDefaultSpeed);
    r.Field("slideSlopeAngle", slideSlopeAngle);
    r.Field("slideNormalLimit", slideNormalLimit);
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

// ---- slides ------------------------------------------------------------------------------

void CharacterAnimBase::SetSlideZone(const Ref<CharacterProbeTrigger>& zone) {
    SlideZone = zone;
    if (zone) slideZoneValue = zone->get_Value();
}

bool CharacterAnimBase::ShouldSlide() {
    const CharacterMotor& m = Motor();
    return GetBool(kSlidingParameter) || m.get_SlidOnSteep() || m.GetGroundSlopeAngle() > slideSlopeAngle;
}

void CharacterAnimBase::StartSlideTimer() {
    if (!slideStartTimer_.IsRunning()) slideStartTimer_.Start();
}

void CharacterAnimBase::StopSlideTimer() {
    slideStartTimer_.Stop();
    if (!resetSlideFloats) return;
    SetFloat(kSlideParameter, 0.0f);
    SetFloat(kSlideSpeedParameter, 0.0f);
}

void CharacterAnimBase::SetSlideTargetSpeed(float speed) {
    SlideTargetSpeed = speed;
    slideCurrentSpeed = std::max(slideMinSpeed, speed);
}

void CharacterAnimBase::UpdateSlide() {
    if (!SlideZone) return;
    const Ref<Transform> t = transform();
    ResetFallHeight();
    topHeight = t->position().y;
    const float dt = Time::deltaTime();
    const float progress = SlideZone->GetProgress(t->position().x);
    slideCurrentSpeed =
        std::max(kSlideFloorSpeed, slideCurrentSpeed + SlideZone->get_Acceleration() * SlideZone->EvaluateSpeedCurve(progress) * dt);
    // Sliding backwards the rear of the body leads.
    const CharacterMotor& m = Motor();
    const bool backwards = GetBool(kSlidingParameter);
    Vector3 normal = backwards ? m.GetRearOuterHit().normal : m.GetFrontOuterHit().normal;
    const Vector3 side = backwards ? -t->right() : t->right();
    // Ground too steep to slide along is slid over level.
    if (Vector3::Angle(normal, Vector3::up) > slideNormalLimit) normal = Vector3::up;
    slideVelocity = Vector3::Cross(side, normal).normalized() * slideCurrentSpeed;
    externalOffset += slideVelocity * dt;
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

// ---- pull zones --------------------------------------------------------------------------

void CharacterAnimBase::PullTowardZonePoint(const Ref<MotorSettingTrigger>& zone) {
    Motor().set_GroundProbeEnabled(false);
    // Falls start in the zone only while the character is steered.
    fallCheckEnabled = MoveMagnitude > 0.1f;
    if (!zone || !zone->centerTarget || !(zone->speedThreshold > 0.0f)) return;
    const float strength = Mathf::Lerp(0.0f, zone->pullRate, 1.0f - Mathf::Clamp01(MoveMagnitude / zone->speedThreshold));
    const float x = transform()->position().x;
    const float wanted = Mathf::Lerp(x, zone->centerTarget->position().x, strength * Time::deltaTime());
    externalOffset += Vector3::right * (wanted - x);
}

}  // namespace game
