#pragma once
// Small camera components placed on cameras and avatar rigs: a free-look camera on input axes,
// a camera that tracks a target along a Bezier path (with an override that trigger volumes keep
// renewing), a field-of-view mirror, an aspect scaler, the screen-to-world placement service, a
// binder that hands a character's transform to a sibling, and a flag marker.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/CharacterId.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPathLink;

// How far sideways, per unit of depth, the screen point at that x (at mid height) lies from the
// view centre, measured in the camera's horizontal plane: the tan of the angle between them.
float ScreenLeadFactor(const Camera& camera, float screenX);

// Turns by the input's look axes and moves by its move axes.
class FreeLookCamera : public MonoBehaviour {
    ENGINE_COMPONENT(FreeLookCamera, MonoBehaviour)
public:
    static constexpr const char* kPrimaryHorizontalAxis = "Mouse X";
    static constexpr const char* kPrimaryVerticalAxis = "Mouse Y";
    static constexpr const char* kSecondaryHorizontalAxis = "joystick axis 3";
    static constexpr const char* kSecondaryVerticalAxis = "joystick axis 4";
    static constexpr const char* kForwardAxis = "Vertical";
    static constexpr const char* kSideAxis = "Horizontal";

    FreeLookCamera() = default;
    void Reflect(Reflector& r) override;

    float primaryTurnSpeed = 5.0f;
    float secondaryTurnSpeed = 1.0f;
    float moveSpeed = 0.5f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    // Clear: the secondary vertical axis turns the other way.
    bool pitchSign = false;
    bool primaryAxesEnabled = false;

protected:
    void Update() override;
};

// Keeps to a path at its own x (or the target's coordinates it is told to take), optionally
// placing the target at a screen percentage and pitching toward it. An override of the screen
// percent, look height and speed lasts 0.1 s after its last renewal.
class PathTrackingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PathTrackingCamera, MonoBehaviour)
public:
    static constexpr float kOverrideLapse = 0.1f;

    PathTrackingCamera() = default;
    void Reflect(Reflector& r) override;

    // To the path point at t (0..1 of the way from its first node to its last).
    void SetNormalizedPosition(float t);
    void SetOverride(float percent, float lookHeight, float speed);
    bool get_OverrideActive() const { return overrideActive; }
    // What this frame uses: the override's values while it holds, else the fields'.
    float get_CurrentPercent() const { return overrideActive ? overridePercent : screenPercent; }
    float get_CurrentLookHeight() const { return overrideActive ? overrideLookHeight : lookHeight; }
    float get_CurrentSpeed() const { return overrideActive ? overrideSpeed : speed; }

    Ref<BezierPathLink> path;
    Ref<Transform> target;
    float speed = 10.0f;
    bool useTargetX = false;
    bool useTargetY = false;
    bool useTargetZ = false;
    float heightOffset = 0.0f;
    bool lookAtTarget = false;
    float turnRate = 1.0f;
    bool screenPlacement = false;
    float screenPercent = 35.0f;
    float lookHeight = 0.0f;
    Ref<Camera> camera;
    float overrideTime = 0.0f;
    bool overrideActive = false;
    float overridePercent = 0.0f;
    float overrideLookHeight = 0.0f;
    float overrideSpeed = 1.0f;
    float unusedA = 0.85f;
    float unusedB = 0.85f;
    // How far in front of the character the follow camera stands in its character modes.
    float depth = 10.0f;

protected:
    void Awake() override;
    void Update() override;
};

// Keeps its camera's field of view on the source camera's (the main camera without one).
class FieldOfViewMirror : public MonoBehaviour {
    ENGINE_COMPONENT(FieldOfViewMirror, MonoBehaviour)
public:
    FieldOfViewMirror() = default;
    void Reflect(Reflector& r) override;

    Ref<Camera> source;
    Ref<Camera> ownCamera;

protected:
    void Start() override;
    void Update() override;
};

// Stretches its object to the camera's aspect in x.
class AspectScaler : public MonoBehaviour {
    ENGINE_COMPONENT(AspectScaler, MonoBehaviour)
public:
    AspectScaler() = default;
    void Reflect(Reflector& r) override;

    Ref<Camera> camera;

protected:
    void Start() override;
};

// Offers its camera to code that turns screen points into world points.
class ScreenPointPlacer : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenPointPlacer, MonoBehaviour)
public:
    ScreenPointPlacer() = default;

    // The placer's camera, or the main camera without a placer.
    static Ref<Camera> GetCamera();
    // The world point under the screen point at t's depth in front of the camera; moves nothing.
    static Vector3 ScreenToWorldAtDepth(const Ref<Transform>& t, const Vector2& screen);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class CameraOverrideTrigger;

// Hands a character's transform, once the character exists (again at every spawn), to its
// sibling: a path-tracking camera's target or an override volume's watched object.
class CharacterTargetBinder : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterTargetBinder, MonoBehaviour)
public:
    CharacterTargetBinder() = default;
    void Reflect(Reflector& r) override;

    // The character's transform to the sibling; false while the character is not there.
    bool TryBind();

    int characterId = CharacterId::Girl;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopListening();
    Ref<PathTrackingCamera> tracking_;
    Ref<CameraOverrideTrigger> volume_;
    EventSubscription events_;
};

// One flag that level content reads.
class FlagMarker : public MonoBehaviour {
    ENGINE_COMPONENT(FlagMarker, MonoBehaviour)
public:
    FlagMarker() = default;
    void Reflect(Reflector& r) override;
    bool get_Flag() const { return flag; }
    bool flag = false;
};

}  // namespace game
