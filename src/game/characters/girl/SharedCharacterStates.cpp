/*
 * Runs the shared character states for standing, holding on with button 2, stopping at the screen
 * edge and crossing traversal segments. The states keep little of their own: they steer through
 * the character's animator bools, its flags and the motor, so what one state sets is often cleared
 * by a later one. Every hook runs its base class's hook first and then checks Alive() before
 * touching the character. Several check it again after an event or a fall test, since either may
 * end the character. Per-frame work that moves or turns the character mostly waits until the
 * transition is over.
 */
#include "game/characters/girl/SharedCharacterStates.h"

#include <limits>

#include "engine/animation/Animator.h"
#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/level/water/TraversalSegment.h"

namespace game {

// The position in the table is the state index, so the order must match the class numbers: entry 8
// is HoldOn for StateHash8, entry 37 is TraverseToNear for StateHash37. Inserting a name in the
// middle shifts every later state. Too many names fail to compile, while too few leave null
// pointers at the end.
const std::array<const char*, SharedCharacterStates::kStateCount>& SharedCharacterStates::StateNames() {
    // The names are the characters' animator states; they differ from every name of the
    // character base's and the humanoid's tables, so that no two tables share a hash.
    static const std::array<const char*, kStateCount> names = {
        "Stand",          "StandLook",       "StandRest",       "StandWait",      "StandAlt",
        "CommonMove05",   "CommonMove06",    "CommonMove07",    "HoldOn",         "HoldOnMove",
        "HoldOnMoveBack", "HoldLetGo",       "CommonActive",    "CommonBool13",   "Suspended",
        "SuspendedAlt",   "LookAway",        "CommonRecover",   "CommonReset",    "CommonResetAlt",
        "EdgeStop",       "EdgeStopAlt",     "EdgeStopEnd",     "CommonState23",  "CommonState24",
        "CommonState25",  "CommonState26",   "CommonState27",   "CommonState28",  "CommonState29",
        "CommonState30",  "CommonState31",   "CommonState32",   "CommonState33",  "CommonState34",
        "CommonState35",  "CommonState36",   "TraverseToNear",  "TraverseToFar",  "TraverseNextNear",
        "TraverseNextFirst"};
    return names;
}

int SharedCharacterStates::StateHash(int index) { return NamedStateHash<&SharedCharacterStates::StateNames>(index); }

namespace {

// An AI-driven character holds until the animator leaves the hold, and raises no hold events.
bool IsAIDriven(CharacterAnimBase& c) {
    // A character without an input provider counts as player-driven.
    IPlayableCharacter* source = c.get_InputProvider();
    return source != nullptr && source->IsAIControlled();
}

// Without a provider the button counts as not held, so LetGoUnlessHeld releases such a character
// when the hold option is on.
bool IsButton2Held(CharacterAnimBase& c) {
    IPlayableCharacter* source = c.get_InputProvider();
    return source != nullptr && source->IsButton2Held();
}

// The character base's event 08 (the hold): (no object, flag 0, value).
void RaiseHold(CharacterAnimBase& c, bool value) {
    RaiseCharacterEvent(c.WindBraceChanged, &c, [value] { return BehaviorFlagEventArgs(nullptr, false, value); });
}

// A player-driven character lets go of the hold once button 2 is no longer held (with the
// base's hold option).
void LetGoUnlessHeld(CharacterAnimBase& c) {
    // Three cases keep the hold: the option is off, an AI drives the character, or the button is
    // still down. The AI case matters because its button state must not end the hold.
    if (!c.holdOption || IsAIDriven(c) || IsButton2Held(c)) return;
    c.SetBool(SharedCharacterStates::kHoldParameter, false);
    RaiseHold(c, false);
    c.set_HoldActive(false);
}

// At the screen edge: once the character no longer pushes into it, the edge bool and its timer go.
void LeaveEdgeWhenFree(CharacterAnimBase& c) {
    // Both edge states call this every frame; while the push lasts, nothing changes.
    if (!c.IsNotPushingIntoEdge()) return;
    c.SetBool(CharacterAnimBase::kEdgePushParameter, false);
    c.StopEdgePushTimer();
}

}  // namespace

// ---- standing ---------------------------------------------------------------------------

void SharedCharacterStates::StateHash0::Enter() {
    CharacterAnimState::Enter();
    if (Alive()) Character().SetBool(kStandEnterParameter, false);
}

// The settled bool is cleared here and not in Enter, so it stays set until the entry is complete.
void SharedCharacterStates::StateHash0::EnterComplete() {
    CharacterAnimState::EnterComplete();
    if (Alive()) Character().SetBool(kStandSettledParameter, false);
}

// The base's answer is dropped: the result is false when the character is gone or starts to fall,
// and true otherwise.
bool SharedCharacterStates::StateHash0::EnsureEntered() {
    CharacterAnimState::EnsureEntered();
    if (!Alive()) return false;
    CharacterAnimBase& c = Character();
    // A fall that starts ends the frame's work before the facing is looked at.
    if (c.TryStartFall() || !Alive()) return false;
    if (!InTransition) c.UpdateFacingFromInput(true);
    // This can only take the bool away. If it is set and a player now drives the character it
    // becomes false; if it is already false, nothing here raises it.
    if (c.GetBool(kAIDrivenParameter)) c.SetBool(kAIDrivenParameter, IsAIDriven(c));
    return true;
}

// ---- holding on -------------------------------------------------------------------------

void SharedCharacterStates::StateHash8::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    if (!IsAIDriven(c)) RaiseHold(c, true);
    // The event may have led to the character's end, so the check is repeated before the reference
    // is used again.
    if (!Alive()) return;
    c.ClearStatusReport();
    c.set_HoldActive(true);
    // Root motion stays off for the whole state; Exit switches it on again.
    c.SetApplyRootMotion(false);
    // Records whether the character came in moving. StateHash9 reads it later to notice the moment
    // the movement stops. A magnitude exactly at the threshold counts as not moving.
    c.holdMoveFlag = c.get_MoveMagnitude() > kHoldStillMagnitude;
    c.holdStillFlag = false;
}

