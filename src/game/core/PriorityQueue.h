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

// The heap positions of each value: a flat open-addressing table of (value, position) pairs,
// at most half full, that keeps its room when cleared, so a queue reused for search after
// search allocates nothing once warm. Removal shifts the probe run back (no tombstones).
template <class V>
class PositionIndex {
public:
    void clear() {
        for (auto& e : table_) e.second = -1;
        count_ = 0;
    }
    void insert(const V& v, int pos) {
        if (2 * (count_ + 1) > table_.size()) Grow();
        size_t i = Home(v);
        while (table_[i].second >= 0) i = (i + 1) & Mask();
        table_[i] = {v, pos};
        ++count_;
    }
    void erase(const V& v, int pos) {
        size_t i = Find(v, pos);
        for (size_t j = (i + 1) & Mask(); table_[j].second >= 0; j = (j + 1) & Mask()) {
            const size_t k = Home(table_[j].first);
            // The entry at j may fill the hole at i unless its home lies cyclically in (i, j].
            if ((j > i && (k <= i || k > j)) || (j < i && k <= i && k > j)) {
                table_[i] = std::move(table_[j]);
                i = j;
            }
        }
        table_[i].second = -1;
        --count_;
    }
    void move(const V& v, int from, int to) { table_[Find(v, from)].second = to; }
    // The least position holding v for which ok(position) holds, or -1.
    template <class F>
    int first(const V& v, F ok) const {
        if (table_.empty()) return -1;
        int best = -1;
        for (size_t i = Home(v); table_[i].second >= 0; i = (i + 1) & Mask())
            if (table_[i].first == v && (best < 0 || table_[i].second < best) && ok(table_[i].second))
                best = table_[i].second;
        return best;
    }

private:
    size_t Mask() const { return table_.size() - 1; }
    size_t Home(const V& v) const { return std::hash<V>{}(v) * 0x9E3779B97F4A7C15ull >> 7 & Mask(); }
    size_t Find(const V& v, int pos) const {
        size_t i = Home(v);
        while (!(table_[i].second == pos && table_[i].first == v)) i = (i + 1) & Mask();
        return i;
    }
    void Grow() {
        std::vector<std::pair<V, int>> old = std::move(table_);
        table_.assign(old.empty() ? 16 : old.size() * 2, {V{}, -1});
        count_ = 0;
        for (auto& e : old)
            if (e.second >= 0) insert(e.first, e.second);
    }
    std::vector<std::pair<V, int>> table_;
    size_t count_ = 0;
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
            return index_.first(entry.second, [&](int i) { return heap_[static_cast<size_t>(i)] == entry; });
        } else {
            for (int i = 0; i < Count(); ++i)
                if (heap_[static_cast<size_t>(i)] == entry) return i;
            return -1;
        }
    }

    // The positions index: each value's heap positions (nearly always one).
    void Track(const TValue& value, int i) {
        if constexpr (kIndexed) index_.insert(value, i);
    }
    void Untrack(const TValue& value, int i) {
        if constexpr (kIndexed) index_.erase(value, i);
    }
    void Moved(const TValue& value, int from, int to) {
        if constexpr (kIndexed) index_.move(value, from, to);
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
    } && std::is_default_constructible_v<TValue> && std::is_copy_assignable_v<TValue>;
    struct NoIndex {};
    using Index = std::conditional_t<kIndexed, detail::PositionIndex<TValue>, NoIndex>;

    std::vector<Entry> heap_;
    ComparerPtr comparer_;
    [[no_unique_address]] Index index_;
};

}  // namespace game
