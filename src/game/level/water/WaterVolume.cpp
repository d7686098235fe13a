/*
 * Tracks the water colliders an object overlaps and floats its rigidbody on them. Trigger
 * callbacks fill and empty one list, raising one event when it stops being empty and another when
 * an exit empties it. The floating half cuts the object's collider into sample points once, at
 * start, and works out the lift that each point carries. Every physics step then takes the water
 * level from the volume on the same object and applies lift and damping at the points the water
 * reaches. Without that volume or a rigidbody the step does nothing.
 */
#include "game/level/water/WaterVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/fx/effects/SurfaceTypeMap.h"

namespace game {

// ---- WaterVolume -----------------------------------------------------------------------------

namespace {

// Shared by every volume: an event always has a handler, so raising it needs no test.
const WaterVolumeHandler::Handler& NoOpHandler() {
    static const WaterVolumeHandler::Handler noOp = WaterVolumeHandler::Handler([](WaterVolume*, WaterVolumeEventArgs*) {});
    return noOp;
}

}  // namespace

void WaterVolume::Awake() {
    waterColliders_.clear();
    // In front of whatever was added before waking, which stays.
    Entered = WaterVolumeHandler(NoOpHandler()) + Entered;
    Exited = WaterVolumeHandler(NoOpHandler()) + Exited;
}

bool WaterVolume::IsWaterSurface(const Ref<Collider>& collider) {
    if (!collider) return false;
    // An object without a surface map is not water. The map is asked at the single point (0, 0),
    // so an object counts as water as a whole or not at all.
    const Ref<SurfaceTypeMap> map = collider->GetComponent<SurfaceTypeMap>();
    return map && map->GetSurfaceType(Vector2(0.0f, 0.0f)) == SurfaceTypeMap::kWaterSurfaceType;
}

void WaterVolume::OnTriggerEnter(Ref<Collider> other) {
    if (!IsWaterSurface(other)) return;
    // Stored before the event, so a handler already finds the collider in the list. A second water
    // collider makes the size 2 and raises nothing. The arguments live on the stack, so a handler
    // must not keep the pointer.
    waterColliders_.push_back(other);
    if (waterColliders_.size() == 1) {
        WaterVolumeEventArgs args(other);
        Entered(this, &args);
    }
}

void WaterVolume::OnTriggerExit(Ref<Collider> other) {
    if (!IsWaterSurface(other)) return;
    const auto it = std::find_if(waterColliders_.begin(), waterColliders_.end(),
                                 [&](const Ref<Collider>& c) { return c.SameHandle(other); });
    // A collider that was never listed ends here and cannot raise Exited.
    if (it == waterColliders_.end()) return;
    waterColliders_.erase(it);
    if (waterColliders_.empty()) {
        WaterVolumeEventArgs args(other);
        Exited(this, &args);
    }
}

void WaterVolume::OnDestroy() {
    Entered.Clear();
    Exited.Clear();
    waterColliders_.clear();
}

void WaterVolume::PruneDestroyed() {
    // Walking from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = waterColliders_.size(); i-- > 0;)
        if (!waterColliders_[i]) waterColliders_.erase(waterColliders_.begin() + static_cast<std::ptrdiff_t>(i));
}

float WaterVolume::GetSurfaceOffset() {
    PruneDestroyed();
    const float y0 = transform()->position().y;
    float offset = 0.0f;
    // With the origin at y 2 and water tops at 3 and 4.5, the offsets are 1 and 2.5, and 2.5 is
    // returned.
    for (const Ref<Collider>& c : waterColliders_) offset = std::max(offset, std::max(0.0f, c->bounds().max().y - y0));
    return offset;
}

// ---- Buoyancy --------------------------------------------------------------------------------

void Buoyancy::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("density", density);
    r.Field("slicesPerAxis", slicesPerAxis);
    r.Field("concave", concave);
    r.Field("voxelLimit", voxelLimit);
}

void Buoyancy::Start() {
    body_ = GetComponent<Rigidbody>();
    collider_ = GetComponent<Collider>();
    water_ = GetComponent<WaterVolume>();
    // The point list then stays empty and FixedUpdate applies no force. The test also keeps a
    // slice count of 0 out of the divisions below.
    if (!collider_ || slicesPerAxis < 1) return;
    // Sliced at the origin, unrotated: world and local space coincide meanwhile.
    const Ref<Transform> t = transform();
    const Quaternion rotation = t->rotation();
    const Vector3 position = t->position();
    t->set_rotation(Quaternion::identity);
    t->set_position(Vector3::zero);
    const Ref<MeshCollider> mesh = GetComponent<MeshCollider>();
    hasMeshCollider_ = static_cast<bool>(mesh);
    const Bounds b = collider_->bounds();
    const Vector3 size = b.size();
    float smallest = size.x < size.y ? size.x : size.y;
    if (size.z < smallest) smallest = size.z;
    // Half a slice of the smallest side: a 2 x 1 x 2 box cut into 2 slices gives 1 / 4 = 0.25.
    voxelHalfHeight_ = smallest / (2.0f * static_cast<float>(slicesPerAxis));
    if (body_) body_->set_centerOfMass(t->InverseTransformPoint(b.center));
    // Has to run before the pose is put back, since Slice turns world points into local ones
    // through this transform.
    voxels_ = Slice(b, slicesPerAxis, t, hasMeshCollider_ && concave ? mesh : Ref<MeshCollider>());
    t->set_rotation(rotation);
    t->set_position(position);
    const float volume = body_ && density > 0.0f ? body_->mass() / density : 0.0f;
    // Welding comes before the division, so that the shares of the remaining points still add up
    // to the whole lift. A mass of 100 at density 500 displaces 0.2; with gravity 9.81 that lifts
    // 1962 in all, or 245.25 at each of 8 points.
    Weld(voxels_, voxelLimit);
    const float perVoxel = voxels_.empty() ? 0.0f : static_cast<float>(voxels_.size());
    localArchimedesForce_ =
        perVoxel > 0.0f ? Vector3(0.0f, kWaterDensity * std::fabs(Physics::gravity().y) * volume / perVoxel, 0.0f) : Vector3::zero;
    submersionFactor_ = voxelHalfHeight_ > 0.0f ? 1.0f / (2.0f * voxelHalfHeight_) + 0.5f : 0.0f;
}

