#pragma once
// Picks a character's idle actions ("rules") at random intervals; the character's controller
// plays a pick through its rule-action animator integer. So far the scheduling, the due test
// and the weighted pick; the situation tests of a rule (distances, wind, platforms, companions)
// come with the companion AI, and until then every rule holds.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

struct CharacterRule {
    // The action number a pick answers (0 plays nothing).
    int actionId = 1;
    // Weight in the random choice.
    int weight = 5;
    void Reflect(Reflector& r) {
        r.Field("actionId", actionId);
        r.Field("weight", weight);
    }
};

class CharacterRuleScheduler : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterRuleScheduler, MonoBehaviour)
public:
    CharacterRuleScheduler() = default;
    void Reflect(Reflector& r) override;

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
    // The index of the rule picked last, -1 none.
    int get_CurrentRuleIndex() const { return currentRule_; }

    // Mean time between choices and its relative spread.
    float interval = 10.0f;
    float spread = 0.4f;
    std::vector<CharacterRule> rules;

private:
    GameTimer timer_;
    float nextDelay_ = 0.0f;
    int currentRule_ = -1;
};

}  // namespace game
