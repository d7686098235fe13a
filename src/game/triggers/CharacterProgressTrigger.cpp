#include "game/triggers/CharacterProgressTrigger.h"

#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void CharacterProgressTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("bandWidth", bandWidth);
    r.Field("bandColor", bandColor);
    r.Field("segment", segment);
}

bool CharacterProgressTrigger::IsInCentralBand(float x) const {
    return std::fabs(GetProgress(x) - 0.5f) <= bandWidth * 0.5f;
}

void CharacterProgressTrigger::OnTriggerStay(Ref<Collider> collider) {
    TriggerBase::OnTriggerStay(collider);
    if (rejected || !collider) return;
    if (const Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>())
        c->traversalTracker.Set(segment, IsInCentralBand(c->GetMotorPosition().x));
}

void CharacterProgressTrigger::OnTriggerExit(Ref<Collider> collider) {
    TriggerBase::OnTriggerExit(collider);
    if (rejected || !collider) return;
    if (const Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>()) c->traversalTracker.Clear();
}

}  // namespace game
