#include "game/fx/LightColorTransition.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/WorldEventArgs.h"

namespace game {

void LightColorTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lightPrefab", lightPrefab);
    r.Field("throwPoint", throwPoint);
    r.Field("aimDirection", aimDirection);
    r.Field("useAltPrefab", useAltPrefab);
    r.Field("AutoOff", AutoOff);
    r.Field("KeepLit", KeepLit);
    r.Field("lightObject", lightObject);
    r.Field("overridden", overridden);
    r.Field("extraObject", extraObject);
    r.Method("ThrowLight", &LightColorTransition::ThrowLight);
}

Ref<WindBlownProp> LightColorTransition::ThrowLight() {
    if (!lightPrefab) return Ref<WindBlownProp>();
    const Ref<Transform> from = throwPoint ? throwPoint : transform();
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<GameObject> light = manager ? manager->SpawnPrefab(lightPrefab, false) : Object::Instantiate(lightPrefab);
    if (!light) return Ref<WindBlownProp>();
    light->transform()->set_position(from->position());
    const Ref<WindBlownProp> prop = light->GetComponent<WindBlownProp>();
    const float speed = prop ? prop->throwSpeed : 0.0f;
    if (const Ref<Rigidbody> body = light->GetComponent<Rigidbody>()) body->set_velocity(aimDirection.normalized() * speed);
    if (prop) {
        prop->set_Thrower(Ref<Object>(this));
        prop->set_UseAltPrefab(useAltPrefab);
    }
    if (EventManager* bus = EventManager::Get()) {
        const Vector3 p = from->position();
        WorldEventArgs args(Ref<Object>(this), WorldEventArgs::kLightThrown, Ref<Object>(light), p.x, p.y, p.z);
        bus->Dispatch(GameEventId::WorldNotice, gameObject(), &args);
    }
    return prop;
}

void LightColorTransition::Extinguish() {
    PlayClip(false);
    SetLit(false);
}

void LightColorTransition::SetLit(bool lit) {
    lit_ = lit;
    if (lightObject) lightObject->SetActive(lit);
    if (overridden || !GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) bus->Dispatch(GameEventId::WorldNotice, gameObject(), nullptr);
}

void LightColorTransition::SetOverride(bool value) {
    overridden = value;
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) {
        const Vector3 p = transform()->position();
        WorldEventArgs args(Ref<Object>(this), value ? WorldEventArgs::kOverrideOn : WorldEventArgs::kOverrideOff, Ref<Object>(),
                            p.x, p.y, p.z);
        bus->Dispatch(GameEventId::WorldNotice, gameObject(), &args);
    }
}

void LightColorTransition::ShowExtra() {
    if (extraObject) extraObject->SetActive(true);
}

}  // namespace game
