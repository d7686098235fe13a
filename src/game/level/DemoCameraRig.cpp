#include "game/level/DemoCameraRig.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"

namespace game {

void DemoCameraRig::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("returnRate", returnRate);
}

void DemoCameraRig::Start() {
    home_ = transform()->position();
    const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>();
    if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get(); avatars != nullptr && avatar) avatars->SetMainAvatar(avatar);
}

void DemoCameraRig::LateUpdate() {
    const Ref<CameraTargetSwitcher> switcher = GetComponent<CameraTargetSwitcher>();
    if (switcher && switcher->get_IsMoving()) return;
    transform()->set_position(Vector3::Lerp(transform()->position(), home_, returnRate * Time::deltaTime()));
}

}  // namespace game
