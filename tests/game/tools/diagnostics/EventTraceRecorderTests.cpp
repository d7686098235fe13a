/*
 * Checks a recorder that buffers events as JSON lines and writes them in batches to a UTF-16 file
 * on another thread. Boot writes the start-up script that decides whether the file is opened, Log
 * fills the buffer, and stepped frames start the writes. StepUntil waits for the thread to finish
 * before Lines reads the file back. Static hooks slow writes down, make them fail or limit what is
 * kept, and the base fixture resets them after each test.
 */
#include "game/tools/diagnostics/EventTraceRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "support/RootServices.h"

namespace {

using engine::Application;
using engine::File;
using engine::Path;
using engine::JSONObject;
using engine::Ref;
using game::EventTraceRecorder;
using game::GameRoot;

class EventTraceRecorderTest : public gametest::DiagnosticsTest {
protected:
    engine::testing::TempDir dir;

    // Boots the root with the trace switched on (or not) by the start-up script.
    EventTraceRecorder& Boot(bool traceOn) {
        // The trace file is created inside this folder during boot, so the folder has to exist by
        // then.
        std::filesystem::create_directories(dir / "assets");
        Application::SetAssetsDirectory(dir / "assets");
        Application::SetDataDirectory(dir / "user");
        File::WriteAllText(Path::Combine(Application::persistentDataPath(), "console.cfg"), traceOn ? "set trace_events 1\n" : "");
        BootWithSampler();
        return *testsupport::RootManager<EventTraceRecorder>();
    }
    std::string TracePath() const { return dir / "assets/EventTrace.json"; }
    // Reads the whole file again on each call, so call it when no write is running. A missing file
    // gives an empty list too, so an empty result does not prove that the file exists.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        if (!File::Exists(TracePath())) return lines;
        std::istringstream in(engine::Encoding::UTF16LE_GetString(File::ReadAllBytes(TracePath())));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Steps 10 ms frames until the condition holds (the write runs on another thread).
    bool StepUntil(const std::function<bool()>& condition) {
        // The limit is real time, while the frames advance game time by 10 ms each. The condition
        // is tested before the first step, so one that already holds costs no frame. On timeout
        // the result is false, which callers turn into a test failure.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step(1, 0.01f);
            // Simulated frames run far faster than real ones; the pause gives the writing thread
            // time to get on.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void Log(EventTraceRecorder& r, const std::string& name) { r.LogEvent(name, nullptr, Ref<engine::Object>()); }
};

TEST_F(EventTraceRecorderTest, OffAtStartMeansNoFileForTheWholeRun) {
    EventTraceRecorder& recorder = Boot(false);
    EXPECT_FALSE(recorder.get_IsActive());
    std::shared_ptr<game::GameVariable> variable;
    ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(EventTraceRecorder::kSwitchName, variable));
    variable->SetInt(1);  // switching it on later does not open a file
    // Active follows the switch and open follows the file, so here the first is true while the
    // second stays false.
    EXPECT_TRUE(recorder.get_IsActive());
    Log(recorder, "late");
    // 20 frames of 0.01 s make 0.2 s, four times the flush interval, so a write would have had
    // time to start.
    Step(20, 0.01f);
    EXPECT_FALSE(recorder.get_IsOpen());
    EXPECT_FALSE(File::Exists(TracePath()));
}

TEST_F(EventTraceRecorderTest, LinesAreCompactJsonInUtf16WithoutAByteOrderMark) {
    std::filesystem::create_directories(dir / "assets");
    // Old content shows that the start replaces the file and does not append to it.
    File::WriteAllText(TracePath(), "an earlier run");
    EventTraceRecorder& recorder = Boot(true);
    ASSERT_TRUE(recorder.get_IsOpen());
    EXPECT_TRUE(File::ReadAllBytes(TracePath()).empty());  // recreated at start

    Step(3, 0.01f);
    // Both events are logged before another Step, so both lines must carry this frame number.
    const int frame = engine::Time::frameCount();
    // The é lies outside ASCII and shows that names survive the way through UTF-16.
    auto context = engine::GameObject::Create("Gate é");
    recorder.LogEvent("opened", nullptr, Ref<engine::Object>(context));
    JSONObject data(JSONObject::OBJECT);
    data.AddField("fps", 42.5f);
    recorder.LogEvent("fps", &data, Ref<engine::Object>());
    // Both halves are needed: the count reaches 1 as soon as the write begins, and "not writing"
    // is also true before it begins.
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() == 1 && !recorder.get_IsWriting(); }));

    const engine::Bytes bytes = File::ReadAllBytes(TracePath());
    ASSERT_GE(bytes.size(), 2u);
    // In little-endian UTF-16 the brace is the bytes 7B 00. A byte order mark would put FF FE
    // here.
    EXPECT_EQ(bytes[0], '{');
    EXPECT_EQ(bytes[1], 0);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"frame\":" + std::to_string(frame) + ",\"object\":\"Gate é\",\"event\":\"opened\"}");
    EXPECT_EQ(lines[1], "[" + std::to_string(frame) + ",\"<none>\",\"fps\",{\"fps\":42.5}]");
}