bool SharedCharacterStates::StateHash8::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (Alive()) LetGoUnlessHeld(Character());
    return go;
}

void SharedCharacterStates::StateHash8::Exit() {
    CharacterAnimState::Exit();
    if (Alive()) Character().SetApplyRootMotion(true);
}

void SharedCharacterStates::StateHash9::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    // Bools left over from before are dropped on entry, so a jump asked for earlier does not carry
    // over into this state.
    for (const auto name : {CharacterAnimBase::kJumpParameter, kHoldMoveAParameter, kHoldMoveBParameter}) c.SetBool(name, false);
    c.ClearHoldValues();
}

bool SharedCharacterStates::StateHash9::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (!Alive()) return false;
    CharacterAnimBase& c = Character();
    // A fall ends the hold at once, whether or not button 2 is held: the event goes out for a
    // player, then the bool and the active flag are cleared for everyone. The frame's remaining
    // work is skipped.
    if (c.TryStartFall()) {
        if (!Alive()) return false;
        if (!IsAIDriven(c)) RaiseHold(c, false);
        if (!Alive()) return false;
        c.SetBool(kHoldParameter, false);
        c.set_HoldActive(false);
        return false;
    }
    // TryStartFall can answer false and still leave no living character, so this is checked apart
    // from the fall branch.
    if (!Alive()) return false;
    // A latch: it is set once, when a character that entered moving drops below the threshold, and
    // moving again does not clear it here. With a threshold of 0.1, entering at 0.6 and slowing to
    // 0.05 sets it, while entering at 0.05 never does.
    if (c.holdMoveFlag && !c.holdStillFlag && c.get_MoveMagnitude() < kHoldStillMagnitude) c.holdStillFlag = true;
    LetGoUnlessHeld(c);
    return go;
}

bool SharedCharacterStates::StateHash11::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (Alive() && !InTransition) Character().UpdateFacingFromInput(true);
    return go;
}

// The hold is given up in two steps: the event and the active flag go as the exit begins, the hold
// bool only in Exit. This also covers AI characters, which LetGoUnlessHeld passes over.
void SharedCharacterStates::StateHash11::ExitBegin() {
    CharacterAnimState::ExitBegin();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    if (!IsAIDriven(c)) RaiseHold(c, false);
    if (Alive()) c.set_HoldActive(false);
}

void SharedCharacterStates::StateHash11::Exit() {
    CharacterAnimState::Exit();
    if (Alive()) Character().SetBool(kHoldParameter, false);
}

// ---- small members ----------------------------------------------------------------------

void SharedCharacterStates::StateHash12::Enter() {
    // The motor's active mode lasts exactly as long as the state, and Exit sets it off without
    // restoring an earlier value.
    CharacterAnimState::Enter();
    if (Alive()) Motor().SetActiveMode(true);
}

void SharedCharacterStates::StateHash12::Exit() {
    CharacterAnimState::Exit();
    if (Alive()) Motor().SetActiveMode(false);
}

void SharedCharacterStates::StateHash14::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    Character().SetBool(kSuspendAParameter, false);
    Character().SetBool(kSuspendBParameter, false);
}

