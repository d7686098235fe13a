// The frame's per-behaviour overhead against a plain loop of virtual calls, and the cost of
// GetComponent and Ref access.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"

using namespace engine;

namespace {
class Ticker : public MonoBehaviour {
    ENGINE_COMPONENT(Ticker, MonoBehaviour)
public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_FrameUpdate(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create()->AddComponent<Ticker>();
    player.Step(0.0f);
    for (auto _ : state) player.Step(0.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000);

// The frame's fixed cost, with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
    Player player;
    player.Step(0.0f);
    for (auto _ : state) player.Step(0.0f);
}
BENCHMARK(BM_EmptyFrame);

// The same components, called through a plain loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    std::vector<Component*> objs;
    for (int i = 0; i < n; ++i) objs.push_back(GameObject::Create()->AddComponent<Ticker>().get());
    for (auto _ : state)
        for (Component* o : objs) o->Update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

void BM_GetComponent(benchmark::State& state) {
    Player player;
    auto go = GameObject::Create();
    go->AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Ticker>());
}
BENCHMARK(BM_GetComponent);

void BM_RefAccess(benchmark::State& state) {
    Player player;
    Ref<Ticker> t = GameObject::Create()->AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(t->ticks);
}
BENCHMARK(BM_RefAccess);
}  // namespace
