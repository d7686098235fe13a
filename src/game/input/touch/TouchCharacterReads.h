#pragma once
// What the touch controls read of the playable characters (the game manager's) to show their
// stick and buttons. The characters' floor answers (characters/girl/TouchCharacterReads.cpp), so
// that the controls never name a character's classes. Without the game manager, the character
// or its controller every read is false.
#include "game/core/Prelude.h"

namespace game {

// The girl's controller (character 5): her action flags F, G and H, and whether her motor is
// overridden.
struct TouchGirlState {
    bool present = false;
    bool flagF = false;
    bool flagG = false;
    bool flagH = false;
    bool motorOverridden = false;
};

// The active character's controller: whether it wants the stick (the girl's variant, or any
// controller with its motor overridden) and its button-2 and button-3 flags.
struct TouchActiveState {
    bool present = false;
    bool wantsStick = false;
    bool button2 = false;
    bool button3 = false;
};

namespace TouchCharacterReads {
TouchGirlState Girl();
TouchActiveState Active();
}  // namespace TouchCharacterReads

}  // namespace game