// Answers false in every case, so the base's answer is ignored.
bool SharedCharacterStates::StateHash14::EnsureEntered() {
    CharacterAnimState::EnsureEntered();
    if (!Alive()) return false;
    // Every frame: whatever switched gravity on meanwhile, it stays off while the state runs.
    Character().set_SuspendFlag(true);
    CharacterMotor& m = Motor();
    m.SetActiveMode(true);
    m.set_UprightSuppressed(true);
    m.set_GravityActive(false);
    return false;
}

void SharedCharacterStates::StateHash16::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    c.SetBool(kSharedState16Parameter, false);
    c.SetLookEnabled(false);
    c.SetLookActive(false);
}

// Both look switches are turned on regardless of how they stood before Enter.
void SharedCharacterStates::StateHash16::Exit() {
    CharacterAnimState::Exit();
    if (!Alive()) return;
    Character().SetLookEnabled(true);
    Character().SetLookActive(true);
}

void SharedCharacterStates::StateHash18::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    c.set_StateValueA(0.0f);
    c.set_StateFlagB(false);
    c.SetBool(kSharedState18Parameter, false);
}

// ---- the screen edge --------------------------------------------------------------------

void SharedCharacterStates::StateHash20::Enter() {
    CharacterAnimState::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    // The lock outlasts this state; StateHash22::Exit takes it off once the edge stop is over.
    c.set_ScreenEdgeLock(true);
    // The other character follows this one away from the edge.
    const Ref<CompanionAI> own = c.GetComponent<CompanionAI>();
    // The other character is found through this one's own companion component. If that component,
    // its leader object or the leader's component is missing, the step is skipped.
    const Ref<GameObject> leader = own ? own->get_LeaderObject() : nullptr;
    if (const Ref<CompanionAI> other = leader ? leader->GetComponent<CompanionAI>() : nullptr) other->FollowStep();
}

bool SharedCharacterStates::StateHash20::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (Alive()) LeaveEdgeWhenFree(Character());
    return go;
}

bool SharedCharacterStates::StateHash21::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (Alive()) LeaveEdgeWhenFree(Character());
    return go;
}

bool SharedCharacterStates::StateHash22::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    if (Alive() && !InTransition) Character().UpdateFacingFromInput(true);
    return go;
}

// A jump asked for during the edge stop is dropped as the exit begins.
void SharedCharacterStates::StateHash22::ExitBegin() {
    CharacterAnimState::ExitBegin();
    if (Alive()) Character().SetBool(CharacterAnimBase::kJumpParameter, false);
}

void SharedCharacterStates::StateHash22::Exit() {
    CharacterAnimState::Exit();
    if (Alive()) Character().set_ScreenEdgeLock(false);
}

// ---- traversal --------------------------------------------------------------------------

void SharedCharacterStates::TraversalMoveBase::Enter() {
    // Look off and active mode on form a pair that Exit undoes, so a derived state that overrides
    // Exit must still call this base.
    CharacterAnimState::Enter();
    if (!Alive()) return;
    Character().SetLookEnabled(false);
    Motor().SetActiveMode(true);
}

bool SharedCharacterStates::TraversalMoveBase::EnsureEntered() {
    const bool go = CharacterAnimState::EnsureEntered();
    // Zeroed each frame, before the derived state's own move step, so a value set elsewhere does
    // not last.
    if (Alive()) Character().SetFloat(kTraversalMoveParameter, 0.0f);
    return go;
}

void SharedCharacterStates::TraversalMoveBase::Exit() {
    CharacterAnimState::Exit();
    if (!Alive()) return;
    Character().SetLookEnabled(true);
    Motor().SetActiveMode(false);
}

void SharedCharacterStates::TraversalCurrentBase::Enter() {
    TraversalMoveBase::Enter();
    if (!Alive()) return;
    // The flag stays off across the move to the segment's end; TraversalNextBase::ExitBegin turns
    // it on again.
    Character().ForwardMotorFlag(false);
    Character().SetBool(kTraversalExitJumpParameter, false);
}

void SharedCharacterStates::TraversalCurrentBase::ExitBegin() {
    TraversalMoveBase::ExitBegin();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    // The character always leaves facing right. The turn and the recorded facing change together,
    // and only when needed, because Turn180 is relative and would turn a right-facing character
    // away.
    if (!c.IsFacingRight()) {
        c.Turn180();
        c.SetFacingRight(true);
    }
}

void SharedCharacterStates::StateHash37::Enter() {
    TraversalCurrentBase::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    const Ref<TraversalSegment> segment = c.get_CurrentTraversal();
    // The near end depends on where the character stands at this moment, so it is chosen once on
    // entry. Without a segment the target is cleared, so no old one remains.
    c.set_TraversalTarget(segment ? segment->GetEndNear(c.transform()) : nullptr);
}

