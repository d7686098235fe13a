#include "game/core/platform/FeatureQuery.h"

#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/console/DevConsole.h"

namespace game {

bool FeatureQuery::IsSwitchOn() {
    if (PlatformTraits::get_FeatureSwitchDefault()) return true;
    if (!GameRoot::get_HasInstance()) return false;
    DevConsole* console = GameRoot::GetFromRoot<DevConsole>();
    if (console == nullptr) return false;
    std::shared_ptr<GameVariable> value;
    return console->TryGetVariable(kDevelopmentSwitchName, value) && value->get_AsInt() > 0;
}

}  // namespace game
