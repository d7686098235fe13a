/*
 * Checks a binary heap of priority and value pairs by its output order and by the layout of its
 * backing list, which iteration exposes. Lowest priority comes first under the default comparer,
 * and another comparer can turn that round. Random runs mirror each change in a plain vector, then
 * test the heap after each step, so a broken sift shows at the operation that caused it.
 */
#include "game/core/PriorityQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Queue = game::PriorityQueue<float, std::string>;
using Entry = Queue::Entry;

// Takes the queue by reference and leaves it empty; use ListOrder to look at entries without
// removing them.
std::vector<std::string> Drain(Queue& q) {
    std::vector<std::string> out;
    while (!q.IsEmpty()) out.push_back(q.DequeueValue());
    return out;
}

// Iteration follows the heap's list, not sorted order, and IsHeap relies on that to find parents
// by index.
std::vector<Entry> ListOrder(const Queue& q) { return {q.begin(), q.end()}; }

// Every parent at most its children, under the queue's own comparer.
bool IsHeap(const Queue& q) {
    auto list = ListOrder(q);
    // The parent of slot i is slot (i - 1) / 2, so slots 3 and 4 both check against slot 1. The
    // root has no parent, hence the start at 1.
    for (size_t i = 1; i < list.size(); ++i)
        if (q.GetComparer()->Compare(list[(i - 1) / 2].first, list[i].first) > 0) return false;
    return true;
}

}  // namespace

TEST(PriorityQueue, DequeuesLowestPriorityFirst) {
    struct Case {
        std::vector<Entry> enqueued;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{3.0f, "a"}, {1.0f, "b"}, {2.0f, "c"}}, {"b", "c", "a"}},
        {{{-1.0f, "neg"}, {0.0f, "zero"}, {-5.0f, "low"}}, {"low", "neg", "zero"}},
        {{{1.0f, "x"}, {NAN, "nan"}, {0.5f, "y"}}, {"nan", "y", "x"}},  // NaN sorts lowest
    };
    for (const auto& c : cases) {
        Queue q;
        // Enqueue takes the value first, while an Entry holds the priority first.
        for (const auto& [priority, value] : c.enqueued) q.Enqueue(value, priority);
        EXPECT_EQ(Drain(q), c.expected);
    }
}

TEST(PriorityQueue, EqualPrioritiesFollowTheHeapShape) {
    Queue q;
    q.Enqueue("a", 1.0f);
    q.Enqueue("b", 1.0f);
    EXPECT_EQ(ListOrder(q), (std::vector<Entry>{{1.0f, "a"}, {1.0f, "b"}}));
    EXPECT_EQ(q.DequeueValue(), "a");

    // Not insertion order: after "a" leaves, the last entry "d" is sifted from the top and
    // stays there, since a parent equal to its children does not move down.
    Queue ties;
    for (const char* v : {"a", "b", "c", "d"}) ties.Enqueue(v, 1.0f);
    EXPECT_EQ(Drain(ties), (std::vector<std::string>{"a", "d", "c", "b"}));
}

TEST(PriorityQueue, EmptyQueueThrowsAndASingleEntryLeavesItEmpty) {
    Queue q;
    EXPECT_THROW(q.Dequeue(), engine::InvalidOperationException);
    EXPECT_THROW(q.Peek(), engine::InvalidOperationException);
    q.Enqueue("only", 2.0f);
    EXPECT_EQ(q.PeekValue(), "only");
    EXPECT_EQ(q.Dequeue(), (Entry{2.0f, "only"}));
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Count(), 0);
}

TEST(PriorityQueue, RemoveKeepsTheHeap) {
    Queue q;
    // Priorities fall from 7 to 1, so each new entry is lower than those before it and has to
    // climb to the top.
    for (int i = 0; i < 7; ++i) q.Enqueue("v" + std::to_string(i), float(7 - i));
    const auto before = ListOrder(q);

    EXPECT_TRUE(q.Remove(before.back()));  // the last list entry: the rest stay in place
    EXPECT_EQ(ListOrder(q), std::vector<Entry>(before.begin(), before.end() - 1));
    EXPECT_FALSE(q.Remove({99.0f, "absent"}));
    // Priority and value must both match; the right priority with another value removes nothing.
    EXPECT_FALSE(q.Remove({before[0].first, "wrong value"}));

    // Slot 1 is the parent of slots 3 and 4, so its removal leaves a gap that has to be refilled
    // without breaking the order below it.
    EXPECT_TRUE(q.Remove(before[1]));  // an inner entry
    EXPECT_FALSE(q.Contains(before[1]));
    EXPECT_TRUE(IsHeap(q));
    EXPECT_EQ(q.Count(), 5);
}

