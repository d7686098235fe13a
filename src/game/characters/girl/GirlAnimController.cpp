#include "game/characters/girl/GirlAnimController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "game/characters/animation/PlayableCharacterStates.h"
#include "game/characters/girl/HandsOnStates.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void GirlAnimController::Start() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::Start();
    if (alive) CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

void GirlAnimController::BuildStates() {
    RegisterPlayableCharacterStates(*this);
    RegisterHandsOnStates(*this);
    RegisterGirlLedgeWaterStates(*this);
}

void GirlAnimController::PushLocomotion() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::PushLocomotion();
    if (!alive || !GetAnimatorFlag()) return;
    // Carrying: a slow walk, and the release her input asks for.
    if (const Ref<LiftCarryBehavior> carry = GetComponent<LiftCarryBehavior>())
        SetFloat(kMoveMagnitudeParameter, std::clamp(MoveMagnitude, 0.0f, carry->get_CarryMaxSpeed()));
    const int choice = InputY < -0.5f ? 3 : std::fabs(InputX) > 0.5f ? 2 : 1;
    SetInteger(kReleaseChoiceParameter, choice);
    UpdateRootMotion();
}

bool GirlAnimController::GetAnimatorFlag() { return GetBool(kCarryParameter); }

float GirlAnimController::GetAnimatorFloat() { return GetFloat(kCarryHeightParameter); }

void GirlAnimController::SetSidePoints(bool show) {
    const Vector3 here = transform()->position();
    const Vector3 along = transform()->forward() * kSidePointDistance;
    sidePoints_ = {here + along, here - along};
    sidePointsShown_ = show;
    for (GameTimer& timer : sideTimers_) timer.Start();
}

void GirlAnimController::UpdateRootMotion() {
    const Ref<LiftCarryBehavior> carry = GetComponent<LiftCarryBehavior>();
    if (carry && carry->IsHolding()) {
        ClearExternalOffset();
        if (motor) motor->ClearPendingMove();
        SetApplyRootMotion(false);
    } else {
        SetApplyRootMotion(true);
    }
}

void GirlAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    HumanoidAnimController::OnGameEvent(id, sender, args);
    TakeScreenEdgeEvent(id, args);
}

}  // namespace game
