#pragma once
// The AI each playable character carries: it drives the character the player does not
// control, keeping near its leader (the other playable character). Its awake builds the
// companion's states (0 follow, 1 animated wait, 2 locked, 3 route, 4 idle, 5 offset move,
// 6 wait, 7 side point, and the scripted move under the subclass's id) and enters state 0.
//
// Two regimes. On the ground (the motor not overridden) it follows along x with BaseAI's
// move and step. Moving freely (motor overridden: swimming, say) it moves in both axes: the
// route state plans over the navigation graph at most once per planningDelay and steers with
// DriveInput. While it drives its character it is the character's input source; the answers
// (the horizontal one quantised to steps of 0.05) are in CompanionAISteering.cpp.
//
// Files: CompanionAI.cpp (lifecycle, leader, reference position, follow decisions, events),
// CompanionAIStates.cpp (the states), CompanionAISteering.cpp (moving, turning, point choices,
// the input answers), CompanionAIHelp.cpp (hint volumes, waits, scripted moves).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAIState.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AutoparentCharacter;
class AutoparentEventArgs;
class BehaviorEventArgs;
class BehaviorFlagEventArgs;
class CharacterAnimBase;
class CompanionHelpTrigger;
class ConsoleVariable;
class LedgeEventArgs;
class StaggerStateEventArgs;
class WaterEventArgs;

class CompanionAI : public BaseAI {
    ENGINE_COMPONENT(CompanionAI, BaseAI)
public:
    CompanionAI();
    ~CompanionAI() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnGUI() override;
    std::vector<std::string> GetStateNames() const override;
    void Reflect(Reflector& r) override;

    // ---- state ids ----
    static constexpr int kStateCount = 9;
    static constexpr int kFreeState = 0;  // follow
    static constexpr int kAnimatedWaitState = 1;
    static constexpr int kLockedState = 2;
    static constexpr int kRouteState = 3;
    static constexpr int kIdleState = 4;
    static constexpr int kOffsetMoveState = 5;
    static constexpr int kWaitState = 6;
    static constexpr int kSidePointState = 7;
    static constexpr int kScriptedMoveState = 8;
    // Older names of the route and offset-move ids.
    static constexpr int kOverriddenMotorState = kRouteState;
    static constexpr int kSideOffsetState = kOffsetMoveState;
    // How long after a spawn the route state begins (the spawn point's post-spawn delay).
    static constexpr float kPostSpawnDelay = 0.2f;

    // ---- the animator parameters it touches on its own controller ----
    static constexpr const char* kSignalReactionBool = "LeaderSignal";
    static constexpr const char* kPairedBool = "Paired";
    static constexpr const char* kTurnSideBool = "TurnSide";
    static constexpr const char* kActionCancelBool = "ActionCancel";
    // The waits: the entry bool (cleared as a wait begins), the waiting bool, the mirror bool
    // (the paired wait) and the wait-variant integer.
    static constexpr const char* kWaitExitBool = "WaitExit";
    static constexpr const char* kWaitingBool = "CompanionWait";
    static constexpr const char* kMirrorBool = "CompanionShelter";
    static constexpr engine::AnimatorParameterId kWaitAnimationParameter{"WaitAnimation"};
    static constexpr engine::AnimatorParameterId kHelpAnimationParameter{"HelpAnimation"};
    // The controller messages it hands to its leader: go idle, drop the action request.
    static constexpr const char* kLeaderIdleMessage = "CompanionLeaderIdle";
    static constexpr const char* kLeaderClearActionMessage = "CompanionLeaderClearAction";
    // The developer switch of the on-screen marker and labels.
    static constexpr const char* kDebugSwitchName = "ai_companion_debug";

    // The follow state (0): walks to the follow distance beside a leader that moved away,
    // else stands and may turn toward it. The other states: CompanionHelpStates.h.
    class FollowState : public CompanionAIState {
    public:
        FollowState(int id, const Ref<GameObject>& owner);
        void Enter(int previousId) override;
        void Update() override;
        // Arrived while the leader stands: it turns toward what it looks for.
        void OnMoveEnded(bool arrived) override;

    protected:
        Ref<CompanionAI> companion;
        // Its own move runs: only that one it stops (an order of the level logic stays).
        bool following = false;
    };
    class AnimatedWaitState;
    class LockedState;
    class RouteState;
    class IdleState;
    class OffsetMoveState;
    class WaitState;
    class SidePointState;
    class ScriptedMoveState;

