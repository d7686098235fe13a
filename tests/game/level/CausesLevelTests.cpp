// The cause-and-effect level: the girl walks past stations whose graphs answer what she and the
// things around her do. Each lamp of a station follows one condition of its graph, lit while it
// holds and dark while not; each test drives the cause as a player does (where she stands, the
// keys, a switch of character) and reads the lamp, the dial or the sound a player would notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/core/GameManager.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/state/QuestLog.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "kits/audio/AudioController.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFeet = -0.47f;
// The stations' middles, west to east.
constexpr float kLamps = 0.0f, kThings = 14.0f, kCarry = 28.0f, kDials = 42.0f, kMachines = 56.0f;
constexpr float kSounds = 70.0f, kHeld = 84.0f, kHolding = 112.0f, kWithFox = 126.0f, kHandling = 140.0f,
                kClockwork = 154.0f, kHarm = 168.0f, kErrands = 182.0f, kCritters = 196.0f, kLever = 210.0f,
                kSensing = 224.0f, kReach = 238.0f, kQuests = 252.0f, kDoors = 266.0f;

class CausesLevelTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // As the program: a typing key lets the keyboard join.
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        const int level = BuildSettings::IndexOf("Causes");
        ASSERT_GE(level, 0) << "the cause-and-effect level is in the build";
        ASSERT_TRUE(SceneManager::LoadLevelNow(level));
        Step(10);
        keyboardLampBeforeJoin = Lit("Keyboard Lamp");
        // Joined on the keyboard, with a key that does nothing in play.
        input->Tap(KeyCode::Q);
        Step(2);
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
    }
    // The girl stands at x facing east, the fox out of the way, and the level runs on.
    void StandAt(float x, int frames = 10) {
        PlaceCharacter(girl, Vector3(x, kFeet, 0.0f));
        PlaceCharacter(fox, Vector3(x - 3.5f, kFeet, 0.0f));
        Step(frames);
    }
    // A key held for that many frames, then let go.
    void Hold(KeyCode key, int frames) {
        input->Press(key);
        Step(frames);
        input->Release(key);
    }
    // By name, switched off or on (the lamps' glows start off).
    static Ref<GameObject> Find(const std::string& name) {
        for (const Ref<GameObject>& go : Resources::FindObjectsOfTypeAll<GameObject>())
            if (go && go->name() == name) return go;
        ADD_FAILURE() << "the level has no \"" << name << "\"";
        return Ref<GameObject>();
    }
    static bool Lit(const std::string& lamp) {
        const Ref<GameObject> glow = Find(lamp + " Lit");
        return glow && glow->activeSelf();
    }

    Ref<GameObject> girl, fox;
    bool keyboardLampBeforeJoin = true;
};

class CausesLampTest;
// One lamp: how the player makes its condition false, then true; the lamp follows each time.
struct LampCase {
    const char* lamp;
    std::function<void(CausesLampTest&)> makeFalse;
    std::function<void(CausesLampTest&)> makeTrue;
};

class CausesLampTest : public CausesLevelTest {
public:
    using CausesLevelTest::girl;
    using CausesLevelTest::Hold;
    using CausesLevelTest::StandAt;
    using demotest::DemoLevelTest::input;
    using demotest::DemoLevelTest::StepUntil;
    using testsupport::EngineTest::Step;
    // She turns the way of the key and stands again in the station's middle.
    void Face(KeyCode key) {
        StandAt(kLamps);
        Hold(key, 12);
        StandAt(kLamps, 20);
    }
    void SwitchCharacter() {
        input->Tap(KeyCode::F);
        Step(20);
    }
    void RunCases(const std::vector<LampCase>& cases) {
        for (const LampCase& c : cases) {
            SCOPED_TRACE(c.lamp);
            c.makeFalse(*this);
            EXPECT_FALSE(Lit(c.lamp)) << "dark while its condition does not hold";
            c.makeTrue(*this);
            EXPECT_TRUE(Lit(c.lamp)) << "lit while it holds";
            c.makeFalse(*this);
            EXPECT_FALSE(Lit(c.lamp)) << "dark again";
        }
        EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
    }
};

TEST_F(CausesLampTest, HerLampsAnswerWhereSheStandsHowSheMovesAndWhoPlays) {
    using T = CausesLampTest;
    RunCases({
        {"East Lamp", [](T& t) { t.StandAt(-1.5f); }, [](T& t) { t.StandAt(1.5f); }},
        {"Facing Lamp", [](T& t) { t.StandAt(1.5f); }, [](T& t) { t.StandAt(-1.5f); }},
        {"Looking East Lamp", [](T& t) { t.Face(KeyCode::A); }, [](T& t) { t.Face(KeyCode::D); }},
        {"Facing Right Lamp", [](T& t) { t.Face(KeyCode::A); }, [](T& t) { t.Face(KeyCode::D); }},
        {"Still Lamp", [](T& t) { t.StandAt(-2.0f); t.StandAt(2.0f, 20); }, [](T& t) { t.StandAt(2.0f, 110); }},
        {"Seen Lamp", [](T& t) { t.StandAt(2.0f); }, [](T& t) { t.StandAt(-2.0f); }},
        {"Moving Lamp", [](T& t) { t.input->Release(KeyCode::D); t.StandAt(-2.0f, 30); }, [](T& t) { t.StandAt(-2.0f); t.input->Press(KeyCode::D); t.Step(40); }},
        {"Pushed Lamp", [](T& t) { t.input->Release(KeyCode::D); t.StandAt(-2.0f, 20); }, [](T& t) { t.input->Press(KeyCode::D); t.Step(6); }},
        {"Jumping Lamp", [](T& t) { t.StandAt(-2.0f, 60); }, [](T& t) { t.input->Tap(KeyCode::Space); t.StepUntil([] { return Lit("Jumping Lamp"); }, 30); }},
        {"Played Lamp", [](T& t) { if (GameManager::get_Instance()->GetActiveCharacter() == t.girl) t.SwitchCharacter(); },
         [](T& t) { t.SwitchCharacter(); }},
    });
    input->Release(KeyCode::D);

    // The last flashes for a second as she lands from a jump (the girl played again).
    SwitchCharacter();
    ASSERT_EQ(GameManager::get_Instance()->GetActiveCharacter(), girl);
    StandAt(kLamps, 30);
    EXPECT_FALSE(Lit("Landed Lamp"));
    input->Tap(KeyCode::Space);
    EXPECT_TRUE(StepUntil([] { return Lit("Landed Lamp"); }, 120)) << "she lands";
    EXPECT_TRUE(StepUntil([] { return !Lit("Landed Lamp"); }, 80)) << "a flash";
    // The keyboard's lamp lit once the keyboard joined as the player's controller.
    EXPECT_FALSE(keyboardLampBeforeJoin) << "no controller in use before";
    EXPECT_TRUE(Lit("Keyboard Lamp"));
}

