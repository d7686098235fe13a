// Heap allocations per frame of the demo level, counted by replacing the program's global
// operator new (and, apart, Bullet's allocator): the level loaded and settled (a pad joined),
// then 120 frames more, then 600 frames counted, once with the pair standing and no input and
// once with the girl walking (player 1's stick right, then left). The counters are the result
// (allocs_per_frame: operator new; bullet_allocs_per_frame: Bullet's own); the times only say
// how long the 600 frames took.
//
// TANDEM_ALLOC_STACKS=N in the environment prints the N call stacks that allocated most often
// in the counted frames (binary+offset; llvm-symbolizer --obj build/bench/tandem_bench names them).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

#include "DemoBenchLevel.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gBulletAllocations{0};

void* BulletAllocate(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
// Before anything of Bullet's is made (Bullet's frees must match its allocations: both plain).
const bool bulletCounted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

// Call stacks of counted allocations, kept in a fixed table (recording must not allocate).
constexpr int kStackDepth = 24;
constexpr size_t kMaxStacks = 1 << 16;
struct Stack {
    void* frames[kStackDepth];
    int depth;
};
Stack gStacks[kMaxStacks];
std::atomic<size_t> gStackCount{0};
bool gRecordStacks = false;
thread_local bool tInsideRecord = false;

void Count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gRecordStacks || tInsideRecord) return;
    const size_t i = gStackCount.fetch_add(1, std::memory_order_relaxed);
    if (i >= kMaxStacks) return;
    tInsideRecord = true;
    gStacks[i].depth = backtrace(gStacks[i].frames, kStackDepth);
    tInsideRecord = false;
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = std::max(std::size_t(align), sizeof(void*));
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using benchdemo::DemoBenchLevel;

constexpr int kWarmFrames = 120;
constexpr int kCountedFrames = 600;

void PrintTopStacks() {
    const char* env = std::getenv("TANDEM_ALLOC_STACKS");
    const int top = env ? std::atoi(env) : 0;
    if (top <= 0) return;
    std::map<std::vector<void*>, int> counts;
    const size_t n = std::min(gStackCount.load(), kMaxStacks);
    for (size_t i = 0; i < n; ++i)
        ++counts[std::vector<void*>(gStacks[i].frames + 1, gStacks[i].frames + gStacks[i].depth)];
    std::vector<std::pair<int, std::vector<void*>>> sorted;
    for (auto& [frames, c] : counts) sorted.emplace_back(c, frames);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int k = 0; k < top && k < int(sorted.size()); ++k) {
        std::fprintf(stderr, "== %d allocations\n", sorted[size_t(k)].first);
        const std::vector<void*>& frames = sorted[size_t(k)].second;
        backtrace_symbols_fd(frames.data(), int(frames.size()), 2);
    }
    gStackCount = 0;
}

// Counts the allocations of `frames` frames; `frame(i)` runs before frame i.
template <class BeforeFrame>
void CountFrames(DemoBenchLevel& demo, int frames, BeforeFrame&& beforeFrame) {
    gRecordStacks = std::getenv("TANDEM_ALLOC_STACKS") != nullptr;
    if (gRecordStacks) {
        void* warm[2];
        backtrace(warm, 2);  // its first call loads the unwinder, which allocates
    }
    gAllocations = 0;
    gBulletAllocations = 0;
    for (int i = 0; i < frames; ++i) {
        beforeFrame(i);
        gCounting = true;
        demo.Run(1);
        gCounting = false;
    }
    PrintTopStacks();
}

void Report(benchmark::State& state) {
    state.counters["allocs_per_frame"] = double(gAllocations.load()) / kCountedFrames;
    state.counters["bullet_allocs_per_frame"] = double(gBulletAllocations.load()) / kCountedFrames;
}

// The pair standing at their spawn points, no input.
void BM_DemoStandingAllocations(benchmark::State& state) {
    DemoBenchLevel demo;
    if (!demo.ok()) {
        state.SkipWithError("the demo level or its two characters did not load");
        return;
    }
    demo.Run(kWarmFrames);
    for (auto _ : state) CountFrames(demo, kCountedFrames, [](int) {});
    Report(state);
}
BENCHMARK(BM_DemoStandingAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// The girl walking under player 1's stick: right for half the frames, then left.
void BM_DemoWalkingAllocations(benchmark::State& state) {
    DemoBenchLevel demo;
    if (!demo.ok()) {
        state.SkipWithError("the demo level or its two characters did not load");
        return;
    }
    demo.input().SetJoystickAxis(1, 0, 1.0f);
    demo.Run(kWarmFrames);
    for (auto _ : state)
        CountFrames(demo, kCountedFrames, [&](int i) {
            if (i == kCountedFrames / 2) demo.input().SetJoystickAxis(1, 0, -1.0f);
        });
    Report(state);
}
BENCHMARK(BM_DemoWalkingAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
