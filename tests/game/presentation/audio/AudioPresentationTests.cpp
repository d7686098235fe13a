// The dynamics processor on the engine's audio, the category fade, the sound assets and the
// audio zones with their emitters.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixerEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/presentation/audio/AudioDynamicsProcessor.h"
#include "game/presentation/audio/AudioZones.h"
#include "game/presentation/audio/SoundAssets.h"
#include "kits/audio/AudioController.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
using kits::audio::AudioController;
using kits::audio::AudioItemLoop;

namespace {

// The tests below trace these numbers. The category fade starts from attenuation 0.2. "crickets"
// has sequence count 0 and a negative spacing, which the emitter reads as endless rounds with a
// 0.5 s gap; "brook" has count 3 and a positive spacing, read as three rounds with no gap.
constexpr const char* kSounds = R"({
  "categories": [
    { "name": "Ambience", "volume": 1.0, "attenuation": 0.2, "items": [
      { "id": "crickets", "loop": 2, "loopSequenceCount": 0, "spacing": -0.5,
        "subItems": [ { "length": 0.2 } ] },
      { "id": "brook", "loop": 2, "loopSequenceCount": 3, "spacing": 0.5, "subItems": [ { "length": 0.2 } ] },
      { "id": "hum", "loop": 1, "subItems": [ { "length": 1.0 } ] } ] } ] })";

// Loads kSounds once the engine is up. A parse error is a fatal failure in SetUp, so GoogleTest
// skips the test body instead of running it without sounds.
class AudioPresentationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(AudioController::LoadConfigText(kSounds, &error)) << error;
    }
};

}  // namespace

// ---- the processor and the fade ----

TEST_F(AudioPresentationTest, TheProcessorHasADetectorPerSpeakerAndRefusesRawOutput) {
    struct Case {
        AudioSpeakerMode mode;
        int channels;
    };
    // Prologic is the case where the mode's name doesn't give the count: its surround is encoded
    // into a stereo pair, so two detectors are expected.
    for (const Case& k : {Case{AudioSpeakerMode::Mono, 1}, Case{AudioSpeakerMode::Stereo, 2},
                          Case{AudioSpeakerMode::Mode7point1, 8}, Case{AudioSpeakerMode::Prologic, 2}}) {
        // The format has to be set before the component is added: the chain is read below without
        // a Step, so it must already be sized from the device by then.
        AudioSettings::SetDeviceFormat(48000, k.mode, 512, 4);
        const Ref<AudioDynamicsProcessor> p = GameObject::Create("Listener")->AddComponent<AudioDynamicsProcessor>();
        EXPECT_EQ(p->get_Chain().get_DetectorCount(), k.channels) << int(k.mode);
        EXPECT_EQ(p->get_Chain().get_BufferLength(), 512);
    }
    // Raw gives no speaker count. Adding the component still succeeds and leaves a chain that
    // isn't ready, while asking for the count directly throws.
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Raw, 512, 4);
    const Ref<AudioDynamicsProcessor> raw = GameObject::Create("Raw")->AddComponent<AudioDynamicsProcessor>();
    EXPECT_FALSE(raw->get_Chain().IsReady()) << "initialisation failed";
    EXPECT_THROW(AudioDynamicsProcessor::ChannelCountOf(AudioSpeakerMode::Raw), Exception);
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Stereo, 1024, 4);
}

TEST_F(AudioPresentationTest, OnTheListenerTheProcessorCutsTheMixAndTakesItsSettingsEachFrame) {
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Stereo, 256, 4);
    const Ref<GameObject> listener = GameObject::Create("Listener");
    listener->AddComponent<AudioListener>();
    const Ref<AudioDynamicsProcessor> p = listener->AddComponent<AudioDynamicsProcessor>();
    p->InputGainDb = 6.0206f;  // a full-scale tone becomes +6 dB before the cut
    // The gain is set on the component's field, but the audio callback works from the chain's
    // atomic copy. The frame carries one to the other; without this Step the block would be shaped
    // with the earlier gain.
    Step();
    EXPECT_NEAR(p->get_Chain().InputGainDb.load(), 6.0206f, 1e-5f) << "published in the frame";
    // 4800 stereo frames are 0.1 s at 48 kHz, which gives the attack time to settle, so the last
    // sample is the one to check.
    std::vector<float> block(2 * 4800, 1.0f);
    // The length passed is in samples over all channels, here 9600, not in frames.
    p->OnAudioFilterRead(block.data(), int(block.size()), 2);  // a buffer far longer than 256 frames
    // The gain turns 1.0 into 2.0. A 4:1 ratio above 0 dB takes back 0.75 * 6.02 = 4.52 dB, a
    // factor of about 0.595, so about 1.19 is expected.
    EXPECT_NEAR(block.back(), 2.0f * std::pow(10.0f, -0.75f * 6.0206f / 20.0f), 0.01f) << "three quarters of +6 dB cut";
}

