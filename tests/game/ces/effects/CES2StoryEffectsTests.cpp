/*
 * Runs story effects in small scene graphs written as JSON text and checks what each one leaves
 * behind: its node's Completed flag, and the checkpoint, scene, quest log, play state or dialog
 * audio it acts on. LoadEffect builds a graph with a single effect and returns its node, often
 * already completed, because an effect without inputs runs during the load. The derived fixtures
 * first put the shared managers into a known state. A few tests skip the graph and call Init and
 * then Execute on a component themselves. Where one test loads several graphs, UnloadGraph stands
 * between them.
 */
#include "game/ces/effects/CES2StoryEffects.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "game/ces/CESSceneSupport.h"
#include "game/data/VoiceLineTable.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/QuestLog.h"
#include "kits/audio/AudioController.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

using kits::audio::AudioController;

class StoryEffectTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        // Registered before a test activates anything, so activations holds the senders in order
        // from the first event on.
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs*) {
                                             activations.push_back(sender);
                                         }),
                                         GameEventId::CheckpointReached);
    }
    // Both strings are pasted into the JSON as they are: fields is a list of members without the
    // outer braces, and objects follows an existing entry, so it has to begin with a comma.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& objects = "") {
        LoadGraph(R"("effects": [{"Id": 1, "Name": "e", "EffectType": )" + std::to_string(type) +
                      R"(, "Component": {"fields": {)" + fields + "}}}]",
                  objects);
        return FirstEffect();
    }
    // The result of Find is used without a check, so the name must belong to an object that is
    // already loaded.
    static Ref<Checkpoint> Named(const char* name) { return GameObject::Find(name)->GetComponent<Checkpoint>(); }

    std::vector<Ref<GameObject>> activations;
};

// ---- 75 ----

TEST_F(StoryEffectTest, ActivateCheckpointWithoutOneActivatesTheCurrentAgain) {
    SceneFile::Load(R"({"objects": [{"id": 1, "name": "High", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 5}}]}]})",
                    "cp.scene.json");
    const Ref<Checkpoint> high = Named("High");
    // An empty reference stands for the activating character; the checkpoint becomes current
    // without one.
    high->Activate(Ref<GameObject>());
    ASSERT_TRUE(Checkpoint::GetCurrent() == high);
    // With no checkpoint field, the effect falls back on the current checkpoint.
    CES2Effect* e = LoadEffect(75, "");
    EXPECT_TRUE(e->Completed);
    // The first entry comes from the direct Activate call above, the second from the effect.
    ASSERT_EQ(activations.size(), 2u) << "event 70 once more";
    EXPECT_TRUE(activations[1] == high->gameObject());
    EXPECT_TRUE(Checkpoint::GetCurrent() == high);
}

TEST_F(StoryEffectTest, ActivateCheckpointBelowTheCurrentOnlyAnnouncesIt) {
    SceneFile::Load(R"({"objects": [{"id": 1, "name": "High", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 5}}]}]})",
                    "cp.scene.json");
    Named("High")->Activate(Ref<GameObject>());
    // Drops the entry made by High, so that the size checked below counts the effect's event
    // alone.
    activations.clear();
    // Reference 10 resolves to the object with id 10 in the same text. Its order 1 is below the
    // current 5, so the event goes out with Low as sender while High stays current.
    CES2Effect* e = LoadEffect(75, R"("checkpoint": {"ref": 10})",
                               R"(, {"id": 10, "name": "Low", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 1}}]})");
    EXPECT_TRUE(e->Completed);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_TRUE(activations[0] == Named("Low")->gameObject());
    EXPECT_TRUE(Checkpoint::GetCurrent() == Named("High"));
}

// Neither a field nor a current checkpoint gives a target: no event is sent, but the node
// completes, so the graph is not held up.
TEST_F(StoryEffectTest, ActivateCheckpointWithNothingCurrentCompletesAnyway) {
    CES2Effect* e = LoadEffect(75, "");
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(activations.empty());
}

