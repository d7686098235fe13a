#include "game/ai/BaseAI.h"

#include "engine/object/Reflection.h"

namespace game {

void BaseAI::Reflect(Reflector& r) { Super::Reflect(r); }

}  // namespace game
