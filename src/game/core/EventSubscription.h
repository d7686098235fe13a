#pragma once
// A bus listener's subscriptions: its (id, handler) pairs, and at most one handler that hears
// every id (the bus's global listeners, heard first), added to the root's bus together and
// removed together. Subscribe adds them in order when a bus exists (none is created for it) and
// the set is not already subscribed; Unsubscribe removes them, in the same order, from the bus
// there is then, and leaves the set unsubscribed even when there is none (a bus that went away
// took its listeners along). Nothing happens at destruction: the owner unsubscribes in its own
// teardown, as every listener of the bus does.
#include <span>
#include <utility>
#include <vector>

#include "game/core/Callbacks.h"
#include "game/core/GameEventId.h"

namespace game {

class EventManager;

class EventSubscription {
public:
    using Entry = std::pair<GameEventId, GameEventHandler>;

    EventSubscription() = default;

    // Adds the pairs unless subscribed already; false (nothing kept) without a bus.
    bool Subscribe(std::vector<Entry> entries);
    // As Subscribe, with one handler for each of the ids.
    bool Subscribe(std::span<const GameEventId> ids, const GameEventHandler& handler);
    // As Subscribe, for one handler of every id, added first, and then the pairs.
    bool SubscribeAll(GameEventHandler handler, std::vector<Entry> entries = {});
    void Unsubscribe();
    bool get_Subscribed() const { return subscribed_; }

private:
    static EventManager* SubscribingBus();

    std::vector<Entry> entries_;
    GameEventHandler global_;
    bool hasGlobal_ = false;
    bool subscribed_ = false;
};

}  // namespace game
