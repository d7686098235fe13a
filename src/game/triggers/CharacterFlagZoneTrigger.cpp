#include "game/triggers/CharacterFlagZoneTrigger.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

void CharacterFlagZoneTrigger::OnTriggerEnter(Ref<Collider> collider) {
    const Ref<CharacterFlagZoneTrigger> alive(this);
    TriggerBase::OnTriggerEnter(collider);
    if (!alive || rejected) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    if (!c || !c->get_FlagZoneResponse()) return;
    c->EnterFlagZone(alive);
}

void CharacterFlagZoneTrigger::OnTriggerExit(Ref<Collider> collider) {
    const Ref<CharacterFlagZoneTrigger> alive(this);
    TriggerBase::OnTriggerExit(collider);
    if (!alive || rejected) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    if (!c || !c->get_FlagZoneResponse()) return;
    // A volume the character entered since keeps its registration.
    c->LeaveFlagZone(this);
}

}  // namespace game
