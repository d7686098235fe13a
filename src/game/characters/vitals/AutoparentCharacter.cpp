// The volume registers itself from its header; this unit links it into the game.
#include "game/characters/vitals/AutoparentCharacter.h"
