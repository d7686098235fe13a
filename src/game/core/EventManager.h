#pragma once
// The event bus: game-wide notifications by integer id, with listeners per id and global
// listeners that hear every id (called first). Nothing is dispatched while no game manager
// exists, so events raised during the bootstrap are dropped.
#include <unordered_map>

#include "game/core/Callbacks.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class EventManager : public ManagerBase {
public:
    // The only mode under which a global listener is accepted.
    static constexpr int kGlobalListenerMode = 3;

    EventManager() = default;

    // Dispatchers without a payload pass this: no argument object.
    static GameEventArgs* get_EmptyArgs() { return nullptr; }

    // The way to raise an event: dispatches on the root's bus (GameRoot::Find<EventManager>),
    // and does nothing while there is no root or no game manager.
    static void Raise(GameEventId id, Ref<GameObject> sender = Ref<GameObject>(),
                      GameEventArgs* args = get_EmptyArgs());
    // Listeners run on the handler values as they were when each step started; a listener's
    // exception ends the dispatch and reaches the dispatcher.
    void Dispatch(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    void AddListener(const GameEventHandler& handler, GameEventId id);
    // Removes the last occurrence; the id's entry stays, possibly empty.
    void RemoveListener(const GameEventHandler& handler, GameEventId id);
    // Registers only with mode 3.
    void AddGlobalListener(const GameEventHandler& handler, int mode);
    void RemoveGlobalListener(const GameEventHandler& handler);

private:
    std::unordered_map<int, GameEventHandler> listeners_;
    GameEventHandler globalListeners_;
};

}  // namespace game