std::vector<Vector3> Buoyancy::Slice(const Bounds& bounds, int slices, const Ref<Transform>& space,
                                     const Ref<MeshCollider>& concaveMesh) {
    std::vector<Vector3> points;
    const Vector3 step = bounds.size() / static_cast<float>(slices);
    const Vector3 min = bounds.min();
    const bool wasConvex = concaveMesh && concaveMesh->convex();
    // A convex hull would also stop rays in front of the mesh's hollows and make them count as
    // inside, so the flag is off during the tests and restored at the end.
    if (concaveMesh) concaveMesh->set_convex(false);
    static const Vector3 kDirections[] = {Vector3::up, Vector3::down, Vector3::left, Vector3::right, Vector3::forward, Vector3::back};
    for (int i = 0; i < slices; ++i)
        for (int j = 0; j < slices; ++j)
            for (int k = 0; k < slices; ++k) {
                // The half step puts each point in the middle of its cell: from 0 to 2 in 2 slices
                // gives 0.5 and 1.5.
                const Vector3 p(min.x + step.x * (static_cast<float>(i) + 0.5f), min.y + step.y * (static_cast<float>(j) + 0.5f),
                                min.z + step.z * (static_cast<float>(k) + 0.5f));
                if (concaveMesh) {
                    // Inside a closed mesh every way out crosses it.
                    bool inside = true;
                    for (const Vector3& d : kDirections) {
                        RaycastHit hit;
                        // The ray starts 1000 units out and ends at the point, so a miss means
                        // that side is open. A point in the hollow of a cup is reached from above
                        // without a hit and is left out.
                        if (!concaveMesh->Raycast(Ray(p - d * 1000.0f, d), hit, 1000.0f)) {
                            inside = false;
                            break;
                        }
                    }
                    if (!inside) continue;
                }
                points.push_back(space ? space->InverseTransformPoint(p) : p);
            }
    if (concaveMesh) {
        if (points.empty()) points.push_back(space ? space->InverseTransformPoint(bounds.center) : bounds.center);
        concaveMesh->set_convex(wasConvex);
    }
    return points;
}

void Buoyancy::Weld(std::vector<Vector3>& points, int limit) {
    // A limit below 2 turns welding off.
    if (limit < 2 || points.size() < 3) return;
    while (points.size() > static_cast<size_t>(limit)) {
        size_t a = 0, b = 1;
        float best = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j) {
                const float d = (points[i] - points[j]).sqrMagnitude();
                if (d < best) {
                    best = d;
                    a = i;
                    b = j;
                }
            }
        // A plain midpoint: a point merged from several counts no more than a single one in later
        // merges.
        const Vector3 mid = (points[a] + points[b]) * 0.5f;
        // b is greater than a, so erasing b first leaves a's index valid.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(b));
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(a));
        points.push_back(mid);
    }
}

float Buoyancy::SubmersionAt(float waterLevel, float pointY) const {
    // For a half height of 0.25 the factor is 2.5: water 0.2 above the point gives 0.5, and from
    // 0.4 upward the result is 1. Water below the point gives 0.
    return Mathf::Clamp01((waterLevel - pointY) * submersionFactor_);
}

void Buoyancy::FixedUpdate() {
    if (!water_ || !body_) return;
    water_->PruneDestroyed();
    // Without this return, the offset of 0 would put a water level at the object's own origin.
    if (water_->get_WaterColliders().empty()) return;
    const Ref<Transform> t = transform();
    const float waterLevel = t->position().y + water_->GetSurfaceOffset();
    // Both tests are needed: a sleeping body is pushed again once the level changes, and an awake
    // one is pushed even at an unchanged level.
    if (waterLevel == pushedLevel_ && body_->IsSleeping()) return;
    pushedLevel_ = waterLevel;
    const float mass = body_->mass();
    int submerged = 0;
    // Has to count the same points that the loop below does not skip, because the damping limit is
    // shared out by this number.
    for (const Vector3& voxel : voxels_) submerged += t->TransformPoint(voxel).y - voxelHalfHeight_ < waterLevel;
    // The points' damping together takes at most the body's whole velocity in a step: more
    // (12.8 at each of 8 points over a 0.02 s step) turns it round, and the body shakes up and
    // down ever harder instead of coming to rest.
    const float dt = Time::fixedDeltaTime();
    // At a 0.02 s step, 3 points allow 16.7 and the constant 12.8 stands; 4 allow 12.5, and from
    // there on the limit applies.
    const float damping = submerged > 0 && dt > 0.0f ? std::min(kDamping, 1.0f / (float(submerged) * dt)) : kDamping;
    for (const Vector3& voxel : voxels_) {
        const Vector3 wp = t->TransformPoint(voxel);
        if (wp.y - voxelHalfHeight_ >= waterLevel) continue;
        // A point above the surface whose lower half is still wet gets 0 here, so it is damped but
        // not lifted.
        const float k = SubmersionAt(waterLevel, wp.y);
        const Vector3 slowing = body_->GetPointVelocity(wp) * (-damping * mass);
        body_->AddForceAtPosition(slowing + localArchimedesForce_ * std::sqrt(k), wp);
    }
}

}  // namespace game