TEST_F(AudioPresentationTest, TheCallbackRunsOnAThreadOfItsOwnWhileTheSettingsChange) {
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Stereo, 256, 4);
    const Ref<AudioDynamicsProcessor> p = GameObject::Create("Listener")->AddComponent<AudioDynamicsProcessor>();
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 1500);
        // Both conditions must be met before the loop ends. If the main thread finishes its
        // changes before this thread is scheduled, 20 buffers are still processed, so the checks
        // after the join have something to look at.
        while (!stop.load() || calls.load() < 20) {
            // The callback writes its result in place, so the buffer is refilled each time;
            // otherwise every pass would cut the output of the last one.
            std::fill(buffer.begin(), buffer.end(), 1.5f);
            p->OnAudioFilterRead(buffer.data(), int(buffer.size()), 2);  // longer than 256 frames
            calls.fetch_add(1);
        }
    });
    // The threshold runs through 0 to -5 dB and the release through 0.05 to 0.07 s. The signal of
    // 1.5 is +3.5 dB and stays above every one of these thresholds, so the final gain must be
    // negative wherever the two threads meet.
    for (int i = 0; i < 500; ++i) {
        p->set_HighThresholdDb(-float(i % 6));
        p->set_ReleaseSeconds(0.05f + 0.01f * float(i % 3));
        if (i % 100 == 0) Step();  // the frame publishes the fields too
    }
    stop = true;
    // The thread holds references to locals of this test, and destroying a joinable std::thread
    // ends the process, so the join comes before anything is checked.
    audio.join();
    EXPECT_GE(calls.load(), 20);
    EXPECT_LT(p->get_Chain().get_LastGainDb(), 0.0f) << "a +3.5 dB signal is cut";
    AudioSettings::SetDeviceFormat(48000, AudioSpeakerMode::Stereo, 1024, 4);
}

TEST_F(AudioPresentationTest, ACategoryFadeRunsOnRealTimeAndKeepsGoingWhilePaused) {
    // Raises the category to 1 over one second, driven by hand through MoveNext so that each stage
    // can be looked at.
    const auto fade = AudioCategoryFade::Create("Ambience", 1.0f, 1.0f);
    EXPECT_EQ(fade->State, AudioCategoryFade::kNotStarted);
    Time::set_timeScale(0.0f);  // the game is paused
    EXPECT_TRUE(fade->MoveNext());
    EXPECT_NEAR(fade->StartValue, 0.2f, 1e-6f);
    // 30 frames are half a second at 60 a second, so the fade is halfway from 0.2 to 1: 0.2 + 0.5
    // * 0.8 = 0.6. One frame is worth about 0.013, so the tolerance of 0.02 allows for being one
    // frame off.
    Step(30);
    EXPECT_TRUE(fade->MoveNext());
    EXPECT_NEAR(AudioController::GetCategoryAttenuation("Ambience"), 0.2f + 0.5f * 0.8f, 0.02f);
    // 61 frames in all, one more than the full second, so rounding in the summed frame times can't
    // leave the fade just short. The end value is compared exactly because the last step has to
    // land on the target itself.
    Step(31);
    EXPECT_FALSE(fade->MoveNext());
    EXPECT_EQ(AudioController::GetCategoryAttenuation("Ambience"), 1.0f);
    EXPECT_EQ(fade->State, AudioCategoryFade::kFinished);
    // A fade is good for one run: it can't be rewound, so a second fade needs a new object.
    EXPECT_THROW(fade->Reset(), Exception);

    // Run as a coroutine; a zero duration writes its target at the first step.
    const Ref<SoundEventPlayer> host = GameObject::Create("Host")->AddComponent<SoundEventPlayer>();
    // The player is here only as a component that can host a coroutine. The time scale is still 0,
    // so this shows that the coroutine form also advances while paused.
    host->StartCoroutine(AudioCategoryFade::Run(AudioCategoryFade::Create("Ambience", 0.0f, 0.0f)));
    Step();
    EXPECT_EQ(AudioController::GetCategoryAttenuation("Ambience"), 0.0f);
    Time::set_timeScale(1.0f);
}

