#include "game/ai/companion/GirlVariantCompanionAI.h"

#include "engine/object/Reflection.h"

namespace game {

void GirlVariantCompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("backtrackDistance", backtrackDistance);
}

}  // namespace game
