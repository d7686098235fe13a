// The frame's per-behaviour overhead against a plain loop doing the same virtual calls, and the
// cost of GetComponent and of Ref access and copies against raw pointers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {
class Ticker : public MonoBehaviour {
    ENGINE_COMPONENT(Ticker, MonoBehaviour)
public:
    int ticks = 0;
    void FixedUpdate() override { benchmark::DoNotOptimize(++ticks); }
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    void LateUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

// One frame of exactly one fixed step: FixedUpdate, Update and LateUpdate for each behaviour.
void BM_FrameUpdate(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create()->AddComponent<Ticker>();
    const float dt = Time::fixedDeltaTime();
    player.Step(dt);
    for (auto _ : state) player.Step(dt);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Arg(100000);

// The same components, the same three calls each, through plain loops of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    std::vector<Component*> objs;
    for (int i = 0; i < n; ++i) objs.push_back(GameObject::Create()->AddComponent<Ticker>().get());
    for (auto _ : state) {
        for (Component* o : objs) o->FixedUpdate();
        for (Component* o : objs) o->Update();
        for (Component* o : objs) o->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// The frame's fixed cost, with nothing in it (one fixed step, as above).
void BM_EmptyFrame(benchmark::State& state) {
    Player player;
    const float dt = Time::fixedDeltaTime();
    player.Step(dt);
    for (auto _ : state) player.Step(dt);
}
BENCHMARK(BM_EmptyFrame);

// GetComponent on an object of four components, the one asked for last, against a
// dynamic_cast scan of the same components.
class Other : public MonoBehaviour {
    ENGINE_COMPONENT(Other, MonoBehaviour)
};
void BM_GetComponent(benchmark::State& state) {
    Player player;
    auto go = GameObject::Create();
    go->AddComponent<Other>();
    go->AddComponent<Other>();
    go->AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Ticker>());
}
BENCHMARK(BM_GetComponent);

void BM_GetComponentPlainCast(benchmark::State& state) {
    Player player;
    auto go = GameObject::Create();
    std::vector<Component*> parts{go->transform().get()};
    parts.push_back(go->AddComponent<Other>().get());
    parts.push_back(go->AddComponent<Other>().get());
    parts.push_back(go->AddComponent<Ticker>().get());
    benchmark::DoNotOptimize(parts.data());
    for (auto _ : state) {
        Ticker* found = nullptr;
        for (Component* c : parts)
            if ((found = dynamic_cast<Ticker*>(c)) != nullptr) break;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetComponentPlainCast);

void BM_RefAccess(benchmark::State& state) {
    Player player;
    Ref<Ticker> t = GameObject::Create()->AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(t->ticks);
}
BENCHMARK(BM_RefAccess);

void BM_RawPointerAccess(benchmark::State& state) {
    Player player;
    Ticker* t = GameObject::Create()->AddComponent<Ticker>().get();
    benchmark::DoNotOptimize(t);
    for (auto _ : state) benchmark::DoNotOptimize(t->ticks);
}
BENCHMARK(BM_RawPointerAccess);

// Copying and dropping a handle (the live-copy count goes up and down), against copying the
// raw pointer of the same object.
void BM_RefCopy(benchmark::State& state) {
    Player player;
    Ref<Ticker> t = GameObject::Create()->AddComponent<Ticker>();
    for (auto _ : state) {
        Ref<Ticker> copy = t;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_RefCopy);

void BM_RawPointerCopy(benchmark::State& state) {
    Player player;
    Ref<Ticker> ref = GameObject::Create()->AddComponent<Ticker>();
    Ticker* t = ref.get();
    for (auto _ : state) {
        Ticker* copy = t;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_RawPointerCopy);
}  // namespace
