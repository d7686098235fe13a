#pragma once
// The rope zone: a volume on a rope that configures a humanoid's action mechanism. So far what
// the humanoid controller reads of it: the grab target, its kind (a lower end, an upper end or
// a middle section where a character catches the rope in mid-air), the rope it belongs to and
// whether the rope may be swung. Entering, staying and leaving come with the zones.
#include "engine/object/Transform.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class RopeBuilder;

class HumanoidActionZone : public CharacterTrigger {
    ENGINE_COMPONENT(HumanoidActionZone, CharacterTrigger)
public:
    static constexpr int kLowerEnd = 0;
    static constexpr int kUpperEnd = 1;
    static constexpr int kMiddle = 2;

    HumanoidActionZone() = default;
    void Reflect(Reflector& r) override;

    bool get_SwingOption() const { return animatorFlag; }
    bool IsLowerEnd() const { return actionKind == kLowerEnd; }

    Ref<Transform> actionTarget;
    int actionKind = kLowerEnd;
    // The rope the zone hangs on.
    Ref<RopeBuilder> rope;
    // The rope may be swung.
    bool animatorFlag = true;
};

}  // namespace game
