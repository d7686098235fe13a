/*
 * Lets hits boxed in std::any be ordered by the typed distance comparison, once both are unboxed.
 */
#include "game/characters/motor/PhysicsLayerMasks.h"

#include "engine/object/Exception.h"

namespace game {

namespace {
const RaycastHit& Unbox(const std::any& boxed) {
    if (!boxed.has_value()) throw NullReferenceException("RaycastHitDistanceComparer: no hit to compare");
    // The pointer form of any_cast gives null for a wrong type instead of throwing
    // std::bad_any_cast.
    const RaycastHit* hit = std::any_cast<RaycastHit>(&boxed);
    if (hit == nullptr) throw InvalidCastException("RaycastHitDistanceComparer: the value is not a raycast hit");
    return *hit;
}
}  // namespace

int RaycastHitDistanceComparer::Compare(const std::any& a, const std::any& b) const {
    const RaycastHit& first = Unbox(a);
    return Compare(first, Unbox(b));
}

}  // namespace game
