#pragma once
// Keeps engine objects under unique names, for objects that share generated assets: the first
// live holder of a name keeps it; a name whose object is gone goes to the next one. At shut-down
// it destroys what it still holds.
#include <map>
#include <string>

#include "engine/object/Object.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class NamedObjectRegistry : public ManagerBase {
public:
    NamedObjectRegistry() = default;

    // The object under the name, none when there is none (or it is gone).
    Ref<Object> Find(const std::string& name) const;
    // Refused with an error naming the name while a live object holds it.
    void Register(const std::string& name, const Ref<Object>& object);
    void OnShutdown() override;

    int get_Count() const { return static_cast<int>(objects_.size()); }

private:
    std::map<std::string, Ref<Object>> objects_;
};

}  // namespace game
