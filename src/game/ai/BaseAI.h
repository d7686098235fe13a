#pragma once
// The root of every AI (the companions and the non-player characters and creatures). It sits
// beside a character controller and its motor and plays the part of the controller's input:
// its numbered states decide where to go, and the AI turns a destination into a horizontal move
// input one frame at a time, plans routes over its navigation graph (one query per permit),
// decides when the character climbs a ledge or lets go, and tells when a move ends (AIEvent)
// and when a state is entered or left (StateChanged).
//
// It starts inactive after its awake (whoever places the character decides who drives it);
// while inactive its update does nothing. Bus event 64 tells a spawned AI its spawner, its
// navigation graph and a range; with a positive lifetime it despawns itself when that runs out.
// A destination or waypoint of exactly (0, 0, 0) means none: levels place nothing there.
//
// Movement and routes: BaseAIMovement.cpp.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/AIStateMachine.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/DebugInspectable.h"

namespace game {

class AISpawner;
class BaseAI;
class BasicAnimation;
class CauseAndEffectSystem;
class CharacterAnimBase;
class CharacterMotor;
class NavNode;
class NavNodeGraph;
class PathConstraint;
struct BasicAnimationEventArgs;

// The input source of a character its AI drives: it answers for the AI.
class AIInputSource : public IPlayableCharacter {
public:
    explicit AIInputSource(Ref<MonoBehaviour> ai) : AI(std::move(ai)) {}
    float GetMoveX() override { return 0.0f; }
    float GetMoveY() override { return 0.0f; }
    bool WasJumpPressed() override { return false; }
    bool IsJumpHeld() override { return false; }
    bool WasJumpReleased() override { return false; }
    bool WasInteractPressed() override { return false; }
    bool IsInteractHeld() override { return false; }
    bool IsTopAction(int /*actionIndex*/) override { return false; }
    bool WasInteractReleased(bool /*consume*/) override { return false; }
    bool WasButton2Pressed() override { return false; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return true; }
    bool SuppressesDirectionEvents() override { return true; }
    bool AcceptsStickInteract() override { return false; }
    float GetLookX() override { return 0.0f; }
    float GetLookY() override { return 0.0f; }

    Ref<MonoBehaviour> AI;
};

// Orders components by the squared distance of their transforms from a point, nearest first
// (1 when the first is farther, -1 when nearer, 0 when equal).
class NodeDistanceComparer {
public:
    explicit NodeDistanceComparer(const Vector3& point) : point_(point) {}
    int Compare(const Ref<Component>& a, const Ref<Component>& b) const;
    bool operator()(const Ref<Component>& a, const Ref<Component>& b) const { return Compare(a, b) < 0; }

private:
    Vector3 point_;
};

class BaseAI : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(BaseAI, MonoBehaviour)
public:
    // The controller's bool that shows the character moving (StopMoving lowers it) and the
    // four action bools during which the AI stops holding its direction.
    static engine::AnimatorParameterId MovingBool();
    static const std::vector<engine::AnimatorParameterId>& ActionBools();
    // The slow input toward a target behind, which turns the character about.
    static constexpr float kTurnInputFactor = 0.15f;
    // The move input at the destination; it rises to the controller's move speed at slowDownDistance.
    static constexpr float kArrivalSpeed = 0.11f;

    BaseAI() = default;
    void Reflect(Reflector& r) override;