TEST_F(EventTraceRecorderTest, EventsWithinTheFlushIntervalGoOutInOneWrite) {
    EventTraceRecorder& recorder = Boot(true);
    for (int i = 0; i < 10; ++i) Log(recorder, "e" + std::to_string(i));
    Step(1, 0.01f);
    EXPECT_EQ(recorder.get_WritesStarted(), 0);  // 0.05 s have not passed since the start
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() == 1 && !recorder.get_IsWriting(); }));
    // Another 0.1 s passes, twice the flush interval, but the buffer is empty.
    Step(10, 0.01f);
    EXPECT_EQ(recorder.get_WritesStarted(), 1);  // nothing new: no write
    ASSERT_EQ(Lines().size(), 10u);
    EXPECT_NE(Lines()[9].find("\"e9\""), std::string::npos);
}

TEST_F(EventTraceRecorderTest, EventsLoggedDuringAWriteWaitForTheNextBatch) {
    EventTraceRecorder& recorder = Boot(true);
    // The delay keeps the first write in progress long enough for the second event to arrive
    // during it.
    EventTraceRecorder::DelayWritesForTests(150);
    Log(recorder, "first");
    ASSERT_TRUE(StepUntil([&] { return recorder.get_IsWriting(); }));
    Log(recorder, "second");
    Step(10, 0.01f);
    EXPECT_EQ(recorder.get_WritesStarted(), 1);  // one write at a time
    EXPECT_GT(recorder.get_BufferedChars(), 0u);
    EventTraceRecorder::DelayWritesForTests(0);
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() == 2 && !recorder.get_IsWriting(); }));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("first"), std::string::npos);
    EXPECT_NE(lines[1].find("second"), std::string::npos);
}

TEST_F(EventTraceRecorderTest, AFailedWriteKeepsItsBatchForTheNextWrite) {
    EventTraceRecorder& recorder = Boot(true);
    // Only the next write fails. It still counts as started, so the retry below is number 2.
    EventTraceRecorder::FailWritesForTests(1);
    Log(recorder, "kept");
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() == 1 && !recorder.get_IsWriting(); }));
    Step(2, 0.01f);  // the failure is noticed and logged on the main thread
    EXPECT_NE(recorder.get_LastError().find("write failed"), std::string::npos);
    EXPECT_TRUE(engine::Debug::Contains("write failed"));
    EXPECT_TRUE(Lines().empty());
    Log(recorder, "after");
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() == 2 && !recorder.get_IsWriting(); }));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
    EXPECT_NE(lines[1].find("after"), std::string::npos);
    // The kept batch went out ahead of the new event, and after the successful write nothing is
    // held back.
    EXPECT_EQ(recorder.get_KeptBytes(), 0u);
}

