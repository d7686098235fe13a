#pragma once
// The enabled components of one kind, in the order they were enabled (the kit's roots and event
// cameras): components add themselves when enabled and leave when disabled.
#include <algorithm>
#include <vector>

#include "engine/object/Object.h"

namespace kits::widgets {

template <class T>
class EnabledSet {
public:
    void Add(T* item) { items_.push_back(engine::Ref<T>(item)); }
    void Remove(const T* item) {
        std::erase_if(items_, [item](const engine::Ref<T>& r) { return r.identity() == item || !r; });
    }
    // The members still alive.
    const std::vector<engine::Ref<T>>& Live() {
        std::erase_if(items_, [](const engine::Ref<T>& r) { return !r; });
        return items_;
    }
    void Clear() { items_.clear(); }

private:
    std::vector<engine::Ref<T>> items_;
};

}  // namespace kits::widgets
