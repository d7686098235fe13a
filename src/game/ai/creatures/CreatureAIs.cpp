#include "game/ai/creatures/CreatureAIs.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace game {

void NodeSeekerAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("CarriedLocalPosition", CarriedLocalPosition);
    r.Field("CarriedLocalEuler", CarriedLocalEuler);
}

}  // namespace game
