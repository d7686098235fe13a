// The water volume registers itself from its header; this unit links it into the game.
#include "game/triggers/SwimZoneTrigger.h"
