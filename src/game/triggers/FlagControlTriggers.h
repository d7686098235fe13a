#pragma once
// Small volumes that raise a flag on what stays inside them (cleared as it leaves), hand
// themselves to an AI, stop the level's scripting, or hold the two companions while the
// characters are split across a group of linked volumes. They filter like the base and react
// only to accepted objects.
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// The triggered flag of the non-player AI inside.
class InteractionAITrigger : public TriggerBase {
    ENGINE_COMPONENT(InteractionAITrigger, TriggerBase)
public:
    InteractionAITrigger() = default;
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

// The suppress flag of the character inside.
class CharacterFlagTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterFlagTrigger, TriggerBase)
public:
    CharacterFlagTrigger() = default;
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

// Hands itself to the AI inside on every physics step; stayValue is the AI's to read.
class StayOnlyTrigger : public TriggerBase {
    ENGINE_COMPONENT(StayOnlyTrigger, TriggerBase)
public:
    StayOnlyTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    int stayValue = 1;
};

// Whoever enters stops every cause-and-effect system of the loaded scenes; the girl entering
// also sends the fox's AI back to its default state.
class CauseAndEffectSystemEnterTrigger : public TriggerBase {
    ENGINE_COMPONENT(CauseAndEffectSystemEnterTrigger, TriggerBase)
public:
    CauseAndEffectSystemEnterTrigger() = default;
    void ResetDefaults() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
};

// Entering forces both companions into forcedState; they are released once the two characters
// are in one volume, or one of them is inside while the other is outside the whole group, and
// the first frame the group is empty resumes those that wait.
class OccupancyGroupTrigger : public TriggerBase {
    ENGINE_COMPONENT(OccupancyGroupTrigger, TriggerBase)
public:
    OccupancyGroupTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    // Both refill the list before the base's filter.
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    // Replaces the base update (no target caching).
    void Update() override;
    void FixedUpdate() override;

    bool get_GroupEntered() const { return groupEntered; }

    int forcedState = 1;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;

private:
    // The list holds what the last step's messages said until this step's first message: every
    // volume of the group runs its fixed step before any message, and each reads the others'.
    void RefillOnFirstMessage();

    bool groupEntered = false;
    bool refillPending_ = false;
};

}  // namespace game
