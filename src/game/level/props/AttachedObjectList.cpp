/*
 * Exposes the entry list, and the object in each entry, to the reflector by field name.
 */
#include "game/level/props/AttachedObjectList.h"

#include "engine/object/Reflection.h"

namespace game {

void AttachedObjectEntry::Reflect(Reflector& r) { r.Field("gameObject", gameObject); }

void AttachedObjectList::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("entries", entries);
}

}  // namespace game
