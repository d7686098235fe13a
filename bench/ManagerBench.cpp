// Finding a game manager by class among the game root's managers (the console gate asks for one
// several times a frame), against reading the same manager by its index.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "game/core/ManagerBase.h"
#include "game/core/ManagerList.h"

namespace {

template <int N>
class NumberedManager : public game::ManagerBase {};

// As many managers as the game root makes, the one asked for last in creation order.
template <int... N>
void AddManagers(game::ManagerList<game::IManager>& list, std::integer_sequence<int, N...>) {
    (list.Add(std::make_unique<NumberedManager<N>>()), ...);
}
constexpr int kManagers = 32;
using Last = NumberedManager<kManagers - 1>;

void BM_ManagerGetByClass(benchmark::State& state) {
    game::ManagerList<game::IManager> list;
    AddManagers(list, std::make_integer_sequence<int, kManagers>());
    for (auto _ : state) benchmark::DoNotOptimize(list.Get<Last>());
}
BENCHMARK(BM_ManagerGetByClass);

void BM_ManagerGetByIndex(benchmark::State& state) {
    game::ManagerList<game::IManager> list;
    AddManagers(list, std::make_integer_sequence<int, kManagers>());
    int index = kManagers - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index);
        benchmark::DoNotOptimize(static_cast<Last*>(list.Get(index)));
    }
}
BENCHMARK(BM_ManagerGetByIndex);

}  // namespace
