/*
 * Makes an avatar the main one of the manager found through GameRoot; Start passes this component
 * itself through the same AttachTo that other callers use.
 */
#include "game/presentation/camera/AvatarReattachListener.h"

#include "engine/object/GameObject.h"
#include "game/core/GameRoot.h"

namespace game {

PlayerAvatarManager* AvatarReattachListener::GetManager() { return GameRoot::Find<PlayerAvatarManager>(); }

void AvatarReattachListener::AttachTo(const Ref<Component>& component) {
    if (!component.IsSet() || !component) return;
    Ref<PlayerAvatar> avatar = component.As<PlayerAvatar>();
    // The component is not an avatar itself, so one is looked for on its object.
    if (!avatar.IsSet()) avatar = component->GetComponent<PlayerAvatar>();
    if (!avatar.IsSet() || !avatar) return;
    if (PlayerAvatarManager* manager = GetManager()) manager->SetMainAvatar(avatar);
}

void AvatarReattachListener::Start() { AttachTo(Ref<Component>(this)); }

}  // namespace game
