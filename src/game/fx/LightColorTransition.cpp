#include "game/fx/LightColorTransition.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void LightColorTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("AutoOff", AutoOff);
    r.Field("KeepLit", KeepLit);
    r.Field("lightObject", lightObject);
    r.Field("overridden", overridden);
}

void LightColorTransition::Extinguish() {
    PlayClip(false);
    SetLit(false);
}

void LightColorTransition::SetLit(bool lit) {
    lit_ = lit;
    if (lightObject) lightObject->SetActive(lit);
    if (overridden || !GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) bus->Dispatch(GameEventId(kLightEvent), gameObject(), nullptr);
}

}  // namespace game
