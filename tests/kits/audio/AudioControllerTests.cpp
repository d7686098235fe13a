/*
 * Loads a small sound table and plays its items through the controller, stepping simulated frames
 * and watching volumes, completions and the object pool. Sounds are started by id or as music, and
 * a finished, stopped or released object goes back to a pool from which the next sound is served.
 * Completion handlers belong to one playing of an object and must not outlast it. Times are
 * counted in frames of 1/60 second, so 30 steps are half a second, and the tests step a little
 * short of an end and then a little past it.
 */
#include "kits/audio/AudioController.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using namespace engine;
using kits::audio::AudioController;
using kits::audio::AudioItemLoop;
using kits::audio::AudioObject;
using kits::audio::AudioObjectDelegate;

// SFX and Music both sit under Master, so Master's volume reaches every item. The two "step"
// sub-items have equal lengths, so whichever is picked the sound lasts 0.25 seconds. Loop 1
// repeats without end, loop 2 plays a counted sequence, and the negative spacing of "drips" is a
// pause between elements. "empty" has no sub-items and so nothing to play.
constexpr const char* kTable = R"({
  "musicCrossFadeTime": 0.5,
  "categories": [
    { "name": "Master", "volume": 0.5 },
    { "name": "SFX", "parent": "Master", "volume": 0.8,
      "items": [
        { "id": "jump", "volume": 0.5, "subItems": [ { "length": 1.0 } ] },
        { "id": "step", "subItems": [ { "length": 0.25 }, { "length": 0.25 } ] },
        { "id": "hum", "loop": 1, "subItems": [ { "length": 0.5 } ] },
        { "id": "drips", "loop": 2, "loopSequenceCount": 3, "spacing": -0.5, "pick": "sequence",
          "subItems": [ { "length": 0.5 } ] },
        { "id": "empty" } ] },
    { "name": "Music", "parent": "Master",
      "items": [ { "id": "themeA", "loop": 1, "subItems": [ { "length": 10 } ] },
                 { "id": "themeB", "loop": 1, "subItems": [ { "length": 10 } ] } ] }
  ] })";

class AudioControllerTest : public testsupport::EngineTest {
protected:
    // The table is loaded afresh for each test, since tests change category volumes. A failed load
    // ends the set-up with the parser's message.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(AudioController::LoadConfigText(kTable, &error)) << error;
    }
    // Counts completions per object.
    struct Counter {
        std::vector<Ref<AudioObject>> seen;
        void OnDone(Ref<AudioObject> o) { seen.push_back(o); }
    };
    // The handler holds the counter by reference, so the counter must live for as long as the
    // sound can still complete.
    AudioObjectDelegate::Handler Handler(Counter& c) {
        return [&c](Ref<AudioObject> o) { c.OnDone(o); };
    }
};

TEST_F(AudioControllerTest, PlayByIdRunsForItsLengthAndCompletesOnce) {
    Counter done;
    Ref<AudioObject> jump = AudioController::PlayById("jump");
    ASSERT_TRUE(jump);
    jump->completelyPlayedDelegate += Handler(done);
    EXPECT_TRUE(jump->isPlaying());
    EXPECT_TRUE(AudioController::IsIdPlaying("jump"));
    EXPECT_EQ(jump->audioID(), "jump");
    EXPECT_EQ(jump->category()->name(), "SFX");
    EXPECT_FLOAT_EQ(jump->primaryAudioSource()->clip()->length(), 1.0f);
    Step(30);
    EXPECT_NEAR(jump->TimeLeft(), 0.5f, 1e-3f);
    EXPECT_NEAR(jump->PlayTime(), 0.5f, 1e-3f);
    // 59 frames are about 0.98 seconds, just short of the 1 second length; the two further frames
    // pass it.
    Step(29);
    EXPECT_TRUE(done.seen.empty());
    Step(2);
    ASSERT_EQ(done.seen.size(), 1u);
    EXPECT_TRUE(done.seen[0] == jump);
    EXPECT_FALSE(AudioController::IsIdPlaying("jump"));
    // Another second of frames shows that completion is not reported again for the object now
    // resting in the pool.
    Step(60);
    EXPECT_EQ(done.seen.size(), 1u);
    EXPECT_EQ(AudioController::PoolSize(), 1);
}

