#include "game/fx/EffectHelpers.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace game {

void CurveHolder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
}

}  // namespace game
