#pragma once
// The audio kit's pool of prefab copies. A prefab whose root carries a PoolableObject is pooled:
// taking an instance reuses a copy handed back earlier (reactivated at the new pose) or makes a
// new one; handing a copy back deactivates it and keeps it for the next take. Handing back an
// object that no pool gave destroys it, so callers may hand back whatever they spawned.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace kits::audio {

using engine::Ref;

// On a prefab's root: copies of the prefab go through the pool. On a copy it remembers the
// prefab it came from.
class PoolableObject : public engine::MonoBehaviour {
    ENGINE_COMPONENT(PoolableObject, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    // Whether this object is a copy the pool made (and so goes back to it).
    bool IsPooledInstance() const { return prefabId_ != 0; }
    // Whether it is parked in the pool, deactivated, waiting for the next take.
    bool IsInPool() const { return inPool_; }
    // How often this copy has been taken from the pool (1 for its first use).
    int get_UseCount() const { return useCount_; }

private:
    friend class ObjectPoolController;
    int prefabId_ = 0;
    bool inPool_ = false;
    int useCount_ = 0;
};

class ObjectPoolController {
public:
    // A copy of the prefab at the pose: from the pool when the prefab is poolable, else a plain
    // copy. None for a missing prefab.
    static Ref<engine::GameObject> Instantiate(const Ref<engine::GameObject>& prefab, const engine::Vector3& position,
                                               const engine::Quaternion& rotation);
    // Parks a pooled copy (deactivated, at the scene root); destroys anything else.
    static void Destroy(const Ref<engine::GameObject>& object);
    // Parked copies of the prefab.
    static int PooledCount(const Ref<engine::GameObject>& prefab);
    // Destroys every parked copy.
    static void Clear();
};

}  // namespace kits::audio
