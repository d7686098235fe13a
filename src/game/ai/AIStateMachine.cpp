/*
 * Keeps an AI's states by id, passes updates, animation events and move ends to the current one,
 * and carries out the switches. A switch runs the old state's Exit, makes the new state current
 * and then runs its Enter. Both tell StateChanged, whose listeners may ask for another switch: one
 * asked for during Exit waits as pending, one asked for during Enter runs at once, nested.
 */
#include "game/ai/AIStateMachine.h"

#include "engine/object/Exception.h"
#include "game/ai/BaseAI.h"

namespace game {

namespace {

Ref<GameObject> RequireOwner(const Ref<GameObject>& ownerObject) {
    if (!ownerObject) throw ArgumentNullException("An AI state needs the game object of its AI");
    return ownerObject;
}

}  // namespace

// Members initialize in declaration order, so RequireOwner throws on a null owner before the
// BaseAI lookup dereferences it.
AIState::AIState(int id, const Ref<GameObject>& ownerObject)
    : Id(id), OwnerObject(RequireOwner(ownerObject)), AI(ownerObject->GetComponent<BaseAI>()) {}

void AIState::Enter(int /*previousId*/) { Tell(true); }

void AIState::Exit() { Tell(false); }

void AIState::Tell(bool entered) {
    BaseAI* ai = AI.get();
    if (ai == nullptr || !ai->StateChanged.IsSet()) return;
    BaseAIStateChangedEventArgs args(Id, entered);
    ai->StateChanged(ai, &args);
}

void AIStateMachine::AddState(int id, std::unique_ptr<AIState> state) {
    if (states_.count(id) != 0)
        throw ArgumentException("An AI state with the id " + std::to_string(id) + " has already been added");
    states_.emplace(id, std::move(state));
}

AIState* AIStateMachine::FindState(int id) const {
    const auto it = states_.find(id);
    return it == states_.end() ? nullptr : it->second.get();
}

void AIStateMachine::Update() {
    if (current_) current_->Update();
}

void AIStateMachine::ChangeState(int id) {
    if (exiting_) {
        // Asked from inside a state's exit (a listener of the event it raises): carried out once
        // this change is done. Done at once it would exit the same state again, without end.
        pendingId_ = id;
        hasPending_ = true;
        return;
    }
    for (;;) {
        // If state 1's exit, on the way to 2, asks for 3, then 2 is entered first and left again
        // for 3.
        ChangeStateOnce(id);
        if (!hasPending_) return;
        hasPending_ = false;
        id = pendingId_;
    }
}

void AIStateMachine::ChangeStateOnce(int id) {
    if (locked_) return;
    if (current_ && current_->get_Id() == id) return;
    if (current_) {
        exiting_ = true;
        try {
            current_->Exit();
        } catch (...) {
            // Lowered on a throw too, or later requests would just be stored as pending.
            exiting_ = false;
            throw;
        }
        exiting_ = false;
    }
    AIState* next = FindState(id);
    if (next == nullptr) return;
    const int previous = current_ ? current_->get_Id() : -1;
    current_ = next;
    next->Enter(previous);
}

void AIStateMachine::HandleAnimationEvent(const std::string& payload) {
    if (current_) current_->HandleAnimationEvent(payload);
}

void AIStateMachine::NotifyMoveEnded(bool arrived) {
    if (current_) current_->OnMoveEnded(arrived);
}

}  // namespace game
