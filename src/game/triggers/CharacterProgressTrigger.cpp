/*
 * Turns stay and exit calls into calls on the controller's Traversal(). The central-band answer is
 * computed anew on each stay call from the motor's x, so a character moving through the volume
 * updates it as it goes.
 */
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

void CharacterProgressTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    if (!collider) return;
    // The motor's x is used, not the collider's, so the answer does not depend on which of the
    // character's colliders touched the volume.
    if (const Ref<CharacterAnimBase> c = FindCharacterController(collider))
        c->Traversal().ReportContact(segment, IsInCentralBand(c->GetMotorPosition().x));
}

void CharacterProgressTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    if (!collider) return;
    if (const Ref<CharacterAnimBase> c = FindCharacterController(collider)) c->Traversal().ClearContact();
}

}  // namespace game
