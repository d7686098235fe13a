#pragma once
// The action ids every input caller shares: the index of a value and of a mask bit in a
// VirtualInputState. The member names are the words of the bindings text (saved binding
// scripts and console binding commands name actions by them), so neither names nor numbers
// change. The comment of each says who presses it and who reads it.
#include <string>

namespace game {

enum class InputAction : int {
    None = 0,                 // the target of the spare axis slots; cannot be bound by name
    Jump = 1,                 // confirm / primary: skips timed states and confirms, menus, interactions, touch button
    Action = 2,               // interaction button (touch button, per-character mask); its release ends holds
    Interact = 3,             // interaction button (touch button, per-character mask)
    InteractAlt = 4,          // pressed together with Interact by one touch handler
    Special = 5,              // interaction button (touch button, per-character mask); the in-game UI's switch
    MenuUp = 6,               // menu navigation (the menu panel)
    MenuDown = 7,             // menu navigation (the menu panel)
    MenuLeft = 8,             // menu navigation (the menu panel)
    MenuRight = 9,            // menu navigation (the menu panel); the touch tutorial's press
    MoveX = 10,               // axis: first stick X (movement); the touch stick writes it, menus step on it
    MoveY = 11,               // axis: first stick Y; negated for joysticks whose vertical axes run the other way
    LookX = 12,               // axis: second stick X (looking); the mouse drives it on the desktop
    LookY = 13,               // axis: second stick Y; negated like MoveY
    Reserved14 = 14,          // not used
    SecondPlayerToggle = 15,  // the second player's toggle (the game manager's update)
    InterfacePause = 16,      // the in-game interface's pause button (a touch button presses it); a special case of the went-down test
    Prompt = 17,              // menu and checkpoint-restore prompts (the restorer's previous checkpoint)
    Restore = 18,             // menu and checkpoint-restore prompts (the restorer's next checkpoint)
    Pause = 19,               // menu / pause; its went-down test also takes the Tab key
    Trigger = 20,             // axis: signed trigger; above 0.7 enables TimeSlower and TimeFaster, UI lists page back below 0
    Reserved21 = 21,          // not used
    TimeSlower = 22,          // debug: the time-scale step (with Trigger held)
    TimeFaster = 23,          // debug: the console-hide toggle (with Trigger held)
    PageForward = 24,         // UI list paging forward
    PageBack = 25,            // UI list paging back
};
constexpr int kInputActionCount = 26;

// The number of an action, for the operations that take action ids as ints.
constexpr int ActionId(InputAction action) { return static_cast<int>(action); }

// The member name of an action id; empty outside 0..25.
std::string InputActionName(int action);
// The name action 16 had in binding texts written before it was named for the interface's
// pause button; such texts still load.
constexpr const char* kFormerInterfacePauseName = "TouchSpecial";

}  // namespace game
