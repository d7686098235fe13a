// The mover registers itself from its header; this unit links it into the game.
#include "game/level/props/CharacterBoundMover.h"