// ---- the sound assets ----

TEST_F(AudioPresentationTest, ClipSettingsValidateEachRangeInTurn) {
    struct Case {
        const char* what;
        float volume[2], pitch[2], doppler[2];
        bool valid;
    };
    // Each invalid row breaks one rule and keeps the others, so a failure points at a single
    // check. The reversed volume lies within 0 to 1 and is wrong in its order alone; the pitch row
    // shows that the bounds -3 and 3 themselves are allowed.
    for (const Case& k : {Case{"defaults", {1, 1}, {1, 1}, {0, 0}, true},
                          Case{"volume reversed", {0.5f, 0.4f}, {1, 1}, {0, 0}, false},
                          Case{"pitch at its bounds", {0, 1}, {-3, 3}, {0, 0}, true},
                          Case{"doppler past 5", {0, 1}, {1, 1}, {0, 5.5f}, false},
                          Case{"volume above 1", {0, 1.5f}, {1, 1}, {0, 0}, false}}) {
        const Ref<AudioClipSettings> settings = ScriptableObject::CreateInstance<AudioClipSettings>();
        settings->VolumeMin = k.volume[0];
        settings->VolumeMax = k.volume[1];
        settings->PitchMin = k.pitch[0];
        settings->PitchMax = k.pitch[1];
        settings->DopplerMin = k.doppler[0];
        settings->DopplerMax = k.doppler[1];
        if (k.valid) EXPECT_NO_THROW(settings->Validate()) << k.what;
        else EXPECT_THROW(settings->Validate(), ArgumentOutOfRangeException) << k.what;
    }
}

TEST_F(AudioPresentationTest, ClipSettingsMakeAConfiguredSourceThatDoesNotPlay) {
    const Ref<AudioClipSettings> settings = ScriptableObject::CreateInstance<AudioClipSettings>();
    const Ref<AudioClip> clip = AudioClip::Create("Splash", 4800, 1, 48000, false);
    // With one clip and both ends of each range equal, any choice within them has a single
    // outcome, so the source can be compared exactly.
    settings->items = {clip};
    settings->VolumeMin = settings->VolumeMax = 0.25f;
    settings->PitchMin = settings->PitchMax = 1.5f;
    settings->DopplerMin = settings->DopplerMax = 2.0f;
    const Ref<AudioSource> source = settings->CreateSource();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->clip() == clip) << "the only clip, always";
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_EQ(source->dopplerLevel(), 2.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->gameObject()->name(), "Splash");
}

TEST_F(AudioPresentationTest, TheSurfaceTableAnswersItsThirteenKindsAndNothingElse) {
    const Ref<NamedSlotTable> table = ScriptableObject::CreateInstance<NamedSlotTable>();
    const Ref<FxPreset> mud = ScriptableObject::CreateInstance<FxPreset>();
    // 12 is the last of the thirteen slots, which makes 13 below the first kind outside the table.
    table->slots[12] = mud;
    EXPECT_TRUE(table->Get(12) == mud);
    EXPECT_FALSE(table->Get(0));
    // A kind outside the table answers null, just as the empty slot 0 does, so a caller can't tell
    // the two apart and needs only one null check.
    for (int kind : {13, -1, INT_MIN, 1000}) EXPECT_FALSE(table->Get(kind)) << kind;
}

