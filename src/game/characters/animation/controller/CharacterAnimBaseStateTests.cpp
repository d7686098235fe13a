// CharacterAnimBase: which animator state the character is in (layer 0's cached records against
// the class-wide hashes), and the character rules: the rule layer's switch and the idle actions
// the rule scheduler picks.
#include "game/ai/companion/CharacterRuleScheduler.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

// ---- state tests -------------------------------------------------------------------------

bool CharacterAnimBase::IsInTransitionH0H1() {
    // Outside a transition on layer 0 the answer is false before NextStateInfo is read. The pair
    // then counts in both directions, Locomotion to Idle and Idle to Locomotion.
    if (!IsInTransition(0)) return false;
    const int current = GetCurrentStateHash();
    const int next = NextStateInfo.nameHash;
    const int locomotion = StateHash(BaseState::Locomotion);
    const int idle = StateHash(BaseState::Idle);
    return (current == locomotion && next == idle) || (current == idle && next == locomotion);
}

bool CharacterAnimBase::IsInStateH2H3H12H13() const {
    return IsCurrent(BaseState::TurnLeft) || IsCurrent(BaseState::TurnRight) || IsCurrent(BaseState::Shared12) ||
           IsCurrent(BaseState::Shared13);
}

bool CharacterAnimBase::IsInStateH4OrNext() {
    // A jump counts from the moment the blend toward it begins, not only once it is current.
    // AttachToPlatform relies on this to refuse a landing while a jump is starting.
    return IsCurrent(BaseState::Jump) || (IsInTransition(0) && NextStateInfo.nameHash == StateHash(BaseState::Jump));
}

bool CharacterAnimBase::IsInStateH7OrH8() const { return IsCurrent(BaseState::SlideNpc) || IsCurrent(BaseState::Slide); }

bool CharacterAnimBase::IsInBlockingState() const {
    return IsCurrent(BaseState::MoveToHang) || IsInStateH16() || IsInStateH17() || IsInStateH18() || IsInStateH19();
}

// ---- character rules ---------------------------------------------------------------------

bool CharacterAnimBase::HasRules() { return ruleScheduler && ruleScheduler->get_RuleCount() > 0; }

void CharacterAnimBase::SetRuleLayerActive(bool on, bool notify) {
    if (!on) {
        const Ref<CharacterAnimBase> alive(this);
        // The event goes out before the parameter is reset, so a listener can still read the
        // interrupted action from it. A listener may also destroy the character, hence the check
        // that follows.
        if (GetInteger(kRuleActionParameter) >= 1 && notify)
            RaiseCharacterEvent(ActionLayerInterrupted, this, [] { return GameEventArgs(); });
        if (!alive) return;
        SetInteger(kRuleActionParameter, 0);
    }
    // The blend timer restarts on each call, even when the layer already had the requested
    // direction.
    layerBlendUp = on;
    layerBlendTimer_.Start();
}

void CharacterAnimBase::ScheduleNextRule() {
    if (ruleScheduler) ruleScheduler->ScheduleNext();
}

void CharacterAnimBase::StopRuleTimer() {
    if (ruleScheduler) ruleScheduler->StopTimer();
}

int CharacterAnimBase::PickRule() {
    if (!ruleScheduler) return 0;
    const int pick = ruleScheduler->PickRule();
    // Zero means that nothing was picked. The scheduler is then asked for the next turn, and the
    // caller gets the zero back.
    if (pick != 0) return pick;
    ScheduleNextRule();
    return 0;
}

bool CharacterAnimBase::UpdateRules() {
    // The result tells that a due turn was used up, not that an action began: an empty rule list
    // or a pick of 0 still returns true.
    if (!ruleScheduler || !ruleScheduler->IsDue()) return false;
    if (HasRules()) {
        const int pick = PickRule();
        if (pick > 0) SetInteger(kRuleActionParameter, pick);
    }
    StopRuleTimer();
    return true;
}

}  // namespace game
