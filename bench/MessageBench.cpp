// Calls by name and coroutine resumption, each beside a plain baseline doing the same calls on
// the same objects.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/Coroutine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

class Target : public MonoBehaviour {
    ENGINE_COMPONENT(Target, MonoBehaviour)
public:
    int hits = 0;
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Method("Idle", &Target::Idle);
        r.Method("Look", &Target::Look);
        r.Method("Turn", &Target::Turn);
        r.Method("Jump", &Target::Jump);
        r.Method("Hit", &Target::Hit);
    }
    void Idle() {}
    void Look() {}
    void Turn() {}
    void Jump() {}
    void Hit() { benchmark::DoNotOptimize(++hits); }
};
class Bystander : public MonoBehaviour {
    ENGINE_COMPONENT(Bystander, MonoBehaviour)
};

// An object of six components, one of which takes the message (registered last of five).
Ref<GameObject> MakeTarget() {
    auto go = GameObject::Create();
    for (int i = 0; i < 4; ++i) go->AddComponent<Bystander>();
    go->AddComponent<Target>();
    return go;
}

void BM_SendMessage(benchmark::State& state) {
    Player player;
    Ref<GameObject> go = MakeTarget();
    for (auto _ : state) go->SendMessage("Hit");
}
BENCHMARK(BM_SendMessage);

// The same kind of work in plain code: the name hashed and looked up in each of the object's
// six components' method tables (a std::unordered_map per class), the one found called through
// its function pointer.
using PlainMethodTable = std::unordered_map<std::string, void (*)(Component*)>;
void BM_PlainNamedCall(benchmark::State& state) {
    Player player;
    Ref<GameObject> go = MakeTarget();
    static const PlainMethodTable none;
    static const PlainMethodTable targetMethods = {
        {"Idle", [](Component* c) { static_cast<Target*>(c)->Idle(); }},
        {"Look", [](Component* c) { static_cast<Target*>(c)->Look(); }},
        {"Turn", [](Component* c) { static_cast<Target*>(c)->Turn(); }},
        {"Jump", [](Component* c) { static_cast<Target*>(c)->Jump(); }},
        {"Hit", [](Component* c) { static_cast<Target*>(c)->Hit(); }}};
    std::vector<std::pair<Component*, const PlainMethodTable*>> receivers;
    for (const Ref<Component>& c : go->GetComponents<Component>())
        receivers.emplace_back(c.get(), dynamic_cast<Target*>(c.get()) ? &targetMethods : &none);
    benchmark::DoNotOptimize(receivers.data());
    for (auto _ : state) {
        const std::string method = "Hit";
        for (const auto& [component, table] : receivers)
            if (auto found = table->find(method); found != table->end()) found->second(component);
    }
}
BENCHMARK(BM_PlainNamedCall);

// The same call, found once and made through a virtual-free member call (the floor: no lookup).
void BM_PlainMessageCall(benchmark::State& state) {
    Player player;
    Ref<GameObject> go = MakeTarget();
    Target* t = go->GetComponent<Target>().get();
    benchmark::DoNotOptimize(t);
    for (auto _ : state) {
        t->Hit();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_PlainMessageCall);

Coroutine EveryFrame(int* counter) {
    for (;;) {
        benchmark::DoNotOptimize(++*counter);
        co_await NextFrame{};
    }
}

class Runner : public MonoBehaviour {
    ENGINE_COMPONENT(Runner, MonoBehaviour)
public:
    int resumed = 0;
};

// n coroutines resumed every frame by the engine (empty frames otherwise), against stepping
// the same coroutines by hand each frame after the same empty frame.
void BM_CoroutineFrame(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto r = GameObject::Create()->AddComponent<Runner>();
        r->StartCoroutine(EveryFrame(&r->resumed));
    }
    const float dt = Time::fixedDeltaTime();
    player.Step(dt);
    for (auto _ : state) player.Step(dt);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CoroutineFrame)->Arg(1000)->Arg(10000);

void BM_PlainCoroutineLoop(benchmark::State& state) {
    Player player;
    const int n = int(state.range(0));
    std::vector<Coroutine> routines;
    std::vector<int> counters(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        GameObject::Create()->AddComponent<Runner>();
        routines.push_back(EveryFrame(&counters[size_t(i)]));
        routines.back().MoveNext();
    }
    const float dt = Time::fixedDeltaTime();
    player.Step(dt);
    for (auto _ : state) {
        player.Step(dt);
        for (auto& r : routines) r.MoveNext();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainCoroutineLoop)->Arg(1000)->Arg(10000);

}  // namespace