TEST(ActivateCheckpointEffect, WithoutAGameManagerActivatesWithoutACharacterAndMakesNoManager) {
    // Declared first and therefore destroyed last, after the references and the node below.
    engine::Player player;
    const Ref<Checkpoint> target = GameObject::Create("Cp")->AddComponent<Checkpoint>();
    Ref<CES2ActivateCheckpointEffect> c = GameObject::Create("e")->AddComponent<CES2ActivateCheckpointEffect>();
    c->checkpoint = target;
    // A bare node outside any graph; Init ties the component to it, and that is how the result of
    // Execute can be read from node.Completed.
    CES2Effect node;
    c->Init(&node);
    c->Execute();
    EXPECT_TRUE(node.Completed);
    EXPECT_FALSE(GameManager::get_HasInstance()) << "no game manager made just to ask for the active character";
    // Looks for the scene object as well, since an instance check alone would not show an object
    // left behind under that name.
    EXPECT_FALSE(GameObject::Find("GameManager"));
    EXPECT_FALSE(GameRoot::get_HasInstance());
}

// ---- 46 ----

TEST(LoadLevelEffectNames, OnlyTheFileNameAfterThePrefix) {
    // The expected text is built from kScenePrefix, so the check follows the constant if it
    // changes.
    EXPECT_EQ(CES2LoadLevelEffect::SceneNameFor("Assets/Levels/Forest.unity"), std::string(CES2LoadLevelEffect::kScenePrefix) + "Forest");
    // A backslash separates folders just as a slash does, and the whole ".scene.json" goes, not
    // merely the part after the last dot.
    EXPECT_EQ(CES2LoadLevelEffect::SceneNameFor("scenes\\VariantSway.scene.json"), "VariantSway");
    EXPECT_EQ(CES2LoadLevelEffect::SceneNameFor("Demo"), "Demo");
}

TEST_F(StoryEffectTest, LoadLevelAsksTheEngineForTheSceneOfThatName) {
    // The effect takes trigger 1 as its input, so it waits for event 90. Without that input it
    // would run during the load, before the test has dispatched anything.
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}],
                 "effects": [{"Id": 2, "Name": "e", "EffectType": 46, "InputIds": [1],
                              "Component": {"fields": {"scenePath": "Assets/Levels/VariantSway.unity"}}}])");
    Dispatch(90);
    // The graph runs in the frame's update; the scene changes at the frame's activation point.
    for (int i = 0; i < 3 && GameObject::Find("Logic"); ++i) Step(1);
    EXPECT_EQ(Application::loadedLevelName(), "VariantSway");
    EXPECT_EQ(Application::loadedLevelName(), "VariantSway");
    EXPECT_FALSE(GameObject::Find("Logic")) << "the graph went with the old scene";
}

// ---- 47 ----

TEST(LoadNextLevelEffect, WithoutAZoneManagerItDoesNotComplete) {
    engine::Player player;
    Ref<CES2LoadNextLevelEffect> c = GameObject::Create("e")->AddComponent<CES2LoadNextLevelEffect>();
    CES2Effect node;
    c->Init(&node);
    c->Execute();
    // The node stays open here, unlike the checkpoint effect above, which completes even with
    // nothing to activate.
    EXPECT_FALSE(node.Completed);
}

TEST_F(StoryEffectTest, LoadNextLevelCompletesAtOnce) {
    EXPECT_TRUE(LoadEffect(47, "")->Completed);
}

// ---- 42 ----

class QuestEffectTest : public StoryEffectTest {
protected:
    void SetUp() override {
        StoryEffectTest::SetUp();
        QuestLog& log = *QuestLog::get_Instance();
        // The log is a shared instance, so leftover quests and a leftover current id are removed
        // before the two quests are added.
        log.Quests.clear();
        log.CurrentQuestId = -1;
        testsupport::RootManager<GameStateVariables>()->SetInt("berries", 0, false);
        testsupport::RootManager<GameStateVariables>()->SetInt("berries_goal", 3, false);
        log.AddQuest("gather", "Gather berries", "berries", "berries_goal");
        // No variable called "nowhere" is set here, which makes this a quest that can be found by
        // name but is refused when made current.
        log.AddQuest("lost", "A quest whose variable is missing", "nowhere", "berries_goal");
    }
    void TearDown() override {
        // Empties the shared log before the base fixture is taken down, so these quests do not
        // reach a later test.
        QuestLog::get_Instance()->Quests.clear();
        QuestLog::get_Instance()->CurrentQuestId = -1;
        StoryEffectTest::TearDown();
    }
};

