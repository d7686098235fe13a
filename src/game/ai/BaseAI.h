#pragma once
// The root of every AI (the companion AIs and the non-player creatures). So far it holds what
// the character services, the distance culler, the character dump and the level logic set and
// ask: the active flag (while it is clear the AI does not drive its character), the alerted
// flag, the navigation graph its route queries use, the current state's id (no state machine
// yet: ChangeState records the id, -1 before any, and tells the state-change event; a locked
// state ignores it), the signal with its event, the think step, the destination the level
// logic orders and the speed scale.
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/Delegate.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class NavNode;
class NavNodeGraph;
class BaseAI;
class CauseAndEffectSystem;

// What the AI's signal carries: the signal's kind and where the AI stood.
class AIEventArgs : public GameEventArgs {
public:
    AIEventArgs(int kind, const Vector3& position) : Kind(kind), Position(position) {}
    int Kind = 0;
    Vector3 Position;
};

// A state was left (Entered false) or entered.
class AIStateChangedArgs : public GameEventArgs {
public:
    AIStateChangedArgs(int stateId, bool entered) : StateId(stateId), Entered(entered) {}
    int StateId = 0;
    bool Entered = false;
};

using BaseAIEventHandler = Delegate<void(BaseAI* sender, AIEventArgs* args)>;
using BaseAIStateChangedHandler = Delegate<void(BaseAI* sender, AIStateChangedArgs* args)>;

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

class BaseAI : public MonoBehaviour {
    ENGINE_COMPONENT(BaseAI, MonoBehaviour)
public:
    BaseAI() = default;
    void Reflect(Reflector& r) override;

    // Nothing when already in the state or while the state is locked; else the current state is
    // left and the new one entered, each told to StateChanged.
    void ChangeState(int id);
    // Clears the targets, then tells Signalled (the kind and the AI's position) when something
    // listens.
    void Signal(int kind);
    bool IsInState(int id) const { return currentStateId_ >= 0 && currentStateId_ == id; }
    int CurrentStateId() const { return currentStateId_ < 0 ? 0 : currentStateId_; }

    virtual bool get_IsActive() const { return isActive_; }
    virtual void set_IsActive(bool active) { isActive_ = active; }
    virtual bool get_IsAlerted() const { return isAlerted_; }
    virtual void SetAlerted(bool alerted) { isAlerted_ = alerted; }
    void SetWaypointNetwork(const Ref<NavNodeGraph>& network) { waypointNetwork_ = network; }
    // Where the AI stands and which way it faces, for the route query: by default its
    // transform's position and forward direction.
    virtual Vector3 GetPosition() const { return transform()->position(); }
    virtual Vector3 GetForward() const { return transform()->forward(); }
    // What blocks the AI's way: its character motor's collision mask, -1 without a motor.
    int ObstacleMask() const;
    // The route the query found, ending at the node: from the node back through the search
    // parents to the first node without one (the query's start, which is not part of it). No node
    // leaves only the AI's own position. The points run from the AI's end to the node.
    void SetRoute(const Ref<NavNode>& node);
    const std::vector<Vector3>& get_RoutePoints() const { return routePoints_; }
    static constexpr const char* kSelfParentLog = "BaseAI: the route's search parents run in a circle at ";
    // Longer than any route over a level's graph: beyond it the parents can only be circling.
    static constexpr size_t kMaxRoutePoints = 100000;
    // The decision the AI's update makes on its think timer; a creature that is consumed runs
    // it once at once. Nothing to decide in the base.
    virtual void Think() {}
    Ref<NavNodeGraph> get_WaypointNetwork() const { return waypointNetwork_; }
    // While set the AI makes no decisions (a scripted sequence or a seize holds it).
    bool get_ThinkSuspended() const { return thinkSuspended_; }
    void set_ThinkSuspended(bool suspended) { thinkSuspended_ = suspended; }
    // A jump the character takes at once (its controller's queued jump press), and the delay
    // timer of the curve-driven move that follows it.
    void StartCurveDelay();
    bool IsCurveDelayRunning() const { return curveDelayTimer_.IsRunning(); }

