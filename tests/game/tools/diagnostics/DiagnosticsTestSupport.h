/*
 * Lays the common ground for tests that need a booted game root. SetUp fixes the timing,
 * BootWithSampler swaps the prefab factory and activates a root, and TearDown replaces that
 * factory and resets class-wide settings for the next test. Manager and Sampler dereference what
 * the root created, so they may be used only after booting.
 */
#pragma once
// A running player with a game root whose root prefab carries the game manager and the
// frame-rate sampler, and the clean-up of the diagnostics' class-wide settings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Http.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/tools/diagnostics/AnalyticsReporter.h"
#include "game/core/DebugLog.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace gametest {

// One statistics record: its names, sample count and the five bucket sums.
inline game::PlayStats StatsRecord(const std::string& level, const std::string& object, int total, int a60, int a30, int a20,
                                   int a12, int b12) {
    // The total is stored as given; it is neither summed from the buckets nor checked against
    // them.
    game::PlayStats r;
    r.levelName = level;
    r.objectName = object;
    r.total = total;
    r.atLeast60 = a60;
    r.atLeast30 = a30;
    r.atLeast20 = a20;
    r.atLeast12 = a12;
    r.below12 = b12;
    return r;
}

class DiagnosticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        // Lets a test step frames of up to a second without the delta time being capped.
        engine::Time::set_maximumDeltaTime(1.0f);
        engine::QualitySettings::set_vSyncCount(0);
    }
    void TearDown() override {
        // The base runs first, so whatever shuts down inside it still meets the settings the test
        // ran with.
        testsupport::EngineTest::TearDown();
        // Installs plain cloning in place of the factory from BootWithSampler, which ignores its
        // prefab and holds on to addMore with all it captured. A null prefab gives a null object.
        game::GameRoot::prefabInstantiator() = [](const engine::Ref<engine::GameObject>& prefab) {
            return prefab ? engine::Object::Instantiate(engine::Ref<engine::Object>(prefab)) : engine::Ref<engine::Object>();
        };
        game::FrameRateMonitor::links() = {};
        game::FrameRateMonitor::set_LowPerformanceMode(false);
        // These hooks are static: a failure count or delay left over would hit the writes of the
        // next test.
        game::EventTraceRecorder::FailWritesForTests(0);
        game::EventTraceRecorder::DelayWritesForTests(0);
        game::EventTraceRecorder::LimitKeptBytesForTests(0);
        game::DebugLog::ClearBuffer();
        game::DebugLog::set_LoggingEnabled(true);
        engine::Debug::set_isDebugBuild(true);
        engine::Http::ResetForTests();
        engine::Application::ResetForTests();
    }

    // The root, with one root prefab instance carrying the game manager, the sampler and what
    // addMore adds.
    engine::Ref<game::GameRoot> BootWithSampler(
        std::function<void(const engine::Ref<engine::GameObject>&)> addMore = {}) {
        // addMore is captured by value because the factory outlives this call. The prefab passed
        // in is ignored, so the entry pushed below only serves to trigger one call.
        game::GameRoot::prefabInstantiator() = [addMore](const engine::Ref<engine::GameObject>&) -> engine::Ref<engine::Object> {
            engine::Ref<engine::GameObject> go = engine::GameObject::Create("GameManager(Clone)");
            go->AddComponent<game::GameManager>();
            go->AddComponent<game::FrameRateSampler>();
            if (addMore) addMore(go);
            return go;
        };
        engine::Ref<engine::GameObject> go = engine::GameObject::Create("GameRoot");
        // The root must not wake before its prefab list is filled, hence inactive first and active
        // last.
        go->SetActive(false);
        engine::Ref<game::GameRoot> root = go->AddComponent<game::GameRoot>();
        root->rootPrefabs().push_back(engine::GameObject::Create("GameManagerPrefab"));
        go->SetActive(true);
        return root;
    }
    static game::GameManager& Manager() { return *game::Singleton<game::GameManager>::get_Instance(); }
    static game::FrameRateSampler& Sampler() { return *testsupport::RootComponent<game::FrameRateSampler>(); }
};

}  // namespace gametest
