/*
 * Logs a set-up warning once per pair of object instance id and fault text, remembered in a set
 * for the whole run. The component overload forwards to its game object and stays silent when it
 * has none.
 */
#include "game/core/SetupFault.h"

#include <set>
#include <utility>

#include "engine/object/Debug.h"
#include "game/core/TransformExtensions.h"

namespace game {

namespace {

// Instance ids are never reused, so an entry can't silence a later object.
std::set<std::pair<int, std::string>>& Reported() {
    static std::set<std::pair<int, std::string>> reported;
    return reported;
}

}  // namespace

void SetupFault::Report(const GameObject& object, const std::string& fault) {
    // A different text on the same object is a new pair and still gets logged.
    if (!Reported().emplace(object.GetInstanceID(), fault).second) return;
    const Ref<Transform> t = object.transform();
    const std::string path = t ? TransformExtensions::GetHierarchyPath(t) : "/" + object.name();
    Debug::LogWarning(kPrefix + object.name() + "' (" + path + "): " + fault);
}

void SetupFault::Report(const Component& component, const std::string& fault) {
    if (const Ref<GameObject> go = component.gameObject()) Report(*go, fault);
}

}  // namespace game
