#pragma once
// The key shapes of the demo's growing plant, made when the object wakes (content files carry
// no meshes) and handed to the keyframe morpher on the same object: a bud, a young stem with
// two small leaves, and the grown plant. Every key has the same vertices in the same order:
// the stem and two leaves, a quad each.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoPlantKeys : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPlantKeys, MonoBehaviour)
public:
    static constexpr int kKeys = 3;
    // The vertices of key i (0 the bud, kKeys - 1 grown), its root at the origin.
    static std::vector<Vector3> Shape(int key);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Ref<Mesh>> keys_;
};

}  // namespace game
