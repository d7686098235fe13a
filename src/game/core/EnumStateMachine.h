#pragma once
// A state machine whose states are keyed by the values of an enumeration. Transitions
// are requested and carried out by the next Update, so a state change never happens in
// the middle of another state's code.
#include <map>
#include <memory>
#include <type_traits>

#include "game/core/Prelude.h"

namespace game {

class FsmState {
public:
    virtual ~FsmState() = default;
    virtual void Enter() {}
    virtual void Update() {}
    virtual void Exit() {}
};

// Only enumerations are accepted; anything else fails to compile instead of failing at run time.
template <class T>
    requires std::is_enum_v<T>
class EnumStateMachine {
public:
    EnumStateMachine() = default;
    virtual ~EnumStateMachine() = default;
    EnumStateMachine(const EnumStateMachine&) = delete;
    EnumStateMachine& operator=(const EnumStateMachine&) = delete;

    // The machine owns its states. A second state under an id already taken is dropped;
    // the first one stays. A null state is ignored.
    void AddState(T id, std::unique_ptr<FsmState> state) {
        if (!state) return;
        // The debug log's plain entry points write nothing, so a duplicate is dropped quietly.
        states_.try_emplace(ToInt(id), std::move(state));
    }

    // Takes effect at the next Update; a later request before it replaces this one.
    void RequestState(T id) { requestedId_ = ToInt(id); }

    T get_Current() const { return static_cast<T>(currentId_); }
    int get_Count() const { return static_cast<int>(states_.size()); }

    // The state registered under an id, or null; owners consult it for their transition rules.
    FsmState* FindState(T id) const {
        auto it = states_.find(ToInt(id));
        return it == states_.end() ? nullptr : it->second.get();
    }
    // The state whose Update runs each pass (null until the first transition).
    FsmState* CurrentState() const { return currentState_; }

    virtual void Update() {
        if (requestedId_ == currentId_) {
            if (currentState_) currentState_->Update();
            return;
        }
        auto it = states_.find(requestedId_);
        if (it != states_.end()) {
            if (currentState_) currentState_->Exit();
            currentState_ = it->second.get();
            currentState_->Enter();
            currentState_->Update();
        }
        // An unregistered id still becomes current, while the old state object keeps
        // running; a later request for a registered id leaves it normally.
        currentId_ = requestedId_;
    }

private:
    static int ToInt(T id) { return static_cast<int>(id); }

    std::map<int, std::unique_ptr<FsmState>> states_;
    FsmState* currentState_ = nullptr;
    int currentId_ = 0;
    int requestedId_ = 0;
};

}  // namespace game
