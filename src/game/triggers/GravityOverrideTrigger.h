#pragma once
// The climb zone: a volume at a bottom end, a top end or a middle section of a climbable
// structure that configures a humanoid's align mechanism. So far what the humanoid controller
// reads of it: the line the character's grip follows and whether the character stays on the
// structure when the structure's object goes away. Entering, staying and leaving come with
// the climbing.
#include "game/triggers/TriggerBase.h"

namespace game {

class GravityOverrideTrigger : public TriggerBase {
    ENGINE_COMPONENT(GravityOverrideTrigger, TriggerBase)
public:
    GravityOverrideTrigger() = default;
    void Reflect(Reflector& r) override;

    Ref<Transform> get_Target() const { return Target; }
    bool get_KeepAttached() const { return KeepAttached; }

    Ref<Transform> Target;
    bool KeepAttached = false;
};

}  // namespace game
