#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Player.h"

namespace {

using namespace engine;

constexpr int kObjects = 200;

class AnimatorBenchTicker : public MonoBehaviour {
    ENGINE_COMPONENT(AnimatorBenchTicker, MonoBehaviour)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Three layers of 40 states; each state walks on to the next by exit time with a short
// cross-fade, or jumps back by a condition, and drives a curve.
std::string BenchController() {
    std::string j = R"({"parameters": [{"name": "Speed", "type": "Float", "default": 0.5},
                                       {"name": "Back", "type": "Bool"}, {"name": "Curve", "type": "Float"}],
                        "layers": [)";
    for (int l = 0; l < 3; ++l) {
        j += std::string(l ? "," : "") + R"({"name": "L)" + std::to_string(l) + R"(", "weight": 1, "states": [)";
        for (int s = 0; s < 40; ++s) {
            std::string next = "S" + std::to_string((s + 1) % 40);
            j += std::string(s ? "," : "") + R"({"name": "S)" + std::to_string(s) +
                 R"(", "length": 0.5, "loop": true, "speedParameter": "Speed",)" +
                 (l == 0 ? R"("curves": {"Curve": [[0, 0, 1, 1], [1, 1, 1, 1]]},)" : "") +
                 R"("transitions": [{"to": "S0", "conditions": [{"parameter": "Back", "mode": "If"}], "duration": 0.1},
                                    {"to": ")" + next + R"(", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1}]})";
        }
        j += "]}";
    }
    return j + "]}";
}

struct Scene {
    std::unique_ptr<Player> player = std::make_unique<Player>();
    explicit Scene(bool withAnimators) {
        Ref<AnimatorController> c = AnimatorController::FromJson(BenchController(), "bench.controller");
        for (int i = 0; i < kObjects; ++i) {
            auto go = GameObject::Create("Actor" + std::to_string(i));
            go->AddComponent<AnimatorBenchTicker>();
            if (withAnimators) go->AddComponent<Animator>()->set_runtimeAnimatorController(c);
        }
        player->Step(1.0f / 60.0f);  // starts
    }
};

// One frame of 200 objects with an animator each: per item, an animator's frame.
void BM_AnimatorFrame(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.player->Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AnimatorFrame);

// The same objects without animators: the frame's message dispatch alone.
void BM_DispatchOnlyFrame(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.player->Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DispatchOnlyFrame);

}  // namespace

// ---- parameter reads ----

// A controller as large as the characters' (217 parameters), read at eight places spread over it.
constexpr int kParameterCount = 217;
constexpr int kReadCount = 8;

struct ParameterScene {
    std::unique_ptr<Player> player = std::make_unique<Player>();
    Ref<Animator> animator;
    std::vector<int> ids, slots;
    std::vector<float> values;  // the parameters' values, as plain code would keep them
    ParameterScene() {
        std::string j = R"({"parameters": [)";
        for (int i = 0; i < kParameterCount; ++i)
            j += std::string(i ? "," : "") + R"({"name": "Param)" + std::to_string(i) +
                 R"(", "type": "Float", "default": )" + std::to_string(i) + "}";
        j += R"(], "layers": [{"name": "Base", "states": [{"name": "Idle", "loop": true}]}]})";
        animator = GameObject::Create("Actor")->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(j, "params.controller"));
        player->Step(1.0f / 60.0f);
        for (int k = 0; k < kReadCount; ++k) {
            const int slot = (k + 1) * kParameterCount / kReadCount - 1;
            slots.push_back(slot);
            ids.push_back(Animator::StringToHash("Param" + std::to_string(slot)));
        }
        for (int i = 0; i < kParameterCount; ++i)
            values.push_back(animator->GetFloat(Animator::StringToHash("Param" + std::to_string(i))));
    }
};

// Eight float parameters read from the animator by hash: per item, one read.
void BM_AnimatorParameterRead(benchmark::State& state) {
    ParameterScene scene;
    const Animator& a = *scene.animator;
    for (auto _ : state)
        for (int k = 0; k < kReadCount; ++k) benchmark::DoNotOptimize(a.GetFloat(scene.ids[size_t(k)]));
    state.SetItemsProcessed(state.iterations() * kReadCount);
}
BENCHMARK(BM_AnimatorParameterRead);

// The same eight values read from a plain array by their slots.
void BM_ParameterSlotRead(benchmark::State& state) {
    ParameterScene scene;
    const std::vector<float>& values = scene.values;
    for (auto _ : state)
        for (int k = 0; k < kReadCount; ++k) benchmark::DoNotOptimize(values[size_t(scene.slots[size_t(k)])]);
    state.SetItemsProcessed(state.iterations() * kReadCount);
}
BENCHMARK(BM_ParameterSlotRead);
