/*
 * Runs the sound, music and category-fade effects against a small in-memory audio configuration
 * and checks when each one completes. Graphs are loaded as text: an effect without a trigger runs
 * during the load, one with a trigger waits for its bus event. A play effect holds the audio
 * object it started and listens for its end, so the tests follow both the effect's flags and that
 * object's callbacks and pooling. The recurring question is which endings count as completion:
 * playing out and being stopped do, a reset or a teardown does not.
 */
#include "game/ces/effects/CES2AudioEffects.h"

#include <gtest/gtest.h>

#include "game/ces/CESSceneSupport.h"
#include "kits/audio/AudioController.h"

namespace cestest {
namespace {

using kits::audio::AudioController;
using kits::audio::AudioObject;

// The lengths matter to the tests: the songs, at 20 s, outlast them, while the bell and the
// jingle, at 1 s, end while a test is stepping. The 0.5 s cross-fade decides how soon replaced
// music is gone.
constexpr const char* kAudio = R"({"musicCrossFadeTime": 0.5, "categories": [
    {"name": "Music", "items": [{"id": "song_a", "spatialBlend": 0, "subItems": [{"length": 20}]},
                                {"id": "song_b", "spatialBlend": 0, "subItems": [{"length": 20}]},
                                {"id": "jingle", "spatialBlend": 0, "subItems": [{"length": 1.0}]}]},
    {"name": "Effects", "items": [{"id": "bell", "subItems": [{"length": 1.0}]}]}]})";

class AudioEffectTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        // Loaded before any graph, because effects without a trigger look up their ids as soon as
        // the graph starts.
        ASSERT_TRUE(AudioController::LoadConfigText(kAudio));
    }
    // Effects of the given types and fields, each started by its own bus event (90 + index) when
    // `triggered`, else at the graph's start.
    void LoadEffects(const std::vector<std::pair<int, std::string>>& effects, bool triggered = false) {
        std::string triggers, nodes;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            // Effect i gets id 10 + i, its trigger 20 + i and its event 90 + i: the second has 11,
            // 21 and 91. The ids stay distinct for up to ten effects.
            const std::string id = std::to_string(10 + i);
            if (triggered)
                triggers += std::string(i ? "," : "") + R"({"Id": )" + std::to_string(20 + i) +
                            R"(, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": )" + std::to_string(90 + i) + "}}}";
            nodes += std::string(i ? "," : "") + R"({"Id": )" + id + R"(, "Name": "e)" + id + R"(", "EffectType": )" +
                     std::to_string(effects[i].first) +
                     (triggered ? R"(, "InputIds": [)" + std::to_string(20 + i) + "]" : std::string()) +
                     R"(, "Component": {"fields": {)" + effects[i].second + "}}}";
        }
        // Untriggered graphs leave out the trigger list and the InputIds, and that is what makes
        // their effects run at the start.
        LoadGraph((triggered ? R"("triggers": [)" + triggers + "], " : std::string()) + R"("effects": [)" + nodes + "]");
    }
    // Indexed by position in the list given to LoadEffects, not by node id.
    CES2Effect* Effect(std::size_t i) const { return system->GetEffects()[i].get(); }
};

// ---- 0 ----

TEST_F(AudioEffectTest, PlaySoundOfAnUnknownIdCompletesAtOnce) {
    LoadEffects({{0, R"("audioId": "nothing")"}});
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_FALSE(Comp<CES2PlaySoundEffect>(Effect(0))->playing.IsSet()) << "nothing held, nothing subscribed";
}

// The effect stays open for the length of the sound: still waiting after 30 frames, done after 70,
// when the one-second bell has ended and gone back to the pool.
TEST_F(AudioEffectTest, PlaySoundCompletesWhenTheSoundHasPlayed) {
    LoadEffects({{0, R"("audioId": "bell")"}});
    const Ref<AudioObject> sound = Comp<CES2PlaySoundEffect>(Effect(0))->playing;
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetCompletionCallback().Count(), 1u);
    Step(30);
    EXPECT_FALSE(Effect(0)->Completed);
    Step(40);
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_TRUE(sound->pooled_());
}

