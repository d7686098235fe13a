/*
 * Drives audio playback frame by frame and checks when sources stop, where they stand in their
 * clips and what samples the mixer produces. The timing tests build a source on a clip of 1000
 * samples a second and advance the engine in steps of 1/60 s, so each expected frame count is the
 * playing time times 60. The mixer tests call the renderer directly, with no step in between, and
 * look at the returned samples or at which objects survived. The last test leaves sources aside
 * and checks how clips are built from bytes and how bad input is reported.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixerEngine.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // At 1000 Hz mono one sample lasts a millisecond, so 0.5 s gives a clip of 500 samples.
    Ref<AudioSource> MakeSource(float seconds, bool loop = false) {
        Ref<GameObject> go = GameObject::Create("speaker");
        Ref<AudioSource> src = go->AddComponent<AudioSource>();
        src->set_clip(AudioClip::Create("tone", int(seconds * 1000), 1, 1000));
        src->set_loop(loop);
        return src;
    }
    // Frames of 1/60 s until the source stops (or the limit).
    int FramesUntilStopped(const Ref<AudioSource>& src, int limit = 1000) {
        // Checks after each step, so the count starts at 1, and a source that had already stopped
        // also gives 1. Call it only on a source that is playing.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!src->isPlaying()) return i;
        }
        // No expected frame count is negative, so a source that never stops fails the comparison
        // instead of hanging the test.
        return -1;
    }
};

TEST_F(AudioSourceTest, ClipCompletesAfterItsLengthScaledByPitch) {
    struct Case {
        float pitch;
        // A clip of 1 s at pitch 0.5 plays for 1 / 0.5 = 2 s, which is 120 frames.
        int frames;  // 1/60 s frames after Play until isPlaying is false
    };
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}, Case{2.0f, 30}}) {
        Ref<AudioSource> src = MakeSource(1.0f);
        src->set_pitch(c.pitch);
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(FramesUntilStopped(src), c.frames) << "pitch " << c.pitch;
        // Reaching the end rewinds the position to zero rather than leaving it at the clip length.
        EXPECT_EQ(src->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, TimeScaleDoesNotPauseButListenerPauseDoes) {
    Ref<AudioSource> src = MakeSource(1.0f);
    Ref<AudioSource> ui = MakeSource(1.0f);
    ui->set_ignoreListenerPause(true);
    // Stays at zero for the whole test, so any progress seen below comes from unscaled time.
    Time::set_timeScale(0);
    src->Play();
    ui->Play();
    Step(30);
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    AudioListener::set_pause(true);
    // Both sources stand at 0.5 s here. Another 60 frames are 1 s, more than the half second the
    // unpaused one has left.
    Step(60);
    // Under a listener pause isPlaying stays true, unlike after Pause() on the source itself.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    EXPECT_FALSE(ui->isPlaying());  // ignores the listener pause: done
    AudioListener::set_pause(false);
    // The remaining 0.5 s takes 30 frames, so the paused second was not counted.
    EXPECT_EQ(FramesUntilStopped(src), 30);
}

TEST_F(AudioSourceTest, LoopNeverCompletesAndWraps) {
    Ref<AudioSource> src = MakeSource(0.5f, true);
    src->Play();
    Step(75);  // 1.25 s
    EXPECT_TRUE(src->isPlaying());
    // 1.25 s over a clip of 0.5 s is two whole passes and 0.25 s of the third.
    EXPECT_NEAR(src->time(), 0.25f, 1e-3f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseResumes) {
    Ref<AudioSource> src = MakeSource(1.0f);
    src->Play();
    Step(30);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // 120 frames are twice the clip's length, enough to finish it if the position moved during the
    // pause.
    Step(120);
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesUntilStopped(src), 30);
}

TEST_F(AudioSourceTest, DelayStartTimeAndOneShots) {
    Ref<AudioSource> src = MakeSource(1.0f);
    src->PlayDelayed(0.5f);
    // A source waiting out its delay already counts as playing.
    EXPECT_TRUE(src->isPlaying());
    // These 30 frames use up exactly the 0.5 s delay, so the position is still 0 and the full 60
    // frames of clip follow.
    Step(30);
    EXPECT_NEAR(src->time(), 0.0f, 1e-6f);
    EXPECT_EQ(FramesUntilStopped(src), 60);

    src->set_time(0.75f);  // where the next Play starts
    src->Play();
    // 0.75 s at 1000 Hz is sample 750. The 250 samples left last 0.25 s, or 15 frames.
    EXPECT_EQ(src->timeSamples(), 750);
    EXPECT_EQ(FramesUntilStopped(src), 15);

    // The main clip has ended by now, so isPlaying can be true only because of the one-shot, which
    // lasts 250 / 1000 s = 15 frames.
    src->PlayOneShot(AudioClip::Create("blip", 250, 1, 1000));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesUntilStopped(src), 15);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabledSources) {
    Ref<GameObject> go = GameObject::Create("off");
    // Has to come before AddComponent: on an active object the source could start by itself, and
    // the refused Play below would not be seen.
    go->SetActive(false);
    Ref<AudioSource> src = go->AddComponent<AudioSource>();
    src->set_clip(AudioClip::Create("c", 1000, 1, 1000));
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    // Play on an inactive object reports through the log and does not throw.
    EXPECT_TRUE(Debug::Contains("Can not play a disabled audio source"));
    go->SetActive(true);  // playOnAwake
    EXPECT_TRUE(src->isPlaying());
    src->set_enabled(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DspTimeAdvancesInRealTime) {
    Time::set_timeScale(0);
    Step(30);
    // Compares an absolute value, so it relies on the clock standing at zero when the test starts.
    EXPECT_NEAR(AudioSettings::dspTime(), 0.5, 1e-6);
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
    int length = 0, count = 0;
    AudioSettings::GetDSPBufferSize(length, count);
    EXPECT_EQ(length, 1024);
}

TEST_F(AudioSourceTest, SpatialGainByRolloff) {
    Ref<AudioSource> src = MakeSource(1.0f);
    // With a blend of 1 the distance decides the whole gain; the last check sets 0, where distance
    // has no effect.
    src->set_spatialBlend(1);
    src->set_minDistance(2);
    src->set_maxDistance(10);
    const Vector3 at8(8, 0, 0);
    // Uses the rolloff in force before a mode is set: minimum distance over actual distance.
    EXPECT_FLOAT_EQ(src->SpatialGain(at8), 0.25f);  // 2 / 8
    src->set_rolloffMode(AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(src->SpatialGain(at8), 0.25f);  // (10 - 8) / (10 - 2)
    // Closer than the minimum distance the linear formula would give (10 - 1) / (10 - 2) = 1.125,
    // so the gain is held at 1.
    EXPECT_FLOAT_EQ(src->SpatialGain(Vector3(1, 0, 0)), 1.0f);
    src->set_spatialBlend(0);
    EXPECT_FLOAT_EQ(src->SpatialGain(at8), 1.0f);
}

// Doubles what passes through it, and counts its calls.
class Doubler : public MonoBehaviour {
    ENGINE_COMPONENT(Doubler, MonoBehaviour)
public:
    int calls = 0;
    void OnAudioFilterRead(float* data, int length, int /*channels*/) override {
        ++calls;
        // Works in place: what is left in the buffer is what the mixer carries on with.
        for (int i = 0; i < length; ++i) data[i] *= 2;
    }
};

