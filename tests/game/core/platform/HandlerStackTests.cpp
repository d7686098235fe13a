/*
 * Pins down how a handler stack passes a message on: from the last registered handler to the
 * first, even when a handler changes the list during the delivery. Recording handlers keep what
 * they hear and can share one order list where the sequence matters. Their onHandle hook is the
 * way the tests register and unregister in the middle of a broadcast.
 */
#include "game/core/platform/HandlerStack.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using game::HandlerStack;
using game::IntEventArgs;
using gametest::Message;
using gametest::RecordingHandler;

TEST(HandlerStack, DeliversToEveryHandlerLastRegisteredFirst) {
    HandlerStack stack;
    std::vector<std::string> order;
    RecordingHandler first("first", &order), second("second", &order), third("third", &order);
    stack.Register(&first);
    stack.Register(&second);
    stack.Register(&third);

    IntEventArgs payload(42);
    stack.Broadcast(22, 7, &payload);

    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
    for (const RecordingHandler* h : {&first, &second, &third})
        EXPECT_EQ(h->messages, (std::vector<Message>{{22, 7, 42}}));
}

TEST(HandlerStack, BroadcastWithoutHandlersDoesNothing) {
    HandlerStack stack;
    stack.Broadcast(5, 0, nullptr);
    EXPECT_TRUE(stack.get_Handlers().empty());
}

TEST(HandlerStack, UnregisterRemovesTheFirstEqualEntryOnly) {
    HandlerStack stack;
    RecordingHandler a, b;
    stack.Register(&a);
    stack.Register(&b);
    stack.Register(&a);
    // The entries are a, b, a. One call takes away one entry, so only after the second call does a
    // hear nothing.
    stack.Unregister(&a);
    stack.Unregister(&a);
    stack.Unregister(&a);  // absent now: nothing happens
    stack.Broadcast(8, 0, nullptr);
    EXPECT_TRUE(a.messages.empty());
    EXPECT_EQ(b.messages.size(), 1u);
    EXPECT_THROW(stack.Register(nullptr), engine::ArgumentNullException);
}

TEST(HandlerStack, SurvivesAHandlerThatUnregistersDuringDelivery) {
    HandlerStack stack;
    std::vector<std::string> order;
    RecordingHandler first("first", &order), leaving("leaving", &order), last("last", &order);
    stack.Register(&first);
    stack.Register(&leaving);
    stack.Register(&last);
    // The leaving handler sits at index 1 of 3. Its removal moves "last" from index 2 down to 1,
    // and the walk must neither call "last" again nor skip "first" at index 0.
    leaving.onHandle = [&](int) { stack.Unregister(&leaving); };

    stack.Broadcast(1, 0, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"last", "leaving", "first"}));

    order.clear();
    stack.Broadcast(2, 0, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"last", "first"}));
}

TEST(HandlerStack, AHandlerAddedDuringABroadcastHearsOnlyLaterOnes) {
    HandlerStack stack;
    RecordingHandler host, late;
    // A handler that removes everyone, itself included, ends the walk without touching freed slots.
    RecordingHandler sweeper;
    stack.Register(&host);
    stack.Register(&sweeper);
    sweeper.onHandle = [&](int code) {
        // The new entry lands at index 2, above the sweeper at index 1 whose turn it is. A walk
        // towards index 0 does not come back to it.
        if (code == 1) stack.Register(&late);
        if (code == 2) {
            stack.Unregister(&host);
            stack.Unregister(&sweeper);
            stack.Unregister(&late);
        }
    };
    stack.Broadcast(1, 0, nullptr);
    EXPECT_TRUE(late.messages.empty());
    EXPECT_EQ(host.messages.size(), 1u);

    // Code 3 matches neither branch of the hook, so this is a plain delivery to all three.
    stack.Broadcast(3, 0, nullptr);
    EXPECT_EQ(late.messages.size(), 1u);

    // The late handler is on top and hears code 2 before the sweeper empties the list. The host's
    // two messages are therefore codes 1 and 3.
    stack.Broadcast(2, 0, nullptr);
    EXPECT_EQ(host.messages.size(), 2u);  // host at index 0 was removed before its turn
    EXPECT_TRUE(stack.get_Handlers().empty());
}

TEST(IntEventArgs, CarriesItsValue) {
    IntEventArgs args(9);
    EXPECT_EQ(args.get_Value(), 9);
    args.set_Value(-4);
    EXPECT_EQ(args.get_Value(), -4);
}

}  // namespace
