#include "game/ai/BaseAI.h"

#include "engine/object/Reflection.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace game {

void BaseAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork_);
}

}  // namespace game
