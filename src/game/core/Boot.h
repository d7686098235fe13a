#pragma once
// The program's entry into the game, after the first level is loaded: the level's root object
// has built the game root already; for a level without one this makes it (the one place outside
// a scene that does; no lookup does). Answers how many managers the root holds.
#include "game/core/Prelude.h"

namespace game {

int Boot();

}  // namespace game
