#pragma once
// The water contact of a floating or wading object:
// - WaterVolume, a trigger of its own on the object, keeps the water-surface colliders it
//   overlaps (those whose object's SurfaceTypeMap says water), raises Entered when the first is
//   entered and Exited when the last is left, and tells how high the water stands above the
//   object's origin. A water collider destroyed while overlapped leaves the list at the next
//   prune, without Exited.
// - Buoyancy, beside it on a rigidbody, cuts its collider into sample points once (a grid of
//   slices per axis, welded down to a limit) and every physics step pushes each point under the
//   surface up with its share of the displaced water's weight, damped by the point's speed.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class WaterVolume;

class WaterVolumeEventArgs : public GameEventArgs {
public:
    explicit WaterVolumeEventArgs(Ref<engine::Collider> collider) : Collider(std::move(collider)) {}
    Ref<engine::Collider> get_Collider() const { return Collider; }
    void set_Collider(const Ref<engine::Collider>& collider) { Collider = collider; }

    Ref<engine::Collider> Collider;
};

// The sender is the volume itself.
using WaterVolumeHandler = Delegate<void(WaterVolume* sender, WaterVolumeEventArgs* args)>;

class WaterVolume : public MonoBehaviour {
    ENGINE_COMPONENT(WaterVolume, MonoBehaviour)
public:
    WaterVolume() = default;

    void Awake() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
    void OnDestroy() override;

    // Whether the collider's object is a water surface.
    static bool IsWaterSurface(const Ref<Collider>& collider);
    // Drops the destroyed colliders, from the last to the first.
    void PruneDestroyed();
    // How high the highest water top stands above the own origin (never below 0); 0 without water.
    float GetSurfaceOffset();
    float GetDepth() { return GetSurfaceOffset(); }
    // The overlapped water colliders, in order of entry (not pruned).
    const std::vector<Ref<Collider>>& get_WaterColliders() const { return waterColliders_; }
    // The pruned list.
    const std::vector<Ref<Collider>>& GetOccupants() {
        PruneDestroyed();
        return waterColliders_;
    }

    void add_Entered(const WaterVolumeHandler& h) { Entered += h; }
    void remove_Entered(const WaterVolumeHandler& h) { Entered -= h; }
    void add_Exited(const WaterVolumeHandler& h) { Exited += h; }
    void remove_Exited(const WaterVolumeHandler& h) { Exited -= h; }
    // The second pair of each event, for subscribers written against it; the same as the first.
    void AddEnteredHandler(const WaterVolumeHandler& h) { add_Entered(h); }
    void RemoveEnteredHandler(const WaterVolumeHandler& h) { remove_Entered(h); }
    void AddExitedHandler(const WaterVolumeHandler& h) { add_Exited(h); }
    void RemoveExitedHandler(const WaterVolumeHandler& h) { remove_Exited(h); }
    // Handlers are called in the order they were added; one that throws ends the call there.

    WaterVolumeHandler Entered;
    WaterVolumeHandler Exited;

private:
    std::vector<Ref<Collider>> waterColliders_;
};

class Buoyancy : public MonoBehaviour {
    ENGINE_COMPONENT(Buoyancy, MonoBehaviour)
public:
    // The water's density in the units of the body's density.
    static constexpr float kWaterDensity = 1000.0f;
    // Damping per unit of point speed and of mass.
    static constexpr float kDamping = 12.8f;

    Buoyancy() = default;
    void Reflect(Reflector& r) override;

    void Start() override;
    void FixedUpdate() override;

    // The sample points of the bounds grid (i outermost, k innermost) in the transform's space;
    // concave: only the points inside the mesh, the bounds centre when none is.
    static std::vector<Vector3> Slice(const Bounds& bounds, int slices, const Ref<Transform>& space,
                                      const Ref<MeshCollider>& concaveMesh);
    // Merges the closest pair into its midpoint until no more than limit points remain.
    static void Weld(std::vector<Vector3>& points, int limit);
    // How much of a point's share pushes, from how far the water stands above it.
    float SubmersionAt(float waterLevel, float pointY) const;

    const std::vector<Vector3>& get_Voxels() const { return voxels_; }
    float get_VoxelHalfHeight() const { return voxelHalfHeight_; }
    Vector3 get_LocalArchimedesForce() const { return localArchimedesForce_; }
    float get_SubmersionFactor() const { return submersionFactor_; }

    float density = 500.0f;
    int slicesPerAxis = 2;
    bool concave = false;
    int voxelLimit = 16;

private:
    float voxelHalfHeight_ = 0.0f;
    Vector3 localArchimedesForce_;
    std::vector<Vector3> voxels_;
    bool hasMeshCollider_ = false;
    Ref<Rigidbody> body_;
    Ref<Collider> collider_;
    Ref<WaterVolume> water_;
    float submersionFactor_ = 0.0f;
    // The water level of the last push: a body asleep while the water stands there is held
    // where it is, and pushing it again would only wake it.
    float pushedLevel_ = 0.0f;
};

}  // namespace game
