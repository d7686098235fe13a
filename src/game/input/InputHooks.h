#pragma once
// What the input code asks of neighbours that are built elsewhere (local players, the platform
// message stack, the game manager's play state and idle timers, the in-game UI's prompt card,
// menus, the controls options page, the touch stamps). Each answer is one replaceable function;
// the defaults answer as if that neighbour did not exist. The owners install real answers at
// start, tests install fakes. Reset() restores the defaults.
#include <functional>
#include <string>

#include "game/core/Prelude.h"

namespace game {

// The per-player controller options of the controls options page: four axis inversions
// (actions 10 to 13), the mouse inversion and the mouse sensitivity.
struct PlayerControllerSettings {
    bool invert[4] = {false, false, false, false};
    bool invertMouseY = false;
    float sensitivity = 1.0f;
};

struct InputHooks {
    // Local players: -1 answers "no such player".
    std::function<bool()> hasLocalPlayers = [] { return false; };
    std::function<int(int index)> playerIdAt = [](int) { return -1; };
    std::function<int(int id)> playerIndexOf = [](int) { return -1; };
    std::function<void(int id)> removePlayerById = [](int) {};

    // The platform message stack (broadcast from the last registered handler to the first).
    // `carriedId` is the id an IntEventArgs carries (-1: the message has no payload).
    std::function<void(int message, int value, int carriedId)> broadcast = [](int, int, int) {};

    // The game manager: -1 while there is none.
    std::function<int()> gameState = [] { return -1; };
    std::function<void()> resetIdleTimers = [] {};
    // The button-2 switch query: true when the game manager's switch is missing or 0.
    std::function<bool()> button2Allowed = [] { return true; };

    // The in-game UI's timed no-controller card.
    std::function<void(bool show, float duration)> showControllerCard = [](bool, float) {};
    // True while any menu panel is open (player inversions do not apply then).
    std::function<bool()> anyMenuPanelOpen = [] { return false; };
    // The controls options page's settings of a player; false when it has none.
    std::function<bool(int playerIndex, PlayerControllerSettings& out)> playerSettings =
        [](int, PlayerControllerSettings&) { return false; };

    // The desktop profile manager's joining rule: off the default level with both characters.
    std::function<bool()> bothCharactersInLevel = [] { return false; };

    // One-frame touch button stamps by virtual button name.
    std::function<bool(const std::string&)> stampedThisFrame = [](const std::string&) { return false; };
    std::function<bool(const std::string&)> stampedLastFrame = [](const std::string&) { return false; };

    static InputHooks& Get();
    static void Reset();
};

}  // namespace game
