// CharacterAnimBase: the ledge tests and moves the shared states call. Until the ledge hang and
// climb come they answer false and move nothing, so the states run their other cases.
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

bool CharacterAnimBase::CanBeginLedgeAction(bool /*ignoreBelow*/) { return false; }

void CharacterAnimBase::BeginLedgeAction(const Ref<LedgeTrigger>& /*ledge*/) {}

void CharacterAnimBase::SetLedgeHang(const Ref<LedgeTrigger>& /*ledge*/, bool /*hang*/, bool /*variant*/, bool /*takePoint*/) {}

void CharacterAnimBase::ReleaseLedgeHang() {
    SetLedgeHang(Ref<LedgeTrigger>(), false, false, true);
    ProbeBelowHang = false;
}

bool CharacterAnimBase::CanCatchLedge() { return false; }

bool CharacterAnimBase::CanStepUpToLedge() { return false; }

bool CharacterAnimBase::CanClimbOverLedge() { return false; }

bool CharacterAnimBase::CanPullUpOnLedge() { return false; }

bool CharacterAnimBase::IsOverlapRevertSuppressed() { return false; }

void CharacterAnimBase::CheckReach() {}

void CharacterAnimBase::StopWhenMovingAway() {}

void CharacterAnimBase::UpdateLedgeAhead() {}

void CharacterAnimBase::StopAtEdge() {}

}  // namespace game
