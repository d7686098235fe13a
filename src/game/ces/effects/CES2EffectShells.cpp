/*
 * Runs the registration macro over each listed shell class during static initialisation.
 */
#include "game/ces/effects/CES2EffectShells.h"

namespace game {

namespace {
const bool registered = [] {
    CES2_EFFECT_SHELLS(CES2_REGISTER_EFFECT_SHELL)
    return true;
}();
}  // namespace

}  // namespace game
