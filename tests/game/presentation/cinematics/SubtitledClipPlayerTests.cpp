/*
 * Plays a voice clip with its subtitles through a player component and checks what reaches the
 * audio source, the subtitle panel's labels and the dialog manager. Play takes the clip name,
 * loads the clip, picks the subtitle source and hands the dialog manager both the entries and the
 * player itself as the clock; Stop undoes this and removes the panel. The dialog manager is shared
 * by the players of a test, so what it holds shows which player last got through. The last two
 * tests cover an activator that waits for the game state, and loading both components from a scene
 * file.
 */
#include "game/presentation/cinematics/SubtitledClipPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Exception.h"
#include "engine/scene/SceneFile.h"
#include "game/core/GameManager.h"
#include "game/core/SceneUtilities.h"
#include "game/data/ActivateWhenGameReady.h"
#include "game/presentation/cinematics/SubtitleTestSupport.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"
#include "support/RootServices.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Ref;
using engine::TextAsset;
using game::DialogManager;
using game::SubtitledClipPlayer;
using game::SubtitleEntry;
using kits::audio::AudioController;
using kits::widgets::UILabel;
using Entries = std::vector<SubtitleEntry>;

class SubtitledClipPlayerTest : public gametest::SubtitleTest {
protected:
    void SetUp() override {
        gametest::SubtitleTest::SetUp();
        ASSERT_TRUE(AudioController::LoadConfigText(R"({"categories": [{"name": "Voice", "volume": 1.0}]})"));
        AudioClip::SetLoader([this](const std::string& name) {
            requested.push_back(name);
            // One name leads to a clip, 44100 mono samples or one second; other names get an empty
            // Ref, which stands for a sound that is not there.
            return name == "audio/voice/intro" ? AudioClip::Create("intro", 44100, 1, 44100) : Ref<AudioClip>();
        });
        BootWithSaveGameManager();
        // The dialog manager is looked up after the game root has been started, and the assertion
        // stops a test that would otherwise use a null pointer.
        dialog = testsupport::RootManager<DialogManager>();
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // The loader holds the fixture's this and is taken out before the fixture goes, so a later
        // load cannot write into a dead list.
        AudioClip::SetLoader(nullptr);
        AudioController::Clear();
        gametest::SubtitleTest::TearDown();
    }

    static Ref<TextAsset> Asset(const std::string& name, const std::string& text) {
        Ref<TextAsset> asset = engine::Object::CreateObject<TextAsset>();
        asset->set_name(name);
        asset->Set_(text, {});
        return asset;
    }
    static Ref<UILabel> AddLabel(const Ref<GameObject>& parent, const std::string& name, const std::string& key) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        Ref<UILabel> label = go->AddComponent<UILabel>();
        label->set_text(key);
        // With an empty key the label gets no LocalizedLabel, so Play has nothing to refresh it
        // from and its own text stays in front of the suffix.
        if (!key.empty()) go->AddComponent<game::LocalizedLabel>()->set_Key(key);
        return label;
    }

    // A player with an audio source and a subtitle panel holding a keyed and a plain label.
    Ref<SubtitledClipPlayer> MakePlayer(bool withSource = true, bool withScreen = true) {
        // Without a source the clip part of Play has nothing to work on; without a screen Play
        // refuses altogether.
        Ref<GameObject> go = GameObject::Create("AudioTest");
        if (withSource) go->AddComponent<AudioSource>();
        Ref<SubtitledClipPlayer> player = go->AddComponent<SubtitledClipPlayer>();
        if (withScreen) {
            Ref<GameObject> panel = GameObject::Create("SubtitlePanel");
            player->subtitleScreen = panel->AddComponent<game::NguiScreenTransition>();
            keyed = AddLabel(panel, "Title", "MENU_QUIT");
            plain = AddLabel(panel, "Note", "");
            plain->set_text("Now playing");
        }
        return player;
    }

    std::vector<std::string> requested;
    DialogManager* dialog = nullptr;
    // These point to the labels of the player made last with a panel. A player made without one
    // leaves them as they were.
    Ref<UILabel> keyed, plain;
};

// The times read as 500 and 1500 ms, and the blank line closes the entry.
const char* kSrt = "1\n00:00:00,500 --> 00:00:01,500\nFIRST\n\n";
const char* kTimed = R"(<tt><body><div xml:lang="en"><p begin="00:00:02.000" end="00:00:03.000">Timed.</p></div></body></tt>)";

