#include "game/core/EventSubscription.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

#include <utility>

namespace game {

bool EventSubscription::Subscribe(std::vector<Entry> entries) {
    if (subscribed_) return true;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return false;
    entries_ = std::move(entries);
    for (const auto& [id, handler] : entries_) bus->AddListener(handler, id);
    subscribed_ = true;
    return true;
}

void EventSubscription::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (EventManager* bus = GameRoot::Find<EventManager>())
        for (const auto& [id, handler] : entries_) bus->RemoveListener(handler, id);
    entries_.clear();
}

}  // namespace game
