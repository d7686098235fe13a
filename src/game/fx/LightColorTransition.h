#pragma once
// A light a character carries and switches. So far its throw (the light prefab, a wind-blown
// prop, spawned at the throw point and sent along the aim direction at the prop's throw speed;
// bus event 31 reports it) and the two flags the humanoid states reset: auto-off (the light
// goes out by itself) and keep-lit. The colour transitions come with the light effects.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class WindBlownProp;

class LightColorTransition : public MonoBehaviour {
    ENGINE_COMPONENT(LightColorTransition, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The spawned prop, or none without a prefab.
    Ref<WindBlownProp> ThrowLight();

    Ref<GameObject> lightPrefab;
    // Where the light leaves; this object without one.
    Ref<Transform> throwPoint;
    // Normalised when thrown.
    Vector3 aimDirection{1.0f, 1.0f, 0.0f};
    bool useAltPrefab = false;

    bool get_AutoOff() const { return AutoOff; }
    void set_AutoOff(bool value) { AutoOff = value; }
    bool get_KeepLit() const { return KeepLit; }
    void set_KeepLit(bool value) { KeepLit = value; }
    bool AutoOff = false;
    bool KeepLit = false;
};

}  // namespace game