// Neither call yields an object, but an unknown id also logs a message. Asking for the attenuation
// of an unknown category gives 0 and does not fail.
TEST_F(AudioControllerTest, UnknownIdsAndEmptyItemsPlayNothing) {
    EXPECT_FALSE(AudioController::PlayById("nope").IsSet());
    EXPECT_TRUE(Debug::Contains("no audio item with id 'nope'"));
    EXPECT_FALSE(AudioController::PlayById("empty").IsSet());
    EXPECT_EQ(AudioController::GetAudioItem("nope"), nullptr);
    EXPECT_EQ(AudioController::GetCategoryAttenuation("Nope"), 0.0f);
}

TEST_F(AudioControllerTest, CategoryVolumeAndAttenuationMultiplyDownTheTree) {
    Ref<AudioObject> jump = AudioController::PlayById("jump");
    Ref<AudioSource> src = jump->primaryAudioSource();
    // item 0.5 x SFX 0.8 x Master 0.5
    EXPECT_FLOAT_EQ(src->volume(), 0.2f);
    EXPECT_FLOAT_EQ(jump->GetConfiguredVolume(), 0.2f);
    AudioController::SetCategoryVolume("Master", 1.0f);
    EXPECT_FLOAT_EQ(src->volume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioController::GetCategoryVolume("Master"), 1.0f);
    // Attenuation scales by one minus its value: 0.4 x (1 - 0.75) = 0.1, and 0.5 on SFX then
    // halves that to 0.05. The playing source follows at once, without a step.
    AudioController::SetCategoryAttenuation("Master", 0.75f);
    EXPECT_FLOAT_EQ(src->volume(), 0.1f);
    AudioController::SetCategoryAttenuation("SFX", 0.5f);
    EXPECT_FLOAT_EQ(src->volume(), 0.05f);
    EXPECT_FLOAT_EQ(AudioController::GetCategoryAttenuation("SFX"), 0.5f);
    // The category's own figure leaves out the item's 0.5: SFX 0.8 x 0.5 under Master 1.0 x 0.25
    // gives 0.1.
    EXPECT_FLOAT_EQ(AudioController::GetCategory("SFX")->GetEffectiveVolume(), 0.1f);
    AudioController::SetGlobalVolume(0.5f);
    EXPECT_FLOAT_EQ(src->volume(), 0.025f);
    // The global volume is put back first, so the 0.2 below shows what resetting the categories
    // does: table volumes again and no attenuation.
    AudioController::SetGlobalVolume(1.0f);
    AudioController::ResetCategories();
    EXPECT_FLOAT_EQ(src->volume(), 0.2f);
    // The setter works backwards, dividing the wanted volume by the category's: 0.2 / (0.8 x 0.5)
    // = 0.5.
    jump->set_effectiveVolume(0.2f);  // own volume 0.5 under SFX's 0.4
    EXPECT_FLOAT_EQ(jump->volume(), 0.5f);
}

TEST_F(AudioControllerTest, StopByCategoryLeavesOtherCategoriesPlaying) {
    Counter done;
    Ref<AudioObject> jump = AudioController::PlayById("jump");
    Ref<AudioObject> hum = AudioController::PlayById("hum");
    Ref<AudioObject> music = AudioController::PlayMusic("themeA");
    jump->completelyPlayedDelegate += Handler(done);
    hum->completelyPlayedDelegate += Handler(done);
    AudioController::StopCategory("SFX");
    // A stopped sound also reports completion, at once and without a step.
    EXPECT_EQ(done.seen.size(), 2u);
    EXPECT_FALSE(AudioController::IsIdPlaying("hum"));
    EXPECT_TRUE(music->isPlaying());
    AudioController::StopCategory("Master");  // parents cover their sub-categories
    EXPECT_FALSE(AudioController::IsIdPlaying("themeA"));
}

