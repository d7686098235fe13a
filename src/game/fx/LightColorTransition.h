#pragma once
// The light a character carries. So far what her states use: putting it out (the off clip, the
// light object hidden) and showing or hiding it (event 31 on the bus unless overridden).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class LightColorTransition : public MonoBehaviour {
    ENGINE_COMPONENT(LightColorTransition, MonoBehaviour)
public:
    static constexpr int kLightEvent = 31;

    LightColorTransition() = default;
    void Reflect(Reflector& r) override;

    // The off clip, unlit.
    void Extinguish();
    void SetLit(bool lit);
    bool get_IsLit() const { return lit_; }
    // true: the on clip; false: the off clip (the clip is only recorded so far).
    void PlayClip(bool on) { playingOnClip_ = on; }
    bool get_PlayingOnClip() const { return playingOnClip_; }
    bool get_KeepLit() const { return keepLit; }
    void set_KeepLit(bool value) { keepLit = value; }
    void set_AutoOff(bool value) { autoOff = value; }

    Ref<GameObject> lightObject;
    bool keepLit = false;
    bool autoOff = false;
    bool overridden = false;

private:
    bool lit_ = true;
    bool playingOnClip_ = false;
};

}  // namespace game
