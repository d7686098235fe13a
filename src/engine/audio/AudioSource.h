#pragma once
// Audio sources, the listener, reverb zones and the audio settings. Playback runs on a
// virtual clock: each frame a playing source advances by the frame's real (unscaled) time
// times its pitch, and a non-looping sound stops when its clip's length is reached, whether
// or not an output device plays it. The time scale does not pause audio; AudioListener's
// pause does (for sources that do not ignore it). An output device, when present, mixes the
// playing sources through AudioMixerEngine.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

enum class AudioRolloffMode : int { Logarithmic = 0, Linear = 1, Custom = 2 };
enum class AudioSpeakerMode : int {
    Raw = 0, Mono = 1, Stereo = 2, Quad = 3, Surround = 4, Mode5point1 = 5, Mode7point1 = 6, Prologic = 7,
};

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource, Behaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<AudioClip> clip() const { return clip_; }
    void set_clip(const Ref<AudioClip>& c);
    float volume() const { return volume_; }
    void set_volume(float v);
    float pitch() const { return pitch_; }
    void set_pitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void set_loop(bool l) { loop_ = l; }
    bool mute() const { return mute_; }
    void set_mute(bool m) { mute_ = m; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool p) { playOnAwake_ = p; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void set_ignoreListenerPause(bool i) { ignoreListenerPause_ = i; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void set_ignoreListenerVolume(bool i) { ignoreListenerVolume_ = i; }
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float s);
    float minDistance() const { return minDistance_; }
    void set_minDistance(float d) { minDistance_ = d < 0 ? 0 : d; }
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float d) { maxDistance_ = d < 0 ? 0 : d; }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void set_rolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
    float dopplerLevel() const { return dopplerLevel_; }
    void set_dopplerLevel(float d) { dopplerLevel_ = d; }
    float panStereo() const { return panStereo_; }
    void set_panStereo(float p);
    int priority() const { return priority_; }
    void set_priority(int p) { priority_ = p < 0 ? 0 : p > 256 ? 256 : p; }
    bool bypassEffects() const { return bypassEffects_; }
    void set_bypassEffects(bool b) { bypassEffects_ = b; }

    // Playback position in the clip, seconds and frames. Set while stopped, it is where
    // the next Play starts.
    float time() const;
    void set_time(float t);
    int timeSamples() const;
    void set_timeSamples(int s);
    // True from Play (and during a PlayDelayed wait) until the sound ends or stops; false
    // while paused. One-shots count.
    bool isPlaying() const;

    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    static void PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

    // The gain of distance attenuation for a listener at `listener` (1 when fully 2D).
    float SpatialGain(const Vector3& listener) const;

    // Engine use: the virtual clock and the mixer.
    struct Voice {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        double time = 0;    // seconds into the clip (virtual clock)
        double cursor = 0;  // frames into the clip (mixer)
    };
    void Advance(double dt);
    bool HeldByPause() const;
    bool IsDelayed() const { return delay_ > 0; }
    Voice* mainVoice() { return playing_ ? &main_ : nullptr; }
    std::vector<Voice>& oneShotVoices() { return oneShots_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool StartVoice(Voice& v, double at);

    Ref<AudioClip> clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, mute_ = false, playOnAwake_ = true;
    bool ignoreListenerPause_ = false, ignoreListenerVolume_ = false, bypassEffects_ = false;
    float spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500, dopplerLevel_ = 1, panStereo_ = 0;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    int priority_ = 128;

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    double delay_ = 0;
    double startAt_ = 0;  // set_time while stopped
    std::vector<Voice> oneShots_;
};

class AudioListener : public Behaviour {
    ENGINE_COMPONENT(AudioListener, Behaviour)
public:
    static float volume();
    static void set_volume(float v);
    static bool pause();
    static void set_pause(bool p);
    // The first enabled listener, or unset.
    static Ref<AudioListener> current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class AudioReverbZone : public Behaviour {
    ENGINE_COMPONENT(AudioReverbZone, Behaviour)
public:
    void Reflect(Reflector& r) override;
    float minDistance() const { return minDistance_; }
    void set_minDistance(float d) { minDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float d) { maxDistance_ = d; }
    int reverbPreset() const { return reverbPreset_; }
    void set_reverbPreset(int p) { reverbPreset_ = p; }

private:
    float minDistance_ = 10, maxDistance_ = 15;
    int reverbPreset_ = 1;
};

// The output device's format and the audio clock. The device backend sets the format when
// it opens; without one the defaults hold (48 kHz stereo, 1024-frame buffers).
class AudioSettings {
public:
    static int outputSampleRate();
    static AudioSpeakerMode speakerMode();
    static void GetDSPBufferSize(int& bufferLength, int& numBuffers);
    static double dspTime();
    static int ChannelCount(AudioSpeakerMode mode);
    // Engine and device use.
    static void SetDeviceFormat(int sampleRate, AudioSpeakerMode mode, int bufferLength, int numBuffers);
};

}  // namespace engine
