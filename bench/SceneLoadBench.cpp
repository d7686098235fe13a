// Scene loading beside parsing the same text: into nlohmann's tree (the baseline), and a SAX
// pass that builds nothing (the floor of any loader).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneFile.h"
#include "SceneBenchContent.h"

namespace {

using namespace engine;
using namespace benchscene;

constexpr int kObjects = 10000;

const std::string& SceneText() {
    static const std::string text = MakeSceneText(kObjects);
    return text;
}

// The whole load from text: read, build, fields and references, activate.
void BM_LoadScene10k(benchmark::State& state) {
    Player player;
    for (auto _ : state) {
        BuiltContent built = SceneFile::Load(SceneText(), "bench.scene.json");
        benchmark::DoNotOptimize(built.roots.data());
        state.PauseTiming();
        DestroyAll(built.roots);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond);

// Baseline: the same text into nlohmann's tree, with the loader's options (comments allowed).
void BM_LoadBaselineParseTree10k(benchmark::State& state) {
    for (auto _ : state) {
        Json doc = Json::parse(SceneText(), nullptr, true, /*ignore_comments=*/true);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_LoadBaselineParseTree10k)->Unit(benchmark::kMillisecond);

// Floor: a SAX pass over the same text that builds nothing.
void BM_LoadFloorSaxOnly10k(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Json::accept(SceneText(), /*ignore_comments=*/true));
}
BENCHMARK(BM_LoadFloorSaxOnly10k)->Unit(benchmark::kMillisecond);

// A scene already parsed into a tree (the asynchronous load's path): build and activate.
void BM_LoadSceneFromTree10k(benchmark::State& state) {
    Player player;
    const Json doc = Json::parse(SceneText(), nullptr, true, true);
    for (auto _ : state) {
        BuiltContent built = SceneFile::Build(doc, "bench.scene.json");
        built.Activate();
        benchmark::DoNotOptimize(built.roots.data());
        state.PauseTiming();
        DestroyAll(built.roots);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFromTree10k)->Unit(benchmark::kMillisecond);

}  // namespace