TEST_F(EventTraceRecorderTest, WritesThatKeepFailingKeepOnlyTheNewestWholeLines) {
    EventTraceRecorder& recorder = Boot(true);
    // A line here takes some 100 bytes in UTF-16, so 400 bytes hold only a handful of the 40
    // events. The failure count is set higher than the loop uses up, so no write gets through
    // until it is cleared.
    EventTraceRecorder::LimitKeptBytesForTests(400);
    EventTraceRecorder::FailWritesForTests(1000);
    for (int i = 0; i < 40; ++i) {
        // Read before logging, so the wait ends only after a write that started later than this
        // event.
        const int before = recorder.get_WritesStarted();
        Log(recorder, "event" + std::to_string(i));
        ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() > before && !recorder.get_IsWriting(); }));
    }
    EXPECT_TRUE(Lines().empty());
    EventTraceRecorder::FailWritesForTests(0);
    Log(recorder, "last");
    const int before = recorder.get_WritesStarted();
    ASSERT_TRUE(StepUntil([&] { return recorder.get_WritesStarted() > before && !recorder.get_IsWriting(); }));
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 12u) << "the oldest lines went";
    EXPECT_NE(lines.back().find("last"), std::string::npos);
    // The newest failed event sits right before the successful one, so trimming took lines from
    // the old end.
    EXPECT_NE(lines[lines.size() - 2].find("event39"), std::string::npos);
    // Trimming has to cut at line ends: a line cut in half would not parse.
    for (const std::string& line : lines) {
        std::unique_ptr<JSONObject> parsed;
        EXPECT_TRUE(JSONObject::TryParse(line, parsed)) << "a whole line: " << line;
    }
}

TEST_F(EventTraceRecorderTest, ShuttingDownWaitsForTheWriteAndFlushesTheRest) {
    EventTraceRecorder& recorder = Boot(true);
    EventTraceRecorder::DelayWritesForTests(150);
    Log(recorder, "in flight");
    ASSERT_TRUE(StepUntil([&] { return recorder.get_IsWriting(); }));
    Log(recorder, "buffered");
    // Destroy takes effect during the following Step, and the recorder reference must not be used
    // after that. The file is then read without waiting, so the shutdown itself must have finished
    // the running write and flushed the buffer.
    engine::Object::Destroy(GameRoot::get_Instance()->gameObject());
    Step(1, 0.01f);  // the root goes: its managers shut down
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("in flight"), std::string::npos);
    EXPECT_NE(lines[1].find("buffered"), std::string::npos);
}

TEST_F(EventTraceRecorderTest, ASecondShutDownAndLaterEventsDoNothing) {
    EventTraceRecorder& recorder = Boot(true);
    Log(recorder, "one");
    // No frame has run yet, so "one" can reach the file only because Close flushes the buffer
    // itself.
    recorder.Close();
    EXPECT_FALSE(recorder.get_IsOpen());
    Log(recorder, "ignored");
    recorder.Close();
    // Gives an event wrongly accepted after Close the time to show up as a second line.
    Step(10, 0.01f);
    ASSERT_EQ(Lines().size(), 1u);
}

TEST_F(EventTraceRecorderTest, AFileThatCannotBeCreatedLeavesTheRecorderOff) {
    // Opening a directory for writing fails. The script still switches the trace on, so it is the
    // failed file and not the switch that leaves the recorder closed.
    std::filesystem::create_directories(TracePath());  // a folder where the file should go
    EventTraceRecorder& recorder = Boot(true);
    EXPECT_FALSE(recorder.get_IsOpen());
    EXPECT_NE(recorder.get_LastError().find("cannot create"), std::string::npos);
    Log(recorder, "dropped");
    // Without a file nothing would ever drain the buffer, so events must be dropped and not
    // collected.
    EXPECT_EQ(recorder.get_BufferedChars(), 0u);
    Step(10, 0.01f);
}

}  // namespace
