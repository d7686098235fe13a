#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/Delegate.h"

namespace {

struct Listener {
    int total = 0;
    void OnValue(int v) { total += v; }
};

// Invoking n bound member handlers: the per-call cost of a typical event.
void BM_DelegateInvokeMembers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(count));
    engine::Delegate<void(int)> d;
    for (Listener& l : listeners) d += engine::Delegate<void(int)>::Bind(&l, &Listener::OnValue);
    for (auto _ : state) {
        d(1);
        benchmark::DoNotOptimize(listeners.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DelegateInvokeMembers)->Arg(1)->Arg(10);

void BM_DelegateInvokeLambdas(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int total = 0;
    engine::Delegate<void(int)> d;
    for (int i = 0; i < count; ++i) d += [&total](int v) { total += v; };
    for (auto _ : state) {
        d(1);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DelegateInvokeLambdas)->Arg(1)->Arg(10);

}  // namespace
