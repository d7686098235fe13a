/*
 * Keeps a character's point volume in step with entry and exit: entry replaces whatever volume it
 * held, while exit clears it only if it is still this one, so entering A, then B, then leaving A
 * keeps B.
 */
#include "game/triggers/CompanionPointTrigger.h"

#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void CompanionPointTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("meetingPoints", meetingPoints);
    r.Field("fallbackPoints", fallbackPoints);
}

void CompanionPointTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    // This handle is also the value given to the character.
    const Ref<CompanionPointTrigger> alive(this);
    if (!other) return;
    if (const Ref<CharacterAnimBase> c = other->GetComponent<CharacterAnimBase>()) c->set_PointVolume(alive);
}

void CompanionPointTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    const Ref<CompanionPointTrigger> alive(this);
    if (!other) return;
    const Ref<CharacterAnimBase> c = other->GetComponent<CharacterAnimBase>();
    // A volume entered since keeps its place.
    if (c && c->get_PointVolume().SameHandle(alive)) c->set_PointVolume(nullptr);
}

}  // namespace game