TEST_F(QuestEffectTest, ByNameClearAndRefusal) {
    QuestLog& log = *QuestLog::get_Instance();
    // The id is looked up rather than assumed, because AddQuest assigns it.
    const int gather = log.FindQuestByName("gather")->Id;
    EXPECT_TRUE(LoadEffect(42, R"("questName": "gather")")->Completed);
    EXPECT_EQ(log.get_CurrentQuestId(), gather);
    UnloadGraph();

    // An unknown name leaves the node open, whereas the refused quest below completes it. In both
    // cases the current quest stays as it was.
    EXPECT_FALSE(LoadEffect(42, R"("questName": "nobody")")->Completed) << "no such quest";
    EXPECT_EQ(log.get_CurrentQuestId(), gather);
    UnloadGraph();

    EXPECT_TRUE(LoadEffect(42, R"("questName": "lost")")->Completed) << "refused by the log, the graph goes on";
    EXPECT_EQ(log.get_CurrentQuestId(), gather);
    UnloadGraph();

    // clearQuest wins over questName: gather is current and is named again, yet the current id
    // ends at -1.
    EXPECT_TRUE(LoadEffect(42, R"("questName": "gather", "clearQuest": true)")->Completed);
    EXPECT_EQ(log.get_CurrentQuestId(), -1);
}

// ---- 21 ----

TEST_F(StoryEffectTest, AdvanceLeavesPlayOnlyFromPlaying) {
    // The node completes in either state; what differs is the play state, which stays Paused here
    // and goes from Playing to Quitting below.
    manager->set_StateDirect(game::PlayState::Paused);
    EXPECT_TRUE(LoadEffect(21, "")->Completed);
    EXPECT_EQ(manager->get_State(), game::PlayState::Paused);
    UnloadGraph();
    manager->set_StateDirect(game::PlayState::Playing);
    EXPECT_TRUE(LoadEffect(21, "")->Completed);
    EXPECT_EQ(manager->get_State(), game::PlayState::Quitting);
}

// ---- 39 ----

// Two lines of 3.25 s and 2.0 s, the ducked categories and a voice category.
constexpr const char* kDialogAudio = R"({"categories": [
    {"name": "Music"}, {"name": "Ambience"}, {"name": "Effects"},
    {"name": "Voice", "items": [{"id": "vo_one", "spatialBlend": 0, "subItems": [{"length": 3.25}]},
                                {"id": "vo_two", "spatialBlend": 0, "subItems": [{"length": 2.0}]}]},
    {"name": "Tunes", "items": [{"id": "tune", "spatialBlend": 0, "subItems": [{"length": 30}]}]}]})";

class DialogEffectTest : public StoryEffectTest {
protected:
    void SetUp() override {
        StoryEffectTest::SetUp();
        // The sounds must be known before a graph loads, because the effect starts its first line
        // during the load.
        ASSERT_TRUE(AudioController::LoadConfigText(kDialogAudio));
        dialog = testsupport::RootManager<DialogManager>();
        ASSERT_NE(dialog, nullptr);
    }
    // Voice line 900 with the given keys, clips and subtitle resources (one per line).
    void Lines(const std::string& keys, const std::string& clips, const std::string& subtitles, int count) {
        // The table keeps one number, kind and flag for each line, written as repeated "item"
        // members. A count of 2 gives "item": 0, "item": 0, so count has to match the number of
        // keys, clips and subtitles passed in.
        std::string kinds, numbers, flags;
        for (int i = 0; i < count; ++i) {
            kinds += std::string(i ? ", " : "") + R"("item": 0)";
            numbers += std::string(i ? ", " : "") + R"("item": 0)";
            flags += std::string(i ? ", " : "") + R"("item": false)";
        }
        // A failed ASSERT in a helper returns from the helper only; the calling test would carry
        // on without the entry.
        ASSERT_TRUE(testsupport::RootManager<VoiceLineTable>()->Parse(
            R"({"entry": {"id": 900, "name": "test", "count": )" + std::to_string(count) + R"(, "flag": false, "keys": {)" + keys +
            R"(}, "clips": {)" + clips + R"(}, "subtitles": {)" + subtitles + R"(}, "numbers": {)" + numbers +
            R"(}, "kinds": {)" + kinds + R"(}, "flags": {)" + flags + "}}}"));
    }
    void TwoLines() {
        Lines(R"("item": "VO_GIRL_HELLO", "item": "VO_GIRL_WAIT")", R"("item": "vo_one", "item": "vo_two")",
              R"("item": "", "item": "")", 2);
    }
    CES2Effect* Dialog(float duck = 0.5f) {
        return LoadEffect(39, R"("voiceLineId": 900, "duckLevel": )" + std::to_string(duck));
    }
    // This name hides the base template of the same name, hence the qualified call.
    CES2PlayDialogEffect* Comp() { return SceneGraphTest::Comp<CES2PlayDialogEffect>(FirstEffect()); }
    // Steps until the predicate holds; the seconds that took (or -1 after `limit`).
    template <class F>
    float StepUntil(F&& done, float limit = 10.0f) {
        // The predicate is tested before each step, so a condition that already holds gives 0.
        // Time is counted in frames of 1/60 s: a line of 3.25 s takes about 195 of them.
        constexpr float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < limit; t += dt) {
            if (done()) return t;
            Step(1, dt);
        }
        // A negative result also fails the lower bounds in the tests, so a timeout cannot pass for
        // a long wait.
        return -1.0f;
    }
    static float Attenuation(const char* category) { return AudioController::GetCategoryAttenuation(category); }
    // Attenuation 0 is full volume and 1 is silence. A single category off the level makes this
    // false, so it turns true only when the last fade has arrived.
    static bool Ducked(float level) {
        for (const char* c : CES2PlayDialogEffect::kDuckedCategories)
            if (std::abs(Attenuation(c) - level) > 1e-5f) return false;
        return true;
    }

    DialogManager* dialog = nullptr;
};

