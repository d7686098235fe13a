#pragma once
// A min-priority queue kept as an implicit binary heap in a vector. Entries of equal
// priority leave in an order fixed by the heap's shape, not by insertion order. Where the
// value type can be hashed, the queue keeps each value's heap positions, so that Remove and
// Contains find an entry without scanning the heap.
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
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
        Track(heap_.back().second, Count() - 1);
        SiftUp(Count() - 1);
    }
    Entry Dequeue() {
        ThrowIfEmpty();
        Untrack(heap_.front().second, 0);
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
        Untrack(heap_[static_cast<size_t>(i)].second, i);
        FillFromBack(i);
        if (SiftUp(i) != i) return true;
        SiftDown(i);
        return true;
    }
    bool Contains(const Entry& entry) const { return IndexOf(entry) >= 0; }
    int Count() const { return static_cast<int>(heap_.size()); }
    void Clear() {
        heap_.clear();
        if constexpr (kIndexed) index_.clear();
    }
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
    void Swap(int x, int y) {
        Entry& a = heap_[static_cast<size_t>(x)];
        Entry& b = heap_[static_cast<size_t>(y)];
        if constexpr (kIndexed) {
            if (!(a.second == b.second)) {
                Moved(a.second, x, y);
                Moved(b.second, y, x);
            }
        }
        std::swap(a, b);
    }
    void ThrowIfEmpty() const {
        if (heap_.empty()) throw InvalidOperationException("the priority queue is empty");
    }
    // The first heap position holding the entry, as a scan from the root would find it.
    int IndexOf(const Entry& entry) const {
        if constexpr (kIndexed) {
            int first = -1;
            for (auto [it, end] = index_.equal_range(entry.second); it != end; ++it)
                if ((first < 0 || it->second < first) && heap_[static_cast<size_t>(it->second)] == entry)
                    first = it->second;
            return first;
        } else {
            for (int i = 0; i < Count(); ++i)
                if (heap_[static_cast<size_t>(i)] == entry) return i;
            return -1;
        }
    }

    // The positions index: each value's heap positions (nearly always one).
    void Track(const TValue& value, int i) {
        if constexpr (kIndexed) index_.emplace(value, i);
    }
    void Untrack(const TValue& value, int i) {
        if constexpr (kIndexed) index_.erase(Position(value, i));
    }
    void Moved(const TValue& value, int from, int to) {
        if constexpr (kIndexed) Position(value, from)->second = to;
    }
    auto Position(const TValue& value, int i) {
        auto it = index_.equal_range(value).first;
        while (it->second != i) ++it;
        return it;
    }
    void Reindex() {
        if constexpr (kIndexed) {
            index_.clear();
            for (int i = 0; i < Count(); ++i) Track(heap_[static_cast<size_t>(i)].second, i);
        }
    }
    // Moves the last entry into position i (already untracked) and drops the last.
    void FillFromBack(int i) {
        const int last = Count() - 1;
        if (i != last) {
            if constexpr (kIndexed) Moved(heap_.back().second, last, i);
            heap_[static_cast<size_t>(i)] = std::move(heap_.back());
        }
        heap_.pop_back();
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
    // The top is untracked already.
    void RemoveTop() {
        FillFromBack(0);
        SiftDown(0);
    }
    void MakeHeap() {
        Reindex();
        for (int i = Count() / 2 - 1; i >= 0; --i) SiftDown(i);
    }

    static constexpr bool kIndexed = requires(const TValue& v) {
        { std::hash<TValue>{}(v) } -> std::convertible_to<size_t>;
        { v == v } -> std::convertible_to<bool>;
    };
    struct NoIndex {};
    using Index = std::conditional_t<kIndexed, std::unordered_multimap<TValue, int>, NoIndex>;

    std::vector<Entry> heap_;
    ComparerPtr comparer_;
    [[no_unique_address]] Index index_;
};

}  // namespace game
