// The trigger types register themselves from their headers; this unit links them into the game.
#include "game/triggers/TriggerBase.h"

#include "game/triggers/LedgeTrigger.h"
