#pragma once
// Picks a character's idle actions ("rules") at random intervals; the character's controller
// plays a pick through its rule-action animator integer. A rule holds when the situation of the
// two characters fits it (distance, heights, facing, wind, platforms, sight, free space, slope,
// traversal, animator values, companion states); the pick is weighted among those that hold.
// While an action plays the scheduler cancels it when the wind grows past the rule's limit.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CompanionAI;

struct CharacterRule {
    // The action number a pick answers (0 plays nothing).
    int actionId = 1;
    // Weight in the random choice.
    int weight = 5;
    // The player controls the own character (its companion AI does not drive it).
    bool requiresPlayerControl = false;
    bool requiresNoPlatform = false;
    // A pick sets the own companion's pending request (while the controller requests one).
    bool requestsCompanion = true;
    // The rule tests the other character and weighs more by the scheduler's bonus.
    bool involvesOther = false;
    bool requiresFacingRight = false;
    bool suspendsOtherCompanion = false;
    float maxDistance = 2.0f;
    float minDistance = 0.0f;
    // 0 x distance, 1 y distance, 2 in the x-y plane, other: no distance test.
    int distanceMode = 2;
    // 0 switches each height test off.
    float maxHeightDifference = 0.0f;
    bool otherNotOnFacingSide = false;
    bool otherOnFacingSide = false;
    bool requiresLineOfSight = false;
    float minHeightDifference = 0.0f;
    // 0 neither character is the girl variant, 1 one of them is, 2 any.
    int variantMode = 2;
    // 0 not facing the other, 1 facing it with the two facing opposite ways, 2 any.
    int facingMode = 2;
    // |wind| limits; 0 and 1 (or more) switch them off.
    float minWind = 0.0f;
    float maxWind = 1.0f;
    bool requiresAnimatorFloat = false;
    // Both motors stand on the same attached body (or both on none).
    bool requiresSameBody = true;
    // Above 0: a ray down must hit ground.
    float groundCheck = 0.0f;
    // Above 0: a sphere of this radius at the probe point must touch nothing.
    float clearanceRadius = 0.0f;
    // Above 0: the largest ground slope in degrees.
    float maxSlope = 0.0f;
    // The own character's traversal state must equal this.
    bool requiresTraversal = false;
    // 0 the motor position, 1 the transform position, 2 that raised by the capsule's half
    // height, other: the origin.
    int clearanceProbeMode = 1;

    // The base weight, plus a bonus for rules involving the other character by variant mode.
    int GetWeight(int bonusNoVariant, int bonusVariant) const;
    // Whether the rule holds now; the other pair may be null when not involved.
    bool Evaluate(CharacterAnimBase* own, CompanionAI* ownCompanion, CharacterAnimBase* other,
                  CompanionAI* otherCompanion) const;
    bool WindRejects(float wind) const;
    void Reflect(Reflector& r);
};

class CharacterRuleScheduler : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterRuleScheduler, MonoBehaviour)
public:
    // The animator float a rule may ask for on the characters (at least 0.1).
    static constexpr const char* kRuleFloatParameter = "RuleReady";

    CharacterRuleScheduler() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    int get_RuleCount() const { return int(rules.size()); }
    // With rules: the next delay is interval x (1 - spread) + random x interval x spread x 2,
    // and the timer starts.
    void ScheduleNext();
    void StopTimer() { timer_.Stop(); }
    // The timer has run the next delay.
    bool IsDue() const { return timer_.HasElapsed(nextDelay_); }
    bool IsTimerRunning() const { return timer_.IsRunning(); }
    float get_NextDelay() const { return nextDelay_; }
    // The action number of a rule picked by weight among those that hold; 0 when none.
    int PickRule();
    // The pick for a uniform draw r in [0, 1] (r = 1 lies past every candidate).
    int PickRuleWithDraw(float r);
    // The index of the rule picked last, -1 none.
    int get_CurrentRuleIndex() const { return currentRule_; }
    int get_TotalWeight() const { return totalWeight_; }
    // The other character's companion leaves its control to the pair's action (only while it
    // does not drive its character and someone plays).
    void SuspendOtherCompanion();
    // Companion states of other subsystems call this once they set their paired bools: whether
    // the paired action may begin.
    bool TryBeginAction();
    // Alias kept for callers that ask whether the companion is free for an action.
    bool IsCompanionFree() { return TryBeginAction(); }
    // The other character, when the lookup is not the way to find it (it is looked up lazily
    // otherwise).
    void SetOtherCharacter(const Ref<GameObject>& other);
    Ref<CharacterAnimBase> get_OtherController() const { return otherController_; }

    int otherCharacterIndex = 1;
    // Mean time between choices and its relative spread.
    float interval = 10.0f;
    float spread = 0.4f;
    int bonusWeightNoVariant = 5;
    int bonusWeightVariant = 8;
    std::vector<CharacterRule> rules;

private:
    const CharacterRule* CurrentRule() const;
    void FindOwn();

    Ref<CharacterAnimBase> ownController_;
    Ref<CompanionAI> ownCompanion_;
    Ref<CharacterAnimBase> otherController_;
    Ref<CompanionAI> otherCompanion_;
    std::vector<int> candidates_;
    GameTimer timer_;
    float nextDelay_ = 0.0f;
    int currentRule_ = -1;
    int totalWeight_ = 0;
};

}  // namespace game