TEST_F(AudioPresentationTest, ASoundEventPlayerPlaysAtTheListenerOrOnItsObject) {
    const Ref<SoundEventPlayer> player = GameObject::Create("Speaker")->AddComponent<SoundEventPlayer>();
    const auto attached = player->PlayAttached("hum");
    ASSERT_TRUE(attached);
    EXPECT_TRUE(attached->transform()->parent() == player->transform());
    EXPECT_TRUE(SoundEventPlayer::PlayAtListener("hum"));
    // An unknown id gives a null sound, not an exception, so callers have to check the result.
    EXPECT_FALSE(SoundEventPlayer::PlayAtListener("no such sound"));
}

// ---- the zones ----

namespace {

// A box volume at the origin and a listener that walks in and out of it.
class AudioZoneTest : public AudioPresentationTest {
protected:
    // The object stays inactive while it is built, because a component added to an active object
    // wakes at once. This way the zone first wakes with its trigger box sized and the fields from
    // `configure` in place.
    template <class Zone>
    Ref<Zone> MakeZone(const Vector3& size, const std::function<void(const Ref<Zone>&)>& configure = {}) {
        const Ref<GameObject> go = GameObject::Create("Zone");
        go->SetActive(false);
        const Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(size);
        box->set_isTrigger(true);
        const Ref<Zone> zone = go->AddComponent<Zone>();
        if (configure) configure(zone);
        go->SetActive(true);
        return zone;
    }
    // The zone has no Rigidbody, so the listener brings the one a trigger pair needs. It is
    // kinematic so that it stays where the test puts it. A second call replaces `listener`, and
    // MoveListener then moves only the new one.
    Ref<GameObject> MakeListener(const Vector3& at) {
        listener = GameObject::Create("Listener");
        listener->transform()->set_position(at);
        listener->AddComponent<SphereCollider>()->set_radius(0.2f);
        listener->AddComponent<Rigidbody>()->set_isKinematic(true);
        listener->AddComponent<AudioListenerMarker>();
        return listener;
    }
    // Needs MakeListener first. The steps let physics report the enter or exit and the zone act on
    // it before the caller checks.
    void MoveListener(const Vector3& to) {
        listener->transform()->set_position(to);
        Step(2);
    }
    Ref<GameObject> listener;
};

}  // namespace

TEST_F(AudioZoneTest, InflateShrinksABoxAndCollapsesAThinAxisToItsMiddle) {
    const Bounds box(Vector3(0, 0, 0), Vector3(40, 6, 2));
    // A negative amount moves each face inwards by 5: x goes from 40 to 30, while y (6 - 10) and z
    // (2 - 10) would turn negative and become 0. Clamping then gives x 15, the half width, and 0
    // on both flat axes.
    const Bounds shrunk = AudioZoneBase::Inflate(box, Vector3::one * -5.0f);
    EXPECT_EQ(shrunk.size(), Vector3(30, 0, 0));
    EXPECT_EQ(shrunk.center, Vector3::zero);
    EXPECT_EQ(AudioZoneBase::ClampToBounds(shrunk, Vector3(100, 7, -3)), Vector3(15, 0, 0));
}

TEST_F(AudioZoneTest, TheReverbFollowsTheListenerOnTheCentrePlaneOfAThinVolume) {
    const Ref<GameObject> prefabObject = GameObject::Create("Reverb prefab");
    const Ref<AudioReverbZone> prefab = prefabObject->AddComponent<AudioReverbZone>();
    const Ref<ReverbZoneVolume> volume = MakeZone<ReverbZoneVolume>(Vector3(40, 6, 6), [&](const Ref<ReverbZoneVolume>& v) {
        v->reverbPrefab = prefab;
        v->overrideDistances = true;
        v->distanceA = 4.0f;  // a > b still gives min b, max a
        v->distanceB = 2.0f;
    });
    Step();
    const Ref<AudioReverbZone> reverb = volume->get_ReverbInstance();
    ASSERT_TRUE(reverb);
    EXPECT_EQ(reverb->minDistance(), 2.0f);
    EXPECT_EQ(reverb->maxDistance(), 4.0f);
    // Starts outside the 20 half width, so that the move inside is a real entry.
    MakeListener(Vector3(30, 0, 0));
    Step(2);
    MoveListener(Vector3(5, 2, 0.5f));
    ASSERT_TRUE(volume->get_Listener()) << "the listener is inside";
    // Shrunk by 4: x in -16..16, y and z thinner than 8 collapse to 0.
    EXPECT_EQ(reverb->transform()->position(), Vector3(5, 0, 0));
    // 19 is inside the volume but past the shrunk box's 16, so the listener is still tracked while
    // the reverb stops at the surface.
    MoveListener(Vector3(19, 0, 0));
    EXPECT_EQ(reverb->transform()->position(), Vector3(16, 0, 0)) << "on the surface of the shrunk box";
    MoveListener(Vector3(30, 0, 0));
    EXPECT_FALSE(volume->get_Listener());
}

