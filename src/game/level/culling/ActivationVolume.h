#pragma once
// Activation volumes: a level is divided into boxes, and each box's object is switched on only
// while the camera's view reaches it (mode 0), unless it is held on (1) or off (2). Objects below
// a volume that is switched off still take part in their zone (ZoneActivity). Each volume has
// its own culler for what lies below it, which it runs while it is on.
//
// The culling registry refreshes every volume each frame, can force them all on for a few
// frames after a level event (MarkDirtyIn) and the volumes around a point for some seconds
// (ActivateVolumesContaining, the developer teleport). Forcings that overlap hold a volume on
// until the last one ends, then give it back the mode it had before the first.
//
// The developer overlay of the volumes is tools/diagnostics/ActivationVolumeOverlay.h.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class CameraFrustumHelper;
class DistanceActivationCuller;
class CullingRegistry;

class ActivationVolume : public MonoBehaviour {
    ENGINE_COMPONENT(ActivationVolume, MonoBehaviour)
public:
    enum Mode { kAutomatic = 0, kForcedOn = 1, kForcedOff = 2 };

    void Reflect(Reflector& r) override;

    // Visibility against the view box, then the object's state by the mode (or on when
    // forced), then the culler's pass while the object is on.
    void Refresh(const Ref<CameraFrustumHelper>& frustum, bool forceActive);
    // Unless noCuller: the object's culler of any kind, else a new volume culler.
    void EnsureCuller();
    // Stores the mode; 2 switches the object off and 1 on at once, others wait for the refresh.
    void SetMode(int newMode);
    // Holds the volume on for that long (scaled time), then restores its mode.
    void ForceActiveFor(float seconds);
    bool IsActive() const { return gameObject()->activeSelf(); }

    Bounds GetBounds() const { return Bounds(centre, size); }
    // Grows the box over the colliders, renderers and lights at and below root (nested volumes'
    // subtrees left out).
    void FitToHierarchy(const Ref<Transform>& root);
    void EncapsulateBounds(const Bounds& box);

    bool get_Visible() const { return visible; }
    void set_Visible(bool v) { visible = v; }
    int get_Mode() const { return mode; }
    Ref<DistanceActivationCuller> get_Culler() const { return culler; }
    // The forcings running now.
    int get_ForcedCount() const { return forcedCount_; }

    // Calls the engine only when the object's own flag differs.
    static void SetActiveIfChanged(const Component& component, bool active);

    bool drawGizmos = true;
    Color wireColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color selectedWireColour = Color(0.0f, 1.0f, 0.0f, 1.0f);
    Color fillColour = Color(1.0f, 1.0f, 1.0f, 0.5f);
    Vector3 centre;
    Vector3 size;
    int mode = kAutomatic;
    bool noCuller = false;
    Ref<DistanceActivationCuller> culler;
    bool visible = false;

protected:
    void Awake() override { EnsureCuller(); }
    void OnDisable() override;
    void OnDrawGizmos() override;
    void OnDrawGizmosSelected() override;

private:
    Coroutine ForceActiveRoutine(float seconds);
    void FitTransform(const Transform& t);

    int forcedCount_ = 0;
    int modeBeforeForce_ = kAutomatic;
};

class CullingRegistry : public MonoBehaviour {
    ENGINE_COMPONENT(CullingRegistry, MonoBehaviour)
public:
    // The developer overlay's component type, added with `addOverlay`.
    static constexpr const char* kOverlayType = "ActivationVolumeOverlay";
    void Reflect(Reflector& r) override;

    static Ref<CullingRegistry> get_Instance();

    // The frustum's box once per frame, then every volume in order.
    void Refresh();
    // Every volume forced on in this frame and the n - 1 next, refreshed now.
    void MarkDirtyIn(int frames);
    // Forces on, for that long, every volume whose box contains the transform's position.
    void ActivateVolumesContaining(const Ref<Transform>& t, float seconds);
    const std::vector<Ref<ActivationVolume>>& get_Volumes() const { return volumes; }

    std::vector<Ref<ActivationVolume>> volumes;
    Ref<CameraFrustumHelper> frustum;
    bool addOverlay = false;
    int forceUntilFrame = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override { Refresh(); }
    void OnDestroy() override;
};

}  // namespace game
