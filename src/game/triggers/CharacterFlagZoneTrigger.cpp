/*
 * Registers the volume with the controller of a character that enters and asks that controller to
 * drop it on exit.
 */
#include "game/triggers/CharacterFlagZoneTrigger.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

void CharacterFlagZoneTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<CharacterFlagZoneTrigger> alive(this);
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    // A collider without a controller, or whose controller has its flag-zone response off, is left
    // alone.
    if (!c || !c->get_FlagZoneResponse()) return;
    c->EnterFlagZone(alive);
}

void CharacterFlagZoneTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<CharacterAnimBase> c = FindCharacterController(collider);
    if (!c || !c->get_FlagZoneResponse()) return;
    // A volume the character entered since keeps its registration.
    c->LeaveFlagZone(this);
}

}  // namespace game
