/*
 * Exercises the queue first on one thread and then under contention. The single-threaded tests fix
 * the order, the result on an empty queue and the freeing of leftovers. The threaded ones check
 * that no value is lost or delivered twice.
 */
#include "game/core/LockFreeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

TEST(LockFreeQueue, EmptyAndFifoOnOneThread) {
    game::LockFreeQueue<std::string> q;
    // A failed dequeue must overwrite the output with a default value, so the old text may not
    // survive.
    std::string value = "stale";
    EXPECT_FALSE(q.TryDequeue(value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(q.DequeueOrDefault(), "");

    for (const char* v : {"a", "b", "c"}) q.Enqueue(v);
    for (const char* v : {"a", "b", "c"}) {
        ASSERT_TRUE(q.TryDequeue(value));
        EXPECT_EQ(value, v);
    }
    EXPECT_FALSE(q.TryDequeue(value));
    q.Enqueue("again");
    EXPECT_EQ(q.DequeueOrDefault(), "again");
}

TEST(LockFreeQueue, ValuesLeftAtDestructionAreFreed) {
    // Owning values make LeakSanitizer see any node or value that is not freed.
    game::LockFreeQueue<std::unique_ptr<int>> q;
    for (int i = 0; i < 100; ++i) q.Enqueue(std::make_unique<int>(i));
    // Takes one value out and leaves 99 for the destructor to free.
    auto first = q.DequeueOrDefault();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 0);
}

TEST(LockFreeQueue, ProducerThreadAndMainThreadConsumerLoseAndRepeatNothing) {
    constexpr int kCount = 100000;
    game::LockFreeQueue<int> q;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) q.Enqueue(i);
    });
    int expected = 0;
    int value = -1;
    // An empty queue only means that the producer is behind, so the loop keeps polling until it
    // has counted every value.
    while (expected < kCount) {
        if (q.TryDequeue(value)) {
            ASSERT_EQ(value, expected);  // exactly once and in enqueue order
            ++expected;
        }
    }
    producer.join();
    EXPECT_FALSE(q.TryDequeue(value));
}

TEST(LockFreeQueue, ManyProducersAndConsumersDeliverEachValueOnce) {
    constexpr int kProducers = 3, kConsumers = 3, kPerProducer = 20000;
    game::LockFreeQueue<int> q;
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer);
    std::atomic<int> received{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            // Each producer has its own range, the second one 20000 to 39999, so a value doubles
            // as its index in seen.
            for (int i = 0; i < kPerProducer; ++i) q.Enqueue(p * kPerProducer + i);
        });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back([&] {
            int v;
            // Consumers stop on the shared total, not on an empty queue, which may fill again
            // while producers run.
            while (received.load() < kProducers * kPerProducer)
                if (q.TryDequeue(v)) {
                    seen[size_t(v)].fetch_add(1);
                    received.fetch_add(1);
                }
        });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i].load(), 1) << "value " << i;
}
