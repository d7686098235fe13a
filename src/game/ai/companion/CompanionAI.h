#pragma once
// The AI each playable character carries: it drives the character the player does not
// control. So far what the character services set and ask: the request that a spawn in water
// leaves for the next update, and the suspension. Its awake gives it the companion's states
// 0 to 8 (so far without behaviour of their own, but the locked state 2 locks the state machine
// while it is current) and enters state 0.
#include <memory>
#include <string>
#include <vector>

#include "game/ai/BaseAI.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CompanionHelpTrigger;

class CompanionAI : public BaseAI {
    ENGINE_COMPONENT(CompanionAI, BaseAI)
public:
    CompanionAI() = default;
    void Awake() override;
    // The states the awake registers (the companion set; a subclass with its own set replaces it).
    virtual void BuildStates();
    std::vector<std::string> GetStateNames() const override;
    static constexpr int kStateCount = 9;

    // Asks the next update to enter the route state after the spawn delay.
    void SetRequestFlag(bool value) { delayedCallRequested_ = value; }
    bool get_RequestFlag() const { return delayedCallRequested_; }
    // Keeps whether it was in control, stores the suspension, dispatches event 80, enters the
    // locked state (2, locked on entry) and leaves the state lock at `lock`.
    void Suspend(bool value, bool lock);
    bool get_Suspended() const { return suspended_; }
    bool get_SuspendedB() const { return wasInControlAtSuspend_; }
    // The follow decision: yes when forced; no while waiting (state 6); yes in state 7. The
    // leader's situation joins with the follow states.
    static constexpr int kWaitState = 6;
    static constexpr int kFollowState = 7;
    void SetForceFollow(bool value) { forceFollow_ = value; }
    bool get_ForceFollow() const { return forceFollow_; }
    virtual bool ShouldFollow();
    // The climb test: would the AI climb that height (a ledge's grab point above its feet)?
    virtual bool WouldClimb(float heightDifference) { return heightDifference <= maxClimbHeight; }

    // The character this AI follows, and one step of following it (the following itself comes
    // with the follow states).
    Ref<GameObject> get_LeaderObject() const { return LeaderObject; }
    virtual void FollowStep() {}

    float maxClimbHeight = 2.0f;
    Ref<GameObject> LeaderObject;
    void SetOtherCharacter(const Ref<GameObject>& other) { LeaderObject = other; }
    // Takes up the leader again after a checkpoint jump re-created the characters (the leader's
    // events it follows come with the follow states).
    virtual void BindLeader() {}
    // The leader's controller (none without a leader or a controller on it).
    Ref<CharacterAnimBase> get_OtherCharacter() const;

    // ---- the reference position: where the character stood when it last took its bearings ----
    // (The moving platforms' relative reference comes with the follow states.)
    void StoreReferencePosition();
    bool IsPastReferencePosition() const;
    // Moved off the reference: the platform under the character moves faster than
    // kPlatformMoveSpeed, or its x lies more than referenceTolerance from the stored one.
    bool HasLeftReferencePosition() const;
    static constexpr float kPlatformMoveSpeed = 0.1f;
    float referenceTolerance = 0.5f;
    float get_ReferenceX() const { return referenceX_; }
    float get_ReferenceY() const { return referenceY_; }

    // ---- modes: the girl's mode 4 is the one the fox calls her into ----
    static constexpr int kFoxCallMode = 4;
    int get_ModeValue() const { return modeValue_; }
    void EnterMode(int mode) { modeValue_ = mode; }
    void LeaveMode() { modeValue_ = 0; }

    void Reflect(Reflector& r) override;

    // ---- what the level logic orders ----
    static constexpr int kFreeState = 0;
    static constexpr int kAnimatedWaitState = 1;
    static constexpr int kLockedState = 2;
    static constexpr int kOverriddenMotorState = 3;
    static constexpr int kSideOffsetState = 5;
    // The animator integer the animated wait writes (its value) on every update.
    static constexpr const char* kWaitAnimationParameter = "WaitAnimation";
    // Unless the character is missing or its motor is overridden: stops, enters the animated
    // wait (state 1) with the value and locks the state.
    void ForceState(int value) override;
    int get_AnimatedWaitValue() const { return animatedWaitValue_; }
    // With the character present: unlocks the state and enters state 0 (3 with the motor
    // overridden).
    void ResumeDefaultState() override;
    // Stores the side (true: positive x) and enters the side-offset state (5): the AI walks to
    // sideDistance beside the leader along world x.
    void SetModeAndEnterState5(bool positiveSide);
    bool get_SideFlag() const { return sideFlag_; }
    // The point beside the leader the side-offset state walks to (its own position without one).
    Vector3 GetSideOffsetPoint() const;
    float sideDistance = 1.5f;
    // The follow tolerance of the free motor (the reference tolerance) or of the overridden one.
    void SetPositionTolerance(float value);
    void SetPositionToleranceB(float value) { toleranceB = value; }
    float overriddenTolerance = 0.5f;
    float toleranceB = 1.0f;

