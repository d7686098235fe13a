#pragma once
// The numbered states an AI runs its behaviour with, the machine that keeps them by id, runs the
// current one and switches between them (ignoring requests while locked), and the arguments of
// the AI's two events: a state entered or left, and a move that ended.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class BaseAI;

// A state was entered (Entered true) or left.
class BaseAIStateChangedEventArgs {
public:
    BaseAIStateChangedEventArgs(int stateId, bool entered) : StateId(stateId), Entered(entered) {}
    int StateId = 0;
    bool Entered = false;
};

// A move ended: where the AI stood, and whether it arrived (false: it had no destination).
class BaseAIEventArgs {
public:
    BaseAIEventArgs(const Vector3& position, bool arrived) : Position(position), Arrived(arrived) {}
    Vector3 Position;
    bool Arrived = false;
};

using BaseAIStateChangedHandler = Delegate<void(BaseAI* sender, BaseAIStateChangedEventArgs* args)>;
using BaseAIEventHandler = Delegate<void(BaseAI* sender, BaseAIEventArgs* args)>;
// The names the level logic's nodes were written with.
using AIStateChangedArgs = BaseAIStateChangedEventArgs;
using AIEventArgs = BaseAIEventArgs;

// The base of every state of every AI. Overrides call the base first, so the state-change
// event of Enter and Exit always comes before the state's own work.
class AIState {
public:
    // The owner must be the object of the AI the state belongs to (its BaseAI is looked up once).
    AIState(int id, const Ref<GameObject>& ownerObject);
    virtual ~AIState() = default;
    AIState(const AIState&) = delete;
    AIState& operator=(const AIState&) = delete;

    int get_Id() const { return Id; }

    // Tells the AI's StateChanged (entered); the previous id is the subclasses'.
    virtual void Enter(int previousId);
    virtual void Update() {}
    // Tells the AI's StateChanged (left).
    virtual void Exit();
    // The payload of one of the character's animation events.
    virtual void HandleAnimationEvent(const std::string& /*payload*/) {}
    // The AI's current move ended: arrived, or false when it had no destination.
    virtual void OnMoveEnded(bool /*arrived*/) {}

    const int Id;
    const Ref<GameObject> OwnerObject;
    const Ref<BaseAI> AI;

private:
    void Tell(bool entered);
};

class AIStateMachine {
public:
    AIStateMachine() = default;
    AIStateMachine(const AIStateMachine&) = delete;
    AIStateMachine& operator=(const AIStateMachine&) = delete;

    // The machine owns its states. An id already present throws ArgumentException and the
    // first state stays.
    void AddState(int id, std::unique_ptr<AIState> state);
    // The current state's update; nothing before the first state was entered.
    void Update();
    // Nothing while locked or when already in that state. Otherwise the current state exits;
    // an id without a state then enters nothing (the exited state stays current and keeps
    // updating); else the new state becomes current and enters with the previous id (-1 when
    // there was none). A change asked for while a state exits follows this one.
    void ChangeState(int id);
    void HandleAnimationEvent(const std::string& payload);
    void NotifyMoveEnded(bool arrived);
    // The current state's id; -1 before the first state was entered.
    int CurrentStateId() const { return current_ ? current_->get_Id() : -1; }
    bool IsInState(int id) const { return current_ && current_->get_Id() == id; }
    AIState* get_Current() const { return current_; }
    AIState* FindState(int id) const;
    int get_StateCount() const { return static_cast<int>(states_.size()); }
    bool get_Locked() const { return locked_; }
    void set_Locked(bool locked) { locked_ = locked; }

private:
    void ChangeStateOnce(int id);

    std::map<int, std::unique_ptr<AIState>> states_;
    // Points into states_, whose entries are never removed.
    AIState* current_ = nullptr;
    bool locked_ = false;
    bool exiting_ = false;
    bool hasPending_ = false;
    int pendingId_ = 0;
};

}  // namespace game
