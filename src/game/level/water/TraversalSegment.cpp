// The segment registers itself from its header; this unit links it into the game.
#include "game/level/water/TraversalSegment.h"