TEST_F(CausesLampTest, TheThingsLampsAnswerTheBellTheClockThePlatesTheBallAndTheSwitch) {
    using T = CausesLampTest;
    const float inside = kThings + 3.0f, away = kThings - 9.0f;
    // Before she comes the kicked ball has not moved; the lamps of the station are dark.
    for (const char* lamp : {"Bell Lamp", "Timer Lamp", "Both Plates Lamp", "Either Plate Lamp"}) EXPECT_FALSE(Lit(lamp)) << lamp;
    const Ref<GameObject> ball = Find("Ball");
    const float ballStart = ball->transform()->position().x;
    RunCases({
        {"Bell Lamp", [=](T& t) { t.StandAt(inside, 100); }, [=](T& t) { t.StandAt(kThings - 2.5f, 10); }},
        {"Timer Lamp", [=](T& t) { t.StandAt(away); t.StandAt(inside, 30); }, [](T& t) { t.Step(100); }},
        {"Either Plate Lamp", [=](T& t) { t.StandAt(away); t.StandAt(inside); }, [=](T& t) { t.StandAt(kThings - 0.5f); t.StandAt(inside); }},
        {"Both Plates Lamp", [=](T& t) { t.StandAt(away); t.StandAt(kThings + 1.5f); t.StandAt(inside); },
         [=](T& t) { t.StandAt(kThings - 0.5f); t.StandAt(inside); }},
    });
    // The bell is heard while its lamp is lit.
    StandAt(kThings - 2.5f, 10);
    EXPECT_TRUE(kits::audio::AudioController::IsIdPlaying("causes_bell"));
    StandAt(inside, 6);
    EXPECT_FALSE(kits::audio::AudioController::IsIdPlaying("causes_bell")) << "stepping off its plate stops the bell";
    EXPECT_FALSE(Lit("Bell Lamp"));
    StandAt(kThings - 2.5f, 120);
    EXPECT_FALSE(kits::audio::AudioController::IsIdPlaying("causes_bell")) << "a ring lasts a second and a half";
    StandAt(inside, 30);
    // The lock holds: a switch while she stands here keeps the girl played; outside it switches.
    input->Tap(KeyCode::F);
    Step(20);
    EXPECT_EQ(GameManager::get_Instance()->GetActiveCharacter(), girl) << "switching locked inside the station";
    StandAt(away);
    input->Tap(KeyCode::F);
    Step(20);
    EXPECT_EQ(GameManager::get_Instance()->GetActiveCharacter(), fox) << "free again once she leaves";
    input->Tap(KeyCode::F);
    Step(20);
    ASSERT_EQ(GameManager::get_Instance()->GetActiveCharacter(), girl);
    StandAt(inside, 100);
    // Her coming kicked the ball: it rolled east, its lamp lit, and dark once it settled.
    EXPECT_GT(ball->transform()->position().x, ballStart + 0.3f) << "the ball rolled";
    EXPECT_TRUE(StepUntil([] { return !Lit("Rolling Lamp"); }, 600)) << "the ball settles";
    StandAt(away);
    StandAt(inside, 2);
    EXPECT_TRUE(StepUntil([] { return Lit("Rolling Lamp"); }, 20)) << "kicked again as she comes";
    // The ball struck the stop east of it: a flash of its lamp, for a second.
    EXPECT_TRUE(StepUntil([] { return Lit("Knock Lamp"); }, 300)) << "the ball reaches the stop";
    Step(80);
    EXPECT_FALSE(Lit("Knock Lamp"));
    // Her leaving stops the ball where it rolls (put back where it started first).
    StandAt(away);
    ball->transform()->set_position(Vector3(ballStart, ball->transform()->position().y, ball->transform()->position().z));
    ball->GetComponent<Rigidbody>()->set_velocity(Vector3::zero);
    StandAt(inside, 2);
    ASSERT_TRUE(StepUntil([] { return Lit("Rolling Lamp"); }, 20));
    Step(6);
    const Ref<Rigidbody> body = ball->GetComponent<Rigidbody>();
    EXPECT_GT(body->velocity().magnitude(), 0.5f) << "rolling";
    StandAt(away, 15);
    EXPECT_LT(body->velocity().magnitude(), 0.05f) << "stopped as she left";
    // One of the three pick lamps lit on her first coming, and only one.
    int picked = 0;
    for (const char* lamp : {"Pick Lamp 1", "Pick Lamp 2", "Pick Lamp 3"}) picked += Lit(lamp) ? 1 : 0;
    EXPECT_EQ(picked, 1);
}

