#pragma once
// The program's entry into the game: makes sure the game root exists (building its managers
// when it does not yet) and answers how many managers it holds.
#include "game/core/Prelude.h"

namespace game {

int Boot();

}  // namespace game
