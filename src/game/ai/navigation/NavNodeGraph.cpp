// The graph registers itself from its header; this unit links it into the game.
#include "game/ai/navigation/NavNodeGraph.h"