TEST_F(AudioControllerTest, PooledObjectsAreReusedWithoutOldCallbacks) {
    Counter first;
    Ref<AudioObject> a = AudioController::PlayById("step");
    a->completelyPlayedDelegate += Handler(first);
    // 20 frames are 0.33 seconds, enough for the 0.25 second step to end and return to the pool.
    Step(20);
    ASSERT_EQ(first.seen.size(), 1u);
    Ref<AudioObject> b = AudioController::PlayById("jump");
    EXPECT_TRUE(b == a);  // the same pooled object
    EXPECT_EQ(AudioController::PoolSize(), 0);
    // The jump runs to its end here on the reused object. The count stays at 1 because the handler
    // added for the step went with the earlier playing.
    Step(70);
    EXPECT_EQ(first.seen.size(), 1u);
    Ref<AudioObject> c = AudioController::PlayById("jump");
    Ref<AudioObject> d = AudioController::PlayById("jump");
    EXPECT_FALSE(c == d);  // both in use: a second object
}

TEST_F(AudioControllerTest, LoopingItemsNeverCompleteAndPauseHolds) {
    Counter done;
    Ref<AudioObject> hum = AudioController::PlayById("hum");
    hum->completelyPlayedDelegate += Handler(done);
    // Three seconds are six rounds of the 0.5 second sound.
    Step(180);
    EXPECT_TRUE(hum->isPlaying());
    AudioController::PauseById("hum");
    EXPECT_TRUE(hum->IsPaused());
    // A paused sound keeps its object but no longer counts as playing by id.
    EXPECT_FALSE(AudioController::IsIdPlaying("hum"));
    Step(60);
    AudioController::UnpauseAll();
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_TRUE(done.seen.empty());
    AudioController::StopById("hum");
    EXPECT_EQ(done.seen.size(), 1u);
}

TEST_F(AudioControllerTest, SequenceLoopPlaysItsCountWithPauses) {
    Counter done;
    Ref<AudioObject> drips = AudioController::PlayById("drips");
    drips->completelyPlayedDelegate += Handler(done);
    // Three 0.5 s elements with 0.5 s pauses between them: 2.5 s in all.
    Step(145);
    EXPECT_TRUE(drips->isPlaying());
    EXPECT_TRUE(done.seen.empty());
    Step(10);
    EXPECT_EQ(done.seen.size(), 1u);
    EXPECT_EQ(AudioController::GetAudioItem("drips")->loop, AudioItemLoop::LoopSequence);
}

TEST_F(AudioControllerTest, MusicCrossFadesAndStopMusicFadesOut) {
    Counter done;
    Ref<AudioObject> a = AudioController::PlayMusic("themeA");
    a->completelyPlayedDelegate += Handler(done);
    Step(10);
    Ref<AudioObject> b = AudioController::PlayMusic("themeB");
    EXPECT_TRUE(AudioController::GetCurrentMusic() == b);
    Step(15);  // halfway through the 0.5 s cross-fade
    EXPECT_NEAR(a->primaryAudioSource()->volume(), 0.25f, 0.02f);  // Master 0.5 x fade 0.5
    EXPECT_NEAR(b->primaryAudioSource()->volume(), 0.25f, 0.02f);
    // 31 frames complete the 30-frame cross-fade, and the faded-out theme then reports completion
    // like a stopped sound.
    Step(16);
    ASSERT_EQ(done.seen.size(), 1u);
    EXPECT_TRUE(done.seen[0] == a);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(AudioController::StopMusic(1.0f));
    // The fade lasts 60 frames: the theme still plays at 30 and is gone by 61.
    Step(30);
    EXPECT_TRUE(b->isPlaying());
    Step(31);
    EXPECT_FALSE(AudioController::IsIdPlaying("themeB"));
}

