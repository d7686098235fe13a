#include "game/ui/InGameUIManager.h"

#include "engine/object/Reflection.h"

namespace game {

void InGameUIManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insightOpen", insightOpen_);
    r.Field("menuDisabled", menuDisabled_);
}

}  // namespace game
