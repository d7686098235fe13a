// The demo level's frame with its two characters (the girl and the fox, from their spawn points,
// a pad joined, both standing) beside the same level with the two switched off: what the two
// characters cost per frame.
#include <benchmark/benchmark.h>

#include "DemoBenchLevel.h"

namespace {

using benchdemo::DemoBenchLevel;

void RunFrames(benchmark::State& state, bool withCharacters) {
    DemoBenchLevel level;
    if (!level.ok()) {
        state.SkipWithError("the demo level or its two characters did not load");
        return;
    }
    if (!withCharacters) {
        level.girl()->gameObject()->SetActive(false);
        level.fox()->gameObject()->SetActive(false);
    }
    level.Run(10);
    for (auto _ : state) level.Frame();
}

// One frame of the demo level with both characters.
void BM_DemoCharactersFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_DemoCharactersFrame)->Unit(benchmark::kMicrosecond);

// The same level and frame with the two characters switched off.
void BM_DemoLevelWithoutCharactersFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_DemoLevelWithoutCharactersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
