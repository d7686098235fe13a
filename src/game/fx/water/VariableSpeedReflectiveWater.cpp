#include "game/fx/water/VariableSpeedReflectiveWater.h"

#include "engine/object/Reflection.h"

namespace game {

void VariableSpeedReflectiveWater::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waveSpeedFactor", waveSpeedFactor);
}

}  // namespace game
