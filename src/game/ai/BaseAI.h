#pragma once
// The root of every AI (the companion AIs and the non-player creatures). So far it holds what
// the character services, the distance culler and the character dump set and ask: the active
// flag (while it is clear the AI does not drive its character), the alerted flag, the
// navigation graph its route queries use, the current state's id (no state machine yet:
// ChangeState records the id, -1 before any, and tells the state-change event), the signal
// with its event and the think step.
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

class NavNodeGraph;
class BaseAI;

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

    // Nothing when already in the state; else the current state is left and the new one entered,
    // each told to StateChanged.
    void ChangeState(int id);
    // Tells Signalled (the kind and the AI's position) when something listens.
    void Signal(int kind);
    bool IsInState(int id) const { return currentStateId_ >= 0 && currentStateId_ == id; }
    int CurrentStateId() const { return currentStateId_ < 0 ? 0 : currentStateId_; }

    virtual bool get_IsActive() const { return isActive_; }
    virtual void set_IsActive(bool active) { isActive_ = active; }
    virtual bool get_IsAlerted() const { return isAlerted_; }
    virtual void SetAlerted(bool alerted) { isAlerted_ = alerted; }
    void SetWaypointNetwork(const Ref<NavNodeGraph>& network) { waypointNetwork_ = network; }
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
    // Forgets where the AI was going: its destination and planned route.
    void ResetTargets() { ClearPlannedRoute(); }
    bool HasPlannedRoute() const { return hasDestination_; }
    // Whether a segment of the planned route passes through the object: its colliders' bounds,
    // or within kRouteHitRadius of its position when it has none. `flag` is kept for the
    // callers' shape; the route queries give it no meaning yet.
    bool RouteIntersects(const Ref<Transform>& object, bool flag) const;
    static constexpr float kRouteHitRadius = 0.25f;
    BaseAIEventHandler Signalled;
    BaseAIStateChangedHandler StateChanged;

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
};

}  // namespace game
