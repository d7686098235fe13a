#pragma once
// A min-priority queue kept as an implicit binary heap in a vector. Entries of equal
// priority leave in an order fixed by the heap's shape, not by insertion order.
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Exception.h"
#include "game/core/Prelude.h"

namespace game {

// Three-way comparison of priorities (negative, zero, positive). Queues share comparers
// by pointer, so that merging can tell whether two queues order alike.
template <class T>
class Comparer {
public:
    virtual ~Comparer() = default;
    virtual int Compare(const T& x, const T& y) const = 0;

    // The natural order; for floating types NaN sorts below every number and equals NaN.
    static std::shared_ptr<const Comparer<T>> Default();
    // A comparer from a function returning a three-way result.
    template <class F>
    static std::shared_ptr<const Comparer<T>> Create(F compare);
};

namespace detail {
template <class T>
struct DefaultComparer final : Comparer<T> {
    int Compare(const T& x, const T& y) const override {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(x)) return std::isnan(y) ? 0 : -1;
            if (std::isnan(y)) return 1;
        }
        if (x < y) return -1;
        if (y < x) return 1;
        return 0;
    }
};
template <class T, class F>
struct FunctionComparer final : Comparer<T> {
    explicit FunctionComparer(F f) : f_(std::move(f)) {}
    int Compare(const T& x, const T& y) const override { return f_(x, y); }
    F f_;
};
}  // namespace detail

template <class T>
std::shared_ptr<const Comparer<T>> Comparer<T>::Default() {
    static const std::shared_ptr<const Comparer<T>> instance = std::make_shared<detail::DefaultComparer<T>>();
    return instance;
}

template <class T>
template <class F>
std::shared_ptr<const Comparer<T>> Comparer<T>::Create(F compare) {
    return std::make_shared<detail::FunctionComparer<T, F>>(std::move(compare));
}

template <class TPriority, class TValue>
class PriorityQueue {
public:
    using Entry = std::pair<TPriority, TValue>;
    using ComparerPtr = std::shared_ptr<const Comparer<TPriority>>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    PriorityQueue() : PriorityQueue(Comparer<TPriority>::Default()) {}
    explicit PriorityQueue(int capacity) : PriorityQueue(capacity, Comparer<TPriority>::Default()) {}
    PriorityQueue(int capacity, ComparerPtr comparer) : PriorityQueue(std::move(comparer)) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity must not be negative");
        heap_.reserve(static_cast<size_t>(capacity));
    }
    explicit PriorityQueue(ComparerPtr comparer) : comparer_(std::move(comparer)) {
        if (!comparer_) throw ArgumentNullException("comparer");
    }
    explicit PriorityQueue(std::vector<Entry> entries)
        : PriorityQueue(std::move(entries), Comparer<TPriority>::Default()) {}
    PriorityQueue(std::vector<Entry> entries, ComparerPtr comparer) : PriorityQueue(std::move(comparer)) {
        heap_ = std::move(entries);
        MakeHeap();
    }

    void Enqueue(TValue value, TPriority priority) {
        heap_.emplace_back(std::move(priority), std::move(value));
        SiftUp(Count() - 1);
    }
    Entry Dequeue() {
        ThrowIfEmpty();
        Entry top = std::move(heap_.front());
        RemoveTop();
        return top;
    }
    TValue DequeueValue() { return Dequeue().second; }
    const Entry& Peek() const {
        ThrowIfEmpty();
        return heap_.front();
    }
    const TValue& PeekValue() const { return Peek().second; }
    bool IsEmpty() const { return heap_.empty(); }

    // Both queues must share one comparer object.
    static PriorityQueue Merge(const PriorityQueue& a, const PriorityQueue& b) {
        if (a.comparer_ != b.comparer_) throw InvalidOperationException("queues with different comparers cannot be merged");
        return Merge(a, b, a.comparer_);
    }
    static PriorityQueue Merge(const PriorityQueue& a, const PriorityQueue& b, ComparerPtr comparer) {
        PriorityQueue merged(a.Count() + b.Count(), std::move(comparer));
        merged.heap_.insert(merged.heap_.end(), a.heap_.begin(), a.heap_.end());
        merged.heap_.insert(merged.heap_.end(), b.heap_.begin(), b.heap_.end());
        merged.MakeHeap();
        return merged;
    }

    void Add(const Entry& entry) { Enqueue(entry.second, entry.first); }
    bool Remove(const Entry& entry) {
        int i = IndexOf(entry);
        if (i < 0) return false;
        heap_[static_cast<size_t>(i)] = std::move(heap_.back());
        heap_.pop_back();
        if (SiftUp(i) != i) return true;
        SiftDown(i);
        return true;
    }
    bool Contains(const Entry& entry) const { return IndexOf(entry) >= 0; }
    int Count() const { return static_cast<int>(heap_.size()); }
    void Clear() { heap_.clear(); }
    // Copies the entries in heap order into array from index start on.
    void CopyTo(std::span<Entry> array, int start) const {
        if (start < 0) throw ArgumentOutOfRangeException("start index must not be negative");
        if (static_cast<size_t>(start) > array.size() || array.size() - static_cast<size_t>(start) < heap_.size())
            throw ArgumentException("destination array is too small");
        std::copy(heap_.begin(), heap_.end(), array.begin() + start);
    }
    bool IsReadOnly() const { return false; }

    // Entries in heap order (not priority order); read-only so the heap cannot be broken.
    const_iterator begin() const { return heap_.begin(); }
    const_iterator end() const { return heap_.end(); }
    const ComparerPtr& GetComparer() const { return comparer_; }

private:
    int Compare(int x, int y) const {
        return comparer_->Compare(heap_[static_cast<size_t>(x)].first, heap_[static_cast<size_t>(y)].first);
    }
    void Swap(int x, int y) { std::swap(heap_[static_cast<size_t>(x)], heap_[static_cast<size_t>(y)]); }
    void ThrowIfEmpty() const {
        if (heap_.empty()) throw InvalidOperationException("the priority queue is empty");
    }
    int IndexOf(const Entry& entry) const {
        for (int i = 0; i < Count(); ++i)
            if (heap_[static_cast<size_t>(i)] == entry) return i;
        return -1;
    }

    // An entry equal to its parent stays below it.
    int SiftUp(int i) {
        if (i >= Count()) return -1;
        while (i >= 1) {
            int p = (i - 1) / 2;
            if (Compare(p, i) < 1) return i;
            Swap(p, i);
            i = p;
        }
        return i;
    }
    // A parent equal to a child stays; the right child wins only when strictly lower.
    void SiftDown(int i) {
        if (i >= Count()) return;
        for (;;) {
            int best = i;
            int left = 2 * i + 1;
            if (left < Count() && Compare(i, left) >= 1) best = left;
            int right = 2 * i + 2;
            if (right < Count() && Compare(best, right) >= 1) best = right;
            if (best == i) return;
            Swap(best, i);
            i = best;
        }
    }
    void RemoveTop() {
        if (Count() <= 1) {
            heap_.clear();
            return;
        }
        heap_.front() = std::move(heap_.back());
        heap_.pop_back();
        SiftDown(0);
    }
    void MakeHeap() {
        for (int i = Count() / 2 - 1; i >= 0; --i) SiftDown(i);
    }

    std::vector<Entry> heap_;
    ComparerPtr comparer_;
};

}  // namespace game
