// The demo level's frame with its two characters (the girl and the fox, from their spawn points,
// a pad joined, both standing) beside the same level with the two switched off: what the two
// characters cost per frame. The frame with both is measured twice, with the motors resting
// while they stand and with every motor step a full one, and each counts its physics queries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "DemoLevelRun.h"

namespace {

using namespace engine;

using benchdemo::kDelta;

// The level loaded and settled.
class DemoLevel {
public:
    explicit DemoLevel(bool withCharacters)
        : run_([](const std::string&) { return SceneManager::LoadLevelNow(0); }), ok_(run_.ok()) {
        const Ref<game::GirlAnimController> girl =
            game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        const Ref<game::FoxAnimController> fox =
            game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        ok_ = ok_ && girl && fox;
        if (ok_ && !withCharacters) {
            girl->gameObject()->SetActive(false);
            fox->gameObject()->SetActive(false);
        }
        run_.player().Run(10, kDelta);
    }
    bool ok() const { return ok_; }
    void Frame() { run_.Frame(); }
    ScriptedInput& input() { return run_.input(); }

private:
    benchdemo::DemoLevelRun run_;
    bool ok_ = false;
};

void RunFrames(benchmark::State& state, bool withCharacters, bool rest = true) {
    game::CharacterMotor::set_RestEnabled(rest);
    DemoLevel level(withCharacters);
    if (!level.ok()) {
        game::CharacterMotor::set_RestEnabled(true);
        state.SkipWithError("the demo level or its two characters did not load");
        return;
    }
    const uint64_t queries = Physics::queryCount();
    for (auto _ : state) level.Frame();
    state.counters["queries"] =
        benchmark::Counter(double(Physics::queryCount() - queries), benchmark::Counter::kAvgIterations);
    game::CharacterMotor::set_RestEnabled(true);
}

// One frame of the demo level with both characters.
void BM_DemoCharactersFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_DemoCharactersFrame)->Unit(benchmark::kMicrosecond);

// The same frame with every motor step a full one (no rest).
void BM_DemoCharactersFrameNoRest(benchmark::State& state) { RunFrames(state, true, false); }
BENCHMARK(BM_DemoCharactersFrameNoRest)->Unit(benchmark::kMicrosecond);

// The girl walking under player 1's stick, turning every 150 frames (2.5 s: right, then back
// left), the fox following her: the frame with both characters on the move.
void BM_DemoWalkingFrame(benchmark::State& state) {
    DemoLevel level(true);
    if (!level.ok()) {
        state.SkipWithError("the demo level or its two characters did not load");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame % 150 == 0) level.input().SetJoystickAxis(1, 0, frame % 300 == 0 ? 1.0f : -1.0f);
        level.Frame();
        ++frame;
    }
    level.input().SetJoystickAxis(1, 0, 0.0f);
}
BENCHMARK(BM_DemoWalkingFrame)->Unit(benchmark::kMicrosecond);

// The same level and frame with the two characters switched off.
void BM_DemoLevelWithoutCharactersFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_DemoLevelWithoutCharactersFrame)->Unit(benchmark::kMicrosecond);

// The level without the two, with every motor step a full one (the other motors stay).
void BM_DemoLevelWithoutCharactersFrameNoRest(benchmark::State& state) { RunFrames(state, false, false); }
BENCHMARK(BM_DemoLevelWithoutCharactersFrameNoRest)->Unit(benchmark::kMicrosecond);

}  // namespace
// A fixed number of frames (TANDEM_BENCH_FRAMES), for counting instructions under callgrind:
// two counts with different frame numbers give the cost of a frame without the level's set-up.
namespace {
const bool kFixedFramesRegistered = [] {
    const char* frames = std::getenv("TANDEM_BENCH_FRAMES");
    if (frames == nullptr || std::atoi(frames) <= 0) return false;
    benchmark::RegisterBenchmark("BM_DemoCharactersFixedFrames", BM_DemoCharactersFrame)->Iterations(std::atoi(frames));
    benchmark::RegisterBenchmark("BM_DemoLevelWithoutCharactersFixedFrames", BM_DemoLevelWithoutCharactersFrame)
        ->Iterations(std::atoi(frames));
    benchmark::RegisterBenchmark("BM_DemoWalkingFixedFrames", BM_DemoWalkingFrame)->Iterations(std::atoi(frames));
    return true;
}();
}  // namespace
