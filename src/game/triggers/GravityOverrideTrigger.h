#pragma once
// The climb zone under the name the climbing states know it by.
#include "game/triggers/AlignZoneTrigger.h"

namespace game {

using GravityOverrideTrigger = AlignZoneTrigger;

}  // namespace game