TEST_F(CausesLampTest, TheCarryLampsAnswerTheStoneInHerBagAndTheThorns) {
    using T = CausesLampTest;
    RunCases({
        {"Holding Lamp", [](T& t) { t.StandAt(kCarry - 9.0f); }, [](T& t) { t.StandAt(kCarry); }},
    });
    // The second lamp flashes for a second as the stone goes into her bag.
    StandAt(kCarry, 10);
    EXPECT_TRUE(Lit("Took Lamp"));
    Step(80);
    EXPECT_FALSE(Lit("Took Lamp"));
    StandAt(kCarry - 9.0f);
    EXPECT_FALSE(Lit("Took Lamp")) << "no flash as she drops it";

    // The thorn bush east of the stone scratches her: a flash, the hurt lamp, the health dial.
    const Ref<Transform> dial = Find("Health Dial Pivot")->transform();
    EXPECT_FALSE(Lit("Hurt Lamp")) << "whole before the thorns";
    EXPECT_LT(Quaternion::Angle(Quaternion::identity, dial->rotation()), 0.5f) << "the health dial upright";
    StandAt(kCarry + 2.8f, 6);
    EXPECT_TRUE(Lit("Hit Lamp")) << "a flash at the scratch";
    EXPECT_TRUE(Lit("Hurt Lamp"));
    const float leaning = dial->eulerAngles().z;
    EXPECT_GT(leaning, 180.0f) << "leaning east";
    EXPECT_LT(leaning, 359.0f);
    Step(80);
    EXPECT_FALSE(Lit("Hit Lamp")) << "the flash is over";

    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(CausesLampTest, TheMachinesTurnTheWheelRaiseTheLightRelayALampAndTakeTheBlock) {
    using T = CausesLampTest;
    const Ref<Transform> hub = Find("Wheel Hub")->transform();
    const Ref<Light> light = Find("Bright Lamp")->GetComponent<Light>();
    ASSERT_TRUE(light);
    const float away = kMachines - 9.0f;
    StandAt(away, 30);
    const Quaternion still = hub->rotation();
    EXPECT_FLOAT_EQ(light->intensity(), 0.0f) << "dark before she comes";
    const Ref<Light> lantern = Find("Lantern")->GetComponent<Light>();
    EXPECT_FALSE(lantern->enabled()) << "the lantern's light off";
    ASSERT_TRUE(Find("Vanishing Block"));
    const Ref<Transform> growing = Find("Growing Block")->transform();
    EXPECT_NEAR(growing->localScale().x, 0.4f, 0.01f);
    const float growingBottom = growing->position().y - growing->localScale().y * 0.5f;

    const Ref<Transform> windNeedle = Find("Wind Dial Pivot")->transform();
    EXPECT_FALSE(Lit("Windy Lamp"));
    EXPECT_FALSE(Lit("Night Lamp")) << "noon on the zone's clock";
    StandAt(kMachines, 30);
    EXPECT_TRUE(Lit("Night Lamp")) << "her coming sets the clock to night";
    EXPECT_TRUE(Lit("Clock Lamp")) << "a flash as the clock is set";
    EXPECT_TRUE(lantern->enabled()) << "the lantern shines while she stays";
    EXPECT_TRUE(Lit("Message Lamp")) << "the game event sent as she came is heard";
    EXPECT_GT(Quaternion::Angle(still, hub->rotation()), 20.0f) << "the wheel turns while she stays";
    EXPECT_TRUE(Lit("Windy Lamp")) << "her coming blows a gust";
    EXPECT_TRUE(Lit("Gust Lamp")) << "a flash as it rises past a half";
    EXPECT_GT(Quaternion::Angle(Quaternion::identity, windNeedle->rotation()), 20.0f) << "the wind dial leans";
    EXPECT_GT(light->intensity(), 0.3f) << "the light rises";
    EXPECT_LT(light->intensity(), 1.5f);
    Step(90);
    EXPECT_NEAR(light->intensity(), 2.0f, 0.01f) << "full after a second and a half";
    EXPECT_FALSE(GameObject::Find("Vanishing Block")) << "the block is gone";
    EXPECT_NEAR(growing->localScale().x, 0.9f, 0.01f) << "the other block grew";
    EXPECT_NEAR(growing->position().y - growing->localScale().y * 0.5f, growingBottom, 0.02f) << "on the ground where it stood";
    Step(90);
    EXPECT_FALSE(Lit("Windy Lamp")) << "the gust has blown over";
    EXPECT_FALSE(Lit("Gust Lamp"));
    EXPECT_LT(Quaternion::Angle(Quaternion::identity, windNeedle->rotation()), 2.0f) << "the wind dial upright again";

    StandAt(away);
    const Quaternion stopped = hub->rotation();
    Step(30);
    EXPECT_LT(Quaternion::Angle(stopped, hub->rotation()), 0.5f) << "her leaving stops the wheel";
    EXPECT_FLOAT_EQ(light->intensity(), 0.0f) << "and puts the light out";
    EXPECT_FALSE(Lit("Night Lamp")) << "noon again";
    EXPECT_FALSE(lantern->enabled());
    Step(60);
    EXPECT_NEAR(growing->localScale().x, 0.4f, 0.01f) << "the block shrinks back";

    RunCases({{"Relayed Lamp", [=](T& t) { t.StandAt(away); }, [](T& t) { t.StandAt(kMachines); }}});

    // The slow plate at the station's east end slows time for two and a half seconds.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    StandAt(kMachines + 3.4f, 40);
    EXPECT_LT(Time::timeScale(), 0.5f) << "time slows";
    EXPECT_TRUE(StepUntil([] { return Time::timeScale() == 1.0f; }, 200)) << "and comes back";
    StandAt(kMachines, 30);
    EXPECT_FALSE(GameObject::Find("Vanishing Block")) << "taken once, for good";
}

// The dials' needles, each turned by one value node: the angle from upright, anticlockwise.
class CausesDialTest : public CausesLevelTest {
protected:
    static float Needle(const std::string& dial) {
        const Ref<GameObject> pivot = Find(dial + " Pivot");
        float z = pivot ? pivot->transform()->eulerAngles().z : 0.0f;
        while (z > 180.0f) z -= 360.0f;
        return z;
    }
};

TEST_F(CausesDialTest, EachNeedleShowsItsValue) {
    StandAt(kDials + 1.0f);
    EXPECT_NEAR(Needle("Constant Dial"), 45.0f, 0.5f) << "a constant";
    EXPECT_NEAR(Needle("Place Dial"), -30.0f, 1.0f) << "a unit east of the middle: leaning east";
    EXPECT_NEAR(Needle("Speed Dial"), 0.0f, 2.0f) << "standing still";
    EXPECT_NEAR(Needle("Stick Dial"), 0.0f, 0.5f) << "the stick let go";
    EXPECT_NEAR(Needle("Sum Dial"), 45.0f, 0.5f);
    EXPECT_NEAR(Needle("Facing Dial"), -90.0f, 2.0f) << "facing east: pointing east";
    EXPECT_NEAR(Needle("Visits Dial"), -30.0f, 0.5f) << "her first visit";
    const float chance = Needle("Chance Dial");
    EXPECT_TRUE(StepUntil([&] { return std::abs(Needle("Chance Dial") - chance) > 1.0f; }, 10)) << "chance moves on";

    const Ref<Light> distanceLight = Find("Distance Lamp")->GetComponent<Light>();
    EXPECT_NEAR(distanceLight->intensity(), 0.5f, 0.02f) << "half her distance from the middle";
    StandAt(kDials - 1.5f);
    EXPECT_NEAR(Needle("Place Dial"), 45.0f, 1.0f) << "west of the middle: leaning west";
    EXPECT_NEAR(distanceLight->intensity(), 0.75f, 0.02f);
    input->Press(KeyCode::A);
    Step(30);
    EXPECT_NEAR(Needle("Stick Dial"), 90.0f, 0.5f) << "the stick pushed west";
    EXPECT_NEAR(Needle("Sum Dial"), 135.0f, 0.5f);
    EXPECT_GT(Needle("Speed Dial"), 5.0f) << "walking west";
    EXPECT_NEAR(Needle("Facing Dial"), 90.0f, 2.0f) << "turned west";
    input->Release(KeyCode::A);

    // The watcher's pointer looks toward her side of its post.
    const Ref<Transform> watcher = Find("Watcher")->transform();
    EXPECT_LT(watcher->forward().x, -0.3f) << "she stands west of it";
    StandAt(kDials + 5.5f);
    EXPECT_GT(watcher->forward().x, 0.3f) << "and now east";

    StandAt(kDials - 9.0f);
    StandAt(kDials, 30);
    EXPECT_NEAR(Needle("Visits Dial"), -60.0f, 0.5f) << "her second visit";
    EXPECT_NEAR(Needle("Stride Dial"), 0.0f, 2.0f) << "no stride standing";
    const float handStanding = Needle("Hand Dial");
    bool cycled = false;
    const float cycle = Needle("Cycle Dial");
    input->Press(KeyCode::D);
    Step(30);
    EXPECT_LT(Needle("Stride Dial"), -20.0f) << "striding east";
    for (int i = 0; i < 60 && !cycled; ++i, Step()) cycled = std::abs(Needle("Cycle Dial") - cycle) > 10.0f;
    EXPECT_TRUE(cycled) << "the needle goes round with her animation";
    input->Release(KeyCode::D);
    StandAt(kDials, 30);
    input->Tap(KeyCode::Space);
    bool raised = false;
    for (int i = 0; i < 60 && !raised; ++i, Step()) raised = std::abs(Needle("Hand Dial") - handStanding) > 10.0f;
    EXPECT_TRUE(raised) << "her hand rises with her jump";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Sounds and saves: her coming starts the music, each plate does one thing a player hears or sees.
TEST_F(CausesLampTest, TheSoundsStationPlaysAndStopsTheMusicHushesTheWorldTeachesAnInsightAndSwaps) {
    using kits::audio::AudioController;
    StandAt(kSounds - 7.0f, 30);
    EXPECT_FALSE(AudioController::IsIdPlaying("music_demo")) << "no music before she comes";
    StandAt(kSounds, 30);
    EXPECT_TRUE(AudioController::IsIdPlaying("music_demo")) << "her coming starts it";
    EXPECT_TRUE(Lit("Music Lamp"));
    // The quiet plate stops the music.
    StandAt(kSounds - 3.0f, 60);
    EXPECT_FALSE(AudioController::IsIdPlaying("music_demo")) << "the quiet plate stops it";
    EXPECT_FALSE(Lit("Music Lamp"));

    // The hush plate quietens the world's sounds while she stands on it, and rings the bell there.
    EXPECT_FLOAT_EQ(AudioController::GetCategoryAttenuation("World"), 0.0f) << "the world heard in full";
    StandAt(kSounds - 1.2f, 50);
    EXPECT_TRUE(AudioController::IsIdPlaying("causes_bell"));
    EXPECT_NEAR(AudioController::GetCategoryAttenuation("World"), 0.8f, 0.01f) << "hushed to a fifth";
    EXPECT_TRUE(Lit("Hushed Lamp"));
    StandAt(kSounds - 0.2f, 50);
    EXPECT_NEAR(AudioController::GetCategoryAttenuation("World"), 0.0f, 0.01f) << "in full again as she steps off";
    EXPECT_FALSE(Lit("Hushed Lamp"));

    // The stone plate teaches the hillside stone's insight, once: the save keeps it and its lamp follows.
    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    ASSERT_TRUE(saves);
    const auto learnt = [&] {
        const std::vector<std::string> ids = saves->GetUnlockedInsightIds();
        return std::find(ids.begin(), ids.end(), "3") != ids.end();
    };
    saves->DeleteViewedInsightKeys();  // a save that has not met it yet
    Step(2);
    EXPECT_FALSE(learnt());
    EXPECT_FALSE(Lit("Learnt Lamp"));
    StandAt(kSounds + 1.2f, 30);
    EXPECT_TRUE(learnt()) << "unlocked in the save";
    EXPECT_TRUE(Lit("Learnt Lamp"));
    // Its notice holds play still until she goes on.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    input->Tap(KeyCode::Q);
    EXPECT_TRUE(StepUntil([] { return Time::timeScale() == 1.0f; }, 300)) << "play goes on";

    // The swap plate hands the play to the fox.
    ASSERT_EQ(GameManager::get_Instance()->GetActiveCharacter(), girl);
    StandAt(kSounds + 3.2f, 30);
    EXPECT_EQ(GameManager::get_Instance()->GetActiveCharacter(), fox);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Held: each plate holds her back in one way; she walks east from it with the key held.
TEST_F(CausesLampTest, TheHeldPlatesTakeTheKeysSlowHerWalkAndSlowHerAnimation) {
    // How far she walks east in a second from x, after standing there for `after` frames.
    const auto walk = [&](float x, int after) {
        StandAt(x, after);
        const float from = girl->transform()->position().x;
        Hold(KeyCode::D, 60);
        const float to = girl->transform()->position().x;
        Step(20);
        return to - from;
    };
    const float free = walk(kHeld - 7.0f, 10);
    EXPECT_GT(free, 1.0f) << "she walks freely between the stations";
    const float still = walk(kHeld - 3.0f, 6);
    EXPECT_LT(still, 0.1f) << "no keys on the still plate";
    Step(120);
    EXPECT_GT(walk(kHeld - 7.0f, 10), free * 0.8f) << "the keys back after two seconds";
    const float heavy = walk(kHeld - 1.5f, 6);
    EXPECT_GT(heavy, 0.05f);
    EXPECT_LT(heavy, free * 0.6f) << "slowed on the heavy plate";
    Step(200);
    EXPECT_GT(walk(kHeld - 7.0f, 10), free * 0.8f) << "her pace back after three seconds";

    // The dream plate: her animation at half speed while she stands on it.
    const Ref<BasicAnimation> animation = girl->GetComponent<BasicAnimation>();
    ASSERT_TRUE(animation);
    EXPECT_FLOAT_EQ(animation->GetAnimatorSpeedOverride(), 1.0f);
    StandAt(kHeld + 3.4f, 10);
    EXPECT_FLOAT_EQ(animation->GetAnimatorSpeedOverride(), 0.5f);
    StandAt(kHeld + 2.4f, 10);
    EXPECT_FLOAT_EQ(animation->GetAnimatorSpeedOverride(), 1.0f) << "full speed again as she steps off";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Doors: each leads to another level as she steps into it.
TEST_F(CausesLevelTest, EachDoorLeadsToItsLevel) {
    struct DoorCase {
        const char* door;
        float x;
        int level;  // the build index the game goes to
    };
    const int causes = BuildSettings::IndexOf("Causes");
    const std::vector<DoorCase> cases = {{"to the front end", kDoors - 2.5f, BuildSettings::IndexOf("FrontEnd")},
                                         {"to the hillside", kDoors, BuildSettings::IndexOf("Hillside")},
                                         {"round the list to the demo", kDoors + 2.5f, BuildSettings::IndexOf("Demo")}};
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.door);
        if (Application::loadedLevel() != causes) {
            ASSERT_TRUE(SceneManager::LoadLevelNow(causes));
            Step(10);
            girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
            fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
            ASSERT_TRUE(girl && fox);
        }
        StandAt(kDoors - 7.0f, 20);
        ASSERT_EQ(Application::loadedLevel(), causes);
        PlaceCharacter(girl, Vector3(c.x, kFeet, 0.0f));
        const auto bound = [] {
            const ZoneManager* zones = ZoneManager::Get();
            return zones && zones->get_IsLoading() ? zones->get_LoadingLevelIndex() : Application::loadedLevel();
        };
        int heading = causes;
        for (int i = 0; i < 120 && heading == causes; ++i, Step()) heading = bound();
        EXPECT_EQ(heading, c.level);
        // The next door's case starts once this level is in (the last waits behind the
        // transition level's ready page).
        if (&c != &cases.back()) EXPECT_TRUE(StepUntil([&] { return Application::loadedLevel() == c.level && bound() == c.level; }, 300));
    }
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Things she holds: her coming and going move, hide, fade and puff the things of the station.
TEST_F(CausesLevelTest, TheThingsSheHoldsRideOnHerSpinHideFadeAndPuff) {
    const Ref<Transform> cap = Find("Cap")->transform();
    const Ref<Transform> hook = Find("Cap Hook")->transform();
    const Ref<Transform> flag = Find("Flag")->transform();
    const Ref<Transform> spinner = Find("Spinner")->transform();
    const Ref<GameObject> shy = Find("Shy Block");
    const Ref<Renderer> fading = Find("Fading Block")->GetComponent<Renderer>();
    const Ref<ParticleSystem> puff = Find("Puff")->GetComponent<ParticleSystem>();
    const Ref<Camera> camera = Camera::main();
    ASSERT_TRUE(fading && puff && camera);
    const auto seen = [&] { return (camera->cullingMask() & (1 << shy->layer())) != 0; };
    const auto alpha = [&] { return fading->material()->GetColor("_Color").a; };
    const Vector3 flagHome = flag->position();
    StandAt(kHolding - 7.0f, 20);
    EXPECT_TRUE(seen());
    EXPECT_NEAR(alpha(), 1.0f, 0.01f);
    EXPECT_EQ(puff->particleCount(), 0);
    const Quaternion spinnerStill = spinner->rotation();
    const Vector3 spinnerAt = spinner->position();

    StandAt(kHolding + 0.5f, 20);
    EXPECT_TRUE(cap->parent() == girl->transform()) << "the cap rides on her";
    EXPECT_NEAR(cap->position().x, girl->transform()->position().x, 0.05f) << "on her head";
    EXPECT_GT(cap->position().y, girl->transform()->position().y + 1.4f);
    EXPECT_FALSE(seen()) << "the camera no longer draws the shy block";
    EXPECT_GT(puff->particleCount(), 10) << "a puff";
    Step(60);
    EXPECT_NEAR(alpha(), 0.0f, 0.01f) << "the block faded";
    EXPECT_GT(Quaternion::Angle(spinnerStill, spinner->rotation()), 20.0f) << "the spinner spins";
    EXPECT_LT(Vector3::Distance(spinnerAt, spinner->position()), 0.01f) << "on its pin";
    const float capFromHer = cap->position().x - girl->transform()->position().x;
    Hold(KeyCode::D, 30);
    EXPECT_NEAR(cap->position().x - girl->transform()->position().x, capFromHer, 0.05f) << "the cap goes with her";

    // The flag plate hangs the flag in her hand.
    StandAt(kHolding - 1.0f, 20);
    EXPECT_TRUE(flag->IsChildOf(girl->transform())) << "the flag on her slot";
    const float flagFromHer = flag->position().x - girl->transform()->position().x;
    Hold(KeyCode::D, 30);
    EXPECT_NEAR(flag->position().x - girl->transform()->position().x, flagFromHer, 0.3f) << "the flag goes with her";
    EXPECT_GT(flag->position().x, flagHome.x + 0.5f);

    // Her leaving puts everything back.
    StandAt(kHolding - 7.0f, 60);
    EXPECT_TRUE(cap->parent() == hook) << "the cap back on its stand";
    EXPECT_LT(Vector3::Distance(cap->position(), hook->position()), 0.01f);
    EXPECT_FALSE(flag->IsChildOf(girl->transform()));
    EXPECT_LT(Vector3::Distance(flag->position(), flagHome), 0.01f) << "the flag back by its plate";
    EXPECT_TRUE(seen());
    EXPECT_NEAR(alpha(), 1.0f, 0.01f) << "the block back";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// With the fox: the plates tell the fox's AI to stay, to come, to walk beside the girl and to lag.
TEST_F(CausesLampTest, TheFoxPlatesMakeTheFoxStayComeWalkBesideAndLag) {
    const auto foxX = [&] { return fox->transform()->position().x; };
    // How far the fox comes toward the girl in half a second, set down 3.5 west of her at x (the
    // plate heard first).
    const auto comes = [&](float x) {
        StandAt(x, 8);
        const float from = foxX();
        Step(30);
        return foxX() - from;
    };
    const float free = comes(kWithFox - 7.0f);
    EXPECT_GT(free, 0.5f) << "the fox comes to her";
    EXPECT_FALSE(Lit("Staying Lamp"));
    EXPECT_LT(std::abs(comes(kWithFox - 3.0f)), free * 0.3f) << "the stay plate: the fox stays";
    EXPECT_TRUE(Lit("Staying Lamp"));
    EXPECT_LT(std::abs(comes(kWithFox - 7.0f + 0.01f) - free), 0.3f) << "and comes again once she leaves";
    EXPECT_LT(std::abs(comes(kWithFox - 3.0f)), free * 0.3f);
    EXPECT_GT(comes(kWithFox - 1.2f), free * 0.8f) << "the come plate: the fox comes";
    EXPECT_FALSE(Lit("Staying Lamp"));

    // The side plate sends the fox to walk beside her, on the east of her.
    StandAt(kWithFox - 7.0f, 30);
    EXPECT_FALSE(Lit("Beside Lamp"));
    StandAt(kWithFox + 1.2f, 4);
    EXPECT_TRUE(Lit("Sent Lamp")) << "a flash as the fox goes";
    EXPECT_TRUE(Lit("Beside Lamp"));
    EXPECT_TRUE(StepUntil([&] { return foxX() > girl->transform()->position().x + 0.5f; }, 240)) << "the fox goes past her to her east side";
    Step(80);
    EXPECT_FALSE(Lit("Sent Lamp"));
    EXPECT_TRUE(Lit("Beside Lamp"));
    StandAt(kWithFox - 7.0f, 20);
    EXPECT_FALSE(Lit("Beside Lamp")) << "following again once she leaves";

    // The lag plate slows the fox's coming to her while she stands on it.
    EXPECT_LT(comes(kWithFox + 3.2f), free * 0.6f) << "the fox lags";
    EXPECT_GT(comes(kWithFox - 7.0f), free * 0.8f) << "at her pace again";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Handling: lamps answer what her hands do with the crates and the post; E is the interact key.
TEST_F(CausesLampTest, TheHandlingLampsAnswerHerLiftHerPushAndHerHold) {
    using T = CausesLampTest;
    const auto let = [](T& t) {
        t.input->Release(KeyCode::E);
        t.input->Release(KeyCode::D);
        t.Step(20);
    };
    struct HandCase {
        const char* lamp;
        const char* flash;
        std::function<void(T&)> take;
        std::function<void(T&)> leave;
    };
    const std::vector<HandCase> cases = {
        {"Carrying Lamp", "Lifted Lamp", [](T& t) { t.StandAt(kHandling - 3.1f, 20); t.input->Tap(KeyCode::E); t.Step(40); },
         [](T& t) { t.input->Tap(KeyCode::E); t.Step(90); }},
        {"Pushing Lamp", "Gripped Lamp", [](T& t) { t.StandAt(kHandling + 0.3f, 20); t.input->Press(KeyCode::E); t.Step(20); t.input->Press(KeyCode::D); t.Step(20); },
         let},
        {"Holding On Lamp", "Grabbed Lamp", [](T& t) { t.StandAt(kHandling + 3.1f, 20); t.input->Press(KeyCode::E); t.Step(20); }, let},
    };
    const Ref<Transform> pushed = Find("Push Crate")->transform();
    const float pushedFrom = pushed->position().x;
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.lamp);
        EXPECT_FALSE(Lit(c.lamp));
        EXPECT_FALSE(Lit(c.flash));
        c.take(*this);
        EXPECT_TRUE(Lit(c.lamp)) << "lit while she does it";
        EXPECT_TRUE(Lit(c.flash)) << "a flash as she begins";
        Step(60);
        EXPECT_FALSE(Lit(c.flash)) << "the flash is over";
        EXPECT_TRUE(Lit(c.lamp));
        c.leave(*this);
        EXPECT_FALSE(Lit(c.lamp)) << "dark once she lets go";
    }
    EXPECT_GT(pushed->position().x, pushedFrom + 0.2f) << "she pushed the crate east";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Clockwork: the plates play the pendulum's clip, hold it and set it back.
TEST_F(CausesLampTest, TheClockworkPlatesSwingHoldAndSetBackThePendulum) {
    const Ref<Transform> arm = Find("Pendulum Arm")->transform();
    const auto angle = [&] {
        float z = arm->localEulerAngles().z;
        while (z > 180.0f) z -= 360.0f;
        return z;
    };
    StandAt(kClockwork - 7.0f, 20);
    EXPECT_FALSE(Lit("Swinging Lamp"));
    EXPECT_NEAR(angle(), 0.0f, 0.5f) << "hanging still before she comes";

    // The swing: the arm goes from side to side; the second lamp lights for the second half of each swing.
    StandAt(kClockwork - 2.5f, 10);
    EXPECT_TRUE(Lit("Swinging Lamp"));
    float lowest = 90.0f, highest = -90.0f;
    int secondHalf = 0;
    for (int i = 0; i < 150; ++i, Step()) {
        lowest = std::min(lowest, angle());
        highest = std::max(highest, angle());
        secondHalf += Lit("Second Half Lamp") ? 1 : 0;
    }
    EXPECT_LT(lowest, -25.0f);
    EXPECT_GT(highest, 25.0f);
    EXPECT_GT(secondHalf, 50) << "lit for half of each swing";
    EXPECT_LT(secondHalf, 100);

    // The hold plate holds it while she stands there.
    StandAt(kClockwork - 0.8f, 10);
    const float held = angle();
    Step(40);
    EXPECT_NEAR(angle(), held, 0.1f) << "held";
    EXPECT_TRUE(Lit("Swinging Lamp"));
    StandAt(kClockwork + 0.5f, 20);
    EXPECT_GT(std::abs(angle() - held), 2.0f) << "swinging again once she steps off";

    // The reset plate sets it back to the start of its swing, and holds it there.
    StandAt(kClockwork + 2.5f, 10);
    EXPECT_NEAR(angle(), -30.0f, 0.5f);
    Step(40);
    EXPECT_NEAR(angle(), -30.0f, 0.5f);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Hurt and safe: the brambles scratch her unless the shield plate keeps her from harm; the rumble
// plate shakes the pad.
TEST_F(CausesLampTest, TheShieldKeepsTheBramblesFromHurtingHerAndTheRumblePlateShakesThePad) {
    const Ref<HealthPool> pool = CharacterLookup::GetHealthPool();
    ASSERT_TRUE(pool);
    const float inside = kHarm + 1.8f, away = kHarm - 7.0f;
    // She steps into the brambles from inside the station: how much of her health goes.
    const auto scratch = [&] {
        StandAt(inside, 10);
        const float before = pool->Value();
        StandAt(kHarm + 0.5f, 10);
        return before - pool->Value();
    };
    StandAt(away, 20);
    EXPECT_FALSE(Lit("Scratched Lamp"));
    EXPECT_GT(scratch(), 1.0f) << "the brambles hurt her";
    EXPECT_TRUE(Lit("Scratched Lamp")) << "a flash at the scratch";
    Step(80);
    EXPECT_FALSE(Lit("Scratched Lamp"));

    // The shield plate: no harm while she stays.
    EXPECT_FALSE(Lit("Shielded Lamp"));
    StandAt(kHarm - 2.5f, 10);
    EXPECT_TRUE(Lit("Shielded Lamp"));
    EXPECT_FLOAT_EQ(scratch(), 0.0f) << "shielded";
    StandAt(away, 20);
    EXPECT_FALSE(Lit("Shielded Lamp")) << "the shield goes as she leaves";
    EXPECT_GT(scratch(), 1.0f) << "hurt again";

    // The rumble plate starts the pad's rumble player.
    JoinPad();
    InputController* pad = nullptr;
    for (int player = 1; player <= 2 && !pad; ++player)
        if (InputController* c = InputWrapper::GetControllerForPlayer(player); c && c != InputWrapper::GetControllerForPlayer(1)) pad = c;
    if (!pad) pad = InputWrapper::GetControllerForPlayer(1);
    ASSERT_NE(pad, nullptr);
    StandAt(kHarm + 1.5f, 20);
    EXPECT_FALSE(pad->get_Rumble().get_Active());
    StandAt(kHarm + 3.0f, 4);
    EXPECT_TRUE(pad->get_Rumble().get_Active()) << "the pad rumbles";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The fox waits: the wait plate makes the fox wait until she leaves the station.
TEST_F(CausesLampTest, TheWaitPlateHoldsTheFoxUntilSheLeaves) {
    const auto foxX = [&] { return fox->transform()->position().x; };
    StandAt(kErrands - 7.0f, 20);
    // Made to wait: it stays put while she stands away east, until she leaves the station.
    EXPECT_FALSE(Lit("Waiting Lamp"));
    StandAt(kErrands + 1.0f, 10);
    EXPECT_TRUE(Lit("Waiting Lamp"));
    const float waiting = foxX();
    PlaceCharacter(girl, Vector3(kErrands + 3.5f, kFeet, 0.0f));
    Step(90);
    EXPECT_NEAR(foxX(), waiting, 0.3f) << "the fox waits";
    StandAt(kErrands - 7.0f, 30);
    EXPECT_FALSE(Lit("Waiting Lamp")) << "it goes on once she leaves";
    const float goesOn = foxX();
    Step(30);
    EXPECT_GT(foxX(), goesOn + 0.2f) << "following her again";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Critters: standing in the ring wakes its spawner; each critter it lets out flashes a lamp.
TEST_F(CausesLampTest, TheCritterRingWakesItsSpawnerAndEachCritterFlashesALamp) {
    const Ref<WeightedRandomSpawner> spawner = Find("Critter Ring")->GetComponent<WeightedRandomSpawner>();
    ASSERT_TRUE(spawner);
    StandAt(kCritters + 1.5f, 30);
    EXPECT_FALSE(Lit("Spawning Lamp"));
    EXPECT_FALSE(spawner->get_HasSpawned());
    StandAt(kCritters - 1.5f, 4);
    EXPECT_TRUE(Lit("Spawning Lamp")) << "awake while she stands in the ring";
    EXPECT_TRUE(StepUntil([&] { return spawner->get_HasSpawned(); }, 150)) << "a critter comes out";
    EXPECT_TRUE(StepUntil([] { return Lit("Born Lamp"); }, 3)) << "a flash";
    StandAt(kCritters + 1.5f, 10);
    EXPECT_FALSE(Lit("Spawning Lamp")) << "asleep once she steps out";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Lever: a lamp while she works the lever (holding E in front of it), a flash as she takes hold.
TEST_F(CausesLampTest, TheLeverLampsAnswerHerWorkingIt) {
    StandAt(kLever - 0.1f, 20);
    EXPECT_FALSE(Lit("Working Lamp"));
    EXPECT_FALSE(Lit("Took Hold Lamp"));
    input->Press(KeyCode::E);
    EXPECT_TRUE(StepUntil([] { return Lit("Working Lamp"); }, 30)) << "lit while she works it";
    EXPECT_TRUE(Lit("Took Hold Lamp")) << "a flash as she takes hold";
    Step(70);
    EXPECT_TRUE(Lit("Working Lamp"));
    EXPECT_FALSE(Lit("Took Hold Lamp"));
    input->Release(KeyCode::E);
    Step(10);
    EXPECT_FALSE(Lit("Working Lamp")) << "dark once she lets go";
    EXPECT_GT(Quaternion::Angle(Quaternion::identity, Find("Causes Lever")->transform()->rotation()), 20.0f) << "the lever tipped over";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Sensing zone: the grow plate widens the zone so that it reaches where she stands.
TEST_F(CausesLampTest, TheGrowPlateWidensTheSensingZoneToWhereSheStands) {
    using T = CausesLampTest;
    const Ref<BoxCollider> box = Find("Sensing Zone")->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    RunCases({{"Sensed Lamp", [](T& t) { t.StandAt(kSensing - 7.0f); t.StandAt(kSensing - 0.5f, 20); },
               [](T& t) { t.StandAt(kSensing - 2.5f, 10); t.StandAt(kSensing - 0.5f, 60); }}});
    EXPECT_NEAR(box->size().x, 1.0f, 0.01f) << "narrow again once she left";
    EXPECT_NEAR(Find("Sensing Zone Band")->transform()->localScale().x, 1.0f, 0.05f);
}

// Reach: in the station, walking toward the apple, E makes her reach for it; outside it does nothing.
TEST_F(CausesLampTest, InTheReachStationSheReachesForTheApple) {
    const auto walkAndReach = [&](float x) {
        StandAt(x, 20);
        input->Press(KeyCode::D);
        Step(15);
        input->Tap(KeyCode::E);
        Step(10);
        input->Release(KeyCode::D);
    };
    walkAndReach(kReach - 7.0f);
    Step(20);
    EXPECT_FALSE(Lit("Reached Lamp")) << "nothing to reach for outside the station";
    walkAndReach(kReach - 1.5f);
    EXPECT_TRUE(StepUntil([] { return Lit("Reached Lamp"); }, 20)) << "she reaches for it";
    Step(80);
    EXPECT_FALSE(Lit("Reached Lamp"));
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Errands: the plates give her a quest, her leaving drops it; the flower plate brings out a flower
// and sets her controller's other mode, until she jumps.
TEST_F(CausesLampTest, TheErrandPlatesGiveHerAQuestAndBringOutTheFlower) {
    using T = CausesLampTest;
    EXPECT_EQ(QuestLog::get_Instance()->GetCurrentQuest(), nullptr) << "no quest in this level before she takes one";
    RunCases({
        {"Gate Quest Lamp", [](T& t) { t.StandAt(kQuests - 0.5f); }, [](T& t) { t.StandAt(kQuests - 2.5f); }},
        {"No Quest Lamp", [](T& t) { t.StandAt(kQuests - 2.5f); }, [](T& t) { t.StandAt(kQuests - 9.0f); }},
        {"Flower Lamp", [](T& t) { t.StandAt(kQuests + 0.5f); }, [](T& t) { t.StandAt(kQuests + 2.0f); }},
        // The flower plate also sets her controller's other mode; a jump sets it back.
        {"Mode Lamp", [](T& t) { t.StandAt(kQuests + 0.5f, 20); t.input->Tap(KeyCode::Space); t.Step(90); },
         [](T& t) { t.StandAt(kQuests + 2.0f, 20); t.StandAt(kQuests + 0.5f, 20); }},
    });
    StandAt(kQuests - 2.5f);
    const QuestRecord* quest = QuestLog::get_Instance()->GetCurrentQuest();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->Name, "Open the gate");
    StandAt(kQuests - 0.5f);
    quest = QuestLog::get_Instance()->GetCurrentQuest();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->Name, "Switch to the fox three times");
    StandAt(kQuests + 2.0f);
    EXPECT_TRUE(Find("Flower")->activeSelf()) << "the flower out while she stands on its plate";
    StandAt(kQuests - 9.0f);
    EXPECT_EQ(QuestLog::get_Instance()->GetCurrentQuest(), nullptr) << "her leaving drops the quest";
    EXPECT_FALSE(Find("Flower")->activeSelf());
}

}  // namespace
