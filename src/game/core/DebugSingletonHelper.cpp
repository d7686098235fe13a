/*
 * Creates a named game object that carries this helper, and destroys the game object behind a
 * given component.
 */
#include "game/core/DebugSingletonHelper.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"

namespace game {

void DebugSingletonHelper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("owner", owner_);
}

Ref<DebugSingletonHelper> DebugSingletonHelper::Create() {
    Ref<GameObject> go = GameObject::Create(kObjectName);
    if (!go) return Ref<DebugSingletonHelper>();
    return go->AddComponent<DebugSingletonHelper>();
}

// The whole object goes, including its other components; a null component is ignored.
void DebugSingletonHelper::DestroyOwner(const Ref<Component>& component) {
    if (component) Object::Destroy(component->gameObject());
}

}  // namespace game
