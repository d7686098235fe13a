/*
 * Supplies the default answers behind InputHooks and the single table that holds them. Each
 * default looks its neighbour up at call time and gives a neutral answer when it is absent, so
 * input code can run before the game is built. Callers go through Get(), and Reset() puts the
 * defaults back.
 */
#include "game/input/InputHooks.h"

#include "engine/scene/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/input/touch/FrameStampedEvents.h"

namespace game {

namespace InputHookDefaults {

namespace {
LocalPlayerManager* Players() { return GameRoot::Find<LocalPlayerManager>(); }
GameManager* Manager() { return GameManager::get_ExistingInstance(); }
}  // namespace

bool HasLocalPlayers() {
    const LocalPlayerManager* players = Players();
    return players != nullptr && players->HasPlayers();
}

// Gives -1 both for a missing player manager and for an index without a player.
int PlayerIdAt(int index) {
    const LocalPlayerManager* players = Players();
    const LocalPlayer* player = players ? players->GetPlayer(index) : nullptr;
    return player ? player->get_Id() : -1;
}

int PlayerIndexOf(int id) {
    const LocalPlayerManager* players = Players();
    return players ? players->IndexOf(id) : -1;
}

void RemovePlayerById(int id) {
    if (LocalPlayerManager* players = Players()) players->RemoveById(id);
}

void Broadcast(int message, int value, int carriedId) {
    if (!GameRoot::get_HasInstance()) return;
    if (carriedId == -1) {
        BroadcastPlatformMessage(message, value, nullptr);
        return;
    }
    // The payload is a local passed by address, so it is valid only until the broadcast call
    // returns.
    IntEventArgs carried(carriedId);
    BroadcastPlatformMessage(message, value, &carried);
}

std::optional<PlayState> GameState() {
    const GameManager* gm = Manager();
    return gm ? std::optional<PlayState>(gm->get_State()) : std::nullopt;
}

void ResetIdleTimers() {
    if (GameManager* gm = Manager()) {
        gm->ResetIdleTimer();
        gm->RestartSecondIdleTimer();
    }
}

bool Button2Allowed() {
    const GameManager* gm = Manager();
    // Without a game manager nothing can forbid the button, so it is allowed.
    return gm == nullptr || gm->IsButton2Allowed();
}

bool StampedThisFrame(const std::string& buttonName) { return FrameStampedEvents::HappenedThisFrame(buttonName); }
bool StampedLastFrame(const std::string& buttonName) { return FrameStampedEvents::HappenedLastFrame(buttonName); }

}  // namespace InputHookDefaults

InputHooks& InputHooks::Get() {
    static InputHooks hooks;
    return hooks;
}

// Assigns over the one instance instead of replacing it, so references obtained from Get() stay
// valid and see the defaults.
void InputHooks::Reset() { Get() = InputHooks(); }

namespace {
// A torn-down player takes the installed answers with it, so the next run starts clean.
const bool kResetRegistered = [] {
    // Runs during static initialisation, so it only registers the hook; the table is first touched
    // when a caller asks for it.
    Runtime::AddStaticHook(FramePhase::Reset, [] { InputHooks::Reset(); });
    return true;
}();
}  // namespace

}  // namespace game
