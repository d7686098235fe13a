#include "game/presentation/camera/SmoothLookAt.h"

#include "engine/object/Reflection.h"

namespace game {

void SmoothLookAt::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target_);
    r.Field("held", held_);
}

}  // namespace game
