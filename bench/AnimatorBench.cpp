#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
