#pragma once
// Platform messages: a second, integer-coded channel beside the event bus. Every registered
// handler hears (code, value, payload), last registered first; each handler switches on the
// code itself. The codes and their senders:
//   0 local player added (value: its index)      1 local player removed (IntEventArgs: its id)
//   2 all local players removed                  5 save load begins
//   6 save load performed                        7 desktop save restore failed
//   8 save performed                             12 the save slot has a new store
//   13 the save store was cleared                22 a controller joined (IntEventArgs: its id)
//   23 controller settings applied               24 the input device kind changed
//   92 a key pressed for remapping               1001 a touch layout was requested
//   1002 the touch stick's response was set      101 the player-count option shows the mode again
#include <vector>

#include "game/core/GameEventArgs.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

namespace PlatformMessage {
constexpr int kLocalPlayerAdded = 0;
constexpr int kLocalPlayerRemoved = 1;
constexpr int kAllLocalPlayersRemoved = 2;
constexpr int kSaveLoadBegins = 5;
constexpr int kSaveLoadPerformed = 6;
constexpr int kDesktopRestoreFailed = 7;
constexpr int kSavePerformed = 8;
constexpr int kSaveStoreReplaced = 12;
constexpr int kSaveStoreCleared = 13;
constexpr int kControllerJoined = 22;
constexpr int kControllerSettingsApplied = 23;
constexpr int kDeviceKindChanged = 24;
constexpr int kRemapKeyPressed = 92;
constexpr int kPlayerCountRefresh = 101;
constexpr int kTouchLayoutRequested = 1001;
constexpr int kStickResponseSet = 1002;
}  // namespace PlatformMessage

class IPlatformMessageHandler {
public:
    virtual ~IPlatformMessageHandler() = default;
    // payload may be null; it lives only for the call.
    virtual void Handle(int code, int value, GameEventArgs* payload) = 0;
};

// The payload of the messages that carry an id.
class IntEventArgs : public GameEventArgs {
public:
    explicit IntEventArgs(int value) { value_ = value; }
    int get_Value() const { return value_; }
    void set_Value(int value) { value_ = value; }

private:
    int value_ = -1;
};

class HandlerStack : public ManagerBase {
public:
    HandlerStack() = default;

    // The game root's stack; null before the root has made it.
    static HandlerStack* Get();

    // Handlers register and unregister themselves in pairs; a handler must not be null.
    void Register(IPlatformMessageHandler* handler);
    // Removes the first equal entry; nothing when absent.
    void Unregister(IPlatformMessageHandler* handler);
    // Last registered first. The list is re-read for every index, so a handler may unregister
    // itself during its call; one added during a broadcast is not called by it.
    void Broadcast(int code, int value, GameEventArgs* payload);

    std::vector<IPlatformMessageHandler*>& get_Handlers() { return handlers_; }

private:
    std::vector<IPlatformMessageHandler*> handlers_;
};

// Broadcasts on the game root's stack; nothing when there is none.
void BroadcastPlatformMessage(int code, int value = 0, GameEventArgs* payload = nullptr);

}  // namespace game