TEST_F(DialogEffectTest, TwoLinesDuckPlayInTurnAndRestoreBeforeCompleting) {
    TwoLines();
    // Deliberately above 1, to show that the level is clamped.
    CES2Effect* e = Dialog(1.5f);
    ASSERT_TRUE(Comp()->get_Subscribed());
    EXPECT_EQ(dialog->get_Voice()->audioID(), "vo_one");
    // A localised line: one entry for the whole sound.
    ASSERT_EQ(dialog->get_Entries().size(), 1u);
    // The entry spans the whole sound: 3.25 s becomes 0 to 3250 ms.
    EXPECT_EQ(dialog->get_Entries()[0], (SubtitleEntry{0, 3250, "Come on, little one!"}));
    const float ducking = StepUntil([] { return Ducked(1.0f); });
    EXPECT_GT(ducking, 0.05f) << "a fade, not a jump";
    EXPECT_LT(ducking, 0.2f) << "1.5 clamps to silent over 0.1 s";

    const float toSecond = StepUntil([&] { return dialog->get_Voice() && dialog->get_Voice()->audioID() == "vo_two"; });
    // The second wait starts only after the fade, so both times are added to get the length of the
    // first line.
    EXPECT_NEAR(toSecond + ducking, 3.25f, 0.1f);
    EXPECT_EQ(Comp()->get_LineIndex(), 1);
    EXPECT_FALSE(e->Completed);

    const float toLast = StepUntil([&] { return !Comp()->get_Subscribed(); });
    EXPECT_NEAR(toLast, 2.0f, 0.1f);
    // The last line has ended, but completion is held back until the fade to full volume is done,
    // about 1 s against 0.1 s for the way down.
    EXPECT_TRUE(Comp()->get_PendingCompletion());
    EXPECT_FALSE(e->Completed) << "the categories come back first";
    const float restoring = StepUntil([&] { return e->Completed; });
    EXPECT_NEAR(restoring, 1.0f, 0.1f);
    EXPECT_TRUE(Ducked(0.0f));
    // Back at the first line, so another run would start from the beginning.
    EXPECT_EQ(Comp()->get_LineIndex(), 0);
}

TEST_F(DialogEffectTest, ALineWithoutTextPlaysItsTimedTextFile) {
    // This key has no localised text, so the subtitles come from the named file instead.
    Lines(R"("item": "VO_FOX_YIP")", R"("item": "vo_two")", R"("item": "Assets/Resources/Subtitles/demo_checkpoint.xml")", 1);
    Dialog();
    ASSERT_TRUE(dialog->get_Voice());
    const std::vector<SubtitleEntry>& entries = dialog->get_Entries();
    ASSERT_FALSE(entries.empty()) << "the demo's timed-text file, in the default language";
    EXPECT_EQ(entries[0].StartMs, 0);
}

