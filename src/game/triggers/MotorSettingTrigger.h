#pragma once
// The pull zone: while a character stays in it, its controller pulls it along x toward the
// zone's centre target (PullTowardZonePoint) with its ground probe off and falls allowed only
// while it is steered; the pull weakens with the character's move magnitude and stops at
// speedThreshold. Leaving the zone switches the ground probe on again and allows falls.
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class MotorSettingTrigger : public TriggerBase {
    ENGINE_COMPONENT(MotorSettingTrigger, TriggerBase)
public:
    MotorSettingTrigger() = default;
    void Reflect(Reflector& r) override;

    // Where the character is pulled to (its x); none pulls nothing.
    Ref<Transform> centerTarget;
    // The largest blend rate per second toward the target's x.
    float pullRate = 5.0f;
    // The move magnitude at which the pull has faded out (0 or less: no pull).
    float speedThreshold = 0.25f;

protected:
    // The pull zone does not filter what enters it: a refused entry would end its stay messages.
    void OnTriggerEnter(Ref<Collider> /*other*/) override {}
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
};

}  // namespace game
