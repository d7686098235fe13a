#include "game/core/platform/FeatureQuery.h"

#include "game/core/ConsolePort.h"
#include "game/core/GameRoot.h"
#include "game/core/GameVariable.h"
#include "game/core/platform/PlatformTraits.h"

namespace game {

namespace {
// A console variable of that name holding an integer above 0; false without a console.
bool ConsoleSwitchOn(const char* name) {
    if (!GameRoot::get_HasInstance()) return false;
    ConsolePort* console = GameRoot::Find<ConsolePort>();
    if (console == nullptr) return false;
    std::shared_ptr<GameVariable> value;
    return console->TryGetVariable(name, value) && value->get_AsInt() > 0;
}
}  // namespace

bool FeatureQuery::IsSwitchOn() {
    if (PlatformTraits::get_FeatureSwitchDefault()) return true;
    return ConsoleSwitchOn(kDevelopmentSwitchName);
}

bool FeatureQuery::IsSecondSwitchOn() { return ConsoleSwitchOn(kSecondSwitchName); }

}  // namespace game
