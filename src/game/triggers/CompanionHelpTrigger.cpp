#include "game/triggers/CompanionHelpTrigger.h"

#include "engine/object/Reflection.h"

namespace game {

void CompanionHelpTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("holdTime", holdTime);
}

}  // namespace game
