/*
 * Drives the active character watcher through real character switches, one frame at a time, and
 * looks at what a player would notice: which character glows and which switch sound plays.
 * GameManager changes the active character, the watcher sees that on its next frame, plays the
 * sound and hands the change to its reaction, which either glows along a curve or broadcasts a
 * flag to both characters. The first character seen after a zone change is only a starting point,
 * so the fixture runs one frame before a test switches. The sound switch and the audio controller
 * are static, so their state is shared beyond a single watcher.
 */
#include "game/characters/interaction/ActiveCharacterWatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "kits/audio/AudioController.h"
#include "kits/glow/OutlineGlow.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using kits::audio::AudioController;
using kits::glow::OutlineGlowEffect;
using kits::glow::OutlineGlowRenderer;

// Hears the broadcast reaction's message; may run something when it does.
class HighlightReceiver : public MonoBehaviour {
    ENGINE_COMPONENT(HighlightReceiver, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // Binds the broadcast's message name to the handler, so the flag can arrive by name
        // without the sender knowing this type.
        r.Method(BroadcastSwitchReaction::kMessage, &HighlightReceiver::OnSwitchHighlight);
    }
    void OnSwitchHighlight(bool on) {
        // Recorded before the callback runs, because the callback may destroy the object this
        // receiver sits on.
        flags.push_back(on);
        if (then) then();
    }
    std::vector<bool> flags;
    std::function<void()> then;
};

// Half a second is 30 frames, so a sound is still playing when a test asks one frame after the
// switch.
constexpr const char* kSwitchSounds = R"({"categories": [{"name": "Interface", "items": [
    {"id": "switch_girl", "subItems": [{"length": 0.5}]},
    {"id": "switch_fox", "subItems": [{"length": 0.5}]}]}]})";

// A game manager with the girl and the fox (each glowing through a child's renderer), a main
// rig with the glow effect, and the watcher with its reaction; one frame has run, so the
// watcher knows the girl.
class ActiveCharacterWatcherTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        ASSERT_TRUE(AudioController::LoadConfigText(kSwitchSounds));
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = MakeCharacter(gametest::MakeGirlObject());
        fox = MakeCharacter(GameObject::Create("Fox"));
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
        const Ref<GameObject> rig = GameObject::Create("Rig");
        rig->AddComponent<Camera>();
        effect = rig->AddComponent<OutlineGlowEffect>();
        PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    }
    // The audio configuration is static and would outlive the test, so it is cleared here. One
    // test below also calls this pair by hand between its cases, so SetUp must work again after
    // TearDown.
    void TearDown() override {
        AudioController::Clear();
        PlatformTest::TearDown();
    }
    static Ref<GameObject> MakeCharacter(const Ref<GameObject>& go) {
        const Ref<GameObject> body = GameObject::Create(go->name() + " body");
        body->transform()->SetParent(go->transform());
        // Starts switched off, so a glow seen later was turned on by the test or by the reaction.
        body->AddComponent<OutlineGlowRenderer>()->set_enabled(false);
        return go;
    }
    // The watcher on its own object, with the glow reaction (a 1.5 s curve) or the broadcast one.
    void MakeWatcher(bool glow = true) {
        const Ref<GameObject> go = GameObject::Create("Watcher");
        if (glow) {
            reaction = go->AddComponent<GlowSwitchReaction>();
            reaction->GlowCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.5f, 1.0f);
        } else {
            go->AddComponent<BroadcastSwitchReaction>();
        }
        watcher = go->AddComponent<ActiveCharacterWatcher>();
        if (!glow) watcher->Reaction = go->GetComponent<BroadcastSwitchReaction>();
        watcher->WatchEnabled = true;
        // Lets the watcher take the girl as its current character. Without this frame the first
        // switch of a test would count as a first sighting, which plays no sound and shows no
        // glow.
        Step();
    }
    static bool Glows(const Ref<GameObject>& character) {
        return character->GetComponentInChildren<OutlineGlowRenderer>()->enabled();
    }
    static bool Playing(const char* id) { return AudioController::IsIdPlaying(id); }
    // Switches, lets the watcher see it, and waits out the game manager's switch lock.
    void SwitchAndSee() {
        manager->SwitchCharacter(false);
        Step();
    }
    void WaitForGlowToEnd() {
        // The curve of 1.5 s is 90 frames, so 100 are enough to finish it. The sounds are then
        // stopped, so a later check hears only what came after.
        Step(100);
        AudioController::StopAll();
        Step();
    }

    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
    Ref<OutlineGlowEffect> effect;
    Ref<GlowSwitchReaction> reaction;
    Ref<ActiveCharacterWatcher> watcher;
};