TEST_F(AudioSourceTest, MixerRendersPlayingSourcesThroughFilters) {
    // The device runs at the clip's own 1000 Hz, so a constant tone comes out as the same
    // constant, without resampling effects.
    AudioSettings::SetDeviceFormat(1000, AudioSpeakerMode::Stereo, 256, 4);
    Ref<AudioSource> src = MakeSource(1.0f);
    std::vector<float> tone(1000, 0.5f);
    src->clip()->SetData(tone.data(), tone.size(), 0);
    src->set_volume(0.25f);
    src->Play();
    std::vector<float> out = AudioMixerEngine::Render(4);
    // 4 frames of 2 channels are 8 interleaved floats. Each is 0.5 from the clip times the volume
    // 0.25, and the mono clip reaches both channels at that level.
    ASSERT_EQ(out.size(), 8u);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.125f);

    // Added while the source is playing; the next render already includes it and turns 0.125 into
    // 0.25.
    Ref<Doubler> filter = src->gameObject()->AddComponent<Doubler>();
    out = AudioMixerEngine::Render(4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(filter->calls, 1);

    src->Pause();
    out = AudioMixerEngine::Render(4);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // Puts back the rate and buffer length that the DSP time test expects.
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Stereo, 1024, 4);
}

// Destroys the listener's object and its own neighbouring filter when it first runs.
class WreckingFilter : public MonoBehaviour {
    ENGINE_COMPONENT(WreckingFilter, MonoBehaviour)
public:
    // Static because AddComponent passes no arguments to the filter. The test fills both before
    // rendering and clears them at its end, since they would otherwise hold their objects beyond
    // it.
    static inline Ref<GameObject> listener;
    static inline Ref<Component> neighbour;
    void OnAudioFilterRead(float*, int, int) override {
        // Runs in the middle of a render, so the mixer has to cope with filters and the listener
        // vanishing while it is working through them.
        Object::DestroyImmediate(neighbour);
        Object::DestroyImmediate(listener);
    }
};

