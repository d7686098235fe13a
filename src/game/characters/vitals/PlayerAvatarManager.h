#pragma once
// Knows the player's avatars (the camera rigs) and which one is active: the main avatar, an
// override avatar that replaces it while it is active, and further registered avatars. It
// answers the active avatar, its camera and where the view is focused, and points the main
// avatar's depth of field at the active character. PlayerFollower keeps an object at the focus
// point; CameraFlagMarker imposes its flag on a follow camera.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class FollowCamera;

// Marks an object as a player avatar; it has no fields.
class PlayerAvatar : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerAvatar, MonoBehaviour)
public:
    PlayerAvatar() = default;
};

class PlayerAvatarManager : public ManagerBase {
public:
    static constexpr const char* kCameraListTitle = "Cameras";
    static constexpr const char* kCameraLabelPrefix = "Camera: ";

    PlayerAvatarManager() = default;

    // The game root's manager; null without a root (asking never makes one).
    static PlayerAvatarManager* Get();

    bool HasMainAvatar() const { return mainAvatar_.IsSet() && static_cast<bool>(mainAvatar_); }
    Ref<PlayerAvatar> MainAvatar() const { return mainAvatar_; }
    Ref<GameObject> GetMainAvatarObject() const;
    // The override avatar while it lives and is itself active; else the main avatar's object
    // while it is itself active; else null.
    Ref<GameObject> ActiveAvatar() const;
    // The active avatar's camera; null without an active avatar.
    Ref<Camera> ActiveCamera() const;
    // What the main avatar's followed target, framing point or own position says; zero without
    // a main avatar.
    Vector3 AvatarFocusPosition() const;

    bool SetMainAvatar(const Ref<PlayerAvatar>& avatar);
    // A live object replaces the main avatar (which goes inactive); anything else ends the
    // override and brings the main avatar back.
    void SetOverrideAvatar(const Ref<GameObject>& avatar);
    Ref<GameObject> get_OverrideAvatar() const { return overrideAvatar_; }
    // False, keeping one entry, when the avatar is registered already.
    bool RegisterAvatar(const Ref<PlayerAvatar>& avatar);
    // The live main avatar first, then the registered ones in registration order.
    std::vector<Ref<PlayerAvatar>> CollectAvatars() const;

    // Points the main avatar's depth of field at the active character.
    void Refresh();
    void RefreshNow() { Refresh(); }
    void RefreshIfMainSet() {
        if (HasMainAvatar()) Refresh();
    }
    // The depth of field on the object focuses on the game manager's active character.
    static void FocusOnActiveCharacter(const Ref<GameObject>& avatar);

    bool get_ShowCameraList() const { return showCameraList_; }
    void set_ShowCameraList(bool show) { showCameraList_ = show; }
    // The camera list box, while ShowCameraList is set.
    void DrawCameraList();
    void OnDrawGui() override { DrawCameraList(); }

private:
    Ref<PlayerAvatar> mainAvatar_;
    Ref<GameObject> overrideAvatar_;
    std::vector<Ref<PlayerAvatar>> registeredAvatars_;
    bool showCameraList_ = false;
};

// Keeps its object at the avatar's focus point, in the plane z = 0 whatever the avatar's depth.
class PlayerFollower : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerFollower, MonoBehaviour)
public:
    static constexpr const char* kGizmoIcon = "PlayerFollower.png";
    PlayerFollower() = default;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

private:
    Ref<Transform> cachedTransform_;
};

// Carries one flag that it can impose on a follow camera's look-at-character switch.
class CameraFlagMarker : public MonoBehaviour {
    ENGINE_COMPONENT(CameraFlagMarker, MonoBehaviour)
public:
    static constexpr const char* kGizmoIcon = "CameraFlagMarker.png";
    CameraFlagMarker() = default;
    void Reflect(Reflector& r) override;

    // The camera keeps its own value aside and takes the flag.
    void ApplyTo(const Ref<FollowCamera>& camera) const;

    bool flag = false;

protected:
    void OnDrawGizmos() override;
};

}  // namespace game
