#pragma once
// What the input code asks of neighbours that are built elsewhere. Each answer is one
// replaceable function. Where the neighbour exists its real answer is the default (local
// players from the local player manager, the message stack, the game manager's play state,
// idle timers and button-2 switch, the characters' input sources, the touch stamps, whether a
// menu panel is open, the controller settings page's player settings); the others (the in-game
// UI's prompt card) answer as if that neighbour did not exist until their owners install real
// answers. Tests install fakes. Reset() restores the defaults.
#include <functional>
#include <optional>
#include <string>

#include "game/core/PlayState.h"
#include "game/core/Prelude.h"

namespace game {

class IPlayableCharacter;

// The real answers of the neighbours that exist; each answers as absent without its owner and
// never creates the game root. The answers that read a higher floor are written by their owners:
// the character's input source by the character controller, the player it follows by the
// player's input provider, the open panel by the menu panel,
// the player's settings by the controller settings page.
namespace InputHookDefaults {
bool HasLocalPlayers();
int PlayerIdAt(int index);
int PlayerIndexOf(int id);
void RemovePlayerById(int id);
void Broadcast(int message, int value, int carriedId);
std::optional<PlayState> GameState();
void ResetIdleTimers();
bool Button2Allowed();
IPlayableCharacter* CharacterInputSource(int characterId);
// The local player id a character's input source follows, resolved now (the player may have
// joined since the last query; -1 while none has); none for a source no player drives (an
// AI's) and for a half-built character. Written by the player's input provider.
std::optional<int> FollowedLocalPlayer(IPlayableCharacter* source);
bool StampedThisFrame(const std::string& buttonName);
bool StampedLastFrame(const std::string& buttonName);
bool AnyMenuPanelOpen();
}  // namespace InputHookDefaults

// The per-player controller options of the controls options page: four axis inversions
// (actions 10 to 13), the mouse inversion and the mouse sensitivity.
struct PlayerControllerSettings {
    bool invert[4] = {false, false, false, false};
    bool invertMouseY = false;
    float sensitivity = 1.0f;
};

namespace InputHookDefaults {
// The controller settings page's values of the player.
bool PlayerSettings(int playerIndex, PlayerControllerSettings& out);
}  // namespace InputHookDefaults

struct InputHooks {
    // Local players: -1 answers "no such player".
    std::function<bool()> hasLocalPlayers = InputHookDefaults::HasLocalPlayers;
    std::function<int(int index)> playerIdAt = InputHookDefaults::PlayerIdAt;
    std::function<int(int id)> playerIndexOf = InputHookDefaults::PlayerIndexOf;
    std::function<void(int id)> removePlayerById = InputHookDefaults::RemovePlayerById;

    // The platform message stack (broadcast from the last registered handler to the first).
    // `carriedId` is the id an IntEventArgs carries (-1: the message has no payload).
    std::function<void(int message, int value, int carriedId)> broadcast = InputHookDefaults::Broadcast;

    // The game manager's play state: none while there is no game manager.
    std::function<std::optional<PlayState>()> gameState = InputHookDefaults::GameState;
    // Restarts the idle timer and the second idle timer.
    std::function<void()> resetIdleTimers = InputHookDefaults::ResetIdleTimers;
    // The button-2 switch query: true when the game manager's switch is missing or 0.
    std::function<bool()> button2Allowed = InputHookDefaults::Button2Allowed;

    // The in-game UI's timed no-controller card.
    std::function<void(bool show, float duration)> showControllerCard = [](bool, float) {};
    // True while any menu panel is open (player inversions do not apply then).
    std::function<bool()> anyMenuPanelOpen = InputHookDefaults::AnyMenuPanelOpen;
    // The controls options page's settings of a player; false when it has none.
    std::function<bool(int playerIndex, PlayerControllerSettings& out)> playerSettings = InputHookDefaults::PlayerSettings;

    // The desktop profile manager's joining rule: off the default level with both characters.
    std::function<bool()> bothCharactersInLevel = [] { return false; };

    // One-frame touch button stamps by virtual button name (the touch controls' stamp table).
    std::function<bool(const std::string&)> stampedThisFrame = InputHookDefaults::StampedThisFrame;
    std::function<bool(const std::string&)> stampedLastFrame = InputHookDefaults::StampedLastFrame;

    // A playable character's input source (5 the girl, 6 the fox), from its animation
    // controller; null when the character or its controller is missing.
    std::function<IPlayableCharacter*(int characterId)> characterInputSource = InputHookDefaults::CharacterInputSource;

    static InputHooks& Get();
    static void Reset();
};

}  // namespace game
