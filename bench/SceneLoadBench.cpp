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

namespace {

using namespace engine;

class LoadBody : public MonoBehaviour {
    ENGINE_COMPONENT(LoadBody, MonoBehaviour)
public:
    float mass = 1;
    Vector3 velocity;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("mass", mass);
        r.Field("velocity", velocity);
    }
};
class LoadLink : public MonoBehaviour {
    ENGINE_COMPONENT(LoadLink, MonoBehaviour)
public:
    Ref<GameObject> target;
    Ref<LoadBody> body;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("target", target);
        r.Field("body", body);
    }
};
class LoadTag : public MonoBehaviour {
    ENGINE_COMPONENT(LoadTag, MonoBehaviour)
public:
    std::string label;
    std::vector<int> values;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("label", label);
        r.Field("values", values);
    }
};

constexpr int kObjects = 10000;

// `count` objects, each under the one before it in groups of ten, with three components.
std::string MakeSceneText(int count) {
    std::string s = "{\"objects\": [\n";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) s += ",\n";
        const int root = ((i - 1) / 10) * 10 + 1;
        s += "{\"id\": " + std::to_string(i) + ", \"name\": \"Object " + std::to_string(i) + "\"";
        if (i != root) s += ", \"parent\": " + std::to_string(i - 1);
        s += ", \"transform\": {\"position\": [" + std::to_string(i % 17) + ", 1, 0], \"rotation\": [0, 0, 15]}";
        s += ", \"components\": [{\"type\": \"LoadBody\", \"fields\": {\"mass\": 2.5, \"velocity\": [1, 0, 0]}}";
        s += ", {\"type\": \"LoadLink\", \"fields\": {\"target\": {\"ref\": " + std::to_string(root) +
             "}, \"body\": {\"ref\": " + std::to_string(i) + "}}}";
        s += ", {\"type\": \"LoadTag\", \"fields\": {\"label\": \"thing\", \"values\": [1, 2, 3]}}]}";
    }
    return s + "\n]}";
}

const std::string& SceneText() {
    static const std::string text = MakeSceneText(kObjects);
    return text;
}

void DestroyAll(const std::vector<Ref<GameObject>>& roots) {
    for (auto& r : roots) Object::DestroyImmediate(r);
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
