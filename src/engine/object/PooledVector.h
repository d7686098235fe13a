#pragma once
// A vector lent by a pool of emptied vectors (one pool per element type and thread) and given
// back, emptied, when it goes. Code that needs a scratch list every frame (query results, a
// snapshot of what a loop is about to call) takes one where it needs it and, once the pool's
// vectors have grown to what a frame asks of them, allocates nothing. They nest: code run while
// one is in use (a handler called from a loop over it) takes another.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class PooledVector {
public:
    PooledVector() {
        auto& free = Free();
        if (free.empty()) {
            items_ = std::make_unique<std::vector<T>>();
        } else {
            items_ = std::move(free.back());
            free.pop_back();
        }
    }
    ~PooledVector() {
        items_->clear();  // what it held goes now, not when the vector is lent again
        Free().push_back(std::move(items_));
    }
    PooledVector(const PooledVector&) = delete;
    PooledVector& operator=(const PooledVector&) = delete;

    std::vector<T>& items() { return *items_; }
    const std::vector<T>& items() const { return *items_; }
    auto begin() const { return items_->cbegin(); }
    auto end() const { return items_->cend(); }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& front() const { return items_->front(); }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Free() {
        thread_local std::vector<std::unique_ptr<std::vector<T>>> free;
        return free;
    }
    std::unique_ptr<std::vector<T>> items_;
};

}  // namespace engine
