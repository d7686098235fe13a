#include "game/fx/LightColorTransition.h"

#include "engine/object/Reflection.h"

namespace game {

void LightColorTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("AutoOff", AutoOff);
    r.Field("KeepLit", KeepLit);
}

}  // namespace game
