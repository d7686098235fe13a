#pragma once
// A light the girl carries and switches. Its throw: the light prefab (a wind-blown prop) is
// spawned at the throw point and sent along the aim direction at the prop's throw speed, and bus
// event 31 reports the throw. Its two flags that the humanoid states reset: auto-off (the light
// goes out by itself) and keep-lit. Putting it out (the off clip, unlit) and showing or hiding
// it (bus event 31 unless overridden). The touch controls' aim and the colour transitions come
// with the light effects.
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

    bool get_AutoOff() const { return AutoOff; }
    void set_AutoOff(bool value) { AutoOff = value; }
    bool get_KeepLit() const { return KeepLit; }
    void set_KeepLit(bool value) { KeepLit = value; }

    // The off clip, unlit.
    void Extinguish();
    void SetLit(bool lit);
    bool get_IsLit() const { return lit_; }
    // true: the on clip; false: the off clip (only recorded so far).
    void PlayClip(bool on) { playingOnClip_ = on; }
    bool get_PlayingOnClip() const { return playingOnClip_; }
    // Stores the override and tells the bus (event 31, kind 4 on, 5 off, at the light).
    void SetOverride(bool value);
    bool get_IsOverridden() const { return overridden; }
    // The extra object shown (when there is one).
    void ShowExtra();

    Ref<GameObject> lightPrefab;
    // Where the light leaves; this object without one.
    Ref<Transform> throwPoint;
    // Normalised when thrown.
    Vector3 aimDirection{1.0f, 1.0f, 0.0f};
    bool useAltPrefab = false;
    bool AutoOff = false;
    bool KeepLit = false;
    // Shown while lit; the lit state raises no event while overridden.
    Ref<GameObject> lightObject;
    bool overridden = false;
    Ref<GameObject> extraObject;

private:
    bool lit_ = true;
    bool playingOnClip_ = false;
};

}  // namespace game
