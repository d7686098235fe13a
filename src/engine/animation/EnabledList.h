#pragma once
// The enabled components of one kind that the frame steps. Removal leaves a hole that the
// next pass closes, so components may enable and disable each other during a pass.
#include <vector>

#include "engine/object/Object.h"

namespace engine::animation {

template <class T>
class EnabledList {
public:
    void Add(T* item, int& index) {
        if (index >= 0) return;
        index = int(items_.size());
        items_.push_back(item);
    }
    void Remove(int& index) {
        if (index < 0) return;
        items_[size_t(index)] = nullptr;
        dirty_ = true;
        index = -1;
    }
    // Calls f for every item alive when the pass began and still alive when its turn comes;
    // indexOf gives access to each item's stored index, renumbered as holes close.
    template <class IndexOf, class F>
    void ForEach(IndexOf&& indexOf, F&& f) {
        if (dirty_) {
            size_t w = 0;
            for (T* t : items_)
                if (t) {
                    indexOf(t) = int(w);
                    items_[w++] = t;
                }
            items_.resize(w);
            dirty_ = false;
        }
        snapshot_.assign(items_.begin(), items_.end());
        std::vector<Ref<T>> run;
        run.swap(snapshot_);
        for (auto& r : run)
            if (T* t = r.get()) f(t);
        run.swap(snapshot_);
    }

private:
    std::vector<T*> items_;
    std::vector<Ref<T>> snapshot_;
    bool dirty_ = false;
};

}  // namespace engine::animation
