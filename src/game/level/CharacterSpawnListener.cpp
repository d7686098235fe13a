// The listener base registers itself from its header; this unit links it into the game.
#include "game/level/CharacterSpawnListener.h"
