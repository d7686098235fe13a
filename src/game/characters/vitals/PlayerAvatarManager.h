#pragma once
// Knows the player's avatars (the camera rigs) and which one is active.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class PlayerAvatarManager : public ManagerBase {
public:
    PlayerAvatarManager() = default;
};

}  // namespace game
