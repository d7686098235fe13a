// CharacterAnimBase: the plain properties that read more than their field.
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/IPlayableCharacter.h"

namespace game {

Vector3 CharacterAnimBase::GetFrontProbePoint() {
    // Without a motor the character's own position stands in, whereas GetMotorFrontPoint answers
    // the zero vector in that case.
    return motor ? motor->GetForwardProbeCentre() : transform()->position();
}

Vector3 CharacterAnimBase::GetMotorFrontPoint() const {
    return motor ? motor->GetForwardProbeCentre() : Vector3::zero;
}

Vector3 CharacterAnimBase::get_AiTargetPosition() const { return aiTarget ? aiTarget->position() : Vector3::zero; }

void CharacterAnimBase::SetDriveZone(const Ref<TriggerBase>& zone) {
    DriveZone = zone;
    // Clearing the zone with a null handle does not touch the stand start.
    if (zone) StopStandStart();
}

void CharacterAnimBase::StartStateTimer() {
    IPlayableCharacter* source = InputProvider.get();
    // With a missing or player-controlled source the timer is neither started nor stopped.
    if (source != nullptr && source->IsAIControlled()) stateTimer_.Start();
}

}  // namespace game
