#include "game/state/CheckpointRestoreClone.h"

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "game/fx/UniqueObjectId.h"

namespace game {

namespace {
const bool registryResetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { CheckpointRestoreClone::ClearRegistry(); });
    return true;
}();
}  // namespace

void CheckpointRestoreClone::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("templateCopy", templateCopy);
    r.Field("sourceName", sourceName);
    r.Field("extraObjects", extraObjects);
    r.Field("extraCopies", extraCopies);
    r.Field("destroyOnReset", destroyOnReset);
    r.Field("keepState", keepState);
    r.Field("isTemplateCopy", isTemplateCopy);
    r.Field("isResetting", isResetting);
}

std::unordered_map<std::string, Ref<GameObject>>& CheckpointRestoreClone::registry() {
    static std::unordered_map<std::string, Ref<GameObject>> map;
    return map;
}

Ref<UniqueObjectId> CheckpointRestoreClone::GetIdComponent() {
    Ref<UniqueObjectId> id = GetComponent<UniqueObjectId>();
    if (!id) {
        id = gameObject()->AddComponent<UniqueObjectId>();
        // A template made before this point lacks the new component; restores of this object
        // will hand out a copy without it.
        if (templateCopy) Debug::LogWarning("Added an id to " + gameObject()->name() + " after its template was made");
    }
    id->EnsureId();
    return id;
}

void CheckpointRestoreClone::Register(const Ref<UniqueObjectId>& id) {
    if (!id) {
        Debug::LogWarning("CheckpointRestoreClone.Register: no id component");
        return;
    }
    Ref<GameObject> object = id->gameObject();
    if (IsRegistrable(object)) registry()[id->get_Id()] = object;
}

Ref<GameObject> CheckpointRestoreClone::FindById(const std::string& id) {
    if (id.empty()) return Ref<GameObject>();
    auto& map = registry();
    auto it = map.find(id);
    return it == map.end() ? Ref<GameObject>() : it->second;
}

bool CheckpointRestoreClone::IsRegistrable(const Ref<GameObject>& object) {
    if (!object) return false;
    for (Ref<Transform> t = object->transform(); t; t = t->parent()) {
        Ref<GameObject> g = t->gameObject();
        if (auto clone = g->GetComponent<CheckpointRestoreClone>(); clone && (clone->isResetting || clone->isTemplateCopy))
            return false;
        if (auto uid = g->GetComponent<UniqueObjectId>(); uid && (uid->IsDiscarded || uid->IsTemplateCopy)) return false;
    }
    return true;
}

void CheckpointRestoreClone::ClearRegistry() { registry().clear(); }
size_t CheckpointRestoreClone::RegistryCount() { return registry().size(); }

}  // namespace game
