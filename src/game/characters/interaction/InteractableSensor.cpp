// The sensor and the behaviour base register themselves from their headers; this unit links
// them into the game.
#include "game/characters/interaction/InteractableSensor.h"

#include "game/characters/interaction/PlayerBehavior.h"
