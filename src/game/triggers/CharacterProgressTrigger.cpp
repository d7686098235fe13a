#include "game/triggers/CharacterProgressTrigger.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CentralBand.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

void CharacterProgressTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("bandWidth", bandWidth);
    r.Field("bandColor", bandColor);
    r.Field("segment", segment);
}

bool CharacterProgressTrigger::IsInCentralBand(float x) const {
    return IsInCentralBandOf(GetProgress(x), bandWidth);
}

void CharacterProgressTrigger::OnTriggerStay(Ref<Collider> collider) {
    TriggerBase::OnTriggerStay(collider);
    if (rejected || !collider) return;
    if (const Ref<CharacterAnimBase> c = FindCharacterController(collider))
        c->Traversal().ReportContact(segment, IsInCentralBand(c->GetMotorPosition().x));
}

void CharacterProgressTrigger::OnTriggerExit(Ref<Collider> collider) {
    TriggerBase::OnTriggerExit(collider);
    if (rejected || !collider) return;
    if (const Ref<CharacterAnimBase> c = FindCharacterController(collider)) c->Traversal().ClearContact();
}

}  // namespace game
