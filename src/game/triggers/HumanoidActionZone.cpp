#include "game/triggers/HumanoidActionZone.h"

#include "engine/object/Reflection.h"

namespace game {

void HumanoidActionZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SwingOption", SwingOption);
}

}  // namespace game
