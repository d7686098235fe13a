/*
 * Pins down how console variables and commands declared in code meet the console's registry: which
 * value wins when a name is declared twice, how kinds convert, and how text is parsed.
 * Declarations register themselves by name, so the tests boot the game and fetch the console
 * before making one. The parser checks need no console and run without the fixture.
 */
#include "game/core/ConsoleVariable.h"

#include <gtest/gtest.h>

#include "game/core/Boot.h"
#include "game/tools/console/DevConsole.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class ConsoleVariableTest : public testsupport::EngineTest {
protected:
    DevConsole& Console() {
        // Boot runs on each call, and a test may call this more than once; the first test still
        // finds its variable after the second boot.
        game::Boot();
        return *DevConsole::get_Instance();
    }
};

TEST_F(ConsoleVariableTest, DeclarationsOfOneNameShareTheValue) {
    Console();
    ConsoleVariable a("shared_speed", 3);
    // With no flags given, the later default overwrites the shared value, so 3 becomes 5 for both.
    ConsoleVariable b("shared_speed", 5);
    EXPECT_EQ(a.get_IntValue(), 5);
    EXPECT_EQ(b.get_IntValue(), 5);
    a.SetInt(7);
    EXPECT_EQ(b.get_IntValue(), 7);
    std::shared_ptr<GameVariable> record;
    ASSERT_TRUE(Console().TryGetVariable("shared_speed", record));
    EXPECT_EQ(record.get(), a.get_Record().get());
}

TEST_F(ConsoleVariableTest, OpenVariablesKeepAScriptValueAndDeveloperOnesReset) {
    DevConsole& console = Console();
    ConsoleVariable open("open_var", 0, 1);
    console.ExecuteScriptLine("open_var 9");
    // Script lines wait in a queue. Run here, the line sets 9 before the second declaration, whose
    // default of 0 must not replace it because the flag 1 is given.
    console.RunQueue();
    ConsoleVariable again("open_var", 0, 1);
    EXPECT_EQ(again.get_IntValue(), 9);

    // A script value set before a developer-only declaration does not survive it.
    auto early = GameVariable::CreateInt(9, false);
    console.AddVariable("dev_var", early);
    ConsoleVariable dev("dev_var", 4);
    EXPECT_EQ(dev.get_IntValue(), 4);
    EXPECT_EQ(dev.get_Record()->get_Flags(), 0);
}

TEST_F(ConsoleVariableTest, ATextDefaultParsesIntoTheExistingKind) {
    Console();
    ConsoleVariable number("kind_var", 12);
    // The record stays an integer; "letters" does not parse as one, so the value becomes 0 instead
    // of keeping 12.
    ConsoleVariable text("kind_var", "letters");
    EXPECT_EQ(text.get_Record()->get_Kind(), GameVariable::KindInt);
    EXPECT_EQ(number.get_IntValue(), 0);
    ConsoleVariable fresh("text_var", "hello", 1);
    EXPECT_EQ(fresh.get_StringValue(), "hello");
    EXPECT_EQ(fresh.get_IntValue(), 0);
    EXPECT_FLOAT_EQ(fresh.get_FloatValue(), 0.0f);
    ConsoleVariable flagged("flagged", ConsoleVariable::Flags{1});
    EXPECT_EQ(flagged.get_Record()->get_Flags(), 1);
    EXPECT_EQ(flagged.get_IntValue(), 0);
}

TEST_F(ConsoleVariableTest, ReadsConvertBetweenKinds) {
    Console();
    ConsoleVariable v("conv", 0, 1);
    struct Case {
        float set;
        int asInt;
        std::string asText;
    };
    // Conversion to int cuts toward zero: -2.9 gives -2, where rounding down would give -3.
    const Case cases[] = {{2.9f, 2, "2.9"}, {-2.9f, -2, "-2.9"}, {5.0f, 5, "5"}};
    for (const Case& c : cases) {
        v.SetFloat(c.set);
        EXPECT_EQ(v.get_IntValue(), c.asInt);
        EXPECT_EQ(v.get_StringValue(), c.asText);
    }
    v.SetInt(3);
    EXPECT_FLOAT_EQ(v.get_FloatValue(), 3.0f);
    EXPECT_EQ(v.get_StringValue(), "3");
}

TEST_F(ConsoleVariableTest, CommandsRegisterWithTheConsoleAndPrintReachesIt) {
    DevConsole& console = Console();
    int runs = 0;
    ConsoleCommand command("declared", "a declared command",
                           ConsoleCommandHandler([&](const std::string&, const std::vector<std::string>& words) {
                               runs += static_cast<int>(words.size());
                           }),
                           true);
    // Registered second with an empty handler; the run below still reaches the first one, which
    // adds its word count, 3 for "declared a b" with the name included.
    ConsoleCommand duplicate("declared", "again", ConsoleCommandHandler());
    EXPECT_EQ(duplicate.get_Help(), "again");  // the declaration keeps its own values
    console.ExecuteLine("declared a b");
    EXPECT_EQ(runs, 3);
    ConsoleCommandContext::Print("through the context");
    EXPECT_EQ(console.get_OutputLines().back(), "through the context");
}

TEST(ConsoleVariableWithoutPlayerTest, ParsersFollowTheIntegerAndFloatRules) {
    EXPECT_EQ(GameVariable::TryParseInt(" -42 "), -42);
    EXPECT_FALSE(GameVariable::TryParseInt("4x2").has_value());
    // Beyond the 32-bit maximum of 2147483647: refused, not wrapped.
    EXPECT_FALSE(GameVariable::TryParseInt("99999999999").has_value());
    EXPECT_FALSE(GameVariable::TryParseInt("").has_value());
    EXPECT_FLOAT_EQ(*GameVariable::TryParseFloat("1,000.5"), 1000.5f);
    EXPECT_FLOAT_EQ(*GameVariable::TryParseFloat("(2)"), -2.0f);
    EXPECT_FLOAT_EQ(*GameVariable::TryParseFloat("1e3"), 1000.0f);
    EXPECT_FALSE(GameVariable::TryParseFloat("nan").has_value());
    EXPECT_FALSE(GameVariable::TryParseFloat("abc").has_value());
}

}  // namespace
