// The demo's picture: the side view drawing the settled demo level (at the start, both
// characters standing, the interface over it) at 1024x576 and 1920x1080 on 1, 2, 4 and 8 paint
// threads, against clearing and copying an image of the same size on one thread (what the
// window's upload costs at the least). Each run reports the ratio to that baseline, measured in
// the same process, as the counter `vs_clear_copy`; times are wall-clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "DemoLevelRun.h"

namespace {

using namespace engine;

// Clearing an RGBA image to a colour and copying it out, as Render's image and the window do.
void ClearAndCopy(std::vector<uint8_t>& image, std::vector<uint8_t>& copy) {
    for (size_t i = 0; i < image.size(); i += 4) {
        image[i] = 40;
        image[i + 1] = 50;
        image[i + 2] = 60;
        image[i + 3] = 255;
    }
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(copy.data());
}

double ClearAndCopySeconds(int width, int height) {
    std::vector<uint8_t> image(size_t(width) * size_t(height) * 4), copy(image.size());
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) ClearAndCopy(image, copy);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20.0);
    }
    return best;
}

void BM_ClearAndCopyImage(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<uint8_t> image(size_t(width) * size_t(height) * 4), copy(image.size());
    for (auto _ : state) ClearAndCopy(image, copy);
}
BENCHMARK(BM_ClearAndCopyImage)->Args({1024, 576})->Args({1920, 1080})->UseRealTime();

void BM_DemoPicture(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), threads = int(state.range(2));
    benchdemo::DemoLevelRun run([](const std::string&) { return SceneManager::LoadLevelNow(0); });
    if (!run.ok()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    SideView::set_paintThreads(threads);
    const double baseline = ClearAndCopySeconds(width, height);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SideView::Render(width, height).rgba.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    SideView::set_paintThreads(0);
    const double perFrame = total / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["vs_clear_copy"] = baseline > 0.0 ? perFrame / baseline : 0.0;
}
BENCHMARK(BM_DemoPicture)
    ->ArgsProduct({{1024}, {576}, {1, 2, 4, 8}})
    ->ArgsProduct({{1920}, {1080}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The interface's share of the picture: the same frame drawn with the UI painted over it (the
// demo's panels, labels and the debug GUI, as the window shows them) and without, alternately
// in one run. `with_vs_without_ui` is the first's time over the second's.
void BM_DemoPictureUi(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    benchdemo::DemoLevelRun run([](const std::string&) { return SceneManager::LoadLevelNow(0); });
    if (!run.ok()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    double with = 0.0, without = 0.0;
    for (auto _ : state) {
        for (const bool ui : {true, false}) {
            SideView::set_uiLayer(ui);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SideView::Render(width, height).rgba.data());
            (ui ? with : without) += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    SideView::set_uiLayer(true);
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_with_ui"] = with / n * 1e3;
    state.counters["ms_without_ui"] = without / n * 1e3;
    state.counters["with_vs_without_ui"] = without > 0.0 ? with / without : 0.0;
}
BENCHMARK(BM_DemoPictureUi)->Args({1024, 576})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
