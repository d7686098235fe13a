#include "game/ai/GirlCompanionAI.h"

#include "engine/object/Reflection.h"

namespace game {

void GirlCompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("takeOverAllowed", takeOverAllowed);
}

}  // namespace game