TEST_F(ActiveCharacterWatcherTest, TheWatcherTakesItsReactionFromItsObject) {
    MakeWatcher();
    EXPECT_TRUE(watcher->Reaction.SameHandle(reaction));
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
}

TEST_F(ActiveCharacterWatcherTest, AfterAZoneChangeTheFirstCharacterSeenOnlySwitchesEverythingOff) {
    MakeWatcher();
    // Both glows and the effect are turned on and the sound is muted, so each reset checked below
    // has something to undo.
    girl->GetComponentInChildren<OutlineGlowRenderer>()->set_enabled(true);
    fox->GetComponentInChildren<OutlineGlowRenderer>()->set_enabled(true);
    effect->glowAmount = 0.7f;
    ActiveCharacterWatcher::set_SwitchSoundEnabled(false);
    // The handler runs inside the dispatch: Current is already empty and the sound is on again
    // before a frame passes. The next frame then takes the girl as a first sighting.
    testsupport::Bus()->Dispatch(GameEventId::ZoneChanged, Ref<GameObject>(), nullptr);
    EXPECT_FALSE(watcher->Current.IsSet());
    EXPECT_TRUE(ActiveCharacterWatcher::get_SwitchSoundEnabled());
    Step();
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
    EXPECT_FALSE(Glows(girl));
    EXPECT_FALSE(Glows(fox));
    EXPECT_EQ(effect->glowAmount, 0.0f);
    EXPECT_FALSE(Playing(ActiveCharacterWatcher::kGirlSwitchSound));
    EXPECT_FALSE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));
}

TEST_F(ActiveCharacterWatcherTest, ASwitchTheGameMutedPassesOnceWithoutSoundOrGlow) {
    MakeWatcher();
    SwitchAndSee();  // to the fox, heard and seen
    EXPECT_TRUE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));
    EXPECT_TRUE(Glows(fox));
    // The fox's glow and sound must be over, or they could be mistaken for effects of the muted
    // switch.
    WaitForGlowToEnd();

    manager->ResetToGirl();  // a switch the game makes: it mutes the watcher first
    EXPECT_FALSE(ActiveCharacterWatcher::get_SwitchSoundEnabled());
    // One frame uses up the mute: the watcher moves to the girl in silence and turns the sound
    // back on, so the next switch is heard and seen again.
    Step();
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
    EXPECT_TRUE(ActiveCharacterWatcher::get_SwitchSoundEnabled());
    EXPECT_FALSE(Playing(ActiveCharacterWatcher::kGirlSwitchSound));
    EXPECT_FALSE(Glows(girl));

    Step(10);  // the switch lock
    SwitchAndSee();
    EXPECT_TRUE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));
    EXPECT_TRUE(Glows(fox));
}

// CanReact holds back just the reaction. The watcher still follows the switch and plays the sound,
// so closing the overlay does not leave it with an outdated character.
TEST_F(ActiveCharacterWatcherTest, UnderTheOverlayASwitchIsHeardButRunsNoReaction) {
    MakeWatcher();
    manager->set_OverlayShown(true);
    EXPECT_FALSE(ActiveCharacterWatcher::CanReact());
    SwitchAndSee();
    EXPECT_TRUE(watcher->Current.SameHandle(fox));
    EXPECT_TRUE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));
    EXPECT_FALSE(Glows(fox));
}

TEST_F(ActiveCharacterWatcherTest, TheGlowFollowsItsCurveToTheLastKeyThenBothGoOff) {
    MakeWatcher();
    // Turned on by hand, so the check after the switch shows that the reaction puts out the
    // character being left.
    girl->GetComponentInChildren<OutlineGlowRenderer>()->set_enabled(true);
    SwitchAndSee();
    EXPECT_FALSE(Glows(girl));
    EXPECT_TRUE(Glows(fox));
    EXPECT_TRUE(reaction->enabled());
    int frames = 0;
    float lastGlowing = 0.0f;
    // The limit of 200 frames keeps a glow that never ends from hanging the test; the frame count
    // checked below would then fail.
    while (reaction->enabled() && frames < 200) {
        Step();
        ++frames;
        const float t = reaction->GlowTimer.get_Elapsed();
        // Leaves before the time is stored, so lastGlowing keeps the time of the last frame on
        // which the fox still glowed.
        if (!reaction->enabled()) break;
        lastGlowing = t;
        ASSERT_LE(t, 1.5f);
        ASSERT_TRUE(Glows(fox));
        ASSERT_FLOAT_EQ(effect->glowAmount, reaction->GlowCurve.Evaluate(t)) << "at " << t;
    }
    EXPECT_NEAR(lastGlowing, 1.5f, 1.0f / 60.0f + 1e-4f);
    // At 60 frames a second the curve takes 90 frames and one more switches the glow off, which
    // makes 91. Rounding in the summed frame times may shift that by one.
    EXPECT_NEAR(frames, 91, 1);
    EXPECT_FALSE(reaction->GlowTimer.IsRunning());
    EXPECT_FALSE(Glows(fox));
    EXPECT_FALSE(Glows(girl));
}

