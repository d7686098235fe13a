// Event bus: one dispatch of one event to 1, 10 and 100 per-id listeners (plus one global
// listener, as in the game, where the cause-and-effect triggers listen globally), beside a plain
// vector of the same handlers called with the same arguments.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Player.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

namespace {

void BM_EventDispatch(benchmark::State& state) {
    engine::Player player;
    // The root (and its bus) as a level makes it at start-up.
    game::GameRoot::get_Instance();
    game::EventManager* bus = game::GameRoot::Find<game::EventManager>();
    game::GameManager::get_Instance();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        bus->AddListener(game::GameEventHandler::Handler(
                             [&calls](game::GameEventId, engine::Ref<engine::GameObject>, game::GameEventArgs*) { ++calls; }),
                         game::GameEventId(70));
    bus->AddGlobalListener(game::GameEventHandler::Handler(
                               [&calls](game::GameEventId, engine::Ref<engine::GameObject>, game::GameEventArgs*) { ++calls; }),
                           game::EventManager::kGlobalListenerMode);
    game::GameEventArgs args;
    for (auto _ : state) {
        bus->Dispatch(game::GameEventId(70), engine::Ref<engine::GameObject>(), &args);
        benchmark::DoNotOptimize(calls);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);

void BM_PlainHandlerLoop(benchmark::State& state) {
    engine::Player player;
    int calls = 0;
    using Handler = std::function<void(game::GameEventId, engine::Ref<engine::GameObject>, game::GameEventArgs*)>;
    std::vector<Handler> handlers;
    for (int i = 0; i < state.range(0) + 1; ++i)
        handlers.emplace_back([&calls](game::GameEventId, engine::Ref<engine::GameObject>, game::GameEventArgs*) { ++calls; });
    game::GameEventArgs args;
    for (auto _ : state) {
        const engine::Ref<engine::GameObject> sender;
        for (auto& h : handlers) h(game::GameEventId(70), sender, &args);
        benchmark::DoNotOptimize(calls);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_PlainHandlerLoop)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
