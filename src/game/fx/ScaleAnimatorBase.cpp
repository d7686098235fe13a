/*
 * Defines GravityScaleMorpher's Reflect through its alias, adding followSpawnedCharacter to the
 * base's fields.
 */
#include "game/fx/ScaleAnimatorBase.h"

#include "engine/object/Reflection.h"

namespace game {

void ScaleAnimatorBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("followSpawnedCharacter", followSpawnedCharacter);
}

}  // namespace game