TEST_F(ActiveCharacterWatcherTest, AGlowCurveWithoutKeysGivesNoGlowAndNoFault) {
    MakeWatcher();
    // An empty curve has no last key to give the glow an end. The switch frame still turns the
    // renderer on, and the next frame must end the reaction, not leave the glow standing.
    reaction->GlowCurve = AnimationCurve();
    SwitchAndSee();
    EXPECT_TRUE(Glows(fox));  // switched on by the reaction
    Step();
    EXPECT_FALSE(Glows(fox));
    EXPECT_FALSE(reaction->enabled());
    EXPECT_FALSE(reaction->GlowTimer.IsRunning());
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Exception), 0);
    Step(5);
    EXPECT_FALSE(Glows(fox));
}

TEST_F(ActiveCharacterWatcherTest, TheBroadcastReactionTellsEachCharacterItsFlag) {
    const Ref<HighlightReceiver> girlHears = girl->AddComponent<HighlightReceiver>();
    const Ref<HighlightReceiver> foxHears = fox->AddComponent<HighlightReceiver>();
    MakeWatcher(false);
    // Drops whatever the first sighting in MakeWatcher may have sent, so the lists hold only the
    // messages of the switch: one false for the girl, one true for the fox.
    girlHears->flags.clear();
    foxHears->flags.clear();
    SwitchAndSee();
    EXPECT_EQ(girlHears->flags, (std::vector<bool>{false}));
    EXPECT_EQ(foxHears->flags, (std::vector<bool>{true}));
}

// Player 0 joining highlights the current character alone, with her own sound. Player 1 joining
// highlights both characters, with the sound of the one that is not current.
TEST_F(ActiveCharacterWatcherTest, APlayerJoiningHighlightsTheCurrentCharacterOrBoth) {
    MakeWatcher();
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerAdded, 0, nullptr);
    EXPECT_TRUE(Glows(girl));
    EXPECT_FALSE(Glows(fox));
    EXPECT_TRUE(Playing(ActiveCharacterWatcher::kGirlSwitchSound));
    // Without this wait the girl's glow from the first message could still be showing when the
    // second one is checked.
    WaitForGlowToEnd();
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerAdded, 1, nullptr);
    EXPECT_TRUE(Glows(girl));
    EXPECT_TRUE(Glows(fox));
    EXPECT_TRUE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));  // the other one's sound
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerRemoved, 1, nullptr);  // ignored
}

// The switch to the fox happens while watching is off, so it is still unseen when watching
// returns. The manager is destroyed before the next frame, and the watcher must keep the girl and
// not pick up a change.
TEST_F(ActiveCharacterWatcherTest, NothingWatchesWhileSwitchedOffOrWithoutAGameManager) {
    MakeWatcher();
    watcher->WatchEnabled = false;
    SwitchAndSee();
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
    EXPECT_FALSE(Playing(ActiveCharacterWatcher::kFoxSwitchSound));
    watcher->WatchEnabled = true;
    Object::DestroyImmediate(manager->gameObject());
    Step();
    EXPECT_FALSE(ActiveCharacterWatcher::CanReact());
    EXPECT_TRUE(watcher->Current.SameHandle(girl));
}

// A reaction's receiver destroys a character, or the watcher, at once.
TEST_F(ActiveCharacterWatcherTest, AReceiverMayDestroyACharacterOrTheWatcher) {
    struct Case {
        const char* name;
        // A function and not a handle, because the fixture's objects are rebuilt for each case and
        // the victim must be looked up afterwards.
        std::function<Ref<GameObject>()> victim;
    };
    const Case cases[] = {
        {"the fox", [this] { return fox; }},
        {"the girl", [this] { return girl; }},
        {"the watcher", [this] { return watcher->gameObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each case tears that scene down first.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        const Ref<HighlightReceiver> hears = fox->AddComponent<HighlightReceiver>();
        MakeWatcher(false);
        const Ref<GameObject> victim = c.victim();
        // Set after MakeWatcher, so a message from the first sighting destroys nothing and the
        // victim goes in the middle of the switch. The handle is captured by value and tested
        // first, so a repeated message does nothing.
        hears->then = [victim] {
            if (victim) Object::DestroyImmediate(victim);
        };
        SwitchAndSee();
        EXPECT_FALSE(victim);
        // Further frames run the remaining objects while their handles to the victim are empty.
        Step(3);
    }
}

}  // namespace
