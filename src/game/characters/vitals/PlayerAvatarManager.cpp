/*
 * Holds the handles of the camera rigs and works out from them, at the time of asking, which rig
 * is active, which camera it carries and where the view is focused. A rig may be destroyed or
 * switched off elsewhere, so the main and override handles are tested for life before they are
 * followed. Setting the main avatar or calling Refresh hands the active character to the rig's
 * depth of field; an override changes only which object is switched on. The follower component
 * polls the focus point each update, and the flag marker acts when something calls it.
 */
#include "game/characters/vitals/PlayerAvatarManager.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImageEffects.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/FollowCamera.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/SmoothLookAt.h"

namespace game {

namespace {

// Log lines of the avatar manager write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// The game manager's active character while it lives; null without a game manager.
Ref<GameObject> LiveActiveCharacter() {
    if (!GameManager::get_HasInstance()) return Ref<GameObject>();
    const Ref<GameManager> manager = GameManager::get_Instance();
    if (!Alive(manager)) return Ref<GameObject>();
    const Ref<GameObject> active = manager->GetActiveCharacter();
    return Alive(active) ? active : Ref<GameObject>();
}

// The rig's depth of field focuses on the character.
bool Focus(const Ref<GameObject>& avatar, const Ref<GameObject>& character) {
    if (!Alive(avatar) || !Alive(character)) return false;
    const Ref<DepthOfFieldEffect> effect = avatar->GetComponentInChildren<DepthOfFieldEffect>(true);
    if (!Alive(effect)) return false;
    // The transform is handed over once per call, so after a change of active character Refresh or
    // FocusOnActiveCharacter has to run again.
    effect->objectFocus = character->transform();
    return true;
}

}  // namespace

PlayerAvatarManager* PlayerAvatarManager::Get() {
    return GameRoot::Find<PlayerAvatarManager>();
}

Ref<GameObject> PlayerAvatarManager::GetMainAvatarObject() const {
    return HasMainAvatar() ? mainAvatar_->gameObject() : Ref<GameObject>();
}

Ref<GameObject> PlayerAvatarManager::ActiveAvatar() const {
    // An override switched off elsewhere stays stored but no longer counts. The main avatar that
    // SetOverrideAvatar switched off is not brought back here, so the answer is then null.
    if (Alive(overrideAvatar_) && overrideAvatar_->activeSelf()) return overrideAvatar_;
    const Ref<GameObject> main = GetMainAvatarObject();
    if (Alive(main) && main->activeSelf()) return main;
    return Ref<GameObject>();
}

Ref<Camera> PlayerAvatarManager::ActiveCamera() const {
    const Ref<GameObject> avatar = ActiveAvatar();
    return Alive(avatar) ? avatar->GetComponent<Camera>() : Ref<Camera>();
}

Vector3 PlayerAvatarManager::AvatarFocusPosition() const {
    // The main avatar is asked even while an override replaces it.
    const Ref<GameObject> main = GetMainAvatarObject();
    if (!Alive(main)) return Vector3::zero;
    const Ref<SmoothLookAt> follower = main->GetComponentInChildren<SmoothLookAt>();
    // A held or disabled follower does not say where the view goes, so the framing point is tried
    // next, then the rig's own position.
    if (Alive(follower) && follower->enabled() && !follower->get_Held()) {
        const Ref<GameObject> target = follower->get_Target();
        if (Alive(target)) return target->transform()->position();
    }
    const Ref<PairFramingCamera> framing = main->GetComponentInChildren<PairFramingCamera>();
    if (Alive(framing) && framing->enabled() && framing->get_FramingPointInUse()) return framing->get_FramingPoint();
    return main->transform()->position();
}

bool PlayerAvatarManager::SetMainAvatar(const Ref<PlayerAvatar>& avatar) {
    mainAvatar_ = avatar;
    // Runs after the store because it reads mainAvatar_ back; before it, the previous rig would be
    // focused. A null avatar clears the main one and Refresh returns early.
    Refresh();
    return true;
}

void PlayerAvatarManager::SetOverrideAvatar(const Ref<GameObject>& avatar) {
    const Ref<GameObject> main = GetMainAvatarObject();
    if (Alive(avatar)) {
        // Off before on: should the object given be the main avatar's own, it ends up active.
        if (Alive(main)) main->SetActive(false);
        avatar->SetActive(true);
        overrideAvatar_ = avatar;
        return;
    }
    if (Alive(overrideAvatar_)) overrideAvatar_->SetActive(false);
    if (Alive(main)) main->SetActive(true);
    overrideAvatar_ = Ref<GameObject>();
}

bool PlayerAvatarManager::RegisterAvatar(const Ref<PlayerAvatar>& avatar) {
    const bool known = std::any_of(registeredAvatars_.begin(), registeredAvatars_.end(),
                                   [&](const Ref<PlayerAvatar>& a) { return a.SameHandle(avatar); });
    if (known) return false;
    registeredAvatars_.push_back(avatar);
    return true;
}

std::vector<Ref<PlayerAvatar>> PlayerAvatarManager::CollectAvatars() const {
    std::vector<Ref<PlayerAvatar>> avatars;
    if (HasMainAvatar()) avatars.push_back(mainAvatar_);
    // Registered entries go in untested for life, and a main avatar that was registered too
    // appears twice.
    avatars.insert(avatars.end(), registeredAvatars_.begin(), registeredAvatars_.end());
    return avatars;
}

void PlayerAvatarManager::Refresh() {
    const Ref<GameObject> main = GetMainAvatarObject();
    if (!Alive(main)) return;
    Log("refreshing the focus of avatar " + main->name());
    Focus(main, LiveActiveCharacter());
}

void PlayerAvatarManager::FocusOnActiveCharacter(const Ref<GameObject>& avatar) { Focus(avatar, LiveActiveCharacter()); }

void PlayerAvatarManager::DrawCameraList() {
    if (!showCameraList_) return;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // On a 1920 by 1080 screen the box starts at (1620, 270) and measures 300 by 540; the first
    // label is at (1625, 295) and the next one 22 lower.
    const Rect box(width - 300.0f, height * 0.25f, 300.0f, height * 0.5f);
    GUI::Box(box, GUIContent(kCameraListTitle));
    int index = 0;
    for (const Ref<Camera>& camera : Camera::allCameras()) {
        const Rect line(box.x + 5.0f, box.y + 25.0f + 22.0f * static_cast<float>(index++), 300.0f, 35.0f);
        GUI::Label(line, GUIContent(std::string(kCameraLabelPrefix) + camera->gameObject()->name()));
    }
}

// --- PlayerFollower ---

void PlayerFollower::Start() { cachedTransform_ = transform(); }

void PlayerFollower::Update() {
    const PlayerAvatarManager* manager = PlayerAvatarManager::Get();
    if (manager == nullptr || !Alive(cachedTransform_)) return;
    const Vector3 focus = manager->AvatarFocusPosition();
    // With no main avatar the focus is zero, so the object goes to the origin instead of staying
    // where it was.
    cachedTransform_->set_position(Vector3(focus.x, focus.y, 0.0f));
}

void PlayerFollower::OnDestroy() { cachedTransform_ = Ref<Transform>(); }

void PlayerFollower::OnDrawGizmos() { Gizmos::DrawIcon(transform()->position(), kGizmoIcon); }

// --- CameraFlagMarker ---

void CameraFlagMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("flag", flag);
}

void CameraFlagMarker::ApplyTo(const Ref<FollowCamera>& camera) const {
    if (Alive(camera)) camera->SetLookAtCharacter(flag);
}

void CameraFlagMarker::OnDrawGizmos() { Gizmos::DrawIcon(transform()->position(), kGizmoIcon, false); }

}  // namespace game
