#include "game/triggers/OnScreenHintTrigger.h"
