// The class registers itself from its header; this unit links it into the game.
#include "game/ai/HumanoidNpcAIBase.h"
