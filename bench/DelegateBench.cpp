// Invoking a delegate's handlers, each beside a plain baseline making the same calls on the
// same data: bound members against a vector of (object, member) pairs, lambdas against a vector
// of std::function.
#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/object/Delegate.h"

namespace {

// Times four ways of calling handlers, all in one shape: build count handlers outside the timed
// loop, call each with 1 per iteration, then report handler calls as items. Each handler does one
// integer addition, so the cost of dispatch stands out. Handlers point into locals declared before
// their container, so the targets outlive them.
struct Listener {
    int total = 0;
    void OnValue(int v) { total += v; }
};

// Invoking n bound member handlers: the per-call cost of a typical event.
void BM_DelegateInvokeMembers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(count));
    engine::Delegate<void(int)> d;
    // The vector has its full size before binding and never grows, so these addresses stay valid;
    // a later reallocation would leave them dangling.
    for (Listener& l : listeners) d += engine::Delegate<void(int)>::Bind(&l, &Listener::OnValue);
    for (auto _ : state) {
        d(1);
        benchmark::DoNotOptimize(listeners.data());
    }
    // Counts handler calls, not events: 1000 iterations with count 10 give 10000 items, keeping
    // the rates for 1 and 10 comparable.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DelegateInvokeMembers)->Arg(1)->Arg(10);

void BM_PlainInvokeMembers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<std::size_t>(count));
    std::vector<std::pair<Listener*, void (Listener::*)(int)>> calls;
    for (Listener& l : listeners) calls.emplace_back(&l, &Listener::OnValue);
    // Exposes the table's address so the compiler is less able to turn the member pointers into
    // direct calls.
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state) {
        for (auto& [object, member] : calls) (object->*member)(1);
        benchmark::DoNotOptimize(listeners.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainInvokeMembers)->Arg(1)->Arg(10);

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

void BM_PlainInvokeLambdas(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int total = 0;
    std::vector<std::function<void(int)>> calls;
    for (int i = 0; i < count; ++i) calls.emplace_back([&total](int v) { total += v; });
    for (auto _ : state) {
        for (auto& call : calls) call(1);
        // Makes the sum observable on each pass, so the additions can't be merged across
        // iterations or dropped.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainInvokeLambdas)->Arg(1)->Arg(10);

}  // namespace
