#include "game/fx/AnimEventFxDispatcher.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"

namespace game {

void AnimEventFxDispatcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("bindingNames", bindingNames);
    r.Field("bindingTargets", bindingTargets);
}

bool AnimEventFxDispatcher::DispatchByName(const std::string& name) {
    for (size_t i = 0; i < bindingNames.size(); ++i) {
        if (bindingNames[i] != name) continue;
        ++dispatchCount_;
        // A binding without a (live) target still counts as played.
        if (i < bindingTargets.size() && bindingTargets[i]) bindingTargets[i]->SetActive(true);
        return true;
    }
    return false;
}

}  // namespace game
