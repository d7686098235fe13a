/*
 * Turns a physics hit into a placed effect, by one path for both components: hit, surface type,
 * preset, then a spawn parented to the surface. SpawnOnSurface takes the map and the texture
 * coordinate from a single hit along the caller's ray, while SpawnForCollision searches the
 * contacts for a map and casts a ray of its own for the coordinate. Both get their rotation from
 * OnSurface. A step that finds nothing logs the reason and returns an empty Ref, so callers must
 * check the result.
 */
#include "game/fx/effects/SurfaceFxSpawner.h"

#include <string>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/DebugLog.h"
#include "game/fx/FxPreset.h"
#include "game/fx/effects/FxInstance.h"
#include "game/fx/effects/SurfaceTypeMap.h"

namespace game {

Quaternion SurfaceFxSpawner::OnSurface(const Vector3& normal, const Vector3& forward) {
    // Two cross products drop the part of forward that points along the normal. With normal (0, 1,
    // 0) and forward (0, -1, 1), right is (1, 0, 0) and along is (0, 0, 1).
    const Vector3 right = Vector3::Cross(normal, forward).normalized();
    const Vector3 along = Vector3::Cross(right, normal).normalized();
    return Quaternion::LookRotation(along, normal);
}

Ref<FxInstance> SurfaceFxSpawner::SpawnOnSurface(const Ref<NamedSlotTable>& table, const Vector3& origin,
                                                 const Vector3& direction, const Vector3& upHint) {
    // The nearest surface that is not the spawner's own body: a small object's probe starts on
    // or above its own top and would find itself first.
    RaycastHit hit;
    bool found = false;
    for (const RaycastHit& h : Physics::RaycastAll(origin, direction, kProbeLength, PhysicsLayerMasks::get_MaskI())) {
        if (h.collider && h.collider->transform()->IsChildOf(transform())) continue;
        hit = h;
        found = true;
        break;
    }
    if (!found) {
        DebugLog::Log(gameObject()->name() + ": no surface below");
        return Ref<FxInstance>();
    }
    const Ref<GameObject> surface = hit.collider->gameObject();
    // Looked up on the hit collider's own object, so a map on a parent does not count.
    const Ref<SurfaceTypeMap> map = surface->GetComponent<SurfaceTypeMap>();
    if (!map) {
        DebugLog::Log(gameObject()->name() + ": " + surface->name() + " has no surface type");
        return Ref<FxInstance>();
    }
    const int type = map->GetSurfaceType(hit.textureCoord);
    const Ref<FxPreset> preset = table->Get(type);
    if (!preset) {
        DebugLog::Log(gameObject()->name() + ": no effect for surface type " + std::to_string(type));
        return Ref<FxInstance>();
    }
    return preset->Spawn(surface->transform(), hit.point, OnSurface(hit.normal, upHint));
}

void CollisionSurfaceFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SurfaceTable", SurfaceTable);
}

void CollisionSurfaceFx::Awake() {
    if (!SurfaceTable) throw ArgumentNullException("CollisionSurfaceFx on " + gameObject()->name() + " needs a surface table");
}

Ref<FxInstance> CollisionSurfaceFx::SpawnForCollision(const Collision& collision) {
    Ref<SurfaceTypeMap> map;
    for (const ContactPoint& c : collision.contacts) {
        if (!c.otherCollider) continue;
        map = c.otherCollider->gameObject()->GetComponent<SurfaceTypeMap>();
        if (map) break;
    }
    if (!map) {
        DebugLog::Log(gameObject()->name() + ": the collision touches no surface type");
        return Ref<FxInstance>();
    }
    // Contacts cannot be empty here: the map was found in one of them.
    const ContactPoint& first = collision.contacts.front();
    RaycastHit hit;
    // Starts half a unit out along the normal and runs one unit back through the contact. For a
    // contact at height 2 with an upward normal it covers 2.5 down to 1.5, so a contact point
    // slightly off the surface still gets a hit.
    if (!Physics::Raycast(first.point + 0.5f * first.normal, -first.normal, hit, 1.0f, PhysicsLayerMasks::get_MaskI())) {
        DebugLog::Log(gameObject()->name() + ": the ray onto the contact hit nothing");
        return Ref<FxInstance>();
    }
    const int type = map->GetSurfaceType(hit.textureCoord);
    const Ref<FxPreset> preset = SurfaceTable ? SurfaceTable->Get(type) : Ref<FxPreset>();
    if (!preset) {
        DebugLog::Log(gameObject()->name() + ": no effect for surface type " + std::to_string(type));
        return Ref<FxInstance>();
    }
    Vector3 point, normal;
    for (const ContactPoint& c : collision.contacts) {
        point += c.point;
        normal += c.normal;
    }
    const float n = float(collision.contacts.size());
    // The mean of contacts at x = 1 and x = 3 is x = 2. The mean normal is shorter than 1 when the
    // normals differ, hence the normalizing.
    return preset->Spawn(map->transform(), point / n, SurfaceFxSpawner::OnSurface((normal / n).normalized(), transform()->forward()));
}

}  // namespace game
