#pragma once
// One animator layer's state objects, keyed by state name hash. Once a frame, Tick reads the
// layer's current and next state, notices transitions starting, being redirected and finishing
// (and changes made between two ticks), runs the state objects' hooks in a fixed order and
// publishes each change on the owning BasicAnimation's StateChanged.
//
// Hooks may destroy or deactivate the owner (or anything else): the animator is read before
// any hook runs, a state being called is kept alive until its hook returns, and a map that
// goes away with its component stops at once.
#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/core/Prelude.h"

namespace game {

class BasicAnimation;

class AnimatorLayerStateMap {
public:
    // Finds the animator and the BasicAnimation on the object. Without an animator the map
    // stays inert (and its layer 0).
    AnimatorLayerStateMap(Ref<GameObject> gameObject, int layer);
    ~AnimatorLayerStateMap();
    AnimatorLayerStateMap(const AnimatorLayerStateMap&) = delete;
    AnimatorLayerStateMap& operator=(const AnimatorLayerStateMap&) = delete;

    // Throws ArgumentException for a hash already registered; the first registration stays.
    AnimStateBase& Register(int hash, std::unique_ptr<AnimStateBase> state);
    bool HasStates() const { return !States.empty(); }
    size_t get_StateCount() const { return States.size(); }
    // In the order they were registered.
    std::vector<int> GetRegisteredHashes() const;
    // The state registered under the hash, or null.
    AnimStateBase* Find(int hash) const;

    void Tick();
    void LateTick();

    // To the state under CurrentHash, then, while the layer is in transition, to the one under
    // NextHash.
    void ForwardAnimationEvent(const std::string& name);
    void ForwardMotorCollision(const MotorCollisionInfo& info);
    void ForwardOwnerMessage();
    void ForwardOwnerMessageArg(const std::any& arg);

    // Debug texts: the class of the state object under the animator's current (next) state.
    std::string GetCurrentStateName() const;
    std::string GetNextStateName() const;
    static constexpr const char* kNoStateName = "(none)";

    Ref<BasicAnimation> get_Owner() const { return Owner; }
    Ref<engine::Animator> get_Animator() const { return animator_; }
    int get_Layer() const { return Layer; }
    int get_CurrentHash() const { return CurrentHash; }
    int get_NextHash() const { return NextHash; }
    bool get_NextEntered() const { return NextEntered; }
    bool get_CurrentEntered() const { return CurrentEntered; }
    bool get_HasTicked() const { return HasTicked; }

private:
    struct LayerStates {
        int current = 0;
        bool inTransition = false;
        int next = 0;  // 0 outside a transition
    };
    // The animator's view of the layer; false while the map is inert or has no states.
    bool ReadLayer(LayerStates& out) const;
    // Runs `hook` on the state under `hash`, if any; false once the map is gone.
    template <class F>
    bool Call(int hash, F&& hook);
    // The same for a per-frame hook, which expects a state: a missing one is logged.
    template <class F>
    bool CallPerFrame(int hash, F&& hook);
    // Publishes on the owner; false once the map is gone.
    bool Publish(int kind, int stateHash, int otherHash);
    template <class F>
    void Forward(F&& hook);

    // Shared so that a state whose own hook destroys the map lives until the hook returns.
    std::unordered_map<int, std::shared_ptr<AnimStateBase>> States;
    std::vector<int> registrationOrder_;
    Ref<BasicAnimation> Owner;
    Ref<engine::Animator> animator_;
    int Layer = 0;
    // The state treated as current; 0 before the first adoption.
    int CurrentHash = 0;
    // The transition target already entered; 0 when none.
    int NextHash = 0;
    bool NextEntered = false;
    bool CurrentEntered = false;
    bool HasTicked = false;
    // Cleared when the map is destroyed, so a pass that outlives it stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
