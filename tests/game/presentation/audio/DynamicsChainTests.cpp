// The dynamics processor's signal path on its own: levels, gains, blocks, layouts, and the audio
// thread running while the main thread changes the settings. This file depends on the chain and
// GoogleTest only, so that it also builds alone under ThreadSanitizer, which does not mix with
// the address sanitizer of the dev build. From the source root:
//   mkdir -p build/tsan
//   clang++ -std=c++20 -g -O1 -fsanitize=thread -Isrc -o build/tsan/dynamics_chain_tsan
//     tests/game/presentation/audio/DynamicsChainTests.cpp src/game/presentation/audio/DynamicsChain.cpp
//     -lgtest -lgtest_main -pthread
//   build/tsan/dynamics_chain_tsan
#include "game/presentation/audio/DynamicsChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <thread>
#include <vector>

// The sanitizers' allocation hooks, when the program is built with one: they let a test count
// what a thread allocates. Without a sanitizer the symbol is absent and that check is skipped.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

using game::DynamicsChain;

thread_local bool tCounting = false;
std::atomic<int> gCountedAllocations{0};

void CountAllocation(const volatile void*, std::size_t) {
    if (tCounting) gCountedAllocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}

// Installs the counting hook once per process (the sanitizers keep a handful of hook slots).
bool AllocationHookInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    return installed;
}

constexpr int kRate = 48000;

DynamicsChain& Ready(DynamicsChain& chain, int channels, int bufferLength = 256, int kind = DynamicsChain::kPeakDetector,
                     int mode = DynamicsChain::kRatioSlope) {
    std::string error;
    EXPECT_TRUE(chain.Initialise(kRate, channels, bufferLength, kind, mode, &error)) << error;
    return chain;
}

// Runs `seconds` of a constant signal through the chain and answers the last frame's samples.
std::vector<float> Constant(DynamicsChain& chain, float value, float seconds, int channels) {
    const int frames = 1000;
    std::vector<float> buffer;
    for (int done = 0; done < int(seconds * kRate); done += frames) {
        buffer.assign(size_t(frames * channels), value);
        chain.Process(buffer.data(), int(buffer.size()), channels);
    }
    return std::vector<float>(buffer.end() - channels, buffer.end());
}

}  // namespace

TEST(DynamicsChain, SilenceReadsSixtyDecibelsDownAndKeepsItsGain) {
    DynamicsChain chain;
    Ready(chain, 2);
    const std::vector<float> out = Constant(chain, 0.0f, 0.1f, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(chain.get_LastGainDb(), 0.0f) << "-60 dB lies above the -80 dB low threshold";
    EXPECT_NEAR(game::DecibelsFromLinear(DynamicsChain::kLevelFloor), -60.0f, 1e-4f);
}

TEST(DynamicsChain, ALoudConstantSettlesAtTheCutOfItsSlope) {
    struct Case {
        int mode;
        float input, cutDb;
    };
    // 2.0 is +6.02 dB: the ratio slope 4:1 takes back three quarters, the full slope all of it.
    for (const Case& k : {Case{DynamicsChain::kRatioSlope, 2.0f, 0.75f * 6.0206f},
                          Case{DynamicsChain::kFullSlope, 2.0f, 6.0206f}, Case{DynamicsChain::kRatioSlope, 1.0f, 0.0f}}) {
        DynamicsChain chain;
        Ready(chain, 2, 256, DynamicsChain::kPeakDetector, k.mode);
        const std::vector<float> out = Constant(chain, k.input, 1.0f, 2);
        EXPECT_NEAR(chain.get_LastGainDb(), -k.cutDb, 0.01f) << k.mode << " " << k.input;
        EXPECT_NEAR(out[1], k.input * game::LinearFromDecibels(-k.cutDb), 1e-3f);
    }
}

TEST(DynamicsChain, TheRmsOfAConstantHalfIsAHalfAfterItsWindow) {
    game::RmsDetector rms;
    const float half[1] = {0.5f};
    float level = 0.0f;
    for (int i = 0; i < game::RmsDetector::kWindow; ++i) level = rms.Level(half, 0);
    EXPECT_NEAR(level, 0.5f, 1e-5f);
    const float zero[1] = {0.0f};
    for (int i = 0; i < game::RmsDetector::kWindow; ++i) level = rms.Level(zero, 0);
    EXPECT_EQ(level, 0.0f) << "the running sum drains to exactly nothing";
}

TEST(DynamicsChain, AnyBufferLengthIsShapedInBlocksAndAnotherLayoutPassesUntouched) {
    // One long buffer, many short ones and a single frame give the same samples.
    DynamicsChain whole, pieces;
    Ready(whole, 2, 64);
    Ready(pieces, 2, 64);
    std::vector<float> signal(2 * 1000);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] = 3.0f * std::sin(float(i) * 0.3f);
    std::vector<float> a = signal, b = signal;
    whole.Process(a.data(), int(a.size()), 2);
    for (size_t at = 0; at < b.size();) {
        const size_t n = std::min<size_t>(at % 3 == 0 ? 2 : 46, b.size() - at);
        pieces.Process(b.data() + at, int(n), 2);
        at += n;
    }
    for (size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
    EXPECT_LT(std::fabs(a[1998]), std::fabs(signal[1998])) << "the loud part was cut";

    std::vector<float> surround(6 * 100, 2.0f);
    whole.Process(surround.data(), int(surround.size()), 6);
    for (float v : surround) ASSERT_EQ(v, 2.0f) << "a 5.1 buffer is not a stereo chain's to shape";
}

TEST(DynamicsChain, AnUnknownDetectorOrModeLeavesTheChainPassingThrough) {
    DynamicsChain chain;
    std::string error;
    EXPECT_FALSE(chain.Initialise(kRate, 2, 256, 2, 0, &error));
    EXPECT_NE(error.find("detector"), std::string::npos);
    EXPECT_FALSE(chain.Initialise(kRate, 2, 256, 0, 5, &error));
    EXPECT_NE(error.find("mode"), std::string::npos);
    std::vector<float> loud(8, 4.0f);
    chain.Process(loud.data(), 8, 2);
    EXPECT_EQ(loud[7], 4.0f);
}

TEST(DynamicsChain, TheAudioThreadShapesWhileTheMainThreadTunesAndAllocatesNothing) {
    DynamicsChain chain;
    Ready(chain, 2, 256, DynamicsChain::kRmsDetector);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    const bool counting = AllocationHookInstalled();
    gCountedAllocations = 0;
    std::thread audio([&] {
        std::vector<float> buffer(2 * 700);  // longer than the buffer length: several blocks
        tCounting = true;
        while (!stop.load() || blocks.load() < 50) {
            for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = (i % 2 ? -1.0f : 1.0f) * 1.8f;
            chain.Process(buffer.data(), int(buffer.size()), 2);
            if (!std::isfinite(buffer[0])) finite = false;
            blocks.fetch_add(1);
        }
        tCounting = false;
    });
    for (int i = 0; i < 2000; ++i) {
        chain.InputGainDb = float(i % 7) - 3.0f;
        chain.HighThresholdDb = -float(i % 5);
        chain.HighRatio = 2.0f + float(i % 3);
        chain.AttackSeconds = 0.005f + 0.001f * float(i % 4);
        (void)chain.get_LastGainDb();
    }
    stop = true;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_GE(blocks.load(), 50);
    if (!counting) GTEST_SKIP() << "no sanitizer allocation hooks in this build: allocations not counted";
    EXPECT_EQ(gCountedAllocations.load(), 0) << "the audio thread allocated";
}
