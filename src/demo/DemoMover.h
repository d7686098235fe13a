#pragma once
// Moves its object back and forth along an axis, so the demo scene shows motion; with a path
// constraint it swings the constraint's weight over its path instead (0 to 1 and back, from the
// middle), so that whatever path the constraint's link holds is the way it goes.
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/Prelude.h"

namespace game {

class PathConstraint;

class DemoMover : public MonoBehaviour {
    ENGINE_COMPONENT(DemoMover, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Vector3 axis = Vector3::right;
    float distance = 2.0f;  // half the swing, in units
    float period = 2.0f;    // seconds for one swing there and back
    float phase = 0.0f;     // seconds of head start
    Ref<PathConstraint> constraint;  // when set, swung along its path (axis and distance unused)

private:
    void Start() override;
    void Update() override;
    Vector3 origin_;
};

}  // namespace game
