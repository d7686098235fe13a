// Scene loading beside parsing the same JSON text alone, and prefab instantiation beside both
// parsing and loading the same objects from their text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "SceneBenchContent.h"

namespace {

using namespace engine;
using namespace benchscene;

void BM_SceneLoad10k(benchmark::State& state) {
    // Built once outside the loop, so making the text is not timed.
    const std::string text = MakeSceneText(10000);
    Player player;
    for (auto _ : state) {
        BuiltContent built = SceneFile::Load(text, "bench.scene.json");
        // Teardown is left out of the time, but it has to happen in every pass, or the next load
        // would add 10,000 objects beside the last ones.
        state.PauseTiming();
        DestroyAll(built.roots);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoad10k)->Unit(benchmark::kMillisecond);

void BM_SceneParseOnly10k(benchmark::State& state) {
    const std::string text = MakeSceneText(10000);
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_SceneParseOnly10k)->Unit(benchmark::kMillisecond);

// A prefab of 51 objects: the five groups of ten of MakeSceneText(50) under one root object.
std::string MakePrefabText() {
    std::string prefab = MakeSceneText(50);
    // The 14 characters replaced are the exact opening written by MakeSceneText, newline included;
    // were that to change, find would return npos and replace would throw std::out_of_range. Id 0
    // is free for the root because the other ids start at 1.
    prefab.replace(prefab.find("{\"objects\": [\n"), 14, "{\"objects\": [\n{\"id\": 0, \"name\": \"Root\"},\n");
    for (int root = 1; root <= 50; root += 10) {
        // Group heads are objects 1, 11, 21, 31 and 41, the ones written without a parent. The
        // comma after the id and the closing quote after the name keep 1 from matching 11.
        const std::string head = "{\"id\": " + std::to_string(root) + ", \"name\": \"Object " + std::to_string(root) + "\"";
        prefab.replace(prefab.find(head), head.size(), head + ", \"parent\": 0");
    }
    return prefab;
}

void BM_PrefabInstantiate50x1000(benchmark::State& state) {
    const std::string prefab = MakePrefabText();
    Player player;
    Ref<GameObject> tmpl = Prefabs::LoadTemplate(prefab, "bench.prefab.json");
    std::vector<Ref<GameObject>> copies;
    // clear() keeps this capacity, so the push_back calls don't reallocate inside the timed part.
    copies.reserve(1000);
    for (auto _ : state) {
        // One pass makes 51,000 objects, 51 for each copy.
        for (int i = 0; i < 1000; ++i) copies.push_back(Object::Instantiate(tmpl));
        state.PauseTiming();
        DestroyAll(copies);
        copies.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrefabInstantiate50x1000)->Unit(benchmark::kMillisecond);

// The same 51 objects, 1000 times, loaded from the prefab's text as a scene.
void BM_PrefabLoad50x1000(benchmark::State& state) {
    const std::string prefab = MakePrefabText();
    Player player;
    std::vector<Ref<GameObject>> roots;
    // The text has a single object without a parent, so each load adds one root and 1000 slots are
    // enough.
    roots.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            BuiltContent built = SceneFile::Load(prefab, "bench.prefab.json");
            roots.insert(roots.end(), built.roots.begin(), built.roots.end());
        }
        state.PauseTiming();
        DestroyAll(roots);
        roots.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrefabLoad50x1000)->Unit(benchmark::kMillisecond);

void BM_PrefabParseOnly50x1000(benchmark::State& state) {
    const std::string text = MakePrefabText();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_PrefabParseOnly50x1000)->Unit(benchmark::kMillisecond);

}  // namespace
