// What the character setting volumes call on the controller, by their names: each reaches the
// part that owns the mechanism.
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/HeightTargetZoneTrigger.h"
#include "game/triggers/CharacterSettingTriggers.h"
#include "game/triggers/MotorSettingTrigger.h"

namespace game {

void CharacterAnimBase::OfferTargetZone(const Ref<LedgeTrigger>& zone, bool accepted) { OnLedgeTrigger(zone, accepted); }

void CharacterAnimBase::set_TargetZone(const Ref<LedgeTrigger>& zone) { ledges_.CurrentLedge = zone; }

void CharacterAnimBase::ApplyCenteringZone(const Ref<MotorSettingTrigger>& zone) { ground_.PullTowardZonePoint(zone); }

void CharacterAnimBase::set_WindScaleZone(const Ref<WindScaleZoneTrigger>& zone) { wind_.SetSheltered(zone.IsSet()); }

}  // namespace game
