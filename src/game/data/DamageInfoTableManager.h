#pragma once
// The holder of the damage record table, one of the game root's system objects.
#include "game/core/GameRoot.h"
#include "game/core/Prelude.h"

namespace game {

class DamageInfoTableManager : public RootObject {
public:
    DamageInfoTableManager() = default;
};

}  // namespace game
