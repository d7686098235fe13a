#pragma once
// Effects placed on the ground by the kind of surface: a ray finds the surface, its
// SurfaceTypeMap tells the type at the hit, a table gives the preset of that type, and the
// effect sits at the hit point on the surface object, its up along the surface normal and its
// forward the up hint laid onto the surface.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/physics/Collision.h"
#include "game/core/Prelude.h"
#include "game/presentation/audio/SoundAssets.h"

namespace game {

class FxInstance;

class SurfaceFxSpawner : public MonoBehaviour {
    ENGINE_COMPONENT(SurfaceFxSpawner, MonoBehaviour)
public:
    // How far down the surface is looked for.
    static constexpr float kProbeLength = 1.0f;

    SurfaceFxSpawner() = default;

    // None when the ray hits nothing, the hit object has no map or its type has no preset.
    Ref<FxInstance> SpawnOnSurface(const Ref<NamedSlotTable>& table, const Vector3& origin, const Vector3& direction,
                                   const Vector3& upHint);

    // The rotation whose up is the normal and whose forward is `forward` laid onto the surface.
    static Quaternion OnSurface(const Vector3& normal, const Vector3& forward);
};

// Places the effect of the surface its object runs into, at the mean of the contacts.
class CollisionSurfaceFx : public MonoBehaviour {
    ENGINE_COMPONENT(CollisionSurfaceFx, MonoBehaviour)
public:
    CollisionSurfaceFx() = default;
    void Reflect(Reflector& r) override;

    // The map comes from the contacts (the first other collider that has one), the texture
    // coordinate from a ray down onto the first contact.
    Ref<FxInstance> SpawnForCollision(const Collision& collision);

    Ref<NamedSlotTable> SurfaceTable;

protected:
    // ArgumentNullException without a table.
    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override { SpawnForCollision(collision); }
};

}  // namespace game