    // ---- the overridable operations ----
    void Start() override;
    // The name of each state, by state id (the debug panel shows the current one).
    virtual std::vector<std::string> GetStateNames() const { return {}; }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    virtual void DebugInspect(DebugWatchFields& panel);
    void AddDebugFields(DebugWatchFields& panel) override { DebugInspect(panel); }
    virtual std::string GetStatusText() const { return {}; }
    virtual bool get_IsActive() const { return isActive_; }
    // True also hands the controller its AI timer interval.
    virtual void set_IsActive(bool active);
    virtual bool get_IsAlerted() const { return isAlerted_; }
    // Stores the flag and tells the bus (event 40, the AI's object, AIStateEventArgs 1 or 0).
    virtual void SetAlerted(bool alerted);
    virtual int GetPriority() const { return 0; }
    bool HasPriority() const { return GetPriority() > 0; }
    // Leaves the marker registry, tells the spawner and destroys the AI's object.
    virtual void Despawn();
    // Back to the AI's default state (the companions unlock and return to theirs).
    virtual void ResumeDefaultState() {}
    // The level logic's forced state (it locks the state machine after).
    virtual void ForceState(int /*stateId*/) {}
    virtual bool IsWaiting() const { return false; }
    // The character's animation events, for the current state.
    virtual void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args);
    virtual float GetXTolerance() const { return xTolerance; }
    virtual float GetYTolerance() const { return yTolerance; }
    // The end of the current move: the targets are reset, AIEvent and then the current state
    // are told.
    virtual void OnMoveEnded(bool arrived);
    virtual bool IsWithinTolerance(float dx, float dy) const { return dx <= GetXTolerance() && dy <= GetYTolerance(); }
    // Where the route query starts, and the facing its costs use.
    virtual Vector3 GetPathPosition() const;
    virtual Vector3 GetFacingDirection() const;
    virtual bool HasPointTarget() const { return false; }
    virtual Ref<GameObject> GetTargetObject() const { return targetObject; }
    virtual void UpdateClimbDecision();
    virtual bool IsMoveBlocked() const { return false; }
    virtual bool IsMoveHeld() const { return false; }
    // A trigger volume the AI's character stays in, on every physics step.
    virtual void OnVolumeStay(const Ref<Component>& /*volume*/) {}
    void OnDrawGizmos() override;

    // ---- the state machine (nothing, false or 0 before the awake made it) ----
    void AddState(int id, std::unique_ptr<AIState> state);
    void ChangeState(int id);
    // 0 before the first state was entered.
    int CurrentStateId() const;
    bool IsInState(int id) const { return stateMachine_ && stateMachine_->IsInState(id); }
    bool IsStateLocked() const { return stateMachine_ && stateMachine_->get_Locked(); }
    void SetStateLocked(bool locked);
    AIStateMachine* get_StateMachine() const { return stateMachine_.get(); }

    // ---- movement (BaseAIMovement.cpp) ----
    // Starts a move: see the algorithm there. `direct` skips the arrival test at the start.
    void MoveTo(bool direct, const Vector3& target);
    // A move that may query a route at once.
    void MoveToNewRoute(const Vector3& target);
    // One frame toward the waypoint; true when the move ended in this frame.
    bool MoveStep();
    // While the object is active in the hierarchy: no targets, no input, no climb or held
    // direction, the moving bool down (unless the controller holds it).
    void StopMoving();
    // Destination, waypoint and route cleared (before the awake: nothing).
    void ResetTargets();
    void AdvanceWaypoint();
    bool CheckArrival(float dx, float dy);
    const Vector3& get_Waypoint() const { return waypoint_; }
    const Vector3& get_Destination() const { return destination_; }
    bool get_HasDestination() const;
    // The destination or the waypoint is exactly (0, 0, 0).
    bool HasNoTarget() const;
    // The waypoint is exactly the destination.
    bool IsOnFinalLeg() const;
    // The remaining route points, the next one last.
    const std::vector<Vector3>& get_Route() const;
    bool get_MovingLeft() const { return movingLeft_ != 0; }
    float get_MoveInputX() const { return moveInputX_; }
    void set_MoveInputX(float value) { moveInputX_ = value; }
    float get_MoveInputY() const { return moveInputY_; }
    void set_MoveInputY(float value) { moveInputY_ = value; }
    void SetSpeedScale(float scale) { speedScale_ = scale; }
    float get_SpeedScale() const { return speedScale_; }
    bool get_CandidateRefreshRequested() const { return candidateRefreshRequested_; }
    void set_CandidateRefreshRequested(bool value) { candidateRefreshRequested_ = value; }
    bool get_DropRequested() const { return dropRequested_; }
    bool get_LedgeRequested() const { return ledgeRequested_; }
    bool get_LedgeFromHanging() const { return ledgeFromHanging_; }
    bool get_HoldDirection() const { return holdDirection_; }
    void set_HoldDirection(bool value) { holdDirection_ = value; }
    // The one-shot permit of the next route query.
    void SetRouteQueryAllowed(bool allowed) { routeQueryAllowed_ = allowed; }
    bool get_RouteQueryAllowed() const { return routeQueryAllowed_; }
    void SetWaypointNetwork(const Ref<NavNodeGraph>& network) { waypointNetwork_ = network; }
    Ref<NavNodeGraph> get_WaypointNetwork() const { return waypointNetwork_; }
    // The route query's answer: the route from the node back through its search parents (the
    // query's start, which has none, is left out); without a node, only the AI's position.
    void BuildRoute(const Ref<NavNode>& node);
    // The nearest nodes (at most maxNodeCandidates, within the graph's node radius) to the AI and
    // to the goal.
    void RefreshNodeCandidates(const Vector3& goal);
    void CollectNearestNodes(const std::vector<Ref<NavNode>>& nodes, std::vector<Ref<NavNode>>& output,
                             const Vector3& point) const;
    const std::vector<Ref<NavNode>>& get_StartCandidates() const { return startCandidates_; }
    const std::vector<Ref<NavNode>>& get_GoalCandidates() const { return goalCandidates_; }
    // Whether the object (any collider when none) lies across the remaining route: from the AI
    // through the route points to the destination. No destination, no route.
    bool RouteIntersects(const Ref<Transform>& object, int layerMask) const;
    bool SegmentHits(const Ref<Transform>& object, int layerMask, const Vector3& from, const Vector3& to) const;
    // The motor's collision mask; -1 without a motor.
    int GetCollisionMask() const;

    // ---- targets and facing ----
    // The waypoint with a point target, else the target object's position (zero without one).
    Vector3 TargetPosition() const;
    // x lies behind the character, along its facing.
    bool IsBehind(float x) const;
    bool IsTargetAhead() const;
    bool IsTargetAbove() const;
    float DistanceToTarget() const;
    Vector3 DirectionToTarget() const;
    // True when the target lies ahead; otherwise a slow input toward it, which turns the
    // character about, and false.
    bool TurnTowardTargetBehind();
    Ref<GameObject> get_TargetObject() const { return targetObject; }
    void set_TargetObject(const Ref<GameObject>& target) { targetObject = target; }
    Ref<GameObject> get_SecondaryTarget() const { return secondaryTarget; }
    void set_SecondaryTarget(const Ref<GameObject>& target) { secondaryTarget = target; }

    // ---- lifecycle, spawn and time ----
    // Bus event 64: a spawned AI learns its spawner, its graph and its range.
    void OnSpawned(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // Stops the lifetime for good and leaves the spawner.
    void SuspendLifetime();
    bool get_LifetimeSuspended() const { return lifetimeSuspended_; }
    void set_LifetimeSuspended(bool value) { lifetimeSuspended_ = value; }
    Ref<AISpawner> get_Spawner() const { return spawner_; }
    void set_Spawner(const Ref<AISpawner>& spawner) { spawner_ = spawner; }
    bool get_HasSpawner() const;
    // Paused: inactive and stopped; resumed: active again.
    void SetPaused(bool paused);
    // The controller awaits its response; with a secondary speed override in (0, 1] the
    // controller is told it is ready after its response time times that override.
    void StartResponseDelay();
    bool IsResponseDelayRunning() const { return delayTimer_.IsRunning(); }
    float get_ResponseDelay() const { return responseDelay_; }
    // 1.0 below 0, else the speed curve at x.
    float EvaluateSpeedCurve(float x) const;
    Ref<CharacterAnimBase> get_Controller() const { return controller_; }
    Ref<CharacterMotor> get_Motor() const { return motor_; }
    Ref<PathConstraint> get_LookAt() const { return lookAt_; }

    // ---- what the level logic orders ----
    // Switches the AI's component on and sends it to the position; the system is not used.
    virtual void GoToPosition(CauseAndEffectSystem* system, const Vector3& position);
    BaseAIEventHandler AIEvent;
    BaseAIStateChangedHandler StateChanged;

    // ---- what other characters' code asks (their names for the same) ----
    // The decision the AI's update makes on its think timer; a creature that is consumed runs
    // it once at once. Nothing to decide in the base.
    virtual void Think() {}
    // While set the AI makes no decisions (a scripted sequence or a seize holds it).
    bool get_ThinkSuspended() const { return thinkSuspended_; }
    void set_ThinkSuspended(bool suspended) { thinkSuspended_ = suspended; }
    // The AI's own wish to take the character over (none in the base).
    virtual bool get_WantsControl() const { return false; }
    // The controller's action reset, its empty notification and its signal bool, forwarded.
    virtual void ResetActionState() {}
    virtual void EmptyNotifyHook() {}
    virtual void SetSignalBool(bool /*on*/) {}
    // The AI as its character's input source (axes 0, no buttons, unless a family steers).
    virtual std::unique_ptr<IPlayableCharacter> MakeInputSource();
    // The level logic's older names: a signal of kind k is the end of a move (arrived unless k
    // is 0), the signal flag the alerted flag.
    void Signal(int kind) { OnMoveEnded(kind != 0); }
    bool get_SignalFlag() const { return get_IsAlerted(); }
    void set_SignalFlag(bool value) { SetAlerted(value); }
    // The navigation graph's names for the route answer, the query's start, facing and mask.
    void SetRoute(const Ref<NavNode>& node) { BuildRoute(node); }
    Vector3 GetPosition() const { return GetPathPosition(); }
    Vector3 GetForward() const { return GetFacingDirection(); }
    int ObstacleMask() const { return GetCollisionMask(); }
    // Whether the AI may answer another character's signal: here, while its state machine is
    // locked (a held AI reacts; one busy with its own moves does not).
    virtual bool CanRespondToSignal() const { return IsStateLocked(); }
    // Steering that plans outside MoveTo/MoveStep (free movement) sets the move's ends and the
    // climb and drop requests directly.
    void set_Destination(const Vector3& value) { destination_ = value; }
    void set_Waypoint(const Vector3& value) { waypoint_ = value; }
    void set_LedgeRequested(bool value) { ledgeRequested_ = value; }
    void set_DropRequested(bool value) { dropRequested_ = value; }

    // ---- scene settings ----
    float xTolerance = 0.25f;
    float yTolerance = 0.25f;
    float slowDownDistance = 3.0f;
    bool drawGizmos = false;
    int maxNodeCandidates = 8;
    // The height point of the character's ledge is within reach when it lies less than
    // ledgeMaxHeight and more than ledgeMinHeight above the character.
    float ledgeMaxHeight = 2.2f;
    float ledgeMinHeight = 0.1f;
    float controllerTimerInterval = 0.5f;
    float spawnRange = 0.0f;
    AnimationCurve speedCurve;
    // Seconds after the awake until the AI despawns; 0 or less: never.
    float lifetime = -1.0f;

protected:
    Ref<GameObject> secondaryTarget;
    Ref<GameObject> targetObject;

private:
    void ClearClimbFlagsOnAction();
    // The controller's facing (the transform's without one) and move speed (1 without one).
    bool FacesPositiveX() const;
    float ControllerMoveSpeed() const;
    // Whether the controller's animator declares the bool (the AI's bools are not every
    // controller's; asking for a missing one would warn every frame).
    bool ControllerHasBool(engine::AnimatorParameterId parameter);
    void ListenForSpawns();

    std::unique_ptr<AIStateMachine> stateMachine_;
    Ref<CharacterAnimBase> controller_;
    Ref<CharacterMotor> motor_;
    Ref<PathConstraint> lookAt_;
    Ref<AISpawner> spawner_;
    Ref<NavNodeGraph> waypointNetwork_;
    int movingLeft_ = 0;
    Vector3 waypoint_;
    Vector3 destination_;
    float moveInputX_ = 0.0f;
    float moveInputY_ = 0.0f;
    bool isActive_ = true;
    // Made by the awake; the top is the last entry.
    std::unique_ptr<std::vector<Vector3>> route_;
    std::vector<Ref<NavNode>> startCandidates_;
    std::vector<Ref<NavNode>> goalCandidates_;
    // The nodes within reach of a point, by squared distance and place in the graph (reused).
    mutable std::vector<std::pair<float, size_t>> nearNodes_;
    bool dropRequested_ = false;
    bool ledgeRequested_ = false;
    bool holdDirection_ = false;
    float responseDelay_ = 0.0f;
    bool ledgeFromHanging_ = false;
    bool isAlerted_ = false;
    GameTimer delayTimer_;
    GameTimer lifetimeTimer_;
    bool lifetimeSuspended_ = false;
    bool routeQueryAllowed_ = true;
    bool candidateRefreshRequested_ = false;
    float speedScale_ = 1.0f;
    bool thinkSuspended_ = false;
    // The event-64 listener (it tests that the AI lives) and the controller it subscribed to.
    EventSubscription spawnEvents_;
    Ref<BasicAnimation> animationSource_;
    // The bool parameters of the controller's animator, read from this animator controller.
    std::vector<std::string> controllerBools_;
    Ref<Object> controllerBoolsSource_;
};

}  // namespace game
