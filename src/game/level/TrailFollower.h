#pragma once
// The name callers from other subsystems give the spirit trail follower (the look path volume
// looks for it).
#include "game/level/props/SpiritTrailFollower.h"

namespace game {

using TrailFollower = SpiritTrailFollower;

}  // namespace game
