/*
 * Keeps a name table whose entries can outlive their objects: a dead reference stays in the map as
 * a free slot, which Find answers as empty and Register refills.
 */
#include "game/level/paths/NamedObjectRegistry.h"

#include <vector>

#include "engine/object/Debug.h"

namespace game {

Ref<Object> NamedObjectRegistry::Find(const std::string& name) const {
    const auto it = objects_.find(name);
    return it == objects_.end() || !it->second ? Ref<Object>() : it->second;
}

void NamedObjectRegistry::Register(const std::string& name, const Ref<Object>& object) {
    const auto it = objects_.find(name);
    if (it == objects_.end()) {
        objects_.emplace(name, object);
        return;
    }
    if (it->second) {
        Debug::LogError("NamedObjectRegistry: the name '" + name + "' is taken");
        return;
    }
    it->second = object;
}

void NamedObjectRegistry::OnShutdown() {
    // A destruction may run code that registers again; the walk is over a copy.
    std::vector<Ref<Object>> held;
    held.reserve(objects_.size());
    for (const auto& [name, object] : objects_) held.push_back(object);
    // Emptied before the first Destroy, so a lookup made during a destruction finds none of the
    // old names.
    objects_.clear();
    for (const Ref<Object>& object : held)
        if (object) Object::Destroy(object);
}

}  // namespace game
