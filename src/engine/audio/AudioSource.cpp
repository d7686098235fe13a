/*
 * Runs playback on a virtual clock and holds the state shared by sources, listeners, settings and
 * the mixer. Play and PlayOneShot set up voices and put the source on the tracked list; once per
 * frame StepAudio advances each tracked source and drops those with no voice left, and at the end
 * of the frame the output device, if any, is pumped. Each voice has two positions: `time`, moved
 * by this clock, decides when a sound ends, and `cursor`, moved by the mixer, says which samples
 * are heard. Enabling and disabling components feeds the same state.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerEngine.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// All the audio state outside components, reached through A(). The listeners are in the order they
// were enabled, and the tracked sources in the order they were added.
struct AudioState {
    float listenerVolume = 1;
    bool listenerPause = false;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<Ref<AudioSource>> tracked;
    std::unique_ptr<AudioOutput> output;
    int sampleRate = 48000;
    AudioSpeakerMode speakerMode = AudioSpeakerMode::Stereo;
    int bufferLength = 1024, numBuffers = 4;
    double dspTime = 0;
};

AudioState& A() {
    static AudioState s;
    return s;
}

// The virtual clock: every tracked source advances by the frame's real time.
void StepAudio() {
    // The audio clock adds up unscaled frame time, even while the listener is paused. Sources that
    // are paused keep their voices, so they stay on the list; a source dropped from it is added
    // again at its next Play or PlayOneShot.
    AudioState& s = A();
    const double dt = Time::unscaledDeltaTime();
    s.dspTime += dt;
    auto& list = s.tracked;
    for (size_t i = 0; i < list.size(); ++i)
        if (AudioSource* src = list[i].get()) src->Advance(dt);
    std::erase_if(list, [](const Ref<AudioSource>& r) {
        AudioSource* src = r.get();
        return !src || (!src->mainVoice() && src->oneShotVoices().empty());
    });
}

// Returns playback and listener state to the defaults. The output device stays installed, and is
// told first, while the old state is still in place; the device format is kept as well.
void ResetAudio() {
    AudioState& s = A();
    if (s.output) s.output->OnReset();
    s.listenerVolume = 1;
    s.listenerPause = false;
    s.listeners.clear();
    s.tracked.clear();
    s.dspTime = 0;
}

// The initialiser of this constant registers the hooks before any frame runs. The clock steps in
// PreUpdate and the device is pumped at the end of the frame, so the device mixes sounds started
// during that frame.
const bool hooksInstalled = [] {
    Runtime::AddStaticHook(FramePhase::PreUpdate, kHookAudioClock, StepAudio);
    Runtime::AddStaticHook(FramePhase::EndOfFrame, kHookAudioOutput, [] {
        if (A().output) A().output->Pump();
    });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetAudio, ResetAudio);
    return true;
}();

}  // namespace

// ---- AudioSource -------------------------------------------------------------------------

void AudioSource::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("clip", clip_);
    r.Field("volume", volume_);
    r.Field("pitch", pitch_);
    r.Field("loop", loop_);
    r.Field("mute", mute_);
    r.Field("playOnAwake", playOnAwake_);
    r.Field("ignoreListenerPause", ignoreListenerPause_);
    r.Field("ignoreListenerVolume", ignoreListenerVolume_);
    r.Field("bypassEffects", bypassEffects_);
    r.Field("spatialBlend", spatialBlend_);
    r.Field("minDistance", minDistance_);
    r.Field("maxDistance", maxDistance_);
    r.Field("rolloffMode", rolloffMode_);
    r.Field("dopplerLevel", dopplerLevel_);
    r.Field("panStereo", panStereo_);
    r.Field("priority", priority_);
}

void AudioSource::set_clip(const Ref<AudioClip>& c) {
    // Changing the clip stops the sound that plays, as the engine does.
    if (c != clip_ && playing_) {
        // Only the main voice is dropped; one-shots hold their own clip and play on. Assigning the
        // clip already set changes nothing.
        playing_ = false;
        paused_ = false;
    }
    clip_ = c;
}

void AudioSource::set_volume(float v) { volume_ = Mathf::Clamp01(v); }
void AudioSource::set_spatialBlend(float s) { spatialBlend_ = Mathf::Clamp01(s); }
void AudioSource::set_panStereo(float p) { panStereo_ = Mathf::Clamp(p, -1.0f, 1.0f); }

// While stopped, this reports where the next Play will start.
float AudioSource::time() const { return playing_ ? float(main_.time) : float(startAt_); }

// The position is limited to the clip, and is 0 without one. During playback both the clock's
// seconds and the mixer's frames must move together, or the sound heard would drift from the time
// reported: 0.5 s in a 44100 Hz clip sets the cursor to 22050.
void AudioSource::set_time(float t) {
    const double len = clip_ ? clip_->length() : 0.0;
    const double at = std::clamp(double(t), 0.0, len);
    if (playing_) {
        main_.time = at;
        main_.cursor = at * (clip_ ? clip_->frequency() : 0);
    } else {
        startAt_ = at;
    }
}

int AudioSource::timeSamples() const { return clip_ ? int(std::floor(double(time()) * clip_->frequency())) : 0; }

void AudioSource::set_timeSamples(int s) {
    if (clip_) set_time(float(double(s) / clip_->frequency()));
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return playing_ || !oneShots_.empty();
}

// Sets both positions of a voice from one time in seconds. The voice's clip must be set before the
// call, since its frequency gives the cursor.
bool AudioSource::StartVoice(Voice& v, double at) {
    v.time = at;
    v.cursor = at * v.clip->frequency();
    return true;
}

// Restarts the main voice if it is already playing and leaves one-shots alone. The voice takes its
// own reference to the clip.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    main_.clip = clip_;
    main_.volumeScale = 1;
    StartVoice(main_, startAt_);
    // The start position set while stopped is used once; a later Play begins at 0 unless it is set
    // again.
    startAt_ = 0;
    playing_ = true;
    paused_ = false;
    delay_ = 0;
    AudioMixerEngine::Track(this);
}

void AudioSource::PlayDelayed(float delay) {
    // Play clears the delay, so the wait must be set after it. With a disabled source or no clip
    // nothing starts and no delay is left behind.
    Play();
    if (playing_) delay_ = std::max(0.0f, delay);
}

// Each call adds an independent voice, so the same clip can overlap itself. It does not lift a
// pause: a shot added while the source is paused waits for UnPause.
void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    Voice v;
    v.clip = clip;
    v.volumeScale = volumeScale;
    StartVoice(v, 0);
    oneShots_.push_back(v);
    AudioMixerEngine::Track(this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    oneShots_.clear();
    main_.time = 0;
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so no leftover flag can hold back a sound started
    // later.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip) return;
    Ref<GameObject> go = GameObject::Create("One shot audio");
    go->transform()->set_position(position);
    // The new source has no clip when it is added, so its play-on-awake does not start anything;
    // Play is called once the blend and volume are set.
    Ref<AudioSource> src = go->AddComponent<AudioSource>();
    src->set_clip(clip);
    src->set_spatialBlend(1);
    src->set_volume(volume);
    src->Play();
    // Destruction waits in scaled time; the sound plays in real time.
    Object::Destroy(go, clip->length() * std::max(0.01f, Time::timeScale()));
}

// Both Advance and the mixer ask this, so a held source stops in time and in sound together.
bool AudioSource::HeldByPause() const { return paused_ || (A().listenerPause && !ignoreListenerPause_); }

// Moves the source's voices by `dt` real seconds and ends those that reach their clip's length. A
// delay holds back the whole source, one-shots included.
void AudioSource::Advance(double dt) {
    if (HeldByPause()) return;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        // The part of the frame after the delay ran out still counts: with 0.1 s left and a frame
        // of 0.25 s, playback advances 0.15 s.
        dt = -delay_;
        delay_ = 0;
    }
    const double rate = std::max(0.0f, pitch_);
    // Returns whether the voice goes on. A loop keeps what runs past the end: at 2.3 s in a 2 s
    // clip it continues from 0.3 s. A clip of zero length ends even when looping, which also keeps
    // fmod from dividing by 0.
    auto step = [&](Voice& v, bool loops) {
        const double len = v.clip ? v.clip->length() : 0.0;
        v.time += dt * rate;
        if (v.time < len) return true;
        if (loops && len > 0) {
            v.time = std::fmod(v.time, len);
            return true;
        }
        return false;
    };
    if (playing_ && !step(main_, loop_)) {
        playing_ = false;
        main_.time = 0;
    }
    std::erase_if(oneShots_, [&](Voice& v) { return !step(v, false); });
}

// Blends between full gain and the distance gain, so a distance gain of 0.25 at blend 0.5 gives
// 0.625.
float AudioSource::SpatialGain(const Vector3& listener) const {
    if (spatialBlend_ <= 0) return 1;
    const float d = Vector3::Distance(transform()->position(), listener);
    float g = 1;
    // The floor keeps the logarithmic curve from falling to 0 everywhere when the minimum distance
    // is 0.
    const float minD = std::max(minDistance_, 1e-4f);
    switch (rolloffMode_) {
        // Full gain up to the minimum distance, then inverse to the distance, and level beyond the
        // maximum: with 1 and 500, distance 4 gives 0.25 and anything past 500 stays at 0.002.
        case AudioRolloffMode::Logarithmic: g = d <= minD ? 1 : minD / std::min(d, std::max(maxDistance_, minD)); break;
        case AudioRolloffMode::Linear:
            // Falls evenly to 0 at the maximum: with 1 and 5, distance 3 gives 0.5. When the
            // maximum is not above the minimum there is no slope to divide by, so the gain
            // switches from 1 to 0 at the minimum.
            g = maxDistance_ <= minD ? (d <= minD ? 1.0f : 0.0f) : Mathf::Clamp01((maxDistance_ - d) / (maxDistance_ - minD));
            break;
        case AudioRolloffMode::Custom: g = 1; break;
    }
    return Mathf::Lerp(1, g, spatialBlend_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

// Stopping here, not pausing, means that enabling the source again does not resume the old sound;
// it starts afresh if play-on-awake is set.
void AudioSource::OnDisable() { Stop(); }

// ---- AudioListener -----------------------------------------------------------------------

float AudioListener::volume() { return A().listenerVolume; }
void AudioListener::set_volume(float v) { A().listenerVolume = Mathf::Clamp01(v); }
bool AudioListener::pause() { return A().listenerPause; }
void AudioListener::set_pause(bool p) { A().listenerPause = p; }

// Listeners are searched in the order they were enabled, skipping destroyed ones. When the current
// one is disabled, the next in the list takes over.
Ref<AudioListener> AudioListener::current() {
    for (const auto& l : A().listeners)
        if (l) return l;
    return {};
}

void AudioListener::OnEnable() { A().listeners.emplace_back(this); }
void AudioListener::OnDisable() {
    auto& v = A().listeners;
    // Destroyed listeners are swept out along with this one, so dead references do not pile up.
    std::erase_if(v, [this](const Ref<AudioListener>& l) { return l.identity() == this || !l; });
}

// ---- AudioReverbZone ---------------------------------------------------------------------

void AudioReverbZone::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("minDistance", minDistance_);
    r.Field("maxDistance", maxDistance_);
    r.Field("reverbPreset", reverbPreset_);
}

// ---- AudioSettings and the mixer's bookkeeping -------------------------------------------

int AudioSettings::outputSampleRate() { return A().sampleRate; }
AudioSpeakerMode AudioSettings::speakerMode() { return A().speakerMode; }
void AudioSettings::GetDSPBufferSize(int& bufferLength, int& numBuffers) {
    bufferLength = A().bufferLength;
    numBuffers = A().numBuffers;
}
double AudioSettings::dspTime() { return A().dspTime; }

// Modes without a case of their own, Stereo among them, count as two channels.
int AudioSettings::ChannelCount(AudioSpeakerMode mode) {
    switch (mode) {
        case AudioSpeakerMode::Mono: return 1;
        case AudioSpeakerMode::Quad: return 4;
        case AudioSpeakerMode::Surround: return 5;
        case AudioSpeakerMode::Mode5point1: return 6;
        case AudioSpeakerMode::Mode7point1: return 8;
        default: return 2;
    }
}

// A rate or size of 0 or less keeps the present value, so a device can report just what it knows;
// the speaker mode is always taken. Cursors count clip frames, so a new output rate does not move
// sounds already playing.
void AudioSettings::SetDeviceFormat(int sampleRate, AudioSpeakerMode mode, int bufferLength, int numBuffers) {
    AudioState& s = A();
    if (sampleRate > 0) s.sampleRate = sampleRate;
    s.speakerMode = mode;
    if (bufferLength > 0) s.bufferLength = bufferLength;
    if (numBuffers > 0) s.numBuffers = numBuffers;
}

// Keeps one entry per source however often it plays, as a second entry would advance and mix it
// twice a frame.
void AudioMixerEngine::Track(AudioSource* source) {
    auto& list = A().tracked;
    for (const auto& r : list)
        if (r.identity() == source) return;
    list.emplace_back(source);
}

std::vector<Ref<AudioSource>>& AudioMixerEngine::tracked() { return A().tracked; }
void AudioMixerEngine::SetOutput(std::unique_ptr<AudioOutput> output) { A().output = std::move(output); }
AudioOutput* AudioMixerEngine::output() { return A().output.get(); }

}  // namespace engine
