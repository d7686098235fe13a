#pragma once
// An effect preset: a data asset naming the prefab of an effect, spawned at a position and
// rotation. So far the least of it: the prefab and the spawn.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "game/core/Prelude.h"

namespace game {

class FxPreset : public ScriptableObject {
    ENGINE_TYPE(FxPreset, ScriptableObject)
public:
    void Reflect(Reflector& r) override {
        ScriptableObject::Reflect(r);
        r.Field("prefab", prefab);
    }

    // A copy of the prefab at the place; none without a prefab.
    Ref<GameObject> Spawn(const Vector3& position, const Quaternion& rotation) const {
        if (!prefab) return Ref<GameObject>();
        return Object::Instantiate(prefab, position, rotation).As<GameObject>();
    }

    Ref<GameObject> prefab;
};

}  // namespace game
