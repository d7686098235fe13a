#pragma once
// Knows the player's avatars (the camera rigs) and which one is active.
#include "engine/object/Component.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

// Marks an object as a player avatar; it has no fields.
class PlayerAvatar : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerAvatar, MonoBehaviour)
public:
    PlayerAvatar() = default;
};

class PlayerAvatarManager : public ManagerBase {
public:
    PlayerAvatarManager() = default;
};

}  // namespace game
