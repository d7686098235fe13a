/*
 * Settings flow from the component's fields through Publish into a DynamicsChain, and the audio
 * callback hands each buffer to that chain alone. Initialise must succeed once, with the device's
 * sample rate, channel count and buffer length, for the chain to be set up. The category fade is
 * independent of this: a small state machine that reads the starting attenuation on its first step
 * and writes an interpolated one on later steps.
 */
#include "game/presentation/audio/AudioDynamicsProcessor.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {

// TypeName is overridden so that reports name this type instead of the base exception.
class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(const std::string& message) : Exception(message) {}
    const char* TypeName() const noexcept override { return "NotSupportedException"; }
};

const char* SpeakerModeName(AudioSpeakerMode mode) {
    switch (mode) {
        case AudioSpeakerMode::Raw: return "Raw";
        case AudioSpeakerMode::Mono: return "Mono";
        case AudioSpeakerMode::Stereo: return "Stereo";
        case AudioSpeakerMode::Quad: return "Quad";
        case AudioSpeakerMode::Surround: return "Surround";
        case AudioSpeakerMode::Mode5point1: return "Mode5point1";
        case AudioSpeakerMode::Mode7point1: return "Mode7point1";
        case AudioSpeakerMode::Prologic: return "Prologic";
    }
    // Reached only by a value outside the enum, which the exception text then shows as Unknown.
    return "Unknown";
}

}  // namespace

void AudioDynamicsProcessor::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("DetectorKind", DetectorKind);
    r.Field("GainMode", GainMode);
    r.Field("InputGainDb", InputGainDb);
    r.Field("OutputGainDb", OutputGainDb);
    r.Field("LowThresholdDb", LowThresholdDb);
    r.Field("HighThresholdDb", HighThresholdDb);
    r.Field("LowRatio", LowRatio);
    r.Field("HighRatio", HighRatio);
    r.Field("AttackSeconds", AttackSeconds);
    r.Field("ReleaseSeconds", ReleaseSeconds);
}

int AudioDynamicsProcessor::ChannelCountOf(AudioSpeakerMode mode) {
    switch (mode) {
        case AudioSpeakerMode::Mono: return 1;
        case AudioSpeakerMode::Stereo: return 2;
        case AudioSpeakerMode::Quad: return 4;
        case AudioSpeakerMode::Surround: return 5;
        case AudioSpeakerMode::Mode5point1: return 6;
        case AudioSpeakerMode::Mode7point1: return 8;
        // Pro Logic carries its surround channels matrixed into a stereo pair, so the buffers hold
        // two channels.
        case AudioSpeakerMode::Prologic: return 2;
        case AudioSpeakerMode::Raw: break;
    }
    throw NotSupportedException(SpeakerModeName(mode));
}

void AudioDynamicsProcessor::Awake() { Initialise(); }

void AudioDynamicsProcessor::Initialise() {
    // Settings go in before anything can throw, so the chain holds the current values even when a
    // check below fails.
    Publish();
    const int channels = ChannelCountOf(AudioSettings::speakerMode());
    if (DetectorKind != DynamicsChain::kPeakDetector && DetectorKind != DynamicsChain::kRmsDetector)
        throw NotImplementedException("detector kind " + std::to_string(DetectorKind));
    if (GainMode != DynamicsChain::kRatioSlope && GainMode != DynamicsChain::kFullSlope)
        throw NotImplementedException("gain mode " + std::to_string(GainMode));
    // Only the buffer length is used; the buffer count is there because the call fills both.
    int bufferLength = 0, buffers = 0;
    AudioSettings::GetDSPBufferSize(bufferLength, buffers);
    std::string error;
    if (!chain_.Initialise(AudioSettings::outputSampleRate(), channels, bufferLength, DetectorKind, GainMode, &error))
        throw NotSupportedException(error);
}

// The detector kind and gain mode are absent here: they reach the chain only through Initialise,
// so changing those fields later needs another call to it.
void AudioDynamicsProcessor::Publish() {
    chain_.InputGainDb = InputGainDb;
    chain_.OutputGainDb = OutputGainDb;
    chain_.LowThresholdDb = LowThresholdDb;
    chain_.HighThresholdDb = HighThresholdDb;
    chain_.LowRatio = LowRatio;
    chain_.HighRatio = HighRatio;
    chain_.AttackSeconds = AttackSeconds;
    chain_.ReleaseSeconds = ReleaseSeconds;
}

// Code that writes the fields directly, without the setters, takes effect here on the next frame.
void AudioDynamicsProcessor::Update() { Publish(); }

// This runs on the audio thread, so it must not read the plain fields, which the main thread may
// be writing.
void AudioDynamicsProcessor::OnAudioFilterRead(float* data, int length, int channels) {
    chain_.Process(data, length, channels);
}

// ---- AudioCategoryFade ----

std::shared_ptr<AudioCategoryFade> AudioCategoryFade::Create(const std::string& category, float targetValue,
                                                             float durationSeconds) {
    auto fade = std::make_shared<AudioCategoryFade>();
    fade->Category = category;
    fade->TargetValue = targetValue;
    fade->Duration = durationSeconds;
    return fade;
}

// The pointer is taken by value, so the coroutine keeps the fade alive even if the caller drops
// it. A null fade ends at once.
Coroutine AudioCategoryFade::Run(std::shared_ptr<AudioCategoryFade> fade) {
    while (fade && fade->MoveNext()) co_await nullptr;
}

bool AudioCategoryFade::MoveNext() {
    using kits::audio::AudioController;
    if (State == kNotStarted) {
        // The start is read here and not in Create, so a change made to the category in between is
        // respected and the fade begins without a jump.
        StartValue = AudioController::GetCategoryAttenuation(Category);
        Delta = TargetValue - StartValue;
        Timer.Start();
    } else if (State == kRunning) {
        // From 1 to 0.25 over 2 seconds the delta is -0.75, so after 0.5 seconds the value is 1 -
        // 0.25 * 0.75 = 0.8125. The cap stops a long frame from overshooting.
        Value = StartValue + std::min(Timer.Ratio(Duration), 1.0f) * Delta;
        AudioController::SetCategoryAttenuation(Category, Value);
    } else {
        // A disposed fade ends here too, leaving the category at the last value written and not at
        // the target.
        return false;
    }
    // The first step is checked as well, so a duration that is already over finishes without a
    // running step. The target itself is written, free of rounding from the interpolation.
    if (Timer.HasElapsedAny(Duration)) {
        Value = TargetValue;
        AudioController::SetCategoryAttenuation(Category, TargetValue);
        State = kFinished;
        return false;
    }
    State = kRunning;
    return true;
}

void AudioCategoryFade::Reset() { throw NotSupportedException("AudioCategoryFade cannot restart"); }

}  // namespace game
