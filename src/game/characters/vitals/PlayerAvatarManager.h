#pragma once
// Knows the player's avatars (the camera rigs) and which one is active.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

// Marks an object as a player avatar; it has no fields.
class PlayerAvatar : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerAvatar, MonoBehaviour)
public:
    PlayerAvatar() = default;
};

// So far: the main avatar, the override avatar and which of them is active.
class PlayerAvatarManager : public ManagerBase {
public:
    PlayerAvatarManager() = default;

    // The manager of the game root; null without one.
    static PlayerAvatarManager* Get();

    bool HasMainAvatar() const { return static_cast<bool>(mainAvatar_); }
    Ref<PlayerAvatar> get_MainAvatar() const { return mainAvatar_; }
    bool SetMainAvatar(const Ref<PlayerAvatar>& avatar);
    void SetOverrideAvatar(const Ref<GameObject>& avatar) { overrideAvatar_ = avatar; }
    // The override avatar while it is alive and itself active; else the main avatar's object
    // while it is itself active; else null.
    Ref<GameObject> ActiveAvatar() const;

private:
    Ref<PlayerAvatar> mainAvatar_;
    Ref<GameObject> overrideAvatar_;
};

}  // namespace game
