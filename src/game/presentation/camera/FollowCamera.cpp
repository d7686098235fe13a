#include "game/presentation/camera/FollowCamera.h"

#include "engine/object/Reflection.h"

namespace game {

void FollowCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("LookAtCharacter", LookAtCharacter);
}

}  // namespace game