    // ---- what a character controller asks of its AI (the fox's) ----
    // Switches the AI on (it drives its character) or off (a player takes it).
    virtual void SetActive(bool on) { set_IsActive(on); }
    // The same switch under the name the simple creatures use.
    virtual void SetRunning(bool on) { SetActive(on); }
    // The character base hands its character back after an action (a creature's AI drives on).
    virtual void Resume() {}
    // The AI's own wish to take the character over (none in the base).
    virtual bool get_WantsControl() const { return false; }
    // The controller's action reset, its empty notification and its signal bool, forwarded.
    virtual void ResetActionState() {}
    virtual void EmptyNotifyHook() {}
    virtual void SetSignalBool(bool /*on*/) {}
    // The AI as its character's input source (axes 0, no buttons until the AI steers).
    std::unique_ptr<IPlayableCharacter> MakeInputSource();

    // ---- what the level logic asks ----
    // A flag of the AI for the level logic; setting it tells the bus (event 40, the AI's object,
    // AIStateEventArgs 1 or 0).
    virtual bool get_SignalFlag() const { return signalFlag_; }
    virtual void set_SignalFlag(bool value);
    static constexpr int kSignalFlagEvent = 40;
    // The route the AI plans: from its position through the points to the destination (the
    // route planning fills it; none until then).
    void SetPlannedRoute(std::vector<Vector3> points, const Vector3& destination);
    void ClearPlannedRoute();
    bool HasPlannedRoute() const { return hasDestination_; }
    // Whether a segment of the planned route passes through the object: its colliders' bounds,
    // or within kRouteHitRadius of its position when it has none. `flag` is kept for the
    // callers' shape; the route queries give it no meaning yet.
    bool RouteIntersects(const Ref<Transform>& object, bool flag) const;
    static constexpr float kRouteHitRadius = 0.25f;
    BaseAIEventHandler Signalled;
    BaseAIStateChangedHandler StateChanged;

    // ---- what the level logic orders ----
    // Switches the AI on and sends it to the position (within arrivalTolerance); the system that
    // gives the order is not used by the base.
    virtual void GoToPosition(CauseAndEffectSystem* system, const Vector3& position);
    // A destination without route points (the route planning fills them in).
    void MoveTo(const Vector3& position, float tolerance);
    // While the object is active in the hierarchy: no destination, no route, no movement.
    void StopMoving();
    // Paused: inactive and stopped; resumed: active again.
    void SetPaused(bool paused);
    // Scales the AI's movement (1 by default).
    void SetSpeedScale(float scale) { speedScale_ = scale; }
    float get_SpeedScale() const { return speedScale_; }
    // While locked the state stays as it is (ChangeState does nothing).
    void SetStateLocked(bool locked) { stateLocked_ = locked; }
    bool get_StateLocked() const { return stateLocked_; }
    // Forgets where the AI was going: its destination, planned route and last position.
    void ResetTargets();
    bool get_HasDestination() const { return hasDestination_; }
    const Vector3& get_Destination() const { return destination_; }
    float get_ArrivalTolerance() const { return destinationTolerance_; }
    bool get_IsMoving() const { return isMoving_; }
    bool get_HasLastPosition() const { return hasLastPosition_; }
    float arrivalTolerance = 0.5f;

protected:
    // An AI starts inactive: whoever places the character decides which one leads.
    void Awake() override { isActive_ = false; }

private:
    GameTimer curveDelayTimer_;
    Ref<NavNodeGraph> waypointNetwork_;
    int currentStateId_ = -1;
    bool signalFlag_ = false;
    std::vector<Vector3> routePoints_;
    Vector3 destination_;
    bool hasDestination_ = false;
    bool isActive_ = true;
    bool isAlerted_ = false;
    bool thinkSuspended_ = false;
    float destinationTolerance_ = 0.0f;
    float speedScale_ = 1.0f;
    bool stateLocked_ = false;
    // The movement the AI commands its character (none while stopped) and its two flags.
    Vector3 moveCommand_;
    bool isMoving_ = false;
    bool isRunning_ = false;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace game
