#pragma once
// The climb zone: a volume at the lower end, the upper end or an engage section of a climbable
// structure that configures a humanoid's align mechanism. So far what the humanoid controller
// reads of it: the line the character's grip follows, its role, the two options it hands over
// and whether the character stays on the structure when the structure's object goes away.
// Entering, staying and leaving come with the zones.
#include "engine/object/Transform.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class AlignZoneTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(AlignZoneTrigger, CharacterTrigger)
public:
    static constexpr int kLowerEnd = 0;
    static constexpr int kUpperEnd = 1;
    static constexpr int kEngageZone = 2;

    AlignZoneTrigger() = default;
    void Reflect(Reflector& r) override;

    Ref<Transform> get_Target() const { return alignTarget; }
    bool get_KeepAttached() const { return alignOptionC; }
    bool IsLowerEnd() const { return zoneRole == kLowerEnd; }

    Ref<Transform> alignTarget;
    int zoneRole = kLowerEnd;
    bool alignOptionA = false;
    bool alignOptionB = false;
    // Kept as the character's align zone when the object carrying it goes away.
    bool alignOptionC = false;
    Ref<Transform> attachParent;
    bool attachWhileAligning = false;
    bool skipFacingCheck = false;
};

}  // namespace game
