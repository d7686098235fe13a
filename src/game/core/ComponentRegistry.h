#pragma once
// A manager that keeps the live components of one kind, which register themselves, and answers
// which of them accept a world position. T offers the point test `IsInside(Vector3)`.
#include <algorithm>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class TargetPoint;

template <class T>
class ComponentRegistry : public ManagerBase {
public:
    ComponentRegistry() = default;

    bool get_Enabled() const { return enabled_; }
    void set_Enabled(bool enabled) { enabled_ = enabled; }

    // No duplicate test: a component registered twice is listed twice.
    void Register(const Ref<T>& item) { items_.push_back(item); }
    // By handle, not address: a stale entry whose memory a new component reuses is another item.
    void Unregister(const Ref<T>& item) {
        const auto it = std::find_if(items_.begin(), items_.end(), [&](const Ref<T>& r) { return r.SameHandle(item); });
        if (it != items_.end()) items_.erase(it);
    }

    // Every registered item, whatever the enabled flag.
    void CopyAllTo(std::vector<Ref<T>>& out) const { out.insert(out.end(), items_.begin(), items_.end()); }

    // Appends the items active in the hierarchy whose point test accepts (x, y, z); answers
    // whether the results hold anything (earlier entries count). Disabled: false, nothing added.
    bool CollectAt(std::vector<Ref<T>>& results, float x, float y, float z) const {
        if (!enabled_) return false;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Ref<T> item = items_[i];
            if (item->gameObject()->activeInHierarchy() && item->IsInside(Vector3(x, y, z))) results.push_back(item);
        }
        return !results.empty();
    }

private:
    std::vector<Ref<T>> items_;
    bool enabled_ = true;
};

// The registry of the bootstrap that adds nothing to the generic one; it holds plain target points.
class PlainComponentRegistry : public ComponentRegistry<TargetPoint> {
public:
    PlainComponentRegistry() = default;
};

}  // namespace game
