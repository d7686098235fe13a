#pragma once
// Two short interactions on the grabbing approach. ActivateBehavior (index 0): the character
// works a device for the zone's Duration (at least the approach; 0 or less: the length of its
// current animation), or, with the zone's HoldToActivate, until the interact control is
// released. ConsumableBehavior (index 6): the character takes the target in at once; its
// health receives a type-1 record of the zone's ConsumeAmount, and the target thinks (an AI)
// or is destroyed. Both raise their event at the start.
#include "game/characters/interaction/PlayerBehavior.h"

namespace game {

class ActivateBehavior;
class ConsumableBehavior;

using ActivateBehaviorHandler = Delegate<void(ActivateBehavior* sender, BehaviorEventArgs* args)>;
using ConsumableBehaviorHandler = Delegate<void(ConsumableBehavior* sender, BehaviorEventArgs* args)>;

class ActivateBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(ActivateBehavior, GrabbingBehavior)
public:
    ActivateBehavior();

    void Awake() override;
    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    float get_ActivateDuration() const { return ActivateDuration; }

    // Raised once per activation, at its start (active true).
    ActivateBehaviorHandler Activated;

private:
    GameTimer ActivateTimer;
    float ActivateDuration = 0.0f;
};

class ConsumableBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(ConsumableBehavior, GrabbingBehavior)
public:
    // The name of the record the character's health receives.
    static constexpr const char* kDamageName = "Consumed";
    static constexpr int kDamageType = 1;

    ConsumableBehavior();

    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;

    ConsumableBehaviorHandler Consumed;
};

}  // namespace game
