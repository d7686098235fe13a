#pragma once
// Keeps the last N values written, overwriting the oldest. Readers look at the whole
// backing store; there is no read by age.
#include <span>
#include <vector>

#include "engine/object/Exception.h"
#include "game/core/Prelude.h"

namespace game {

template <class T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity) : capacity_(capacity) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity must not be negative");
        items_.resize(static_cast<size_t>(capacity));
    }

    int get_Capacity() const { return capacity_; }
    // The backing store itself, not a copy.
    std::span<T> get_Items() { return items_; }
    std::span<const T> get_Items() const { return items_; }
    int get_WriteIndex() const { return writeIndex_; }

    void Fill(const T& value) {
        for (auto& item : items_) item = value;
        writeIndex_ = 0;
    }
    // A buffer of capacity 0 has no slot to write: a clear fault rather than a stray write.
    void Add(const T& value) {
        if (capacity_ == 0) throw IndexOutOfRangeException("ring buffer of capacity 0");
        items_[static_cast<size_t>(writeIndex_)] = value;
        writeIndex_ = (writeIndex_ + 1) % capacity_;
    }

private:
    std::vector<T> items_;
    int capacity_;
    int writeIndex_ = 0;
};

}  // namespace game
