// The pool registers itself from its header; this unit links it into the game.
#include "game/characters/vitals/HealthPool.h"
