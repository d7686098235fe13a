#pragma once
// Volumes with which a level steers the AI-driven companion and other AIs: position tolerances,
// a follow with speed overrides, the fox sent to the girl (or its carry ended), a waypoint
// network handed over, a climber handed from one rope to the next by the vertical input, and a
// scripted move while a watched object is in a required state.
#include "game/core/Prelude.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class NavNodeGraph;
class RopeBuilder;

// Sets the two position tolerances of an AI-driven companion that enters (they stay after it
// leaves).
class CompanionToleranceTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CompanionToleranceTrigger, CharacterTrigger)
public:
    CompanionToleranceTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;

    float toleranceA = 1.0f;
    float toleranceB = 1.0f;
};

// An AI-driven companion that should follow (forceFollow counts for this test only) gets the
// speed overrides and a response delay, on entry and on every step inside; leaving keeps them.
class CompanionFollowTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CompanionFollowTrigger, CharacterTrigger)
public:
    CompanionFollowTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    float speedOverride = 1.0f;
    float secondarySpeedOverride = 1.0f;
    bool forceFollow = false;

private:
    void Apply();
};

// Entering sends the fox's AI to the girl unless the fox is carried; leaving while it is carried
// ends the carry.
class FoxInteractionReleaseTrigger : public TriggerBase {
    ENGINE_COMPONENT(FoxInteractionReleaseTrigger, TriggerBase)
public:
    FoxInteractionReleaseTrigger() = default;
    void ResetDefaults() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

// Hands an entering AI the network and resets its targets, whichever way it faces.
class AIWaypointTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(AIWaypointTrigger, CharacterTrigger)
public:
    AIWaypointTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void Awake() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;

    Ref<NavNodeGraph> waypointNetwork;
};

// A climber pushing the vertical input (at least 0.5) the configured way is released from
// fromRope and attached to toRope.
class RopeInputTrigger : public TriggerBase {
    ENGINE_COMPONENT(RopeInputTrigger, TriggerBase)
public:
    static constexpr float kInputThreshold = 0.5f;

    RopeInputTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void Awake() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    Ref<RopeBuilder> fromRope;
    Ref<RopeBuilder> toRope;
    bool upward = false;
};

// While the watched object is in requiredState, an active companion inside moves to
// scriptTarget; otherwise a companion in its scripted move goes back to its previous state.
class CompanionScriptedStateTrigger : public TriggerBase {
    ENGINE_COMPONENT(CompanionScriptedStateTrigger, TriggerBase)
public:
    static constexpr const char* kTargetName = "Script Target";

    CompanionScriptedStateTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    Ref<Transform> scriptTarget;
    Ref<Component> watchedObject;
    int requiredState = 0;
};

}  // namespace game