TEST_F(AudioEffectTest, PlaySoundStoppedCompletesAndTheSoundStops) {
    // Written out here because LoadEffects wires a start input but no stop input.
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                             {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
                "effects": [{"Id": 3, "Name": "e", "EffectType": 0, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2,
                             "Component": {"fields": {"audioId": "bell"}}}])");
    Dispatch(90);
    Step(2);
    ASSERT_TRUE(AudioController::IsIdPlaying("bell"));
    Dispatch(91);
    Step(2);
    EXPECT_TRUE(FirstEffect()->Completed);
    EXPECT_FALSE(AudioController::IsIdPlaying("bell"));
    EXPECT_FALSE(Comp<CES2PlaySoundEffect>(FirstEffect())->playing.IsSet());
}

// Resetting the effect does not cut the sound off. It plays to its end and returns to the pool,
// but the effect, no longer fired, must not take that end as its own completion.
TEST_F(AudioEffectTest, PlaySoundFinishedAfterAResetDoesNotCompleteButIsPooled) {
    LoadEffects({{0, R"("audioId": "bell")"}});
    const Ref<AudioObject> sound = Comp<CES2PlaySoundEffect>(Effect(0))->playing;
    ASSERT_TRUE(sound);
    // Counted while the bell is in use, so its return shows as exactly one more.
    const int pooled = AudioController::PoolSize();
    // Unfired and kept so: a failed chance draw keeps it from running again.
    Effect(0)->Chance = 0.0f;
    Effect(0)->set_Fired(false);
    // Eighty frames are about 1.3 s, enough for the one-second bell to finish.
    Step(80);
    EXPECT_FALSE(Effect(0)->Completed);
    EXPECT_TRUE(sound->pooled_());
    EXPECT_EQ(AudioController::PoolSize(), pooled + 1);
}

// A teardown silences the sound as a stop does, but it leaves the effect uncompleted.
TEST_F(AudioEffectTest, PlaySoundTornDownStopsWithoutCompleting) {
    LoadEffects({{0, R"("audioId": "bell")"}});
    system->Teardown();
    EXPECT_FALSE(AudioController::IsIdPlaying("bell"));
    EXPECT_FALSE(Effect(0)->Completed);
}

// ---- 91 ----

TEST_F(AudioEffectTest, PlayMusicCompletesOnlyForItsOwnMusic) {
    // Both effects need triggers here, since the second piece has to start while the first is
    // still playing.
    LoadEffects({{91, R"("audioId": "jingle")"}, {91, R"("audioId": "song_b")"}}, true);
    Dispatch(90);
    Step(2);
    const Ref<AudioObject> first = Comp<CES2PlayMusicEffect>(Effect(0))->music;
    ASSERT_TRUE(first);
    Dispatch(91);
    Step(2);
    EXPECT_TRUE(AudioController::GetCurrentMusic()->audioID() == "song_b");
    // The first fades out under the second and ends: only its own node hears it.
    Step(60);
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_FALSE(Effect(1)->Completed);
}

// An empty id and an unknown one both give no music to wait for, so the effects complete during
// the load instead of holding up the graph.
TEST_F(AudioEffectTest, PlayMusicThatDoesNotStartCompletesAtOnce) {
    LoadEffects({{91, R"("audioId": "")"}, {91, R"("audioId": "missing")"}});
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_TRUE(Effect(1)->Completed);
}

// Unlike a sound, music plays on after the teardown. The effect must therefore take its handler
// off, or the music's end would call into a component that is gone.
TEST_F(AudioEffectTest, MusicOutlivesTheTeardownWithoutItsHandler) {
    LoadEffects({{91, R"("audioId": "song_a")"}});
    const Ref<AudioObject> music = Comp<CES2PlayMusicEffect>(Effect(0))->music;
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetCompletionCallback().Count(), 1u);
    system->Teardown();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->GetCompletionCallback().Count(), 0u);
    // Even with the graph's objects gone the music plays on and ends quietly.
    UnloadGraph();
    Step(2);
    EXPECT_TRUE(music->isPlaying());
    // Ending the music now would trigger any handler that had been left behind.
    AudioController::StopMusic(0);
    Step(2);
}

