#include "game/core/Callbacks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace game;

struct Target {
    std::string* log;
    char mark;
    void Run() { log->push_back(mark); }
};

// Every shared callback type is an engine Delegate with C#'s combine and remove rules.
TEST(CallbacksTest, CombinedPartsRunInOrderAndRemovalTakesTheLastOccurrence) {
    std::string log;
    Target a{&log, 'a'}, b{&log, 'b'}, c{&log, 'c'};
    ActionHandler action;
    action += ActionHandler::Bind(&a, &Target::Run);
    action += ActionHandler::Bind(&b, &Target::Run);
    const ActionHandler beforeC = action;
    action += ActionHandler::Bind(&c, &Target::Run);
    action();
    EXPECT_EQ(log, "abc");
    beforeC();  // combined values are immutable: the earlier value is unchanged
    EXPECT_EQ(log, "abcab");

    log.clear();
    action += ActionHandler::Bind(&a, &Target::Run);
    action -= ActionHandler::Bind(&a, &Target::Run);  // a fresh bind is equal: removes the last a
    action();
    EXPECT_EQ(log, "abc");

    log.clear();
    action -= ActionHandler::Bind(&a, &Target::Run);
    action -= ActionHandler::Bind(&b, &Target::Run);
    action -= ActionHandler::Bind(&c, &Target::Run);
    EXPECT_FALSE(action);  // callers test the value before invoking it
}

TEST(CallbacksTest, ArgumentCallbacksPassTheirValues) {
    int seen = 0;
    PlatformCallbackA onResult = PlatformCallbackA::Handler([&](bool ok) { seen += ok ? 1 : 10; });
    onResult += onResult;
    onResult(true);
    EXPECT_EQ(seen, 2);

    std::vector<std::string> words;
    ConsoleCommandHandler command = [&](const std::string&, const std::vector<std::string>& w) { words = w; };
    command("give 5", {"give", "5"});
    EXPECT_EQ(words, (std::vector<std::string>{"give", "5"}));
}

}  // namespace
