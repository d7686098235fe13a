#pragma once
// The camera rig's avatar: at its start the avatar manager takes it as the main avatar (and so
// points the rig's depth of field at the active character). Zone triggers hand the manager
// another rig with AttachTo.
#include "engine/object/Component.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/Prelude.h"

namespace game {

class AvatarReattachListener : public PlayerAvatar {
    ENGINE_COMPONENT(AvatarReattachListener, PlayerAvatar)
public:
    AvatarReattachListener() = default;

    // The manager takes the component (or the avatar on its object) as its main avatar and
    // refreshes; nothing without a manager or an avatar.
    static void AttachTo(const Ref<Component>& component);
    static PlayerAvatarManager* GetManager();

protected:
    void Start() override;
};

}  // namespace game
