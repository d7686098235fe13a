/*
 * Each update looks up the girl and her carried light, and when the zone's clock is out of its day
 * and her light-hold parameter is set, it raises the light-on request parameter on her animation
 * controller. It never lights the lamp itself.
 */
#include "demo/DemoDuskLight.h"

#include "engine/object/Reflection.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/fx/LightColorTransition.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void DemoDuskLight::Reflect(Reflector& r) { Super::Reflect(r); }

bool DemoDuskLight::IsDusk() {
    // With no zone manager, current zone or clock the answer is false, so a zone without a clock
    // counts as day.
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    const Ref<TimeOfDayClock> clock = zone ? zone->get_TimeOfDay() : Ref<TimeOfDayClock>();
    return clock && !clock->IsDaytime();
}

void DemoDuskLight::Update() {
    const Ref<HumanoidAnimController> girl = CharacterLookup::GetCharacterComponent<HumanoidAnimController>(CharacterId::Girl);
    const Ref<LightColorTransition> light = girl ? girl->get_CarriedLight() : Ref<LightColorTransition>();
    if (!light || !IsDusk()) return;
    // A light that is lit or overridden gets no request.
    if (girl->GetBool(HumanoidAnimController::kLightHoldParameter) && !light->get_IsLit() && !light->get_IsOverridden())
        girl->SetBool(HumanoidAnimController::kLightOnRequestParameter, true);
}

}  // namespace game
