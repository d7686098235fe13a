#pragma once
// The ledge volume under the name its callers use.
#include "game/triggers/HeightTargetZoneTrigger.h"

namespace game {

using LedgeTrigger = HeightTargetZoneTrigger;

}  // namespace game