TEST_F(AudioZoneTest, TheEmitterRepeatsASequenceWhileTheListenerStaysAndLeavesTheItemAlone) {
    MakeListener(Vector3(30, 0, 0));
    const Ref<AmbientSoundEmitter> emitter = MakeZone<AmbientSoundEmitter>(Vector3(10, 10, 10), [](const Ref<AmbientSoundEmitter>& e) {
        e->soundId = "crickets";
        e->enterAction = int(ZoneSoundAction::PlaySound);
        e->exitAction = int(ZoneSoundAction::StopSound);
    });
    // The emitter takes over the item's sequence settings at its start, before any listener has
    // entered.
    Step();
    EXPECT_TRUE(emitter->sequenceTakeOver);
    EXPECT_EQ(emitter->sequenceGap, 0.5f) << "spacing -0.5";
    EXPECT_EQ(emitter->repetitionsLeft, INT_MAX) << "count 0: without end";
    EXPECT_FALSE(AudioController::IsIdPlaying("crickets")) << "nothing before the listener comes";

    MoveListener(Vector3(0, 0, 0));
    ASSERT_TRUE(emitter->get_PlayingSound());
    // The kit may hand the same pooled object to each repetition: they are counted by the
    // emitter's count down.
    int playing = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        // Sound alone fills 0.2 s of each 0.7 s round, about 69 of the 240 frames. A count above
        // 120 is possible only if the held sound also reports playing during the gaps.
        if (emitter->get_PlayingSound() && emitter->get_PlayingSound()->isPlaying()) ++playing;
    }
    // The count starts at INT_MAX and drops by one per repetition, so the difference is the number
    // of rounds.
    const int repeats = INT_MAX - emitter->repetitionsLeft;
    // Each round is 0.2 s of sound and a 0.5 s gap: about five more rounds in four seconds.
    EXPECT_GE(repeats, 5);
    EXPECT_LE(repeats, 7);
    EXPECT_GT(playing, 60 * 4 / 2) << "held through the gaps";
    EXPECT_EQ(AudioController::GetAudioItem("crickets")->loop, AudioItemLoop::LoopSequence)
        << "the shared item keeps its sequence";

    // Elsewhere the item still sequences by itself.
    const auto elsewhere = AudioController::PlayById("crickets");
    ASSERT_TRUE(elsewhere);
    // The loop mode is read from this playing object, which shows that the emitter's takeover
    // reaches its own sound and not others of the same item.
    EXPECT_EQ(elsewhere->playLoop(), int(AudioItemLoop::LoopSequence));

    MoveListener(Vector3(30, 0, 0));
    EXPECT_FALSE(emitter->get_PlayingSound()) << "the exit action stopped it";
}

TEST_F(AudioZoneTest, APositiveSpacingGivesNoGapAndABadActionIsRefused) {
    const Ref<AmbientSoundEmitter> emitter = MakeZone<AmbientSoundEmitter>(Vector3(4, 4, 4), [](const Ref<AmbientSoundEmitter>& e) {
        e->soundId = "brook";
    });
    Step();
    // Only a negative spacing becomes a gap; brook's +0.5 gives 0.
    EXPECT_EQ(emitter->sequenceGap, 0.0f);
    EXPECT_EQ(emitter->repetitionsLeft, 3);
    EXPECT_THROW(emitter->PerformAction(5), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(emitter->PerformAction(int(ZoneSoundAction::StopMusic))) << "nothing held: nothing to stop";
}
