#pragma once
// The rope zone: a volume on a rope that configures a humanoid's action mechanism. So far what
// the humanoid controller reads of it: whether the rope may be swung. Entering, staying and
// leaving come with the ropes.
#include "game/triggers/TriggerBase.h"

namespace game {

class HumanoidActionZone : public TriggerBase {
    ENGINE_COMPONENT(HumanoidActionZone, TriggerBase)
public:
    HumanoidActionZone() = default;
    void Reflect(Reflector& r) override;

    bool get_SwingOption() const { return SwingOption; }

    bool SwingOption = true;
};

}  // namespace game
