// The avatar marker registers itself from its header; this unit links it into the game.
#include "game/characters/vitals/PlayerAvatarManager.h"
