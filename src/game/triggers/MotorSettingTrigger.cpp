/*
 * Passes itself to a character's controller on every stay message, so the pull lasts only while
 * stays arrive, and restores the character's switches on exit.
 */
#include "game/triggers/MotorSettingTrigger.h"

#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

void MotorSettingTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("centerTarget", centerTarget);
    r.Field("pullRate", pullRate);
    r.Field("speedThreshold", speedThreshold);
}

void MotorSettingTrigger::OnTriggerStay(Ref<Collider> other) {
    if (const Ref<CharacterAnimBase> c = FindCharacterController(other)) c->ApplyCenteringZone(Ref<MotorSettingTrigger>(this));
}

void MotorSettingTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    // The motor may be missing; the action permission below is restored either way. A collider
    // without a controller was left alone above.
    if (const Ref<CharacterMotor> motor = c->get_Motor()) motor->set_StateSwitch(true);
    c->set_ActionPermitted(true);
}

}  // namespace game
