/*
 * Remembers what it registered, so that Unsubscribe can hand the bus equal handlers to remove. The
 * other subscribing calls end in the pair-list Subscribe, which alone sets subscribed_. The bus is
 * looked up afresh each time, never stored.
 */
#include "game/core/EventSubscription.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

#include <utility>

namespace game {

EventManager* EventSubscription::SubscribingBus() { return GameRoot::Find<EventManager>(); }

bool EventSubscription::Subscribe(std::vector<Entry> entries) {
    if (subscribed_) return true;
    EventManager* bus = SubscribingBus();
    if (bus == nullptr) return false;
    entries_ = std::move(entries);
    for (const auto& [id, handler] : entries_) bus->AddListener(handler, id);
    subscribed_ = true;
    return true;
}

bool EventSubscription::Subscribe(std::span<const GameEventId> ids, const GameEventHandler& handler) {
    std::vector<Entry> entries;
    // An id listed twice is added twice, and Unsubscribe removes it as often.
    for (const GameEventId id : ids) entries.emplace_back(id, handler);
    return Subscribe(std::move(entries));
}

bool EventSubscription::SubscribeAll(GameEventHandler handler, std::vector<Entry> entries) {
    // Tested here as well, before global_ is touched: a repeated call would otherwise register a
    // second global handler.
    if (subscribed_) return true;
    EventManager* bus = SubscribingBus();
    if (bus == nullptr) return false;
    global_ = std::move(handler);
    hasGlobal_ = true;
    bus->AddGlobalListener(global_, EventManager::kGlobalListenerMode);
    return Subscribe(std::move(entries));
}

void EventSubscription::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        if (hasGlobal_) bus->RemoveGlobalListener(global_);
        for (const auto& [id, handler] : entries_) bus->RemoveListener(handler, id);
    }
    entries_.clear();
    global_ = GameEventHandler();
    // Left set, this would make a later plain Subscribe's teardown remove a global handler it
    // never added.
    hasGlobal_ = false;
}

}  // namespace game
