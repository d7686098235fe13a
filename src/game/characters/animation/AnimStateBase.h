#pragma once
// State objects: the game logic attached to one animator state of one layer. A controller
// registers one per state it cares about, keyed by the state's name hash; the layer's state map
// calls the hooks as the animator enters, completes, leaves and abandons that state.
#include <any>
#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class MotorCollisionInfo;

// A change of a layer's state, published through BasicAnimation::StateChanged.
// Kind 0: a transition target was entered (also once at start-up); StateHash the target,
//         OtherStateHash the current state (0 at start-up).
// Kind 1: a state became current; StateHash the new one, OtherStateHash the previous (0 if none).
// Kind 2: a transition away from the current state began; StateHash the current, OtherStateHash
//         the target.
// Kind 3: a transition finished and the old current state exited; StateHash the old state,
//         OtherStateHash the new one.
struct AnimStateChangeEventArgs {
    int StateHash = 0;
    int OtherStateHash = 0;
    int Kind = 0;
};

class AnimStateBase {
public:
    explicit AnimStateBase(Ref<GameObject> owner);
    virtual ~AnimStateBase() = default;
    AnimStateBase(const AnimStateBase&) = delete;
    AnimStateBase& operator=(const AnimStateBase&) = delete;

    // Overrides call the base first.
    // A transition toward this state began, or the state is entered directly.
    virtual void Enter();
    // The state became the animator's current state. Runs twice at start-up (see the map).
    virtual void EnterComplete();
    // Every frame while the state is the tracked current state or transition target; enters
    // the state first when nothing has. Overrides do their per-frame work after the base, and
    // only when it answers true (false: the owner is gone).
    virtual bool EnsureEntered();
    // After the engine's animation pass.
    virtual void LateTick() {}
    // A transition away from this state began.
    virtual void ExitBegin();
    // The state stopped being current, or an entered target was abandoned. InTransition stays.
    virtual void Exit();
    // A named animation event or curve event reached the owner.
    virtual void OnAnimationEvent(const std::string& /*name*/) {}
    // A motor contact passed on by the character controller.
    virtual void OnMotorCollision(const MotorCollisionInfo& /*info*/) {}
    // Notifications passed on by the character controller.
    virtual void OnOwnerMessage() {}
    virtual void OnOwnerMessageArg(const std::any& /*arg*/) {}

    // The class name, without its namespace, for traces and the debug panels.
    const std::string& StateClassName() const;

    // Where the event tracer plugs in (kind, subject, text); unset, nothing is traced.
    static inline std::function<void(int, Ref<GameObject>, const std::string&)> TraceHook;
    static constexpr int kTraceKind = 6;

    // The game object carrying the animator and the controller.
    Ref<GameObject> Owner;
    // A transition toward or away from this state is running.
    bool InTransition = false;
    // The animator's current state, and its entry has completed.
    bool IsCurrent = false;
    // Enter has run since the last Exit.
    bool IsEntered = false;

private:
    void Trace(const char* prefix) const;
    mutable std::string className_;
};

}  // namespace game
