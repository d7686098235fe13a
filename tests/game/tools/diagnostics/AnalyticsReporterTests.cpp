/*
 * Drives frame-rate samples into a shared histogram and checks the two consumers that turn them
 * into per-checkpoint results: a recorder that keeps a table in memory and a reporter that sends
 * an analytics hit. Play fills the histogram by stepping frames, and Checkpoint dispatches the
 * event that makes a consumer read it. Reading also empties the histogram, so every checkpoint
 * covers just the frames since the previous one, and when both consumers listen, the first to hear
 * the event leaves nothing for the second.
 */
#include "game/tools/diagnostics/AnalyticsReporter.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/io/Handheld.h"
#include "engine/io/LoopbackHttpServer.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "kits/analytics/Analytics.h"
#include "support/RootServices.h"

namespace {

using engine::Application;
using game::AnalyticsReporter;
using game::EventManager;
using game::FrameRateStatsRecorder;
using game::GameEventId;
using game::PlayStats;

class AnalyticsReporterTest : public gametest::DiagnosticsTest {
protected:
    // The name given to the object becomes the checkpoint's name in records and hits, since the
    // event carries the object itself and no separate text.
    void Checkpoint(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        testsupport::Bus()->Dispatch(GameEventId::CheckpointReached, go, nullptr);
    }
    // Steps frames of dt seconds, each giving one sample of 1/dt frames per second. The state is
    // set first because the tests expect samples from playing frames, and it stays Playing after
    // the call.
    void Play(int frames, float dt) {
        Manager().set_StateDirect(game::PlayState::Playing);
        Step(frames, dt);
    }
};

TEST_F(AnalyticsReporterTest, TheRecorderKeepsOneRecordPerLevelAndCheckpoint) {
    BootWithSampler();
    FrameRateStatsRecorder* recorder = game::AddRootManager<FrameRateStatsRecorder>();
    ASSERT_NE(recorder, nullptr);
    Checkpoint("Start");  // nothing played yet: nothing recorded
    EXPECT_EQ(recorder->get_Count(), 0);

    // One batch for each band: 100, 45, 25, 15 and 10 frames per second, in 10 + 20 + 5 + 4 + 1 =
    // 40 frames. The unequal counts would expose two swapped bands.
    Play(10, 1.0f / 100.0f);
    Play(20, 1.0f / 45.0f);
    Play(5, 1.0f / 25.0f);
    Play(4, 1.0f / 15.0f);
    Play(1, 1.0f / 10.0f);
    EXPECT_EQ(recorder->GetCurrentStats().total, 40);
    Checkpoint("Gate");
    ASSERT_EQ(recorder->get_Count(), 1);
    EXPECT_EQ(Sampler().GetHistogram().get_Total(), 0);  // the sampler starts again
    const std::string level = Application::loadedLevelName();
    // Find gives the index of the record, or -1 when the pair of level and checkpoint is unknown.
    EXPECT_EQ(recorder->Find(level, "Gate"), 0);
    EXPECT_EQ(recorder->Find(level, "Other"), -1);
    PlayStats gate = recorder->GetRecords()[0];
    EXPECT_EQ(gate.objectName, "Gate");
    EXPECT_EQ(gate.total, 40);
    EXPECT_EQ(gate.atLeast60, 10);
    EXPECT_EQ(gate.atLeast30, 20);
    EXPECT_EQ(gate.atLeast20, 5);
    EXPECT_EQ(gate.atLeast12, 4);
    EXPECT_EQ(gate.below12, 1);
    // The bands don't accumulate: the fraction is the 30-to-60 band alone, 20 / 40 = 0.5, and
    // leaves out the 10 faster frames.
    EXPECT_FLOAT_EQ(gate.FractionAtLeast30(), 0.5f);
    EXPECT_EQ(gate.ToText(), "[" + level + " / Gate / frames 40 >=60: 0.25 >=30: 0.5 >=20: 0.125 >=12: 0.1 <12: 0.025]");

    // A checkpoint of the same name adds to its record.
    Play(60, 1.0f / 45.0f);
    Checkpoint("Gate");
    ASSERT_EQ(recorder->get_Count(), 1);
    // 20 frames from the first visit plus 60 from the second.
    EXPECT_EQ(recorder->GetRecords()[0].atLeast30, 80);

    recorder->Reset();
    EXPECT_EQ(recorder->get_Count(), 0);
    EXPECT_EQ(recorder->GetCurrentStats().total, 0);
    recorder->OnShutdown();
    // Frames are played before the checkpoint so that a recorder still listening would have
    // something to record; with an empty histogram the check below would pass either way.
    Play(5, 1.0f / 45.0f);
    Checkpoint("Gate");
    EXPECT_EQ(recorder->get_Count(), 0);  // no longer listening
}

TEST_F(AnalyticsReporterTest, AFullTableRefusesNewPairsInsteadOfOverwritingTheFirst) {
    BootWithSampler();
    FrameRateStatsRecorder* recorder = game::AddRootManager<FrameRateStatsRecorder>();
    for (int i = 0; i < FrameRateStatsRecorder::kCapacity; ++i) {
        // Every Record call needs a fresh sample, because recording empties the histogram. Adding
        // it directly avoids stepping a frame for each of the 1024 pairs.
        Sampler().GetHistogram().AddSample(45.0f);
        recorder->Record("Forest", "cp" + std::to_string(i));
    }
    ASSERT_EQ(recorder->get_Count(), 1024);
    // The table is full, so this new pair must be refused, counted and warned about once, while
    // the record at index 0 stays as it was.
    Sampler().GetHistogram().AddSample(45.0f);
    recorder->Record("Forest", "one too many");
    EXPECT_EQ(recorder->get_Count(), 1024);
    EXPECT_EQ(recorder->get_RefusedCount(), 1);
    EXPECT_EQ(recorder->GetRecords()[0].objectName, "cp0");
    EXPECT_EQ(recorder->GetRecords()[0].total, 1);
    EXPECT_EQ(recorder->Find("Forest", "one too many"), -1);
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Warning), 1);
    // Known pairs still accumulate.
    Sampler().GetHistogram().AddSample(45.0f);
    recorder->Record("Forest", "cp0");
    EXPECT_EQ(recorder->GetRecords()[0].total, 2);
}

