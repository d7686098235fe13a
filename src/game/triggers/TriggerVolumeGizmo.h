#pragma once
// The flow volume under the name the movers and the graph's direction effect were written with.
#include "game/triggers/FlowVolume.h"

namespace game {

using TriggerVolumeGizmo = FlowVolume;

}  // namespace game