// ---- 92, 117 ----

TEST_F(AudioEffectTest, StopMusicAndStopSound) {
    // Everything must be playing before the load, because the two stop effects run during it. The
    // bell is started twice to show that stopping by id reaches both instances.
    AudioController::PlayMusic("song_a");
    AudioController::PlayById("bell");
    AudioController::PlayById("bell");
    LoadEffects({{92, R"("fadeOutTime": 0)"}, {117, R"("audioId": "bell")"}});
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_TRUE(Effect(1)->Completed);
    Step(2);
    EXPECT_FALSE(AudioController::IsIdPlaying("song_a"));
    EXPECT_FALSE(AudioController::IsIdPlaying("bell"));
}

// ---- 97 ----

TEST_F(AudioEffectTest, CategoryFadeReachesHalfwayAndThenExactlyTheTarget) {
    // Stepped at 0.1 s so that the times are exact.
    SceneFile::Load(R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
        "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2,
        "effects": [{"Id": 1, "Name": "fade", "EffectType": 97, "Component": {"fields": {
            "categoryName": "Music", "targetValue": 1.0, "duration": 2.0}}}]}}]}]})",
                    "fade.scene.json");
    system = GameObject::Find("Logic")->GetComponent<CauseAndEffectSystem>();
    // The negative value means that the effect has not fired yet.
    float started = -1.0f;
    // The effect need not fire on the first step, so the fade is timed from the step on which
    // Fired is first seen. The limit of 40 steps keeps a graph that does not start from looping
    // forever.
    for (int i = 0; i < 40 && started < 0.0f; ++i) {
        Step(1, 0.1f);
        if (!FirstEffect()->get_Fired()) continue;
        started = Time::time();
    }
    ASSERT_GE(started, 0.0f);
    while (Time::time() < started + 1.0f - 1e-4f) Step(1, 0.1f);
    // One 0.1 s step of a 2 s fade changes the value by 0.05, so the tolerance allows one step of
    // difference.
    EXPECT_NEAR(AudioController::GetCategoryAttenuation("Music"), 0.5f, 0.051f);
    EXPECT_FALSE(FirstEffect()->Completed);
    while (Time::time() < started + 2.0f + 0.15f) Step(1, 0.1f);
    // Compared exactly: the last update must write the target itself and not a value interpolated
    // close to it.
    EXPECT_EQ(AudioController::GetCategoryAttenuation("Music"), 1.0f);
    EXPECT_TRUE(FirstEffect()->Completed);
}

// No step is needed: the value is in place and the effect complete when the load returns.
TEST_F(AudioEffectTest, CategoryFadeWithoutDurationSetsAtOnce) {
    LoadEffects({{97, R"("categoryName": "Effects", "targetValue": 0.25, "duration": 0)"}});
    EXPECT_TRUE(Effect(0)->Completed);
    EXPECT_EQ(AudioController::GetCategoryAttenuation("Effects"), 0.25f);
}

TEST_F(AudioEffectTest, CategoryFadeOfAnUnknownCategoryIsReportedWithoutPausing) {
    // The game is set to playing first, otherwise a pause caused by the error could not be seen in
    // the state.
    manager->set_StateDirect(game::PlayState::Playing);
    // Cleared just before the load, so the messages found below come from this effect's run.
    Debug::ClearEntries();
    LoadEffects({{97, R"("categoryName": "Nowhere", "targetValue": 1.0, "duration": 0.2)"}});
    EXPECT_TRUE(Debug::Contains("no audio category 'Nowhere'"));
    EXPECT_GE(Debug::CountOf(LogType::Error), 1);
    EXPECT_EQ(manager->get_State(), game::PlayState::Playing) << "not paused";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step(30);
    EXPECT_TRUE(Effect(0)->Completed) << "the fade runs as usual";
}

}  // namespace
}  // namespace cestest
