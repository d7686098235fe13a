#pragma once
// A shape for the demo's morphing face, built from a sphere when the object wakes: the face's
// own skinned renderer gets the plain sphere, and each morph target's mesh filter the sphere
// with the vertices of one half (above or below its middle) moved by a stretch.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class DemoMorphShape : public MonoBehaviour {
    ENGINE_COMPONENT(DemoMorphShape, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The sphere's vertices as this shape moves them.
    static std::vector<Vector3> Shape(const std::vector<Vector3>& sphere, int half, const Vector3& stretch,
                                      const Vector3& shift);

    int half = 0;                 // 1 the upper half, -1 the lower, 0 none (the base)
    Vector3 stretch{1, 1, 1};     // scales the moved vertices about the middle
    Vector3 shift{0, 0, 0};       // then moves them

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Mesh> mesh_;
};

}  // namespace game