TEST(PriorityQueue, RandomOperationsKeepTheHeapAndSortedOutput) {
    // The fixed seed makes a failing run repeat.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> priority(0, 20);
    Queue q;
    std::vector<Entry> present;
    for (int step = 0; step < 500; ++step) {
        // About two steps in three add, so the queue grows over the run; an empty one always adds,
        // which also keeps the modulo below from dividing by zero.
        if (present.empty() || rng() % 3 != 0) {
            // The step number makes each value unique, so a removal can match only one entry even
            // where priorities repeat.
            Entry e{float(priority(rng)), "e" + std::to_string(step)};
            q.Add(e);
            present.push_back(e);
        } else {
            size_t pick = rng() % present.size();
            ASSERT_TRUE(q.Remove(present[pick]));
            present.erase(present.begin() + long(pick));
        }
        ASSERT_TRUE(IsHeap(q));
    }
    // Below the lowest priority drawn, 0, so the first entry passes the comparison.
    float last = -1.0f;
    while (!q.IsEmpty()) {
        float p = q.Dequeue().first;
        ASSERT_LE(last, p);
        last = p;
    }
}

// A value the queue cannot hash, so its queue finds entries by scanning the heap.
struct Unhashed {
    std::string name;
    bool operator==(const Unhashed&) const = default;
};

// Removals in the middle, of values held more than once and of repeated entries, leave the heap
// exactly as the scan leaves it, so the order of results is that of the plain queue.
TEST(PriorityQueue, RemovalInTheMiddleKeepsTheScanOrder) {
    std::mt19937 rng(11);
    Queue q;
    game::PriorityQueue<float, Unhashed> scanned;
    std::vector<Entry> present;
    for (int step = 0; step < 400; ++step) {
        if (present.size() < 4 || rng() % 3 != 0) {
            // Six priorities and nine values give 54 possible pairs, so over 400 steps whole
            // entries repeat, and values recur under different priorities.
            Entry e{float(rng() % 6), "v" + std::to_string(rng() % 9)};
            q.Add(e);
            scanned.Enqueue({e.second}, e.first);
            present.push_back(e);
        } else {
            // Picks an index from 1 to size - 2, never the oldest or newest entry present; with
            // four entries that is 1 or 2. The entry is copied because the erase below would
            // invalidate a reference into the vector.
            const Entry e = present[1 + rng() % (present.size() - 2)];
            ASSERT_TRUE(q.Remove(e));
            ASSERT_TRUE(scanned.Remove({e.first, {e.second}}));
            present.erase(std::find(present.begin(), present.end(), e));
        }
        std::vector<Entry> seen;
        for (const auto& [p, v] : scanned) seen.push_back({p, v.name});
        // Compared slot by slot, as both queues must choose the same one among equal entries; the
        // heap rule alone would allow several layouts.
        ASSERT_EQ(ListOrder(q), seen) << "step " << step;
    }
    std::vector<std::string> order;
    while (!scanned.IsEmpty()) order.push_back(scanned.DequeueValue().name);
    EXPECT_EQ(Drain(q), order);
}

TEST(PriorityQueue, BuildsAndMergesFromCollections) {
    Queue built(std::vector<Entry>{{5.0f, "x"}, {4.0f, "y"}, {3.0f, "z"}});
    EXPECT_EQ(built.PeekValue(), "z");

    // A negative result puts a first, so the larger number leads and 9 comes out before 5.
    auto descending = game::Comparer<float>::Create([](float a, float b) { return a > b ? -1 : (a < b ? 1 : 0); });
    Queue high(descending), alsoHigh(descending), low;
    high.Enqueue("one", 1.0f);
    alsoHigh.Enqueue("nine", 9.0f);
    alsoHigh.Enqueue("five", 5.0f);
    Queue merged = Queue::Merge(high, alsoHigh);
    EXPECT_EQ(merged.Count(), 3);
    EXPECT_EQ(Drain(merged), (std::vector<std::string>{"nine", "five", "one"}));

    // Without a comparer argument both queues must share one; these two differ, and merging them
    // would leave the order undecided.
    EXPECT_THROW(Queue::Merge(high, low), engine::InvalidOperationException);
    Queue byDefault = Queue::Merge(high, low, game::Comparer<float>::Default());
    // The entry "one" is still in high after the earlier merge, so merging copies from its sources
    // and does not drain them.
    EXPECT_EQ(byDefault.PeekValue(), "one");
    EXPECT_THROW(Queue::Merge(high, low, nullptr), engine::ArgumentNullException);
    EXPECT_THROW(Queue(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(Queue(-1), engine::ArgumentOutOfRangeException);
}

TEST(PriorityQueue, CopyToChecksItsRoom) {
    Queue q;
    q.Enqueue("a", 2.0f);
    q.Enqueue("b", 1.0f);
    std::vector<Entry> out(3);
    // Two entries fit exactly into slots 1 and 2 of three. They are written in list order, so the
    // lower priority lands first. A start at 2 leaves one slot too few.
    q.CopyTo(out, 1);
    EXPECT_EQ(out[1], (Entry{1.0f, "b"}));
    EXPECT_EQ(out[2], (Entry{2.0f, "a"}));
    EXPECT_THROW(q.CopyTo(out, 2), engine::ArgumentException);
    EXPECT_THROW(q.CopyTo(out, 4), engine::ArgumentException);
    EXPECT_THROW(q.CopyTo(out, -1), engine::ArgumentOutOfRangeException);
    q.Clear();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(q.IsReadOnly());
}
