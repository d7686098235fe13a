#include "game/state/ZoneActivity.h"

#include "engine/object/Transform.h"
#include "game/level/culling/ActivationVolume.h"

namespace game {

bool ZoneActivity::IsActiveInZone(const Ref<GameObject>& go) {
    if (!go->activeSelf()) return false;
    if (go->activeInHierarchy()) return true;
    // The nearest switched-off ancestor decides: a volume that culled it, or anything else.
    for (Transform* t = go->transformPtr_()->parentPtr_(); t != nullptr; t = t->parentPtr_()) {
        const GameObject* ancestor = t->owner_();
        if (ancestor->activeSelf()) continue;
        return ancestor->GetComponent<ActivationVolume>().IsSet();
    }
    return false;
}

}  // namespace game
