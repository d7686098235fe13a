#include "game/triggers/HumanoidActionZone.h"

#include "engine/object/Reflection.h"
#include "game/level/ropes/RopeBuilder.h"

namespace game {

void HumanoidActionZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("actionTarget", actionTarget);
    r.Field("actionKind", actionKind);
    r.Field("rope", rope);
    r.Field("animatorFlag", animatorFlag);
}

}  // namespace game
