/*
 * Exposes the link's single path reference to reflection, after the base fields.
 */
#include "game/level/paths/BezierPathLink.h"

#include "engine/object/Reflection.h"

namespace game {

void BezierPathLink::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("path", path);
}

}  // namespace game
