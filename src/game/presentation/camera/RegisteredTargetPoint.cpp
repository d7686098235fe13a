#include "game/presentation/camera/RegisteredTargetPoint.h"

#include "game/core/GameRoot.h"
#include "game/presentation/camera/TargetPointRegistry.h"

namespace game {

namespace {
// Without a game root there is no registry (and a lookup would make a root).
TargetPointRegistry* Registry() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<TargetPointRegistry>() : nullptr;
}
}  // namespace

void RegisteredTargetPoint::OnEnable() {
    if (TargetPointRegistry* registry = Registry()) registry->Register(Ref<RegisteredTargetPoint>(this));
}

void RegisteredTargetPoint::OnDisable() {
    if (TargetPointRegistry* registry = Registry()) registry->Unregister(Ref<RegisteredTargetPoint>(this));
}

}  // namespace game
