/*
 * Expands the value shell list into registrations during static initialisation.
 */
#include "game/ces/values/CES2ValueShells.h"

namespace game {

namespace {
const bool registered = [] {
    CES2_VALUE_SHELLS(CES2_REGISTER_VALUE_SHELL)
    return true;
}();
}  // namespace

}  // namespace game