    // ---- scene settings ----
    float followDistanceMoving = 1.5f;
    float followDistanceIdle = 0.75f;
    float freeFollowDistance = 2.0f;
    float referenceToleranceGround = 3.0f;
    float referenceToleranceFree = 2.0f;
    bool autoTurnEnabled = true;
    float autoTurnDistance = 4.0f;
    float followStartDistance = 0.5f;
    float replanDistance = 0.5f;
    float verticalGapThreshold = 2.0f;
    float routeArriveTolerance = 0.1f;
    float fallbackArriveTolerance = 0.25f;
    float offsetDistance = 3.0f;
    float offsetNearDistance = 1.0f;
    float signalDistance = 8.0f;
    float signalDelay = 0.25f;
    float sideTolerance = 0.25f;
    float sideOffset = 0.25f;
    float planningDelay = 0.5f;
    // The subclasses' near-leader distance (the fox's arrival test).
    float nearLeaderDistance = 1.5f;
    // The climb test's reach (a ledge's grab point above the feet).
    float maxClimbHeight = 2.0f;

    // ---- overridable companion hooks ----
    // Takes the leader's companion AI and controller from the leader object and listens to the
    // leader's holding and mode events; nothing without a leader object.
    virtual void AcquireLeader();
    void BindLeader() { AcquireLeader(); }
    // The leader's AI exists and its character has left its reference position.
    virtual bool LeaderHasLeftReference() const;
    // Bus events 59 and 60 (empty here).
    virtual void OnPlatformVolumeEntered(Ref<GameObject> /*sender*/, GameEventArgs* /*args*/) {}
    virtual void OnPlatformVolumeExited(Ref<GameObject> /*sender*/, GameEventArgs* /*args*/) {}
    // The leader passed its reference position on the side away from the companion.
    virtual bool LeaderMovedAway() const;
    // Nothing while it moves to its own destination; else idle (4) with the flag, else Resume.
    virtual void HoldStill(bool flag);
    virtual void GoIdle() { ChangeState(kIdleState); }
    virtual bool get_SoloFreeMode() const { return soloFreeMode; }
    virtual void set_SoloFreeMode(bool value) { soloFreeMode = value; }
    // The holding event of its own controller and of the leader's: its own holding stores the
    // reference position.
    virtual void OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    // DriveInput stopped the character: it keeps pushing up after a failed route.
    virtual void OnSteeringStopped();
    // The scripted move: the subclass's state id (none here).
    virtual void EnterScriptedMove() {}
    virtual bool IsInScriptedMove() const { return false; }

