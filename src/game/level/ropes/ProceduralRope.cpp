#include "game/level/ropes/ProceduralRope.h"

#include "engine/object/ReflectionMath.h"

namespace game {

void RopeSegment::Reflect(Reflector& r) {
    r.Field("node", node);
    r.Field("length", length);
    r.Field("linkCount", linkCount);
    r.Field("isCoil", isCoil);
    r.Field("links", links);
}

void ProceduralRope::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("segments", segments);
}


}  // namespace game
