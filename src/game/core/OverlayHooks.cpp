/*
 * Looks the hooks up through the game root on each call.
 */
#include "game/core/OverlayHooks.h"

#include "game/core/GameRoot.h"

namespace game {

OverlayHooks* OverlayHooks::get_Instance() { return GameRoot::Find<OverlayHooks>(); }

}  // namespace game
