#pragma once
// The water volume under the name its callers use.
#include "game/triggers/WaterEntryTrigger.h"
