/*
 * Start hands the social platform a callback, which passes the answer through Lines into the text.
 */
#include "game/ui/services/LocalAchievementsList.h"

#include <cmath>

#include "engine/object/Reflection.h"

namespace game {

void LocalAchievementsList::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("listText", listText);
}

std::string LocalAchievementsList::Lines(const std::vector<Achievement>& achievements) {
    if (achievements.empty()) return kNoneText;
    std::string out;
    for (const Achievement& a : achievements) {
        if (!out.empty()) out += "\n";
        // The percent is rounded down, so an unfinished 99.9 shows as 99%, not 100%.
        out += a.id + ": " + (a.completed() ? std::string(kDoneText) : std::to_string(int(std::floor(a.percentCompleted))) + "%");
    }
    return out;
}

void LocalAchievementsList::Start() {
    if (!listText) return;
    // The callback keeps this reference instead of the component, and tests it again when the
    // answer comes.
    const Ref<Text> text = listText;
    Social::LoadAchievements([text](std::vector<Achievement> achievements) {
        if (text) text->set_text(Lines(achievements));
    });
}

}  // namespace game
