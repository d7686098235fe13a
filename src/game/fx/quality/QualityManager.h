#pragma once
// The device quality manager: the first manager the game root builds; its settings are class-wide.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class QualityManager : public ManagerBase {
public:
    QualityManager() = default;

    // The visual effects switch. Setting it only stores it until the effect components that
    // follow it exist.
    static bool get_EffectsToggle() { return effectsToggle(); }
    static void set_EffectsToggle(bool on) { effectsToggle() = on; }
    static void SetEffectsToggle(bool on) { effectsToggle() = on; }

private:
    static bool& effectsToggle() {
        static bool on = false;
        return on;
    }
};

}  // namespace game