TEST_F(DialogEffectTest, ATimedTextNameOutsideTheResourcesPlaysWithoutSubtitles) {
    // The path climbs out of the resources with "..", so the file is refused and logged; only the
    // subtitles are lost, not the sound.
    Lines(R"("item": "")", R"("item": "vo_two")", R"("item": "../Data/VoiceLines")", 1);
    CES2Effect* e = Dialog();
    ASSERT_TRUE(dialog->get_Voice()) << "the line still plays";
    EXPECT_TRUE(dialog->get_Entries().empty());
    EXPECT_TRUE(Debug::Contains("refused"));
    // The 2.0 s line plus the fade back of about 1 s gives roughly 3 s.
    EXPECT_GT(StepUntil([&] { return e->Completed; }), 2.5f);
}

TEST_F(DialogEffectTest, ALineThatCannotPlayIsSkippedAndTheCategoriesComeBack) {
    Lines(R"("item": "VO_GIRL_HELLO", "item": "VO_GIRL_WAIT")", R"("item": "no_such_sound", "item": "vo_two")",
          R"("item": "", "item": "")", 2);
    // Music starts at 0.3, yet the check at the end of the test finds it at 0 like the others.
    AudioController::SetCategoryAttenuation("Music", 0.3f);
    CES2Effect* e = Dialog();
    EXPECT_EQ(Comp()->get_LineIndex(), 1) << "the first line is skipped";
    EXPECT_EQ(dialog->get_Voice()->audioID(), "vo_two");
    EXPECT_TRUE(Debug::Contains("cannot play"));
    UnloadGraph();

    // Nothing plays at all: no wait for an end that never comes.
    Lines(R"("item": "VO_GIRL_HELLO")", R"("item": "no_such_sound")", R"("item": "")", 1);
    e = Dialog();
    EXPECT_FALSE(Comp()->get_Subscribed());
    // With no line to play, the only wait left is the fade back, so the node still completes after
    // about 1 s.
    EXPECT_GT(StepUntil([&] { return e->Completed; }), 0.9f);
    EXPECT_TRUE(Ducked(0.0f));
}

TEST_F(DialogEffectTest, TornDownMidLineItRestoresAndGoesOnFromThatLine) {
    TwoLines();
    CES2Effect* e = Dialog(0.8f);
    StepUntil([&] { return Comp()->get_LineIndex() == 1; });
    StepUntil([] { return Ducked(0.8f); });
    // No frame is stepped between this call and the checks, so the volumes must return at once
    // instead of fading. The line index is kept for the restart.
    system->Teardown();
    EXPECT_TRUE(Ducked(0.0f)) << "nothing else would bring them back";
    EXPECT_FALSE(dialog->get_Voice());
    EXPECT_EQ(Comp()->get_LineIndex(), 1);
    EXPECT_FALSE(Comp()->get_Subscribed());

    // ClearBegun comes before Begin so that the same graph can start a second time; the two steps
    // let it reach its line.
    system->ClearBegun();
    system->Begin();
    Step(2);
    EXPECT_EQ(dialog->get_Voice()->audioID(), "vo_two") << "the line it reached";
    EXPECT_GT(StepUntil([&] { return e->Completed; }), 2.5f);
}

TEST_F(DialogEffectTest, AStopRestoresWithoutCompleting) {
    TwoLines();
    CES2Effect* e = Dialog();
    Step(10);
    // Unlike a teardown, an abort resets the line index to 0 and lets the categories fade back
    // over the next frames.
    Comp()->Abort();
    EXPECT_FALSE(dialog->get_Voice());
    EXPECT_EQ(Comp()->get_LineIndex(), 0);
    StepUntil([] { return Ducked(0.0f); });
    // The extra frames give a late completion time to show itself.
    Step(120);
    EXPECT_TRUE(Ducked(0.0f));
    EXPECT_FALSE(e->Completed);
}

// An unknown id and an entry with no lines both leave the node open, in contrast to an entry whose
// only line cannot play, which completes.
TEST_F(DialogEffectTest, UnknownEntryAndEmptyEntryPlayNothing) {
    CES2Effect* e = LoadEffect(39, R"("voiceLineId": 12345)");
    EXPECT_FALSE(dialog->get_Voice());
    Step(120);
    EXPECT_FALSE(e->Completed);
    UnloadGraph();
    Lines("", "", "", 0);
    e = Dialog();
    EXPECT_FALSE(dialog->get_Voice());
    Step(120);
    EXPECT_FALSE(e->Completed);
}

}  // namespace
}  // namespace cestest
