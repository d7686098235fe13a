#pragma once
// A non-player character that plays with a prop. So far its throw: a moving pickup spawned at
// the throw point, launched toward the target and told who threw it and at what.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"
#include "game/core/Prelude.h"

namespace game {

class MovingPickup;

class PairedPropNpcAI : public BaseAI {
    ENGINE_COMPONENT(PairedPropNpcAI, BaseAI)
public:
    void Reflect(Reflector& r) override;

    // The launched pickup, or none without a prefab (or a target).
    Ref<MovingPickup> ThrowProjectileAt(const Ref<GameObject>& target);
    // Toward a point (its controller's throw): no target is told.
    Ref<MovingPickup> ThrowProjectileAt(float x, float y, float z);
    // The point of the last throw toward a point.
    Vector3 get_LastAimPoint() const { return lastAimPoint_; }

    Ref<GameObject> projectilePrefab;
    // Where the pickup leaves; this object without one.
    Ref<Transform> throwPoint;

private:
    Ref<MovingPickup> Launch(const Vector3& point, const Ref<GameObject>& target);
    Vector3 lastAimPoint_;
};

}  // namespace game
