// The spirit types register themselves from their headers; this unit links them into the game.
#include "game/level/spirits/SpiritObject.h"
