/*
 * Follows one animator layer by polling and turns what it sees into hook calls on the registered
 * state objects and StateChanged events. Tick compares the animator's hashes with CurrentHash and
 * NextHash from the previous tick, runs the enter and exit hooks for any difference, then gives
 * the tracked states their per-frame call. LateTick and the Forward functions pass further calls
 * to the same states. Hooks and event handlers may destroy the map, so Call and Publish report
 * whether it still exists, and callers return at once on false without touching a member.
 */
#include "game/characters/animation/AnimatorLayerStateMap.h"

#include "engine/object/Exception.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"

namespace game {

namespace {
// Kept as strings so that a warning costs no allocation: layers of unregistered states
// report one every frame.
const std::string kNoAnimator = "AnimatorLayerStateMap: no Animator on the object";
const std::string kNoNextState = "AnimatorLayerStateMap: no state object for the transition target";
const std::string kNoOldState = "AnimatorLayerStateMap: no state object for the state left";
const std::string kNoNewState = "AnimatorLayerStateMap: no state object for the new current state";
const std::string kNoTickState = "AnimatorLayerStateMap: no state object to tick";
}  // namespace

// Without an animator the constructor returns early and the object stays inert: ReadLayer answers
// false, so Tick and LateTick do nothing.
AnimatorLayerStateMap::AnimatorLayerStateMap(Ref<GameObject> gameObject, int layer) {
    if (gameObject) {
        animator_ = gameObject->GetComponent<engine::Animator>();
        Owner = gameObject->GetComponent<BasicAnimation>();
    }
    if (!animator_) {
        if (gameObject) SetupFault::Report(*gameObject, kNoAnimator);
        else DebugLog::Log(kNoAnimator);
        return;
    }
    Layer = layer;
}

// Call and Publish hold their own copy of this shared flag, so they can still read it after the
// map is gone.
AnimatorLayerStateMap::~AnimatorLayerStateMap() { *alive_ = false; }

AnimStateBase& AnimatorLayerStateMap::Register(int hash, std::unique_ptr<AnimStateBase> state) {
    if (!state) throw ArgumentNullException("AnimatorLayerStateMap.Register: no state object");
    // try_emplace leaves an existing entry untouched, so a duplicate hash throws and the first
    // state stays registered. The hash joins registrationOrder_ only after success, which keeps
    // that list free of duplicates.
    auto [it, inserted] = States.try_emplace(hash, std::move(state));
    if (!inserted)
        throw ArgumentException("AnimatorLayerStateMap.Register: a state is already registered under hash " +
                                std::to_string(hash));
    registrationOrder_.push_back(hash);
    return *it->second;
}

AnimStateBase* AnimatorLayerStateMap::Find(int hash) const {
    auto it = States.find(hash);
    return it == States.end() ? nullptr : it->second.get();
}

// The local copies keep the state object and the flag alive while the hook runs, even if the hook
// destroys the map. A hash without a state counts as success, because true only means that the map
// still exists.
template <class F>
bool AnimatorLayerStateMap::Call(int hash, F&& hook) {
    auto it = States.find(hash);
    if (it == States.end()) return true;
    std::shared_ptr<AnimStateBase> state = it->second;
    std::shared_ptr<bool> alive = alive_;
    hook(*state);
    return *alive;
}

bool AnimatorLayerStateMap::Publish(int kind, int stateHash, int otherHash) {
    BasicAnimation* owner = Owner.get();
    if (!owner || !owner->StateChanged.IsSet()) return true;
    std::shared_ptr<bool> alive = alive_;
    // The arguments live on this stack frame, so a handler must copy what it wants to keep beyond
    // the call.
    AnimStateChangeEventArgs args{stateHash, otherHash, kind};
    owner->StateChanged(owner, &args);
    return *alive;
}

bool AnimatorLayerStateMap::ReadLayer(LayerStates& out) const {
    const engine::Animator* animator = animator_.get();
    // A map with no registered states stops here, so it logs no warnings about missing ones.
    if (!animator || States.empty()) return false;
    out.current = animator->GetCurrentAnimatorStateInfo(Layer).nameHash;
    out.inTransition = animator->IsInTransition(Layer);
    out.next = out.inTransition ? animator->GetNextAnimatorStateInfo(Layer).nameHash : 0;
    return true;
}

template <class F>
bool AnimatorLayerStateMap::CallPerFrame(int hash, F&& hook) {
    if (!Find(hash)) {
        DebugLog::Log(kNoTickState);
        return true;
    }
    return Call(hash, hook);
}

void AnimatorLayerStateMap::Tick() {
    // Everything the tick needs of the animator is read before the first hook, which may
    // destroy it.
    LayerStates layer;
    if (!ReadLayer(layer)) return;
    const auto [current, inTransition, next] = layer;

    if (inTransition) {
        // When the first tick already falls inside a transition, the state being left is adopted
        // as current. Its hooks then run through EnsureEntered below, and the end of the
        // transition finds it as the old state.
        if (!HasTicked && CurrentHash == 0 && current != 0) CurrentHash = current;
        if (Find(next)) {
            // Runs once per target, since NextHash takes the value of next afterwards. Going from
            // A to B calls A.ExitBegin, publishes kind 2, calls B.Enter and publishes kind 0. If
            // the target then changes to C, B.Exit comes first and the same sequence repeats with
            // C.
            if (next != NextHash) {
                // A redirected transition abandons its earlier target.
                if (NextEntered && Find(NextHash) && !Call(NextHash, [](AnimStateBase& s) { s.Exit(); })) return;
                NextEntered = true;
                if (!Call(current, [](AnimStateBase& s) { s.ExitBegin(); })) return;
                if (!Publish(2, current, next)) return;
                if (!Call(next, [](AnimStateBase& s) { s.Enter(); })) return;
                if (!Publish(0, next, current)) return;
            }
        } else {
            DebugLog::Log(kNoNextState);
        }
        // Stored for an unregistered target too, so that the end of the transition is still
        // noticed and the old state exits.
        NextHash = next;
    } else if (NextHash != 0 && NextHash != CurrentHash) {
        // The transition has finished.
        const int old = CurrentHash;
        if (Find(old)) {
            if (!Call(old, [](AnimStateBase& s) { s.Exit(); })) return;
            NextEntered = false;
            // Tells the block below that the old state has already exited, so it does not get
            // ExitBegin and Exit a second time.
            CurrentEntered = false;
            if (!Publish(3, old, current)) return;
        } else {
            DebugLog::Log(kNoOldState);
        }
        NextHash = 0;
    }

    // Reached after a finished transition, at start-up and after a direct change. For a finished A
    // to B, A has exited above, so only B.EnterComplete and kind 1 follow. At start-up
    // EnterComplete runs here before Enter, and EnsureEntered below then calls Enter and
    // EnterComplete.
    if (!inTransition && CurrentHash != current) {
        const int old = CurrentHash;
        if (Find(current)) {
            if (!Call(current, [](AnimStateBase& s) { s.EnterComplete(); })) return;
            if (!Publish(1, current, old)) return;
            // Changed between two ticks: the old state never showed a transition away.
            if (CurrentEntered && Find(old)) {
                // On this path the old state leaves after the new one has completed, and no kind 3
                // event is published.
                if (!Call(old, [](AnimStateBase& s) { s.ExitBegin(); })) return;
                if (!Call(old, [](AnimStateBase& s) { s.Exit(); })) return;
            }
            CurrentEntered = true;
        } else {
            DebugLog::Log(kNoNewState);
        }
        CurrentHash = current;
    }

    auto ensureEntered = [](AnimStateBase& s) { s.EnsureEntered(); };
    // Uses the tracked hashes, which by now match what was read from the animator. A state reached
    // without a transition gets its Enter here.
    if (!CallPerFrame(CurrentHash, ensureEntered)) return;
    if (inTransition && !CallPerFrame(NextHash, ensureEntered)) return;
    HasTicked = true;
}

void AnimatorLayerStateMap::LateTick() {
    // The animator's present states, which may be ahead of CurrentHash on the frame a
    // transition finishes.
    LayerStates layer;
    if (!ReadLayer(layer)) return;
    auto lateTick = [](AnimStateBase& s) { s.LateTick(); };
    if (!CallPerFrame(layer.current, lateTick)) return;
    if (layer.inTransition) CallPerFrame(layer.next, lateTick);
}

// Addresses the tracked states, unlike LateTick, which asks the animator for its hashes.
// Unregistered states are skipped without a warning.
template <class F>
void AnimatorLayerStateMap::Forward(F&& hook) {
    engine::Animator* animator = animator_.get();
    if (!animator) return;
    const bool inTransition = animator->IsInTransition(Layer);
    // Both values are read before the first hook, which may destroy the animator or this map.
    const int next = NextHash;
    if (!Call(CurrentHash, hook)) return;
    if (inTransition) Call(next, hook);
}

void AnimatorLayerStateMap::ForwardAnimationEvent(const std::string& name) {
    Forward([&](AnimStateBase& s) { s.OnAnimationEvent(name); });
}

void AnimatorLayerStateMap::ForwardMotorCollision(const MotorCollisionInfo& info) {
    Forward([&](AnimStateBase& s) { s.OnMotorCollision(info); });
}

void AnimatorLayerStateMap::ForwardOwnerMessage() {
    Forward([](AnimStateBase& s) { s.OnOwnerMessage(); });
}

void AnimatorLayerStateMap::ForwardOwnerMessageArg(const std::any& arg) {
    Forward([&](AnimStateBase& s) { s.OnOwnerMessageArg(arg); });
}

// Asks the animator directly, so the name can differ from the state under CurrentHash until the
// next Tick.
std::string AnimatorLayerStateMap::GetCurrentStateName() const {
    const engine::Animator* animator = animator_.get();
    if (!animator || States.empty()) return kNoStateName;
    const AnimStateBase* s = Find(animator->GetCurrentAnimatorStateInfo(Layer).nameHash);
    return s ? s->StateClassName() : kNoStateName;
}

std::string AnimatorLayerStateMap::GetNextStateName() const {
    const engine::Animator* animator = animator_.get();
    if (!animator || States.empty() || !animator->IsInTransition(Layer)) return kNoStateName;
    const AnimStateBase* s = Find(animator->GetNextAnimatorStateInfo(Layer).nameHash);
    return s ? s->StateClassName() : kNoStateName;
}

// Returned in the order of the Register calls, as a copy the caller may change freely.
std::vector<int> AnimatorLayerStateMap::GetRegisteredHashes() const {
    return registrationOrder_;
}

}  // namespace game
