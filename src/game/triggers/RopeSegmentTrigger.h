#pragma once
// The capsule volume of one segment of a climbable rope. While a rope climber stays inside, the
// rope takes it on (its attach refuses a climber already on a rope, so the repeat is harmless);
// leaving the last segment lets it go, leaving any other segment does nothing, so a climber
// moving from segment to segment stays on.
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class RopeBuilder;

class RopeSegmentTrigger : public TriggerBase {
    ENGINE_COMPONENT(RopeSegmentTrigger, TriggerBase)
public:
    static constexpr float kCapsuleHeight = 2.0f;

    RopeSegmentTrigger() = default;
    void Reflect(Reflector& r) override;

    // The base set-up, then a trigger capsule in place of the box.
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    Ref<RopeBuilder> get_Owner() const { return owner; }
    void set_Owner(const Ref<RopeBuilder>& builder) { owner = builder; }
    bool get_IsLastSegment() const { return isLastSegment; }
    void set_IsLastSegment(bool last) { isLastSegment = last; }
    void set_IsLast(bool last) { isLastSegment = last; }

    Ref<RopeBuilder> owner;
    bool isLastSegment = false;
};

}  // namespace game