TEST_F(SubtitledClipPlayerTest, PlayHandsTheDialogManagerItselfAndTheParsedSubtitles) {
    Ref<SubtitledClipPlayer> player = MakePlayer();
    // The source is expected at 0.4 below, half of this 0.8, so the category volume is scaled and
    // not copied.
    AudioController::SetCategoryVolume("Voice", 0.8f);
    player->srtAsset = Asset("Intro", kSrt);

    EXPECT_TRUE(player->Play("intro.wav"));
    EXPECT_EQ(requested, (std::vector<std::string>{"audio/voice/intro"})) << "the name up to the first separator";
    const Ref<AudioSource> source = player->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "intro");
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FALSE(source->isPlaying()) << "the caller starts the sound";

    const Entries expected = {{500, 1500, "FIRST"}};
    EXPECT_EQ(player->subtitles, expected);
    // The player is its own time source, so the dialog manager asks it for the current time while
    // the entries run.
    EXPECT_EQ(dialog->get_TimeSource(), player);
    EXPECT_EQ(dialog->get_Entries(), expected);

    EXPECT_EQ(keyed->text(), "Quit...") << "refreshed from its key, then the suffix";
    EXPECT_EQ(plain->text(), "Now playing...");

    // The base answers of a time source: not playing, at 0.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentTime(), 0.0f);
    EXPECT_TRUE(player->IsDone());
    EXPECT_EQ(player->Duration(), 0.0f);
    EXPECT_EQ(player->get_TimeSource(), player);
    EXPECT_EQ(player->get_Behaviour(), player);
}

