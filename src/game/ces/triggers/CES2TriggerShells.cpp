/*
 * Expands the trigger shell list into registrations during static initialisation.
 */
#include "game/ces/triggers/CES2TriggerShells.h"

namespace game {

namespace {
const bool registered = [] {
    CES2_TRIGGER_SHELLS(CES2_REGISTER_TRIGGER_SHELL)
    return true;
}();
}  // namespace

}  // namespace game
