#include "game/core/EventManager.h"

#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

#include <utility>

namespace game {

void EventManager::Raise(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    if (EventManager* bus = GameRoot::Find<EventManager>()) bus->Dispatch(id, std::move(sender), args);
}

void EventManager::Dispatch(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    if (!GameManager::get_HasInstance()) return;
    // A delegate invokes a snapshot of its handlers and never touches itself again, so
    // listeners that add or remove listeners (even rehashing the map) change later dispatches only.
    if (globalListeners_) globalListeners_(id, sender, args);
    if (listeners_.empty()) return;
    const auto it = listeners_.find(static_cast<int>(id));
    if (it == listeners_.end() || !it->second) return;
    it->second(id, sender, args);
}

void EventManager::AddListener(const GameEventHandler& handler, GameEventId id) {
    listeners_[static_cast<int>(id)] += handler;
}

void EventManager::RemoveListener(const GameEventHandler& handler, GameEventId id) {
    const auto it = listeners_.find(static_cast<int>(id));
    if (it != listeners_.end()) it->second -= handler;
}

void EventManager::AddGlobalListener(const GameEventHandler& handler, int mode) {
    if (mode == kGlobalListenerMode) globalListeners_ += handler;
}

void EventManager::RemoveGlobalListener(const GameEventHandler& handler) { globalListeners_ -= handler; }

}  // namespace game