bool SharedCharacterStates::StateHash37::EnsureEntered() {
    const bool go = TraversalMoveBase::EnsureEntered();
    // The argument goes with the kind of target: true in the states that took the near end, false
    // in those that took a fixed end.
    if (Alive() && !InTransition) Character().MoveToTraversalPoint(true);
    return go;
}

void SharedCharacterStates::StateHash38::Enter() {
    TraversalCurrentBase::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    const Ref<TraversalSegment> segment = c.get_CurrentTraversal();
    // A fixed end of the segment, whatever the character's position; StateHash40 takes the
    // opposite one on the next segment.
    c.set_TraversalTarget(segment ? segment->GetEnd(true) : nullptr);
}

bool SharedCharacterStates::StateHash38::EnsureEntered() {
    const bool go = TraversalMoveBase::EnsureEntered();
    if (!Alive()) return go;
    CharacterAnimBase& c = Character();
    if (!InTransition) c.MoveToTraversalPoint(false);
    // The opposite case to the move above: once a transition runs, the move stops and the input
    // angle is kept current instead, until Exit replaces it.
    if (IsCurrent && InTransition) c.ComputeInputAngle(Vector3::up, c.get_InputAngle());
    return go;
}

// The base hook turns the character to the right first, and then the airborne bool is set.
void SharedCharacterStates::StateHash38::ExitBegin() {
    TraversalCurrentBase::ExitBegin();
    if (Alive()) Character().SetBool(kAirborneParameter, true);
}

void SharedCharacterStates::StateHash38::Exit() {
    TraversalMoveBase::Exit();
    // No input angle from here on.
    if (Alive()) Character().ComputeInputAngle(Vector3::up, std::numeric_limits<float>::max());
}

bool SharedCharacterStates::TraversalNextBase::EnsureEntered() {
    const bool go = TraversalMoveBase::EnsureEntered();
    // Unlike the move step of the derived states, this also runs during transitions.
    if (Alive()) Character().StepHook();
    return go;
}

void SharedCharacterStates::TraversalNextBase::ExitBegin() {
    TraversalMoveBase::ExitBegin();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    c.ForwardMotorFlag(true);
    c.SetBool(kTraversalNextAParameter, false);
    c.SetBool(kTraversalNextBParameter, false);
}

void SharedCharacterStates::TraversalNextBase::Exit() {
    TraversalMoveBase::Exit();
    if (!Alive()) return;
    CharacterMotor& m = Motor();
    // Runs after the base has ended the active mode: grounding, gravity and the mode flag come
    // back on, and then the character is parented to its current segment, if there is one.
    m.set_GroundingEnabled(true);
    m.set_GravityActive(true);
    m.set_ModeFlagA(true);
    CharacterAnimBase& c = Character();
    if (const Ref<TraversalSegment> segment = c.get_CurrentTraversal()) segment->ParentToSegment(c.transform());
}

void SharedCharacterStates::StateHash39::Enter() {
    TraversalMoveBase::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    const Ref<TraversalSegment> next = c.get_NextTraversal().Segment;
    const Ref<Transform> target = next ? next->GetEndNear(c.transform()) : nullptr;
    c.set_TraversalTarget(target);
    // Turns only when the target lies to the left: at x 5 with the target at x 3 she turns, with
    // the target at 5 or 8 she does not. The current facing is not checked, so this relies on the
    // character arriving facing right, as TraversalCurrentBase::ExitBegin leaves it.
    if (target && c.transform()->position().x > target->position().x) {
        c.Turn180();
        c.SetFacingRight(false);
    }
}

bool SharedCharacterStates::StateHash39::EnsureEntered() {
    const bool go = TraversalNextBase::EnsureEntered();
    if (Alive() && !InTransition) Character().MoveToTraversalPoint(true);
    return go;
}

void SharedCharacterStates::StateHash40::Enter() {
    TraversalMoveBase::Enter();
    if (!Alive()) return;
    CharacterAnimBase& c = Character();
    const Ref<TraversalSegment> next = c.get_NextTraversal().Segment;
    // The end is fixed here, so there is no turn toward it as in StateHash39. Without a next
    // segment the target is cleared.
    c.set_TraversalTarget(next ? next->GetEnd(false) : nullptr);
}

bool SharedCharacterStates::StateHash40::EnsureEntered() {
    const bool go = TraversalNextBase::EnsureEntered();
    if (Alive() && !InTransition) Character().MoveToTraversalPoint(false);
    return go;
}

}  // namespace game
