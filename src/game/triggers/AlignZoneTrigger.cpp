#include "game/triggers/AlignZoneTrigger.h"

#include "engine/object/Reflection.h"

namespace game {

void AlignZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alignTarget", alignTarget);
    r.Field("zoneRole", zoneRole);
    r.Field("alignOptionA", alignOptionA);
    r.Field("alignOptionB", alignOptionB);
    r.Field("alignOptionC", alignOptionC);
    r.Field("attachParent", attachParent);
    r.Field("attachWhileAligning", attachWhileAligning);
    r.Field("skipFacingCheck", skipFacingCheck);
}

}  // namespace game
