/*
 * Registers the shell condition classes listed in the header during static initialisation.
 */
#include "game/ces/conditions/CES2ConditionShells.h"

namespace game {

namespace {
const bool registered = [] {
    CES2_CONDITION_SHELLS(CES2_REGISTER_CONDITION_SHELL)
    return true;
}();
}  // namespace

}  // namespace game