    // ---- BaseAI overrides ----
    // Switched on: steering zeroed, the mirror bool cleared, the reference position stored; the
    // hint volumes it already stands in claim it again.
    void set_IsActive(bool active) override;
    float GetXTolerance() const override;
    bool IsWithinTolerance(float dx, float dy) const override;
    // Moving freely the route starts at the capsule's upper end.
    Vector3 GetPathPosition() const override;
    // Active, and its character's input source is an AI's: what the companion does to the
    // controller directly (turns, presses) waits for that.
    bool DrivesCharacter() const;
    // While it drives the route state (and is not paired) it asks its controller for a press.
    void Think() override;
    // The current state first; then the two messages it hands to its leader.
    void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) override;
    void DebugInspect(DebugWatchFields& panel) override;
    // The controller's action reset and its second notice.
    virtual void OnActionStateReset();
    virtual void OnControllerNotice();
    // Whether it may take its character over now.
    virtual bool CanTakeOver() const { return true; }
    virtual void OnControllerObject(const Ref<GameObject>& /*object*/) {}
    // Its character's input while it drives it.
    std::unique_ptr<IPlayableCharacter> MakeInputSource() override;

    // ---- the leader ----
    void SetOtherCharacter(const Ref<GameObject>& other) { LeaderObject = other; }
    Ref<GameObject> get_LeaderObject() const { return LeaderObject; }
    // The leader's controller and its companion AI, as AcquireLeader took them.
    Ref<CharacterAnimBase> get_OtherCharacter() const;
    Ref<CompanionAI> get_LeaderAI() const { return leaderAI; }
    Ref<CharacterAnimBase> get_LeaderController() const { return leaderController; }
    Ref<CharacterAnimBase> get_Character() const { return get_Controller(); }
    Ref<GameObject> LeaderObject;

    // ---- the tolerances the level logic sets ----
    // The follow distance: free while the motor is overridden, else the moving one.
    void SetPositionTolerance(float value);
    void SetPositionToleranceB(float value) { followDistanceIdle = value; }

    // ---- the reference position (relative to a moving platform the character stands on) ----
    bool IsOnMovingPlatform() const;
    void StoreReferencePosition();
    float GetRelativeX() const;
    float GetRelativeY() const;
    float GetReferenceTolerance() const;
    bool HasLeftReferencePosition() const;
    bool HasLeftReferencePositionBy(float tolerance) const;
    bool IsPastReferencePosition() const;
    bool IsOtherPastReferencePosition() const;
    float get_ReferenceX() const { return referenceX; }
    float get_ReferenceY() const { return referenceY; }
    static constexpr float kPlatformMoveSpeed = 0.1f;
    // The character's platform event: keeps the reference at the same world point.
    void OnPlatformChanged(AutoparentCharacter* platform, AutoparentEventArgs* args);

    // ---- the leader's geometry (false or 0 without a leader) ----
    float GetLeaderDistanceX() const;
    float GetLeaderDistanceY() const;
    float GetLeaderDistance2D() const;
    float GetLeaderDistance() const;
    bool IsRightOfLeader() const;
    bool IsOnLeaderFacingSide() const;
    bool IsFacingLeader() const;
    float GetLeaderMoveMagnitude() const;
    bool IsLeaderMoving() const { return GetLeaderMoveMagnitude() > 0.1f; }
    // +1 when the companion is right of the leader (also without a leader), else -1.
    float SignTowardLeader() const;
    float GetSideOfLeader() const { return SignTowardLeader(); }
    Vector3 GetFollowDirection() const;
    void UpdatePathToLeader();
    bool get_PathToLeaderClear() const { return pathToLeaderClear; }
    float GetFollowDistance() const;

    // ---- the follow decisions ----
    bool ShouldFollowLeader() const;
    virtual bool ShouldFollow();
    void SetForceFollow(bool value) { forceFollow = value; }
    bool get_ForceFollow() const { return forceFollow; }
    bool IsFreeFollowAllowed() const;
    // The climb test: would the AI climb that height (a ledge's grab point above its feet)?
    virtual bool WouldClimb(float heightDifference) { return heightDifference <= maxClimbHeight; }

    // ---- the leader's signal ----
    // A held companion (locked machine, or waiting in a hint volume) at least signalDistance
    // away in x sets its signal-reaction bool signalDelay after the leader's signal.
    void RespondToLeaderSignal();
    // The shared state's name for the same call.
    void FollowStep() { RespondToLeaderSignal(); }
    bool IsSignalPending() const { return signalTimer.IsRunning(); }

    // ---- entering states ----
    // Keeps whether it was in control, stores the suspension, dispatches event 80, enters the
    // locked state (2, locked on entry) and leaves the state lock at `lock`.
    void Suspend(bool value, bool lock);
    // With the character present: unlocks the state and enters state 0 (3 with the motor
    // overridden).
    void Resume();
    void ResumeDefaultState() override { Resume(); }
    // The animated wait (1, locked) with the variant; not in free mode.
    void PlayWaitAnimation(int variant);
    void ForceState(int variant) override { PlayWaitAnimation(variant); }
    void EnterRouteState() { ChangeState(kRouteState); }
    // Stores the side (true: +x) and enters the offset move (5).
    void SetModeAndEnterState5(bool toTheRight);
    void EnterScriptedState() { ChangeState(scriptedStateId); }
    void SetScriptedStateTarget(const Ref<Transform>& target) { scriptedTarget = target; }
    Ref<Transform> get_ScriptedTarget() const { return scriptedTarget; }
    int get_ScriptedStateId() const { return scriptedStateId; }
    void set_ScriptedStateId(int id) { scriptedStateId = id; }
    // The controller's mode events (own: route or follow state), also the leader's.
    void OnModeChanged(CharacterAnimBase* sender, WaterEventArgs* args);
    // When active: the controller's press request and the action-cancel bool cleared.
    void ClearActionRequest();

    // ---- requests and queries ----
    void SetPendingRequest(bool value) { pendingRequest = value; }
    bool get_PendingRequest() const { return pendingRequest; }
    // Asks the next update to enter the route state after the spawn delay.
    void SetRequestFlag(bool value) { delayedCallRequested = value; }
    bool get_RequestFlag() const { return delayedCallRequested; }
    bool get_Suspended() const { return suspended; }
    bool get_SuspendedB() const { return wasInControlAtSuspend; }
    void set_Suspended(bool value) { suspended = value; }
    bool get_FollowEnabled() const { return IsInState(kFreeState); }
    bool IsInWaitState() const { return IsInState(kWaitState); }
    bool IsInAnimatedWaitState() const { return IsInState(kAnimatedWaitState); }
    bool IsInLockedState() const { return IsInState(kLockedState); }
    bool IsInRouteState() const { return IsInState(kRouteState); }
    bool IsInOffsetMoveState() const { return IsInState(kOffsetMoveState); }
    bool IsInSidePointState() const { return IsInState(kSidePointState); }
    bool IsWaiting() const override { return IsInState(kAnimatedWaitState); }
    int get_CompanionKind() const { return companionKind; }
    // The wait variant: the animated wait's and the wait's animator integer; the fox calls the
    // girl into mode 4 through it.
    static constexpr int kFoxCallMode = 4;
    int get_ModeValue() const { return waitVariant; }
    void EnterMode(int mode) { waitVariant = mode; }
    void LeaveMode() { waitVariant = 0; }
    int get_AnimatedWaitValue() const { return waitVariant; }
    int get_HelpAnimation() const { return waitVariant; }

    // ---- free movement, turning and point choices (CompanionAISteering.cpp) ----
    // Free-mode movement toward a goal, its route planned at most once per planning period.
    void RouteMoveTo(const Vector3& goal);
    // The level logic's move: free → RouteMoveTo, ground → MoveTo with a planning permit.
    void MoveToward(const Ref<GameObject>& target, const Vector3& goal);
    void MoveToward(const Vector3& goal) { MoveToward(Ref<GameObject>(), goal); }
    // One frame of free-mode steering toward the route point.
    void DriveInput();
    // The older name of the per-frame step: free-mode steering, or the ground step.
    void UpdateMoveInput();
    void UpdateDownRequest();
    void UpdateDownRequestLocked();
    bool IsInTurnableState() const;
    void TurnTowardLeader();
    void MatchLeaderFacing();
    bool get_HasTurned() const { return hasTurned; }
    void ChooseNearestPoint(bool force);
    void SetChosenPoint(const Ref<Transform>& point);
    void ChooseFallbackPoint();
    Ref<Transform> GetPointNearLeaderChoice();
    Ref<Transform> get_ChosenPoint() const { return chosenPoint; }
    Ref<Transform> get_FallbackPoint() const { return fallbackPoint; }
    bool get_RouteFailed() const { return routeFailed; }
    bool get_HeadingToFallback() const { return headingToFallback; }
    void set_HeadingToFallback(bool value) { headingToFallback = value; }
    const Vector3& get_LastPlannedGoal() const { return lastPlannedGoal; }
    bool IsAtDestination() const;
    // The command-source answers: the horizontal one in steps of 0.05 (0.1 becomes 0.11, to
    // clear the controller's dead zone), within the speed scale.
    float AnswerHorizontal() const;
    float AnswerVertical() const;
    bool AnswerButton1Pressed();
    static float QuantiseHorizontal(float steering, float speedScale);
    // The paired bool of the own controller (false without one).
    bool ReadPairedBool() const;
    // The mirror bool; false with steering beyond 0.1 also ends the controller's linked move.
    void SetLinkedAnimatorFlag(bool flag);

    // ---- hint volumes, waits and scripted moves (CompanionAIHelp.cpp) ----
    Ref<CompanionHelpTrigger> get_HelpTarget() const { return helpTarget; }
    void SetHelpTarget(const Ref<CompanionHelpTrigger>& volume) { helpTarget = volume; }
    // The volume becomes the help target; with one, its variant is copied and the wait state
    // (6) entered.
    void SetHelpTargetAndState(const Ref<CompanionHelpTrigger>& volume);
    void AddHintTrigger(const Ref<CompanionHelpTrigger>& volume);
    void RemoveHintTrigger(const Ref<CompanionHelpTrigger>& volume);
    bool HasHints() const { return !hintTriggers.empty(); }
    // Each listed volume that contains it claims it when its filter accepts its character;
    // otherwise the help target is cleared.
    void NotifyHintTriggers();
    // Asked first by a volume's companion-position test.
    virtual bool CanHelpAtSpot() { return true; }
    int get_ReturnState() const { return returnStateId; }
    void set_ReturnState(int id) { returnStateId = id; }
    void ReturnToStoredState() { ChangeState(returnStateId); }
    // The offset move's flags.
    void SetOffsetActive(bool value) { offsetMoveActive = value; }
    bool get_OffsetActive() const { return offsetMoveActive; }
    bool get_OffsetPositiveSide() const { return offsetToRight; }
    bool get_OffsetReached() const { return offsetReached; }
    void set_OffsetReached(bool value) { offsetReached = value; }
    bool get_CompanionWaitBool() const;

    // Sets the bool on the controller when its animator declares it (the companions' bools are
    // not every character's; a missing one would warn every frame).
    static void SetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, bool value);
    static void SetIntegerIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, int value);
    static bool GetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name);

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
    void ListenToOwn(bool on);
    void ListenToLeader(bool on);
    void UpdateDebugMarker();
    // The character events it stores its reference position on.
    void OnCharacterEvent02(CharacterAnimBase* sender, LedgeEventArgs* args);
    void OnCharacterEvent05(CharacterAnimBase* sender, BehaviorEventArgs* args);
    void OnCharacterEvent08(CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    void OnCharacterEvent10(CharacterAnimBase* sender, StaggerStateEventArgs* args);
    void OnCharacterEvent11(CharacterAnimBase* sender, LedgeEventArgs* args);
    // A sphere of the own capsule's radius from `from` to `to` (own and leader colliders and
    // volumes aside) meets nothing; the overlap test likewise.
    bool SphereCastClear(const Vector3& from, const Vector3& to) const;
    bool SphereTouches(const Vector3& centre) const;
    float OwnRadius() const;
    bool OwnedCollider(const Ref<Component>& collider) const;

    GameTimer planningTimer;
    GameTimer endpointRefreshTimer;
    GameTimer signalTimer;
    Vector3 lastPlannedGoal;
    bool pathToLeaderClear = true;
    float referenceX = 0.0f;
    float referenceY = 0.0f;
    int waitVariant = 0;
    float savedSlowDownRadius = 3.0f;
    std::vector<Ref<CompanionHelpTrigger>> hintTriggers;
    Ref<GameObject> debugMarker;
    std::unique_ptr<ConsoleVariable> debugSwitch;
    bool pendingRequest = false;
    bool forceFollow = false;
    bool offsetMoveActive = false;
    bool offsetToRight = false;
    bool offsetReached = false;
    bool delayedCallRequested = false;
    bool hasTurned = false;
    bool soloFreeMode = false;
    Ref<Transform> chosenPoint;
    Ref<Transform> fallbackPoint;
    bool routeFailed = false;
    bool headingToFallback = false;
    Ref<CompanionHelpTrigger> helpTarget;
    int returnStateId = 0;
    bool suspended = false;
    bool wasInControlAtSuspend = false;

    Ref<CharacterAnimBase> listenedOwn_;
    Ref<CharacterAnimBase> listenedLeader_;
    EventSubscription platformEvents_;

public:
    // For the states and the tests: the fields the states and steering write.
    void set_OffsetToRight(bool value) { offsetToRight = value; }
    void set_RouteFailed(bool value) { routeFailed = value; }
    void set_HasTurned(bool value) { hasTurned = value; }
    void set_LastPlannedGoal(const Vector3& value) { lastPlannedGoal = value; }
    void set_PathToLeaderClear(bool value) { pathToLeaderClear = value; }
    int get_WaitVariant() const { return waitVariant; }
    float get_SavedSlowDownRadius() const { return savedSlowDownRadius; }
    Ref<GameObject> get_DebugMarker() const { return debugMarker; }
    ConsoleVariable* get_DebugSwitch() const { return debugSwitch.get(); }
};

}  // namespace game
