#include "demo/DemoCameraRig.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

void DemoCameraRig::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("returnRate", returnRate);
    r.Field("screenEdgeHolds", screenEdgeHolds);
}

void DemoCameraRig::Start() {
    home_ = transform()->position();
    const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>();
    if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get(); avatars != nullptr && avatar) avatars->SetMainAvatar(avatar);
}

void DemoCameraRig::Update() {
    // The demo's characters get the window its framing camera follows them by (the shared
    // character prefabs stay without one); a character made again at a restart gets a new one.
    const Ref<PairFramingCamera> framing = GetComponent<PairFramingCamera>();
    if (!framing) return;
    // Before the framing camera's update (this rig comes first on the camera).
    // Switching a lock off lets go of a hold already made (and says so once).
    if (!screenEdgeHolds) {
        if (framing->get_HorizontalEdgeLock()) framing->DisableHorizontalEdgeLock();
        if (framing->get_VerticalEdgeLock()) framing->SetVerticalEdgeLock(false);
    }
    if (!GameManager::get_HasInstance()) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    if (!manager) return;
    for (const Ref<GameObject>& character : manager->GetCharacters())
        if (character && !character->GetComponent<CameraZone>()) character->AddComponent<CameraZone>();
}

void DemoCameraRig::LateUpdate() {
    // The damage camera takes the camera from the framing camera itself (and gives it back at
    // the respawn); while it or a shot holds the camera, the rig does not ease it home.
    const Ref<CameraTargetSwitcher> switcher = GetComponent<CameraTargetSwitcher>();
    if (switcher && switcher->get_IsMoving()) return;
    const Ref<PairFramingCamera> framing = GetComponent<PairFramingCamera>();
    if (framing && framing->enabled() && framing->get_FramingEnabled()) return;
    transform()->set_position(Vector3::Lerp(transform()->position(), home_, returnRate * Time::deltaTime()));
}

}  // namespace game
