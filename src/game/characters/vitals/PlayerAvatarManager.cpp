#include "game/characters/vitals/PlayerAvatarManager.h"

#include "game/core/GameRoot.h"

namespace game {

PlayerAvatarManager* PlayerAvatarManager::Get() { return GameRoot::GetFromRoot<PlayerAvatarManager>(); }

bool PlayerAvatarManager::SetMainAvatar(const Ref<PlayerAvatar>& avatar) {
    mainAvatar_ = avatar;
    return true;
}

Ref<GameObject> PlayerAvatarManager::ActiveAvatar() const {
    if (overrideAvatar_ && overrideAvatar_->activeSelf()) return overrideAvatar_;
    if (mainAvatar_ && mainAvatar_->gameObject()->activeSelf()) return mainAvatar_->gameObject();
    return Ref<GameObject>();
}

}  // namespace game
