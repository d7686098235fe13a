#pragma once
// The light a character carries: its two flags that the humanoid states reset, auto-off (the
// light goes out by itself) and keep-lit, and what the girl's states use: putting it out (the
// off clip, the light object hidden) and showing or hiding it (bus event 31 unless overridden).
// Throwing comes with the light effects.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class LightColorTransition : public MonoBehaviour {
    ENGINE_COMPONENT(LightColorTransition, MonoBehaviour)
public:
    static constexpr int kLightEvent = 31;

    LightColorTransition() = default;
    void Reflect(Reflector& r) override;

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

    bool AutoOff = false;
    bool KeepLit = false;
    Ref<GameObject> lightObject;
    bool overridden = false;

private:
    bool lit_ = true;
    bool playingOnClip_ = false;
};

}  // namespace game
