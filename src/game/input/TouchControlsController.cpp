/*
 * Registers the screen-touch switch with the reflector, after the base class's own members.
 */
#include "game/input/TouchControlsController.h"

#include "engine/object/Reflection.h"

namespace game {

void TouchControlsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ignoreScreenTouches", ignoreScreenTouches);
}

}  // namespace game
