/*
 * Interpolates the two Euler angles component by component; the value is clamped first, so a curve
 * that overshoots cannot turn the hinge past either end.
 */
#include "demo/DemoHingeMorph.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"

namespace game {

void DemoHingeMorph::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromEuler", fromEuler);
    r.Field("toEuler", toEuler);
}

void DemoHingeMorph::Apply(float value) {
    const float t = Mathf::Clamp01(value);
    transform()->set_localEulerAngles(Vector3::Lerp(fromEuler, toEuler, t));
}

}  // namespace game