TEST_F(AudioControllerTest, AttachedSoundsFollowTheirParentAndDestroyToPoolStops) {
    Ref<GameObject> fox = GameObject::Create("fox");
    fox->transform()->set_position({3, 0, 0});
    // The 0.5 becomes the sound's own volume, apart from item and category volumes.
    Ref<AudioObject> s = AudioController::PlayByIdAttached("hum", fox->transform(), 0.5f, 0.25f, 0.0f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->transform()->parent() == fox->transform());
    EXPECT_EQ(s->transform()->position(), Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    s->DestroyToPool();
    EXPECT_FALSE(s->isPlaying());
    // The released object leaves its parent, so the fox no longer carries an object that waits in
    // the pool.
    EXPECT_FALSE(s->transform()->parent().IsSet());
    EXPECT_EQ(AudioController::PoolSize(), 1);
}

TEST_F(AudioControllerTest, BadTablesAreRefusedAndTheOldOneKept) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"{ nope", "parse"},
        {R"({"categories": [{"name": "A", "parent": "B"}]})", "no parent category B"},
        {R"({"categories": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "loops"},
        {R"({"categories": [{"name": "A", "items": [{"id": "x", "loop": 3, "subItems": [{"length": 1}]}]}]})", "loop mode 3"},
        {R"({"categories": [{"name": "A", "items": [{"id": "x", "subItems": [{}]}]}]})", "clip or a length"},
        {R"({"categories": [{"name": "A", "items": [{"id": "x"}, {"id": "x"}]}]})", "defined twice"},
        {R"({"categories": [{"name": "A", "volume": "loud"}]})", "type"},
    };
    // Each text must fail with a message containing its fragment, so a refusal for some other
    // reason does not pass. All the failed loads come before the check that "jump" can still be
    // found.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioController::LoadConfigText(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_NE(AudioController::GetAudioItem("jump"), nullptr);
}

}  // namespace

// The handler releases the object and immediately takes it again for another sound, while the
// controller is still finishing the first. Whatever the controller does after the handler must not
// stop or pool the object a second time, or the new sound would be cut off.
TEST_F(AudioControllerTest, ASoundPlayedOnTheSameObjectFromItsCompletionPlaysOn) {
    Ref<AudioObject> step = AudioController::PlayById("step");
    Ref<AudioObject> next;
    step->completelyPlayedDelegate += [&next](Ref<AudioObject> o) {
        o->DestroyToPool();
        next = AudioController::PlayById("jump");
    };
    Step(20);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next == step) << "the pooled object, taken again at once";
    EXPECT_TRUE(next->isPlaying());
    Counter done;
    next->completelyPlayedDelegate += Handler(done);
    // The jump began when the step ended, within the 20 frames above, so 65 more cover its 60.
    Step(65);
    EXPECT_EQ(done.seen.size(), 1u) << "the new sound runs its full length and completes";
    // One entry, not two: the object went back once for its last playing.
    EXPECT_EQ(AudioController::PoolSize(), 1);
}

// The hum lies between the other two in playing order, so it vanishes while the controller is in
// the middle of updating its sounds. The update must neither touch the destroyed object nor skip
// the jump behind it.
TEST_F(AudioControllerTest, ACompletionThatDestroysAnotherSoundLeavesTheRestTicking) {
    Ref<AudioObject> step = AudioController::PlayById("step");  // ends first, after 0.25 s
    Ref<AudioObject> hum = AudioController::PlayById("hum");
    Ref<AudioObject> jump = AudioController::PlayById("jump");
    Counter done;
    jump->completelyPlayedDelegate += Handler(done);
    step->completelyPlayedDelegate += [hum](Ref<AudioObject>) { Object::DestroyImmediate(hum->gameObject()); };
    Step(20);
    // A reference to a destroyed object tests false even though it was once set.
    EXPECT_FALSE(bool(hum));
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
    // 20 and 45 frames make 65, past the jump's 60.
    Step(45);
    ASSERT_EQ(done.seen.size(), 1u);  // the sound after the destroyed one still completes
}
