#include "game/fx/EffectHelpers.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace game {

void CurveHolder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
}

void ParticleEmissionDriver::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("flowFactor", flowFactor);
}

void ObjectSwitchReaction::Apply() { ++applyCount_; }

}  // namespace game
