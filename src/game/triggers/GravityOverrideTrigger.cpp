/*
 * Adds the volume's target and its keep-attached switch to the base class's reflected fields.
 */
#include "game/triggers/GravityOverrideTrigger.h"

#include "engine/object/Reflection.h"

namespace game {

void GravityOverrideTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Target", Target);
    r.Field("KeepAttached", KeepAttached);
}

}  // namespace game