    // ---- what the characters' controllers use ----
    // Whether it may take its character over now.
    virtual bool CanTakeOver() const { return true; }
    // The controller reset its action state; its second notice; an object it was given.
    virtual void OnActionStateReset() {}
    virtual void OnControllerNotice() {}
    virtual void OnControllerObject(const Ref<GameObject>& /*object*/) {}


    // ---- help spots, scripted moves and what the volumes ask (CompanionAIHelp.cpp) ----
    // The animator bools of the waits: the entry bool, cleared as a wait begins, and the
    // waiting bool; the integer of the help animation.
    static constexpr const char* kWaitExitBool = "WaitExit";
    static constexpr const char* kWaitingBool = "CompanionWait";
    static constexpr const char* kHelpAnimationParameter = "HelpAnimation";
    // Enabling walks the help volumes it stands in again.
    void set_IsActive(bool active) override;
    Ref<CharacterAnimBase> get_Character() const;
    // The help volume that holds it in the wait state (6).
    Ref<CompanionHelpTrigger> get_HelpTarget() const { return helpTarget_; }
    void SetHelpTarget(const Ref<CompanionHelpTrigger>& volume) { helpTarget_ = volume; }
    // The volume becomes the help target; with one, its help animation is copied and the wait
    // state (6) entered.
    void SetHelpTargetAndState(const Ref<CompanionHelpTrigger>& volume);
    int get_HelpAnimation() const { return helpAnimation_; }
    // The help volumes it stands in (once each).
    void AddHintTrigger(const Ref<CompanionHelpTrigger>& volume);
    void RemoveHintTrigger(const Ref<CompanionHelpTrigger>& volume);
    bool HasHints() const { return !hintTriggers_.empty(); }
    // Each listed volume that contains it claims it when its facing filter accepts its
    // character; otherwise the help target is cleared.
    void NotifyHintTriggers();
    bool IsInWaitState() const { return IsInState(kWaitState); }
    // Waiting: in the animated wait the level logic forces it into.
    bool IsWaiting() const override { return IsInState(kAnimatedWaitState); }
    // Asked first by a volume's companion-position test.
    virtual bool CanHelpAtSpot() { return true; }
    int get_ReturnState() const { return returnStateId_; }
    void set_ReturnState(int id) { returnStateId_ = id; }
    void ReturnToStoredState() { ChangeState(returnStateId_); }
    // The subclass's scripted-move state (none in the base).
    virtual void EnterScriptedMove() {}
    virtual bool IsInScriptedMove() const { return false; }
    void SetScriptedStateTarget(const Ref<Transform>& target) { scriptedTarget_ = target; }
    Ref<Transform> get_ScriptedTarget() const { return scriptedTarget_; }
    // Back to the state that was current when the scripted move began.
    void EnterScriptedState() { ChangeState(scriptedStateId_); }
    int get_ScriptedStateId() const { return scriptedStateId_; }
    void set_ScriptedStateId(int id) { scriptedStateId_ = id; }
    // The leader has moved so that following it is wanted: it or the companion is in one of the
    // two shared states that need it, or it left its reference position away from the companion.
    virtual bool ShouldFollowLeader();
    bool IsOtherPastReferencePosition() const;
    // The leader's companion AI, or none.
    Ref<CompanionAI> get_LeaderAI() const;
    // The follow distance: between the idle one (toleranceB) and kFollowDistanceMoving by the
    // leader's speed; 0 without a leader.
    static constexpr float kFollowDistanceMoving = 1.5f;
    virtual float GetFollowDistance() const;
    // +1 when it stands at or right of the leader, else -1.
    float GetSideOfLeader() const;
    bool get_PendingRequest() const { return pendingRequest_; }
    void SetPendingRequest(bool value) { pendingRequest_ = value; }
    bool get_FollowEnabled() const { return IsInState(kFreeState); }
    // The offset move's flags.
    void SetOffsetActive(bool value) { offsetMoveActive_ = value; }
    bool get_OffsetActive() const { return offsetMoveActive_; }
    bool get_OffsetPositiveSide() const { return sideFlag_; }
    bool get_OffsetReached() const { return offsetReached_; }
    void set_OffsetReached(bool value) { offsetReached_ = value; }
    float offsetDistance = 3.0f;
    float offsetNearDistance = 1.0f;
    // A move toward the point (nothing at a point of exactly zero).
    void MoveToward(const Vector3& point);
    // The waypoint step of the states.
    void UpdateMoveInput();
    bool get_CompanionWaitBool() const;
    void set_Suspended(bool value) { suspended_ = value; }

private:
    Ref<CompanionHelpTrigger> helpTarget_;
    std::vector<Ref<CompanionHelpTrigger>> hintTriggers_;
    int helpAnimation_ = 0;
    int returnStateId_ = 0;
    Ref<Transform> scriptedTarget_;
    int scriptedStateId_ = 0;
    bool pendingRequest_ = false;
    bool offsetMoveActive_ = false;
    bool offsetReached_ = false;
    bool forceFollow_ = false;
    bool delayedCallRequested_ = false;
    bool suspended_ = false;
    bool wasInControlAtSuspend_ = false;
    int modeValue_ = 0;
    int animatedWaitValue_ = 0;
    bool sideFlag_ = true;
    float referenceX_ = 0.0f;
    float referenceY_ = 0.0f;
};

}  // namespace game
