#pragma once
// What the floors below the input layer ask of it: the game manager's reads of the players'
// controllers in its flow states (a controller stays an opaque handle here), the switch that
// blocks gameplay input, dropping every controller, and applying a bindings file (the save
// slot's restore). The input layer installs its answers when the program loads
// (input/InputWrapper.cpp), so they hold with or without a game root, as the input wrapper's own
// static reads do; until then nothing is pressed, no controller is counted and the acts do
// nothing.
#include <string>

#include "game/core/Prelude.h"

namespace game {

class InputController;

// The controller buttons the game manager reads, each an input action: confirm (Jump), the
// second player's toggle, and the developer's slower and faster time keys.
enum class PlayerButton { Confirm, SecondPlayerToggle, TimeSlower, TimeFaster };

class PlayerInputPort {
public:
    virtual ~PlayerInputPort() = default;

    // The installed answers, or those of no input layer.
    static PlayerInputPort& Get();
    static void Install(PlayerInputPort* port);

    // The first local player's controller and the second's; null without one.
    virtual InputController* CurrentController() = 0;
    virtual InputController* SecondPlayerController() = 0;
    // The input manager's controllers, by index.
    virtual int ControllerCount() = 0;
    virtual InputController* ControllerAt(int index) = 0;
    // A controller's reads this frame: nothing held now or last frame; a button gone down; the
    // developer chord's modifier axis (the trigger).
    virtual bool IsIdleNow(const InputController& controller) = 0;
    virtual bool ButtonDown(const InputController& controller, PlayerButton button) = 0;
    virtual float ModifierAxis(const InputController& controller) = 0;
    // A named engine button gone down, with the console's gate and the touch stamps; a name the
    // input settings lack throws ArgumentException.
    virtual bool NamedButtonDown(const std::string& name, bool force) = 0;
    // The game's own block of gameplay input.
    virtual void SetGameInputBlocked(bool blocked) = 0;
    virtual void RemoveAllControllers() = 0;
    // Applies a bindings file as data; the refused line count, -1 without an input manager or a
    // file.
    virtual int ApplyBindingsFile(const std::string& path) = 0;

protected:
    PlayerInputPort() = default;
    PlayerInputPort(const PlayerInputPort&) = default;
    PlayerInputPort& operator=(const PlayerInputPort&) = default;
};

}  // namespace game