TEST_F(AudioSourceTest, AFilterMayDestroyOtherFiltersAndTheListener) {
    Ref<AudioSource> src = MakeSource(1.0f);
    src->gameObject()->AddComponent<WreckingFilter>();
    Ref<Doubler> after = src->gameObject()->AddComponent<Doubler>();
    Ref<GameObject> ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    ears->AddComponent<Doubler>();
    WreckingFilter::listener = ears;
    WreckingFilter::neighbour = after;
    src->Play();
    AudioMixerEngine::Render(4);
    // The test still holds both references; they turn false because the objects they refer to were
    // destroyed.
    EXPECT_FALSE(bool(after));
    EXPECT_FALSE(bool(ears));
    WreckingFilter::listener.reset();
    WreckingFilter::neighbour.reset();
}

TEST_F(AudioSourceTest, ClipsFromWavBytesAndTheirErrors) {
    // 16-bit stereo, 2 frames: (16384, -16384), (32767, 0).
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16, 0, 0, 0, 1, 0, 2, 0, 0x40, 0x1F, 0, 0, 0, 0x7D, 0, 0, 4, 0, 16, 0,
                                'd', 'a', 't', 'a', 8, 0, 0, 0, 0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0, 0};
    std::string error;
    Ref<AudioClip> clip = AudioClip::FromWav("two", wav, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // Counts samples per channel, so two stereo frames give 2, not 4, and the length is 2 / 8000
    // s.
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000);
    float data[4];
    ASSERT_TRUE(clip->GetData(data, 4, 0));
    // 16-bit values are divided by 32768: 16384 becomes 0.5, while 32767 falls just short of 1,
    // hence the tolerance below.
    EXPECT_FLOAT_EQ(data[0], 0.5f);
    EXPECT_FLOAT_EQ(data[1], -0.5f);
    EXPECT_NEAR(data[2], 1.0f, 1e-4f);

    wav[20] = 2;  // ADPCM
    // The rest of the buffer is unchanged and loaded a moment ago, so the format code alone causes
    // the refusal.
    EXPECT_FALSE(AudioClip::FromWav("adpcm", wav, &error));
    EXPECT_NE(error.find("format code 2"), std::string::npos);
    EXPECT_FALSE(AudioClip::FromWav("short", {'R', 'I', 'F', 'F'}, &error));
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/x.wav", &error));
    // A bad argument to Create throws, whereas unreadable data or a missing file gives an empty
    // reference.
    EXPECT_THROW(AudioClip::Create("bad", 10, 0, 1000), ArgumentException);
    EXPECT_FALSE(AudioClip::Load("audio/does-not-exist"));
}

}  // namespace
