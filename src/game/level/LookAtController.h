#pragma once
// Callers written for other subsystems know the character's look-at driver as LookAtController:
// it is the path constraint.
#include "game/level/paths/PathConstraint.h"

namespace game {

using LookAtController = PathConstraint;

}  // namespace game
