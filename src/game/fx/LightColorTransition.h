#pragma once
// The light a character carries. So far its two flags that the humanoid states reset: auto-off
// (the light goes out by itself) and keep-lit. Lighting, putting out and throwing come with the
// light effects.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class LightColorTransition : public MonoBehaviour {
    ENGINE_COMPONENT(LightColorTransition, MonoBehaviour)
public:
    LightColorTransition() = default;
    void Reflect(Reflector& r) override;

    bool get_AutoOff() const { return AutoOff; }
    void set_AutoOff(bool value) { AutoOff = value; }
    bool get_KeepLit() const { return KeepLit; }
    void set_KeepLit(bool value) { KeepLit = value; }

    bool AutoOff = false;
    bool KeepLit = false;
};

}  // namespace game
