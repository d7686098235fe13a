#include "game/characters/animation/StandInStates.h"

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

namespace {
using Base = CharacterAnimBase;

// Faces the input: the flag from InputX, and the body turned with it.
void FaceInput(CharacterAnimBase& c) {
    if (c.UpdateFacingFromInput(false)) c.SetFacing(c.get_FacingLeft());
}
}  // namespace

// ---- ground ------------------------------------------------------------------------------

void StandInGroundState::Enter() {
    CharacterAnimState::Enter();
    // On the ground the character may interact; the air states take it away again.
    Controller->InteractionAllowed = true;
    CharacterMotor& m = *Controller->get_Motor();
    m.set_GroundContactAllowed(true);
    m.set_GravityScaleOverride(-1.0f);
}

bool StandInGroundState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    if (InTransition) return true;
    CharacterAnimBase& c = *Controller;
    c.CachePositionY();
    c.ResetFallHeight();
    FaceInput(c);
    if (c.WantsJump()) {
        c.SetBool(Base::kJumpParameter, true);
        return true;
    }
    return !c.TryStartFall();
}

// ---- take-off ----------------------------------------------------------------------------

void StandInJumpState::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = *Controller;
    CharacterMotor& m = *c.get_Motor();
    c.InteractionAllowed = false;
    c.climbBlocked = false;
    c.SetBool(Base::kJumpParameter, false);
    m.set_GroundingEnabled(false);
    m.set_GroundProbeEnabled(false);
    m.set_SlopeLimitEnabled(false);
    m.set_GroundContactAllowed(false);
    m.set_FlatCount(0);
    c.SetApplyRootMotion(false);
    c.SetJumpStartPosition(c.transform()->position());
    c.LaunchJump();
    c.SetFlagBool(true);
    c.airborneFlag = true;
    c.jumpStartPending = true;
    c.slideDirectionLocked = false;
    c.CachePositionY();
    c.airControlDisabled = false;
}

bool StandInJumpState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    Controller->UpdateAirControl(true);
    return true;
}

void StandInJumpState::Exit() {
    CharacterAnimState::Exit();
    Controller->get_Motor()->set_NoOverlapRevert(false);
}

void StandInJumpState::OnMotorCollision(const MotorCollisionInfo& info) {
    if (info.Kind == MotorCollisionInfo::kGround && IsCurrent && !Controller->GetBool(Base::kLandParameter))
        Controller->Land();
}

// ---- in the air --------------------------------------------------------------------------

void StandInAirState::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = *Controller;
    CharacterMotor& m = *c.get_Motor();
    c.InteractionAllowed = false;
    c.SetBool(Base::kReleaseParameter, false);
    if (c.airborneFlag) {
        m.set_GroundProbeEnabled(true);
    } else {
        // Walked off an edge: the fall starts with the speeds the character had.
        c.SetJumpStartPosition(c.transform()->position());
        const Vector3 v = c.GetTrackedVelocity();
        c.SetHorizontalSpeed(c.GetTrackedSpeedXZ() * Mathf::Sign(v.x));
        c.SetVerticalSpeed(c.GetTrackedVelocityY());
        c.CachePositionY();
    }
    m.set_GroundingEnabled(false);
}

bool StandInAirState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    if (InTransition && Controller->airborneFlag) return true;
    Controller->UpdateAirControl(true);
    Controller->CheckLongFall();
    return true;
}

void StandInAirState::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = *Controller;
    c.SetBool(Base::kReleaseParameter, false);
    c.pastApex = false;
    c.airborneFlag = false;
}

void StandInAirState::OnMotorCollision(const MotorCollisionInfo& info) {
    if (info.Kind != MotorCollisionInfo::kGround || InTransition || Controller->GetBool(Base::kLandParameter)) return;
    Controller->get_Motor()->set_GroundingEnabled(true);
    Controller->Land();
}

// ---- touch-down --------------------------------------------------------------------------

void StandInLandState::Enter() {
    CharacterAnimState::Enter();
    CharacterAnimBase& c = *Controller;
    c.RestoreGroundMovement();
    c.get_Motor()->set_GroundProbeEnabled(true);
    for (const char* b : {Base::kJumpParameter, Base::kReleaseParameter, Base::kLandParameter, Base::kFallParameter})
        c.SetBool(b, false);
    c.speedOverride = -1.0f;
    c.SetFlagBool(false);
    c.SetApplyRootMotion(true);
}

bool StandInLandState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    if (InTransition) return true;
    CharacterAnimBase& c = *Controller;
    FaceInput(c);
    if (c.WantsJump()) c.SetBool(Base::kJumpParameter, true);
    return true;
}

// ---- the table ---------------------------------------------------------------------------

void RegisterStandInStates(CharacterAnimBase& controller) {
    using Factory = std::unique_ptr<AnimStateBase> (*)(Ref<GameObject>);
    struct Entry {
        int layer;
        int hashNumber;
        Factory make;
    };
    static const Entry kTable[] = {
        {0, 0, [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StandInGroundState>(o); }},
        {0, 4, [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StandInJumpState>(o); }},
        {0, 5, [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StandInAirState>(o); }},
        {0, 6, [](Ref<GameObject> o) -> std::unique_ptr<AnimStateBase> { return std::make_unique<StandInLandState>(o); }},
    };
    for (const Entry& e : kTable)
        controller.RegisterState(e.layer, CharacterAnimBase::StateHash(e.hashNumber), e.make(controller.gameObject()));
}

}  // namespace game
