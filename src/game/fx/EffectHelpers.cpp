/*
 * Answers a curve lookup that never fails: a curve with no keys acts as the identity, so 0.3 comes
 * back as 0.3.
 */
#include "game/fx/EffectHelpers.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/SetupFault.h"

namespace game {

void CurveHolder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
}

float CurveHolder::Evaluate(float x) const {
    if (curve.length() == 0) {
        SetupFault::Report(*this, kNoCurveWarning);
        return x;
    }
    return curve.Evaluate(x);
}

}  // namespace game
