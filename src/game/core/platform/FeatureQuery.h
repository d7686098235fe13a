#pragma once
// Build-time feature answers that the game asks instead of testing its build itself.
#include <string>

#include "game/core/Prelude.h"

namespace game {

class FeatureQuery {
public:
    // Fixed answers of this build: the console lock is off, restricted mode is on.
    static bool ConstantFalse() { return false; }
    static bool ConstantTrue() { return true; }
    // The development switch: the platform traits' default, else a console variable of this
    // name holding an integer above 0. Never creates the game root to answer.
    static bool IsSwitchOn();
    static constexpr const char* kDevelopmentSwitchName = "dev_switch";
    // The second developer switch: the same test on its own variable, without the platform
    // default.
    static bool IsSecondSwitchOn();
    static constexpr const char* kSecondSwitchName = "dev_switch_2";
};

}  // namespace game
