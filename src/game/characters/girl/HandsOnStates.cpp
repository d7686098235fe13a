#include "game/characters/girl/HandsOnStates.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

void HandsOnState::Enter() {
    CharacterAnimState::Enter();
    Controller->HandsEngaged = true;
    if (startBool_ != nullptr) Controller->SetBool(startBool_, false);
}

void HandsOnState::Exit() {
    CharacterAnimState::Exit();
    CharacterAnimBase& c = *Controller;
    // A push and pull that still runs keeps the hands on its handle.
    if (const Ref<PushPullBehavior> push = c.GetComponent<PushPullBehavior>(); push && !push->enabled())
        c.HandsEngaged = false;
    if (c.HandsEngaged) return;
    if (const Ref<CharacterMotor> motor = c.get_Motor()) {
        motor->set_CollisionResolveEnabled(true);
        motor->set_NoOverlapRevert(false);
        motor->SetSlopeProjection(true);
    }
}

void CarryState::Enter() {
    CharacterAnimState::Enter();
    Controller->SetBool(LiftCarryBehavior::kLiftParameter, false);
    Controller->SetBool(GirlAnimController::kCarryParameter, true);
}

bool CarryState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    if (InTransition) return true;
    CharacterAnimBase& c = *Controller;
    if (c.UpdateFacingFromInput(false)) c.SetFacing(c.get_FacingLeft());
    return true;
}

void ReleaseState::Enter() {
    CharacterAnimState::Enter();
    Controller->SetBool(LiftCarryBehavior::kPutDownParameter, false);
    if (const Ref<GirlAnimController> girl = Controller.As<GirlAnimController>()) girl->set_ReleaseKind(kind_);
}

void ReleaseState::Exit() {
    CharacterAnimState::Exit();
    Controller->SetBool(GirlAnimController::kCarryParameter, false);
}

void WindHoldState::EnterComplete() {
    CharacterAnimState::EnterComplete();
    if (const Ref<GirlAnimController> girl = Controller.As<GirlAnimController>()) girl->set_ScriptFlag(false);
}

bool WindHoldState::EnsureEntered() {
    if (!CharacterAnimState::EnsureEntered()) return false;
    CharacterAnimBase& c = *Controller;
    c.SetFloat(GirlAnimController::kWindInputParameter, c.get_InputX() * c.GetFacingSign());
    return true;
}

void RegisterHandsOnStates(GirlAnimController& girl) {
    const Ref<GameObject> o = girl.gameObject();
    auto hash = [](const char* name) { return Animator::StringToHash(name); };
    girl.RegisterState(0, hash(GirlAnimController::kPickUpState),
                       std::make_unique<HandsOnState>(o, PickUpBehavior::kPickUpParameter));
    girl.RegisterState(0, hash(GirlAnimController::kGripState),
                       std::make_unique<HandsOnState>(o, GirlAnimController::kGripParameter));
    girl.RegisterState(0, hash(GirlAnimController::kPushState), std::make_unique<HandsOnState>(o, nullptr));
    girl.RegisterState(0, hash(GirlAnimController::kWindHoldState), std::make_unique<WindHoldState>(o));
    girl.RegisterState(0, hash(GirlAnimController::kCarryState), std::make_unique<CarryState>(o));
    girl.RegisterState(0, hash(GirlAnimController::kPutDownState), std::make_unique<ReleaseState>(o, 1));
    girl.RegisterState(0, hash(GirlAnimController::kThrowForwardState), std::make_unique<ReleaseState>(o, 2));
    girl.RegisterState(0, hash(GirlAnimController::kThrowBackState), std::make_unique<ReleaseState>(o, 3));
}

}  // namespace game
