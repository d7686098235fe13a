#pragma once
// The signal path of the audio dynamics processor, apart from the engine so that it can run on
// the audio thread on its own: level detectors that follow each channel with an envelope, the
// gain slopes, and the chain that boosts very quiet passages and cuts loud ones around two
// thresholds.
//
// Threads: Initialise runs on the main thread before any Process; Process runs on the audio
// thread. The settings are atomics, so the main thread may change them at any time (a change
// takes effect in the next block); everything else is the audio thread's alone. Process
// allocates nothing and never throws: a buffer of any length is processed in blocks of the
// buffer length, and a buffer of another channel layout passes through untouched.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace game {

class LevelDetector {
public:
    virtual ~LevelDetector() = default;
    // The level the envelope follows at samples[index].
    virtual float Level(const float* samples, int index) = 0;
    // Follows `count` samples, writing the envelope after each; the envelope carries over.
    void Process(const float* input, int count, int sampleRate, float* envelopeOut, float attackSeconds,
                 float releaseSeconds);

    float Envelope = 0.0f;
};

class PeakDetector final : public LevelDetector {
public:
    float Level(const float* samples, int index) override;
};

// The root mean square over the last 128 samples, kept as a running sum.
class RmsDetector final : public LevelDetector {
public:
    static constexpr int kWindow = 128;
    float Level(const float* samples, int index) override;

private:
    std::array<float, kWindow> window_{};  // squared samples, oldest at head_
    int head_ = 0;
    float sum_ = 0.0f;
};

// The share of the distance past a threshold that the gain takes back.
using GainSlope = float (*)(float ratio);
float RatioSlope(float ratio);  // 1 - 1 / ratio
float FullSlope(float ratio);   // 1

float DecibelsFromLinear(float x);
float LinearFromDecibels(float db);
// output[c][j] = data[c + j x channels], for j below `frames`.
void Deinterleave(const float* data, int channels, int frames, float* const* output);

class DynamicsChain {
public:
    static constexpr int kPeakDetector = 0;
    static constexpr int kRmsDetector = 1;
    static constexpr int kRatioSlope = 0;
    static constexpr int kFullSlope = 1;
    // The level never reads below this (-60 dB).
    static constexpr float kLevelFloor = 0.001f;

    // Builds the detectors and buffers. False, with `error` naming what is wrong, for a channel
    // count or buffer length below 1, or a detector kind or gain mode not listed above; the chain
    // then passes everything through.
    bool Initialise(int sampleRate, int channelCount, int bufferLength, int detectorKind, int gainMode,
                    std::string* error = nullptr);
    bool IsReady() const { return ready_; }

    // Shapes `length` interleaved samples of `channels` channels in place.
    void Process(float* data, int length, int channels) noexcept;

    int get_SampleRate() const { return sampleRate_; }
    int get_ChannelCount() const { return channelCount_; }
    int get_BufferLength() const { return bufferLength_; }
    int get_DetectorCount() const { return int(detectors_.size()); }
    const LevelDetector* get_Detector(int channel) const { return detectors_[size_t(channel)].get(); }
    // The gain of the last frame processed, in dB (readable from any thread).
    float get_LastGainDb() const { return lastGainDb_.load(std::memory_order_relaxed); }

    // The settings (any thread).
    std::atomic<float> InputGainDb{0.0f};
    std::atomic<float> OutputGainDb{0.0f};
    std::atomic<float> LowThresholdDb{-80.0f};
    std::atomic<float> HighThresholdDb{0.0f};
    std::atomic<float> LowRatio{4.0f};
    std::atomic<float> HighRatio{4.0f};
    std::atomic<float> AttackSeconds{0.01f};
    std::atomic<float> ReleaseSeconds{0.05f};

private:
    void ProcessBlock(float* data, int frames, float inGain, float outGain);

    bool ready_ = false;
    int sampleRate_ = 0;
    int channelCount_ = 0;
    int bufferLength_ = 0;
    GainSlope slope_ = RatioSlope;
    std::vector<std::unique_ptr<LevelDetector>> detectors_;
    std::vector<std::vector<float>> input_;
    std::vector<std::vector<float>> envelopes_;
    std::vector<float*> inputRows_;
    std::atomic<float> lastGainDb_{0.0f};
};

}  // namespace game
