#include "game/ai/companion/CharacterRuleScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"

namespace game {

void CharacterRuleScheduler::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("interval", interval);
    r.Field("spread", spread);
    r.Field("rules", rules);
}

void CharacterRuleScheduler::ScheduleNext() {
    if (rules.empty()) return;
    nextDelay_ = interval * (1.0f - spread) + Random::value() * interval * spread * 2.0f;
    timer_.Start();
}

int CharacterRuleScheduler::PickRule() {
    currentRule_ = -1;
    int total = 0;
    for (const CharacterRule& rule : rules) total += std::max(rule.weight, 0);
    if (total <= 0) return 0;
    // A draw of exactly 1 lies past every rule and picks none.
    const int d = int(std::floor(Random::value() * float(total)));
    int sum = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        sum += std::max(rules[i].weight, 0);
        if (d < sum) {
            currentRule_ = int(i);
            return rules[i].actionId;
        }
    }
    return 0;
}

}  // namespace game
