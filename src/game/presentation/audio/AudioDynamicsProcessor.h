#pragma once
// AudioDynamicsProcessor: on the listener (or a source) it shapes the sound in the engine's
// audio filter callback, raising very quiet passages and lowering loud ones around two
// thresholds (the chain in DynamicsChain.h does the work). Its settings are plain fields for
// the scene files; each frame, and at once through the setters, they are published to the
// chain's atomics, which is all the audio thread reads of them.
//
// AudioCategoryFade moves an audio-kit category's attenuation to a target over a duration of
// real time, so it keeps going while the game is paused. Step it by hand (MoveNext) or run it
// as a coroutine (Run).
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/presentation/audio/DynamicsChain.h"

namespace game {

class AudioDynamicsProcessor : public MonoBehaviour {
    ENGINE_COMPONENT(AudioDynamicsProcessor, MonoBehaviour)
public:
    AudioDynamicsProcessor() = default;
    void Reflect(Reflector& r) override;

    // Channels of a speaker mode; throws NotSupportedException for raw and unknown modes.
    static int ChannelCountOf(AudioSpeakerMode mode);
    // Builds the chain from the audio settings (Awake does). Throws for an unsupported speaker
    // mode, detector kind or gain mode; the processor then passes everything through.
    void Initialise();

    void OnAudioFilterRead(float* data, int length, int channels) override;

    const DynamicsChain& get_Chain() const { return chain_; }
    DynamicsChain& get_Chain() { return chain_; }

    void set_InputGainDb(float v) { InputGainDb = v; chain_.InputGainDb = v; }
    void set_OutputGainDb(float v) { OutputGainDb = v; chain_.OutputGainDb = v; }
    void set_LowThresholdDb(float v) { LowThresholdDb = v; chain_.LowThresholdDb = v; }
    void set_HighThresholdDb(float v) { HighThresholdDb = v; chain_.HighThresholdDb = v; }
    void set_LowRatio(float v) { LowRatio = v; chain_.LowRatio = v; }
    void set_HighRatio(float v) { HighRatio = v; chain_.HighRatio = v; }
    void set_AttackSeconds(float v) { AttackSeconds = v; chain_.AttackSeconds = v; }
    void set_ReleaseSeconds(float v) { ReleaseSeconds = v; chain_.ReleaseSeconds = v; }

    int DetectorKind = DynamicsChain::kPeakDetector;
    int GainMode = DynamicsChain::kRatioSlope;
    float InputGainDb = 0.0f;
    float OutputGainDb = 0.0f;
    float LowThresholdDb = -80.0f;
    float HighThresholdDb = 0.0f;
    float LowRatio = 4.0f;
    float HighRatio = 4.0f;
    float AttackSeconds = 0.01f;
    float ReleaseSeconds = 0.05f;

protected:
    void Awake() override;
    void Update() override;

private:
    void Publish();
    DynamicsChain chain_;
};

class AudioCategoryFade {
public:
    static constexpr int kNotStarted = 0;
    static constexpr int kRunning = 1;
    static constexpr int kFinished = -1;

    // A fade of `category` to `targetValue` over `durationSeconds`, not started yet.
    static std::shared_ptr<AudioCategoryFade> Create(const std::string& category, float targetValue,
                                                     float durationSeconds);
    // Runs the fade one frame at a time until it has written its target.
    static Coroutine Run(std::shared_ptr<AudioCategoryFade> fade);

    // One step; false once the target is written.
    bool MoveNext();
    // Nothing: the fade waits one frame between steps.
    const void* get_Current() const { return nullptr; }
    // Not supported: throws.
    void Reset();
    void Dispose() { State = kFinished; }

    std::string Category;
    float StartValue = 0.0f;
    float TargetValue = 0.0f;
    float Delta = 0.0f;
    RealtimeGameTimer Timer;
    float Duration = 0.0f;
    float Value = 0.0f;
    int State = kNotStarted;
};

}  // namespace game