TEST_F(SubtitledClipPlayerTest, SubRipWinsOverTimedTextAndWithoutEitherTheAuthoredSubtitlesStay) {
    // With both assets the SubRip entry is expected and the timed text leaves no trace. With
    // neither, the authored 7 to 8 ms entry is still handed to the dialog manager, so a missing
    // file does not mean empty subtitles.
    struct Case {
        const char* name;
        bool srt, timed;
        Entries expected;
    } cases[] = {
        {"both", true, true, {{500, 1500, "FIRST"}}},
        {"timed text only", false, true, {{2000, 3000, "Timed."}}},
        {"neither", false, false, {{7, 8, "authored"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player per case keeps parsed entries of the case before out of this one. The
        // dialog manager stays the same, and a successful Play replaces its entries.
        Ref<SubtitledClipPlayer> player = MakePlayer();
        player->subtitles = {{7, 8, "authored"}};
        if (c.srt) player->srtAsset = Asset("Intro", kSrt);
        if (c.timed) player->timedTextAsset = Asset("IntroTimed", kTimed);
        EXPECT_TRUE(player->Play("intro.wav"));
        EXPECT_EQ(player->subtitles, c.expected);
        EXPECT_EQ(dialog->get_Entries(), c.expected);
    }
}

TEST_F(SubtitledClipPlayerTest, ADamagedSubtitleFileIsReportedAndShowsNothing) {
    Ref<SubtitledClipPlayer> player = MakePlayer();
    // The authored entry is there to be lost: an asset that fails to parse must empty the list and
    // not fall back on what was in it.
    player->subtitles = {{7, 8, "authored"}};
    player->srtAsset = Asset("Broken", Sample("no_end_time.srt"));
    // The log is emptied so that the message found below comes from this Play.
    engine::Debug::ClearEntries();
    EXPECT_TRUE(player->Play("intro.wav"));
    EXPECT_EQ(player->subtitles, Entries());
    EXPECT_EQ(dialog->get_TimeSource(), player);
    EXPECT_EQ(dialog->get_Entries(), Entries());
    // The message names the asset, the object and the line at fault, which is what someone needs
    // to find the bad file.
    EXPECT_TRUE(engine::Debug::Contains("Subtitles Broken of AudioTest are not shown: line 2: the time line"));
}

TEST_F(SubtitledClipPlayerTest, WithoutSoundTheSubtitlesAreStillSetUp) {
    // The first round has a loadable clip but no source to put it on, the second a source but a
    // name the loader does not know. Both must still return true and set up the subtitles.
    for (bool withSource : {false, true}) {
        SCOPED_TRACE(withSource ? "a clip that is not there" : "no audio source");
        Ref<SubtitledClipPlayer> player = MakePlayer(withSource);
        player->srtAsset = Asset("Intro", kSrt);
        EXPECT_EQ(player->HasAudioSource(), withSource);
        EXPECT_TRUE(player->Play(withSource ? "missing.wav" : "intro.wav"));
        // The clip can be looked at in this round alone, as the other player has no source to ask.
        if (withSource) {
            EXPECT_FALSE(player->GetComponent<AudioSource>()->clip());
        }
        EXPECT_EQ(dialog->get_TimeSource(), player);
        EXPECT_EQ(dialog->get_Entries(), (Entries{{500, 1500, "FIRST"}}));
    }
}

TEST_F(SubtitledClipPlayerTest, PlayNeedsAPanelAndANameWithTheSeparator) {
    Ref<SubtitledClipPlayer> idle = MakePlayer();
    idle->srtAsset = Asset("Intro", kSrt);
    // One play succeeds first, so the dialog manager has something that a refused play could
    // wrongly replace.
    ASSERT_TRUE(idle->Play("intro.wav"));

    Ref<SubtitledClipPlayer> bare = MakePlayer(true, false);
    bare->srtAsset = Asset("Other", "1\n00:00:09,000 --> 00:00:10,000\nOTHER\n\n");
    EXPECT_FALSE(bare->Play("intro.wav"));
    Ref<SubtitledClipPlayer> player = MakePlayer();
    player->srtAsset = bare->srtAsset;
    // The idle player has already asked for its clip, so the list is emptied before the refusals
    // are counted.
    requested.clear();
    // Without a dot there is no place to cut the name, and the call throws instead of taking the
    // whole name.
    EXPECT_THROW(player->Play("intro"), engine::ArgumentException);
    // Both refusals must come before a change is made: no clip is set, and the subtitles stay
    // empty although an asset was there to parse.
    for (const Ref<SubtitledClipPlayer>& refused : {bare, player}) {
        EXPECT_FALSE(refused->GetComponent<AudioSource>()->clip());
        EXPECT_EQ(refused->subtitles, Entries());
    }
    EXPECT_EQ(requested, std::vector<std::string>());
    // This label belongs to the throwing player, since the one without a panel did not replace it.
    // Still showing its raw key, it was neither refreshed nor given the suffix.
    EXPECT_EQ(keyed->text(), "MENU_QUIT") << "nothing of the refused play happened";
    EXPECT_EQ(dialog->get_TimeSource(), idle) << "the dialog manager goes on as it was";
}

TEST_F(SubtitledClipPlayerTest, StopEndsTheSubtitlesPlaysThePanelOutAndStopsTheSound) {
    Ref<SubtitledClipPlayer> player = MakePlayer();
    player->srtAsset = Asset("Intro", kSrt);
    Ref<GameObject> panel = player->subtitleScreen->gameObject();
    Ref<kits::widgets::TweenAlpha> tween = panel->AddComponent<kits::widgets::TweenAlpha>();
    int finished = 0;
    // Counts finish callbacks. The panel goes away within the next frame, and the reversed tween
    // must not report an end on the way, so the count stays 0.
    tween->AddOnFinished(kits::widgets::EventDelegate([&finished] { ++finished; }));
    tween->PlayForward();
    ASSERT_TRUE(player->Play("intro.wav"));
    // Play sets the clip without starting it, so the test starts the sound to give Stop something
    // to end.
    player->GetComponent<AudioSource>()->Play();

    player->Stop();
    EXPECT_FALSE(dialog->get_TimeSource().IsSet());
    EXPECT_EQ(dialog->get_Entries(), Entries());
    EXPECT_FALSE(player->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(tween->direction(), kits::widgets::TweenDirection::Reverse);
    // The panel is destroyed with this frame and not inside Stop, which is why the tween's
    // direction could still be read above.
    Step(1);
    EXPECT_FALSE(panel) << "the panel is destroyed";
    EXPECT_EQ(finished, 0);

    // Without a panel it still stops the dialog manager and the sound.
    Ref<SubtitledClipPlayer> bare = MakePlayer(true, false);
    // The field still counts as set although the panel is destroyed. A check by IsSet would
    // therefore let Play go on with a dead panel, while testing the Ref itself gives false.
    ASSERT_TRUE(player->subtitleScreen.IsSet());
    // Play would refuse a player without a panel, so the dialog manager and the source are started
    // by hand here.
    dialog->PlayWithTimeSource(bare, Entries{{1, 2, "x"}});
    bare->GetComponent<AudioSource>()->set_clip(AudioClip::Create("c", 44100, 1, 44100));
    bare->GetComponent<AudioSource>()->Play();
    bare->Stop();
    EXPECT_FALSE(dialog->get_TimeSource().IsSet());
    EXPECT_EQ(dialog->get_Entries(), Entries());
    EXPECT_FALSE(bare->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(player->Play("intro.wav")) << "its panel is gone";
}

TEST_F(SubtitledClipPlayerTest, TheActivatorSwitchesItsTargetOnOnceTheGameIsReady) {
    Ref<GameObject> target = GameObject::Create("Title");
    target->SetActive(false);
    Ref<game::ActivateWhenGameReady> activator = GameObject::Create("Ready")->AddComponent<game::ActivateWhenGameReady>();
    activator->target = target;
    // With no game manager the activator keeps waiting, and merely asking for the state must not
    // bring one into being.
    Step(2);
    EXPECT_FALSE(game::GameManager::get_HasInstance()) << "it does not create the game manager";
    EXPECT_FALSE(target->activeSelf());

    Ref<game::GameManager> manager = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    manager->SetState(game::PlayState::BeforeIntro);
    Step(2);
    EXPECT_FALSE(target->activeSelf()) << "state 1 waits";
    manager->SetState(game::PlayState::Intro);
    Step(1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(activator->done);
    // Switched off by hand while the game is still ready, so a second activation would show.
    target->SetActive(false);
    Step(2);
    EXPECT_FALSE(target->activeSelf()) << "once only";

    // A target that is gone is skipped.
    Ref<game::ActivateWhenGameReady> late = GameObject::Create("Late")->AddComponent<game::ActivateWhenGameReady>();
    late->target = GameObject::Create("Gone");
    // The state is already Intro, so the activator acts at once, finds its target destroyed and
    // still marks itself done instead of trying again on later frames.
    engine::Object::Destroy(late->target);
    Step(2);
    EXPECT_TRUE(late->done);
}

TEST_F(SubtitledClipPlayerTest, BothComponentsLoadFromASceneFile) {
    // Asset names in the scene are looked up under this folder, the same one that Sample reads
    // from.
    engine::Application::SetAssetsDirectory(TANDEM_FIXTURES_DIR);
    // References go by id to objects and components alike: 11 is the panel's transition component,
    // 3 the inactive Title object.
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Panel", "components": [{"type": "NguiScreenTransition", "id": 11}]},
      {"id": 2, "name": "AudioTest", "components": [
        {"type": "AudioSource"},
        {"type": "SubtitledClipPlayer", "fields": {
          "srtAsset": {"asset": "subtitles/good"}, "timedTextAsset": {"asset": "subtitles/timed_good"},
          "subtitleScreen": {"ref": 11},
          "subtitles": [{"StartMs": 1, "EndMs": 2, "Text": "authored"}]}}]},
      {"id": 3, "name": "Title", "active": false},
      {"id": 4, "name": "Ready", "components": [{"type": "ActivateWhenGameReady", "fields": {"target": {"ref": 3}}}]}
    ]})";
    engine::BuiltContent built = engine::SceneFile::Load(text, "subtitles.scene.json");
    // Roots keep the order of the file, so index 1 is AudioTest, and below index 2 is Title and
    // index 3 is Ready.
    Ref<SubtitledClipPlayer> player = built.roots[1]->GetComponent<SubtitledClipPlayer>();
    ASSERT_TRUE(player);
    // Checked before Play, which replaces the authored entry with the parsed file.
    EXPECT_EQ(player->subtitles, (Entries{{1, 2, "authored"}}));
    ASSERT_TRUE(player->srtAsset);
    ASSERT_TRUE(player->timedTextAsset);
    EXPECT_EQ(player->subtitleScreen, built.roots[0]->GetComponent<game::NguiScreenTransition>());
    EXPECT_TRUE(player->Play("intro.wav"));
    // The expected entries come from parsing the same sample, so this shows which file was used
    // and not what the parser makes of it.
    EXPECT_EQ(dialog->get_Entries(),
              DialogManager::ParseSrt(Sample("good.srt"))) << "the SubRip file, read from the scene's asset";
    EXPECT_EQ(built.roots[3]->GetComponent<game::ActivateWhenGameReady>()->target, built.roots[2]);
}

}  // namespace
