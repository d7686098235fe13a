/*
 * Boosts quiet and cuts loud interleaved audio in place. Process splits a buffer into blocks for
 * ProcessBlock, which applies the input gain, copies each channel into its own row, lets one
 * detector per channel follow its level, and scales every frame by a gain worked out from the
 * loudest envelope. Detectors keep their state between blocks, so consecutive buffers must arrive
 * in order, and nothing is shaped until Initialise has succeeded.
 */
#include "game/presentation/audio/DynamicsChain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace game {

void LevelDetector::Process(const float* input, int count, int sampleRate, float* envelopeOut, float attackSeconds,
                            float releaseSeconds) {
    // Each coefficient is the share of the gap to the level that remains after one sample. At
    // 48000 Hz and 0.01 s it is exp(-1/480), about 0.998, so 480 samples leave about 37% of the
    // gap.
    const float attack = std::exp(-1.0f / (float(sampleRate) * attackSeconds));
    const float release = std::exp(-1.0f / (float(sampleRate) * releaseSeconds));
    for (int i = 0; i < count; ++i) {
        const float x = Level(input, i);
        Envelope = x + (Envelope - x) * (Envelope < x ? attack : release);
        envelopeOut[i] = Envelope;
    }
}

float PeakDetector::Level(const float* samples, int index) { return std::fabs(samples[index]); }

// Each call advances the window, so it must run exactly once per sample, in order. The window
// starts as zeros: after 32 samples of constant 1 the level is sqrt(32/128) = 0.5.
float RmsDetector::Level(const float* samples, int index) {
    const float old = window_[size_t(head_)];
    const float squared = samples[index] * samples[index];
    window_[size_t(head_)] = squared;
    head_ = (head_ + 1) % kWindow;
    sum_ = squared + sum_ - old;
    // Rounding lets the running sum drift below zero; a sum too small to matter is silence.
    if (sum_ < FLT_MIN) sum_ = 0.0f;
    return std::sqrt(sum_ / float(kWindow));
}

float RatioSlope(float ratio) { return 1.0f - 1.0f / ratio; }

float FullSlope(float) { return 1.0f; }

float DecibelsFromLinear(float x) { return 20.0f * std::log10(x); }

float LinearFromDecibels(float db) { return std::pow(10.0f, db / 20.0f); }

void Deinterleave(const float* data, int channels, int frames, float* const* output) {
    for (int c = 0; c < channels; ++c)
        for (int j = 0; j < frames; ++j) output[c][j] = data[c + j * channels];
}

bool DynamicsChain::Initialise(int sampleRate, int channelCount, int bufferLength, int detectorKind, int gainMode,
                               std::string* error) {
    // Cleared first, so that a rejected argument leaves the chain passing audio through even if it
    // was ready before.
    ready_ = false;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (channelCount < 1) return fail("channel count " + std::to_string(channelCount));
    if (bufferLength < 1) return fail("buffer length " + std::to_string(bufferLength));
    if (sampleRate < 1) return fail("sample rate " + std::to_string(sampleRate));
    if (detectorKind != kPeakDetector && detectorKind != kRmsDetector)
        return fail("detector kind " + std::to_string(detectorKind));
    if (gainMode != kRatioSlope && gainMode != kFullSlope) return fail("gain mode " + std::to_string(gainMode));
    sampleRate_ = sampleRate;
    channelCount_ = channelCount;
    bufferLength_ = bufferLength;
    slope_ = gainMode == kRatioSlope ? RatioSlope : FullSlope;
    detectors_.clear();
    for (int c = 0; c < channelCount; ++c) {
        if (detectorKind == kPeakDetector) detectors_.push_back(std::make_unique<PeakDetector>());
        else detectors_.push_back(std::make_unique<RmsDetector>());
    }
    input_.assign(size_t(channelCount), std::vector<float>(size_t(bufferLength), 0.0f));
    envelopes_.assign(size_t(channelCount), std::vector<float>(size_t(bufferLength), 0.0f));
    // The row pointers point into input_ and must be rebuilt whenever its vectors are reassigned.
    inputRows_.clear();
    for (auto& row : input_) inputRows_.push_back(row.data());
    ready_ = true;
    return true;
}

void DynamicsChain::Process(float* data, int length, int channels) noexcept {
    // Another layout than the one the buffers were built for is not this chain's to shape.
    if (!ready_ || data == nullptr || length <= 0 || channels != channelCount_) return;
    // Both gains are read once per call and hold for all its blocks, while the other settings are
    // read again for each block.
    const float inGain = LinearFromDecibels(InputGainDb.load(std::memory_order_relaxed));
    const float outGain = LinearFromDecibels(OutputGainDb.load(std::memory_order_relaxed));
    const int frames = length / channels;  // a partial last frame is left as it is
    for (int first = 0; first < frames; first += bufferLength_) {
        // With a buffer length of 1024, 2500 frames run as blocks of 1024, 1024 and 452.
        const int block = std::min(bufferLength_, frames - first);
        ProcessBlock(data + size_t(first) * size_t(channels), block, inGain, outGain);
    }
}

void DynamicsChain::ProcessBlock(float* data, int frames, float inGain, float outGain) {
    const int channels = channelCount_;
    const int n = frames * channels;
    // Applied before detection, so the thresholds are compared with the amplified signal.
    for (int i = 0; i < n; ++i) data[i] *= inGain;
    Deinterleave(data, channels, frames, inputRows_.data());
    const float attack = AttackSeconds.load(std::memory_order_relaxed);
    const float release = ReleaseSeconds.load(std::memory_order_relaxed);
    for (int c = 0; c < channels; ++c)
        detectors_[size_t(c)]->Process(input_[size_t(c)].data(), frames, sampleRate_, envelopes_[size_t(c)].data(),
                                       attack, release);
    // The channels are linked: every channel takes the gain of the loudest.
    float* linked = envelopes_[0].data();
    // The result overwrites the first channel's envelopes, which works because all channels at j
    // are read before j is written.
    for (int j = 0; j < frames; ++j) {
        float m = 0.0f;
        for (int c = 0; c < channels; ++c) m = std::max(m, envelopes_[size_t(c)][size_t(j)]);
        linked[j] = m;
    }
    const float lowThreshold = LowThresholdDb.load(std::memory_order_relaxed);
    const float highThreshold = HighThresholdDb.load(std::memory_order_relaxed);
    const float lowSlope = slope_(LowRatio.load(std::memory_order_relaxed));
    const float highSlope = slope_(HighRatio.load(std::memory_order_relaxed));
    float gainDb = 0.0f;
    for (int k = 0; k < frames; ++k) {
        // The floor also keeps the logarithm away from zero. A low threshold below -60 dB, such as
        // the default, therefore never causes a boost.
        const float level = DecibelsFromLinear(std::max(kLevelFloor, linked[k]));
        gainDb = 0.0f;
        if (level < lowThreshold) gainDb = lowSlope * (lowThreshold - level);
        else if (level > highThreshold) gainDb = highSlope * (highThreshold - level);
        const float g = outGain * LinearFromDecibels(gainDb);
        float* frame = data + size_t(k) * size_t(channels);
        for (int c = 0; c < channels; ++c) frame[c] *= g;
    }
    // The output gain is not part of this value.
    lastGainDb_.store(gainDb, std::memory_order_relaxed);
}

}  // namespace game
