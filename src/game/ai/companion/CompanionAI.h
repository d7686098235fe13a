#pragma once
// The AI each playable character carries: it drives the character the player does not
// control, following its leader (the other playable character). Its awake builds the
// companion's states (0 follow, 1 animated wait, 2 locked, 3 route, 4 idle, 5 offset move,
// 6 wait, 7 side point, and the scripted move under the subclass's id) and enters state 0.
//
// Following: once the leader has left its reference position and moved away from the
// companion's side, the follow state walks the companion to the follow distance beside the
// leader (along x; the route over the navigation graph is asked for every planningDelay).
// The companion is its character's input source while it drives it: its move input is the
// character's stick, and a climb it decides on is a jump press.
#include <memory>
#include <string>
#include <vector>

#include "game/ai/BaseAI.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Prelude.h"

namespace game {

class BehaviorFlagEventArgs;
class CharacterAnimBase;
class CompanionHelpTrigger;

class CompanionAI : public BaseAI {
    ENGINE_COMPONENT(CompanionAI, BaseAI)
public:
    CompanionAI() = default;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> GetStateNames() const override;
    static constexpr int kStateCount = 9;
    static constexpr int kRouteState = 3;
    static constexpr int kIdleState = 4;
    static constexpr int kScriptedMoveState = 8;
    // Bus events: a character entered or left a traversal platform volume.
    static constexpr int kPlatformEnteredEvent = 59;
    static constexpr int kPlatformExitedEvent = 60;

    // The companion's follow state (0): walks to the follow distance beside a leader that
    // moved away, else stands.
    class FollowState : public AIState {
    public:
        FollowState(int id, const Ref<GameObject>& owner);
        void Enter(int previousId) override;
        void Update() override;

    protected:
        Ref<CompanionAI> companion;
        // Its own move runs: only that one it stops (an order of the level logic stays).
        bool following = false;
    };
    // Its character's input while it drives it.
    std::unique_ptr<IPlayableCharacter> MakeInputSource() override;
    // Switched on it starts from rest where it stands (its reference position).
    void set_IsActive(bool active) override;

    // ---- the leader ----
    // Takes the leader's companion AI and controller from the leader object and listens to the
    // leader's holding changes; nothing without a leader object.
    virtual void AcquireLeader();
    void BindLeader() { AcquireLeader(); }
    Ref<CompanionAI> get_LeaderAI() const { return leaderAI; }
    Ref<CharacterAnimBase> get_LeaderController() const { return leaderController; }
    Ref<CharacterAnimBase> get_Character() const { return get_Controller(); }
    // The holding event of its own controller and of the leader's: its own holding stores the
    // reference position.
    virtual void OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    // Bus events 59 and 60 (empty here).
    virtual void OnPlatformVolumeEntered(Ref<GameObject> /*sender*/, GameEventArgs* /*args*/) {}
    virtual void OnPlatformVolumeExited(Ref<GameObject> /*sender*/, GameEventArgs* /*args*/) {}
    // The scripted move: the subclass's state id (none here).
    virtual void EnterScriptedMove() {}
    virtual bool IsInScriptedMove() const { return false; }
    void SetScriptedStateTarget(const Ref<Transform>& target) { scriptedTarget = target; }
    Ref<Transform> get_ScriptedTarget() const { return scriptedTarget; }
    int get_ScriptedStateId() const { return scriptedStateId; }
    void set_ScriptedStateId(int id) { scriptedStateId = id; }

    // ---- the leader's geometry (false or 0 without a leader) ----
    float GetLeaderDistanceX() const;
    bool IsRightOfLeader() const;
    // +1 when the companion is right of the leader (also without a leader), else -1.
    float SignTowardLeader() const;
    float GetLeaderMoveMagnitude() const;
    // Ground: between followDistanceIdle and followDistanceMoving by the leader's move
    // magnitude, shortened on the leader's slope; 0 without a leader controller or motor.
    float GetFollowDistance() const;
    virtual bool LeaderHasLeftReference() const;
    // The leader passed its reference position on the side away from the companion.
    virtual bool LeaderMovedAway() const;
    bool IsOtherPastReferencePosition() const;
    bool ShouldFollowLeader() const;
    bool get_FollowEnabled() const { return IsInState(kFreeState); }
    bool IsInWaitState() const { return IsInState(kWaitState); }
    void SetPendingRequest(bool value) { pendingRequest_ = value; }
    bool get_PendingRequest() const { return pendingRequest_; }
    int get_CompanionKind() const { return companionKind; }
    // Sets the bool on the controller when its animator declares it (the companions' bools are
    // not every character's; a missing one would warn every frame).
    static void SetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, bool value);

    // Ground follow distances (leader moving at full speed, standing) and the near-leader
    // distance of the subclasses' arrival tests.
    float followDistanceMoving = 1.5f;
    float followDistanceIdle = 0.75f;
    float nearLeaderDistance = 1.5f;
    // How often the follow may ask for a new route.
    float planningDelay = 0.5f;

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
    // Waiting: in the animated wait the level logic forces it into.
    bool IsWaiting() const override { return IsInState(kAnimatedWaitState); }
    // Asked first by a volume's companion-position test.
    virtual bool CanHelpAtSpot() { return true; }
    int get_ReturnState() const { return returnStateId_; }
    void set_ReturnState(int id) { returnStateId_ = id; }
    void ReturnToStoredState() { ChangeState(returnStateId_); }
    // Back to the state that was current when the scripted move began.
    void EnterScriptedState() { ChangeState(scriptedStateId); }
    // The volumes' name for SignTowardLeader.
    float GetSideOfLeader() const { return SignTowardLeader(); }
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
    void UpdateMoveInput() { MoveStep(); }
    bool get_CompanionWaitBool() const;
    void set_Suspended(bool value) { suspended_ = value; }

protected:
    // The states of the companion set (the subclasses replace or add some).
    virtual void BuildStates();
    void AddCompanionState(int id);
    // The scripted move under the subclass's id.
    void AddScriptedMoveState(int id);
    // 2 the fox, 1 the girl.
    int companionKind = 0;
    Ref<CompanionAI> leaderAI;
    Ref<CharacterAnimBase> leaderController;
    Ref<Transform> scriptedTarget;
    int scriptedStateId = 0;

private:
    void ListenToLeader(bool on);
    void ListenToPlatforms(bool on);
    GameTimer planningTimer_;
    bool pendingRequest_ = false;
    Ref<CharacterAnimBase> listenedLeader_;
    Ref<CharacterAnimBase> listenedOwn_;
    GameEventHandler platformEnteredListener_;
    GameEventHandler platformExitedListener_;
    bool listeningToPlatforms_ = false;
    Ref<CompanionHelpTrigger> helpTarget_;
    std::vector<Ref<CompanionHelpTrigger>> hintTriggers_;
    int helpAnimation_ = 0;
    int returnStateId_ = 0;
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
