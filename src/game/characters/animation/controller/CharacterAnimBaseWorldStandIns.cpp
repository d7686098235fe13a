// CharacterAnimBase: stand-ins for the wall probes the shared states ask. They find no wall and
// push nothing until the wall probes and the wind's push come with the world mechanisms, which
// replace this file.
#include "engine/object/Transform.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

bool CharacterAnimBase::CastForward(const Ray& /*ray*/, float /*lengthScale*/) { return false; }

bool CharacterAnimBase::CastForwardFrom(float lengthScale) {
    const Ref<Transform> t = transform();
    return CastForward(Ray(t->position(), t->forward()), lengthScale);
}

void CharacterAnimBase::ApproachWallTarget() {}

void CharacterAnimBase::ProbeAhead() {}

}  // namespace game
