/*
 * Moves between idle and activating by asking the current state, on every update, which state
 * should follow. Both states work on the pending zone load held by the owner, which is what starts
 * and ends the activating state.
 */
#include "game/state/ZoneLoadStateMachine.h"

#include <memory>

#include "engine/scene/AsyncOperation.h"
#include "game/state/ZoneManager.h"

namespace game {

ZoneLoadStateId ZoneLoadState::NextState(ZoneManager&) { return ZoneLoadStateId::Idle; }

ZoneLoadStateId ZoneIdleState::NextState(ZoneManager& owner) {
    return owner.get_PendingZoneLoad() ? ZoneLoadStateId::Activating : ZoneLoadStateId::Idle;
}

ZoneLoadStateId ZoneActivatingState::NextState(ZoneManager& owner) {
    const AsyncOperationPtr pending = owner.get_PendingZoneLoad();
    if (!pending) return ZoneLoadStateId::Idle;
    if (pending->progress() < ZoneManager::kLoadReadyProgress) return ZoneLoadStateId::Activating;
    pending->set_allowSceneActivation(true);
    // Forgetting the load keeps the idle state from going straight back to activating for it.
    owner.set_PendingZoneLoad(nullptr);
    return ZoneLoadStateId::Idle;
}

ZoneLoadStateMachine::ZoneLoadStateMachine(ZoneManager& owner) : owner_(owner) {
    AddState(ZoneLoadStateId::Idle, std::make_unique<ZoneIdleState>());
    AddState(ZoneLoadStateId::Activating, std::make_unique<ZoneActivatingState>());
}

void ZoneLoadStateMachine::Update() {
    EnumStateMachine::Update();
    // No state found, or one of another type, gives null and the machine stays where it is.
    auto* state = dynamic_cast<ZoneLoadState*>(FindState(get_Current()));
    if (!state) return;
    const ZoneLoadStateId next = state->NextState(owner_);
    if (next != get_Current()) RequestState(next);
}

}  // namespace game