TEST_F(AnalyticsReporterTest, CheckpointEventSendsOneHitThroughTheAnalyticsClient) {
    engine::testing::LoopbackHttpServer server;
    // The handler runs on a server thread while the test reads on its own, so both sides take this
    // lock around hits.
    std::mutex mutex;
    std::vector<std::multimap<std::string, std::string>> hits;
    server.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        hits.emplace_back(req.params.begin(), req.params.end());
        res.status = 200;
    });
    server.Start();

    // The device generation is global state, so the test puts it back to Unknown at its end.
    engine::iPhone::set_generation(engine::iPhoneGeneration::iPad3Gen);
    BootWithSampler();
    auto analyticsObject = engine::GameObject::Create("Analytics");
    kits::analytics::AnalyticsSettings settings;
    settings.trackingId = "UA-000000-1";
    settings.clientId = "test-client";
    settings.endpoint = server.Url("/collect");
    analyticsObject->AddComponent<kits::analytics::Analytics>()->Configure(settings);
    AnalyticsReporter* reporter = game::AddRootManager<AnalyticsReporter>();
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->get_DeviceGeneration(), "iPad3Gen");

    Checkpoint("Early");  // nothing played: no hit
    // 300 frames at 45 per second all land in one band, which is why ev and cm1 both read 300
    // below and the other metrics read 0.
    Play(300, 1.0f / 45.0f);
    Checkpoint("Checkpoint_01");
    EXPECT_EQ(Sampler().GetHistogram().get_Total(), 0);
    kits::analytics::AnalyticsClient* client = kits::analytics::Analytics::client();
    // The condition steps a frame on each poll, so that client work done during frames can go on
    // while the test waits. No checkpoint is dispatched here, so these frames cause no second hit.
    ASSERT_TRUE(engine::testing::WaitFor([&] {
        Step(1, 1.0f / 45.0f);
        return client->HitsDelivered() == 1;
    }));
    std::lock_guard lock(mutex);
    ASSERT_EQ(hits.size(), 1u);
    // A missing field yields a marker text, so the comparison fails with a readable value instead
    // of dereferencing the end iterator.
    auto field = [&](const std::string& k) { return hits[0].count(k) ? hits[0].find(k)->second : std::string("<none>"); };
    const std::string level = Application::loadedLevelName();
    const std::map<std::string, std::string> expected = {
        {"t", "event"}, {"ec", level},  {"ea", "Checkpoint_01"}, {"el", level},     {"ev", "300"},
        {"cd3", "iPad3Gen"}, {"cd1", level}, {"cd2", "Checkpoint_01"}, {"cm5", "0"}, {"cm1", "300"},
        {"cm2", "0"},   {"cm3", "0"},   {"cm4", "0"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(field(key), value) << key;
    engine::iPhone::set_generation(engine::iPhoneGeneration::Unknown);
}

TEST_F(AnalyticsReporterTest, WithBothInstalledTheFirstToHearTheEventTakesTheHistogram) {
    auto backend = std::make_shared<engine::ScriptedHttpBackend>();
    engine::Http::SetBackend(backend);
    BootWithSampler();
    auto analyticsObject = engine::GameObject::Create("Analytics");
    kits::analytics::AnalyticsSettings settings;
    settings.trackingId = "UA-000000-1";
    settings.endpoint = "http://collector/collect";
    analyticsObject->AddComponent<kits::analytics::Analytics>()->Configure(settings);
    // The order of these two additions decides the outcome: the recorder is installed first, hears
    // the checkpoint first and empties the histogram.
    FrameRateStatsRecorder* recorder = game::AddRootManager<FrameRateStatsRecorder>();
    AnalyticsReporter* reporter = game::AddRootManager<AnalyticsReporter>();
    Play(30, 1.0f / 45.0f);
    Checkpoint("Gate");
    EXPECT_EQ(recorder->get_Count(), 1);
    // Queued and delivered hits are added together, so a hit would show up whichever stage it had
    // reached.
    EXPECT_EQ(kits::analytics::Analytics::client()->QueuedHits() + kits::analytics::Analytics::client()->HitsDelivered(), 0u);
    EXPECT_FALSE(reporter->SendEventHit("Forest", "Gate"));  // empty histogram
    // A single sample is enough for a hit; the same call was refused just before because there was
    // none.
    Sampler().GetHistogram().AddSample(45.0f);
    EXPECT_TRUE(reporter->SendEventHit("Forest", "Gate"));
}

}  // namespace
