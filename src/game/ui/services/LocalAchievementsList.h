#pragma once
// The list of the local achievements screen: when it starts it asks the social platform for the
// achievements reported so far and writes one line per achievement into its text, the completed
// ones marked done and the others with their percent, or a line that there are none yet. The
// answer comes in a later frame; one that arrives after the screen is gone is dropped.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Social.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"

namespace game {

class LocalAchievementsList : public MonoBehaviour {
    ENGINE_COMPONENT(LocalAchievementsList, MonoBehaviour)
public:
    static constexpr const char* kNoneText = "No achievements yet.";
    static constexpr const char* kDoneText = "done";

    void Reflect(Reflector& r) override;
    // The lines for a list of achievements, in the platform's order.
    static std::string Lines(const std::vector<Achievement>& achievements);

    Ref<Text> listText;

protected:
    void Start() override;
};

}  // namespace game
