/*
 * Exercises the log front end against the entries that the engine's Debug records, checking what
 * reaches those entries, what stays in the line buffer and when neither changes. The entries, the
 * buffer and the two switches (debug build and logging enabled) are static, so they outlive a
 * single test, and the fixture clears them before and restores them after. Lines travel from
 * AppendLine to the buffer, and FlushBuffer copies the buffer to the entries.
 */
#include "game/core/DebugLog.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"

namespace {

using engine::Debug;
using game::DebugLog;

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::ClearEntries();
        DebugLog::ClearBuffer();
    }
    void TearDown() override {
        // Both switches go back on before the clear, because ClearBuffer leaves the buffer alone
        // while either of them is off.
        Debug::set_isDebugBuild(true);
        DebugLog::set_LoggingEnabled(true);
        DebugLog::ClearBuffer();
    }
};

TEST_F(DebugLogTest, ThePlainEntryPointsAndSwitchesDoNothing) {
    DebugLog::Log("a");
    DebugLog::LogAlternate("b");
    DebugLog::LogWithFlag("c", true);
    DebugLog::LogValue(42);
    EXPECT_EQ(DebugLog::PassThroughD("d"), "d");
    EXPECT_TRUE(Debug::Entries().empty());
    // Checked at compile time, so the switches have to stay constant expressions that are false.
    static_assert(!DebugLog::IsSwitchA() && !DebugLog::IsSwitchB() && !DebugLog::IsSwitchC() && !DebugLog::IsSwitchD());
}

// A named function gives the caller line a name that the tests can search for.
void CallingFunction() { DebugLog::LogWithCaller("hello"); }

TEST_F(DebugLogTest, TheCallerLineNamesTheCallerInADebugBuild) {
    CallingFunction();
    ASSERT_EQ(Debug::Entries().size(), 1u);
    const std::string& line = Debug::Entries()[0].message;
    EXPECT_NE(line.find("CallingFunction"), std::string::npos);
    EXPECT_NE(line.find("hello"), std::string::npos);
    EXPECT_NE(line.find("frame"), std::string::npos);
}

TEST_F(DebugLogTest, TheBufferCollectsLinesAndFlushesWithoutEmptying) {
    DebugLog::FlushBuffer();  // empty: nothing written
    EXPECT_TRUE(Debug::Entries().empty());
    DebugLog::AppendLine("one");
    DebugLog::AppendLine("two");
    EXPECT_EQ(DebugLog::get_Buffer(), "one\ntwo\n");
    DebugLog::FlushBuffer();
    ASSERT_EQ(Debug::Entries().size(), 1u);
    EXPECT_EQ(Debug::Entries()[0].message, "one\ntwo\n");
    EXPECT_EQ(DebugLog::get_Buffer(), "one\ntwo\n");
    DebugLog::ClearBuffer();
    EXPECT_EQ(DebugLog::get_Buffer(), "");
}

TEST_F(DebugLogTest, AReleaseBuildOrDisabledLoggingWritesNothing) {
    // Variant 0 is a release build with logging enabled, variant 1 a debug build with logging
    // disabled; either one alone is enough to stop output.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        // Appended while both switches are on. Finding exactly "kept\n" later proves two things:
        // "more" was not added, and ClearBuffer did not empty the buffer.
        DebugLog::AppendLine("kept");
        Debug::ClearEntries();
        Debug::set_isDebugBuild(variant == 1);
        DebugLog::set_LoggingEnabled(variant == 0);
        EXPECT_FALSE(DebugLog::IsLoggingEnabled());
        CallingFunction();
        DebugLog::AppendLine("more");
        DebugLog::FlushBuffer();
        DebugLog::ClearBuffer();
        EXPECT_TRUE(Debug::Entries().empty());
        EXPECT_EQ(DebugLog::get_Buffer(), "kept\n");
        // Without turning both on again, the clear below would do nothing and variant 1 would
        // start with the old "kept" line.
        Debug::set_isDebugBuild(true);
        DebugLog::set_LoggingEnabled(true);
        DebugLog::ClearBuffer();
    }
}

TEST_F(DebugLogTest, TheLineBufferKeepsTheNewestWholeLines) {
    const std::string line(100, 'x');
    for (int i = 0; i < 2000; ++i) DebugLog::AppendLine(line + std::to_string(i));
    const std::string& buffer = DebugLog::get_Buffer();
    EXPECT_LE(buffer.size(), DebugLog::kMaxBufferChars);
    // A line takes 102 to 105 characters: 100 x's, one to four digits and a newline. Dropping
    // whole old lines therefore leaves a gap of about one line, well under 200.
    EXPECT_GT(buffer.size(), DebugLog::kMaxBufferChars - 200);
    EXPECT_EQ(buffer.compare(0, 100, line), 0) << "starts with a whole line";
    EXPECT_NE(buffer.find(line + "1999\n"), std::string::npos);
    // A line longer than the whole buffer keeps its end.
    DebugLog::AppendLine(std::string(DebugLog::kMaxBufferChars + 10, 'y') + "end");
    // The text with its newline is 14 characters over the limit, so 14 leading y's go along with
    // all the older lines.
    EXPECT_EQ(DebugLog::get_Buffer().size(), DebugLog::kMaxBufferChars);
    EXPECT_EQ(DebugLog::get_Buffer().substr(DebugLog::kMaxBufferChars - 4), "end\n");
}

}  // namespace
