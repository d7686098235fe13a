#pragma once
// The character spawn wiring knows the gravity morph by this older name.
#include "game/fx/morph/GravityScaleMorpher.h"

namespace game {

using ScaleAnimatorBase = GravityScaleMorpher;

}  // namespace game
