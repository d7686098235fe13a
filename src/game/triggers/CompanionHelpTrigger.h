#pragma once
// A place where the companion stops and helps until the volume is ready (its conditions held
// long enough). So far the ready flag, which visualizers and hints read; the conditions and
// the companion's claim come with the companion's help state.
#include "game/core/Prelude.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class CompanionHelpTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CompanionHelpTrigger, CharacterTrigger)
public:
    CompanionHelpTrigger() = default;
    void Reflect(Reflector& r) override;

    bool get_Ready() const { return ready; }
    void set_Ready(bool on) { ready = on; }

    float holdTime = 0.0f;
    bool ready = false;
};

}  // namespace game
