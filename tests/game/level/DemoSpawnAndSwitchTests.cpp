// The demo level's characters come from its two spawn points at the level start; the switch
// button (pad Y, or F on the keyboard) hands control to the other one, which glows along the
// switch curve with its switch sound; a second pad joining takes the fox.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/AudioObject.h"
#include "kits/glow/OutlineGlow.h"
#include "support/RootServices.h"

using namespace engine;
using game::CharacterAnimBase;
using game::CharacterLookup;

namespace {

constexpr int kPadSwitchButton = 3;  // pad Y: the switch action
constexpr int kPadJoinButton = 4;    // a button that does nothing in play
constexpr float kGlowLength = 1.5f;  // the last key of the demo's glow curve

// A controller of the program's desktop input: the keyboard (joystick 0) or a pad.
struct Device {
    const char* name;
    int joystick;
};
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }
constexpr Device kKeyboard{"Keyboard", 0};
constexpr Device kPad1{"Pad1", 1};
constexpr Device kPad2{"Pad2", 2};

class DemoSpawnAndSwitchTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // As the program: a typing key lets the keyboard join, as a pad's button does.
        game::InputWrapper::platformManagerHook() = [] { return std::make_unique<game::DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        input->SetJoystickNames({"Pad", "Second pad"});
        Step(30);
        manager = game::GameManager::get_Instance();
        girl = Controller(game::CharacterId::Girl);
        fox = Controller(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
        testsupport::Bus()->AddGlobalListener(
            game::GameEventHandler([this](game::GameEventId id, Ref<GameObject>, game::GameEventArgs*) {
                events.push_back(static_cast<int>(id));
            }),
            game::EventManager::kGlobalListenerMode);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        game::InputWrapper::platformManagerHook() = nullptr;
    }

    static Ref<CharacterAnimBase> Controller(int id) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        return character ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    }
    // The player number of the character's input source; 0 without a player's source.
    static int PlayerOf(const Ref<CharacterAnimBase>& c) {
        const auto* p = dynamic_cast<const game::PlayerInputProvider*>(c->get_InputProvider());
        return p ? p->PlayerIndex() + 1 : 0;
    }
    // Its companion AI drives it (the player has the other one).
    static bool AIDriven(const Ref<CharacterAnimBase>& c) {
        return c->get_InputProvider() != nullptr && c->get_InputProvider()->IsAIControlled();
    }
    static bool Glowing(const Ref<CharacterAnimBase>& c) {
        return c->GetComponent<kits::glow::OutlineGlowRenderer>()->enabled();
    }
    static std::vector<std::string> Outlined() {
        std::vector<std::string> names;
        for (const kits::glow::GlowOutline& o : kits::glow::CollectOutlines()) names.push_back(o.object->name());
        return names;
    }
    // Joins with a key or button that does nothing in play.
    void Join(const Device& d) {
        if (d.joystick == 0) {
            input->Tap(KeyCode::Q);
        } else {
            input->PressJoystickButton(d.joystick, kPadJoinButton);
            Step();
            input->ReleaseJoystickButton(d.joystick, kPadJoinButton);
        }
        Step();
    }
    // F on the keyboard, Y on a pad.
    void PressSwitch(const Device& d) {
        if (d.joystick == 0) input->Tap(KeyCode::F);
        else input->PressJoystickButton(d.joystick, kPadSwitchButton);
        Step();
        if (d.joystick != 0) input->ReleaseJoystickButton(d.joystick, kPadSwitchButton);
    }
    void WalkRight(const Device& d, bool on) {
        if (d.joystick != 0) input->SetJoystickAxis(d.joystick, 0, on ? 1.0f : 0.0f);
        else if (on) input->Press(KeyCode::D);
        else input->Release(KeyCode::D);
    }
    int Count(int id) const { return int(std::count(events.begin(), events.end(), id)); }

    Ref<game::GameManager> manager;
    Ref<CharacterAnimBase> girl, fox;
    std::vector<int> events;
};

}  // namespace

TEST_F(DemoSpawnAndSwitchTest, BothCharactersComeOnceFromTheirSpawnPoints) {
    EXPECT_EQ(Object::FindObjectsOfType<game::GirlAnimController>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<game::FoxAnimController>().size(), 1u);
    EXPECT_TRUE(CharacterLookup::CheckCharacterPair());
    const struct {
        int id;
        Ref<CharacterAnimBase> controller;
        const char* spawnPoint;
    } cases[] = {{5, girl, "Girl Spawn"}, {6, fox, "Fox Spawn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawnPoint);
        const Ref<GameObject> point = CharacterLookup::GetSpawnPoint(c.id);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->name(), c.spawnPoint);
        // Spawned under the persistent container, where the spawn point stands, facing right.
        EXPECT_TRUE(c.controller->transform()->parent().SameHandle(manager->get_ContainerB()->transform()));
        EXPECT_NEAR(c.controller->transform()->position().x, point->transform()->position().x, 0.05f);
        EXPECT_TRUE(c.controller->IsFacingRight());
        EXPECT_FALSE(Glowing(c.controller));
    }
    EXPECT_TRUE(CharacterLookup::CheckCharacterComponents(5, girl->gameObject()));
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Girl);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_TRUE(AIDriven(fox));

    // Another level start finds both characters there and spawns nothing.
    manager->set_RaiseContainersEvent(true);
    Step(3);
    EXPECT_EQ(Count(41), 1);
    EXPECT_EQ(Count(42), 0);
    EXPECT_EQ(Object::FindObjectsOfType<game::GirlAnimController>().size(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<game::FoxAnimController>().size(), 1u);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
}

namespace {

class DemoSwitchTest : public DemoSpawnAndSwitchTest, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        DemoSpawnAndSwitchTest::SetUp();
        Join(GetParam());
        events.clear();
    }
};

}  // namespace

TEST_P(DemoSwitchTest, ASwitchHandsControlOverAndTheNewCharacterGlowsForTheCurve) {
    ASSERT_EQ(PlayerOf(girl), 1);
    PressSwitch(GetParam());
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Fox);
    EXPECT_EQ(Count(37), 1);
    EXPECT_EQ(Count(36), 0);
    EXPECT_EQ(PlayerOf(fox), 1);
    EXPECT_TRUE(AIDriven(girl));

    // The watcher sees the switch in the same frame's update or the next.
    Step();
    EXPECT_TRUE(Glowing(fox));
    EXPECT_FALSE(Glowing(girl));
    const auto sounds = kits::audio::AudioController::GetPlayingAudioObjectsById("switch_fox");
    ASSERT_EQ(sounds.size(), 1u);
    const Ref<AudioClip> clip = sounds[0]->GetComponent<AudioSource>()->clip();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasData()) << "the switch chime is a clip of the assets";
    Step(12);  // up the curve
    EXPECT_EQ(Outlined(), std::vector<std::string>{fox->gameObject()->name()});
    EXPECT_GT(kits::glow::GlowAmountOf(Camera::main()), 0.5f);

    Step(int((kGlowLength - 0.25f) * 60));  // just before the curve ends
    EXPECT_TRUE(Glowing(fox));
    Step(20);
    EXPECT_FALSE(Glowing(fox));
    EXPECT_FALSE(Glowing(girl));
    EXPECT_TRUE(Outlined().empty());

    // And back: the girl glows with her own sound.
    PressSwitch(GetParam());
    Step();
    EXPECT_EQ(manager->get_ActiveCharacterKind(), game::CharacterId::Girl);
    EXPECT_EQ(Count(36), 1);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_TRUE(AIDriven(fox));
    EXPECT_TRUE(Glowing(girl));
    EXPECT_FALSE(Glowing(fox));
    EXPECT_TRUE(kits::audio::AudioController::IsIdPlaying("switch_girl"));
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemoSwitchTest, ::testing::Values(kPad1, kKeyboard),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

namespace {

// The first player's controller, then the second's.
struct JoinCase {
    const char* name;
    Device first, second;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class DemoSecondPlayerTest : public DemoSpawnAndSwitchTest, public ::testing::WithParamInterface<JoinCase> {};

}  // namespace

TEST_P(DemoSecondPlayerTest, ASecondControllerJoiningTakesTheFox) {
    const Device first = GetParam().first, second = GetParam().second;
    Join(first);
    PressSwitch(first);  // the fox is played
    ASSERT_EQ(PlayerOf(fox), 1);
    Step(10);

    Join(second);
    EXPECT_FALSE(manager->get_SharedControl());
    EXPECT_TRUE(CharacterLookup::IsSwitchingBlocked());
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);
    EXPECT_TRUE(Glowing(girl) && Glowing(fox)) << "both characters show who is whose";

    // The second controller walks the fox; the first one's switch no longer switches.
    const float foxStart = fox->transform()->position().x;
    const float girlStart = girl->transform()->position().x;
    WalkRight(second, true);
    Step(40);
    WalkRight(second, false);
    EXPECT_GT(fox->transform()->position().x, foxStart + 0.2f);
    EXPECT_NEAR(girl->transform()->position().x, girlStart, 0.01f);
    PressSwitch(first);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(Controllers, DemoSecondPlayerTest,
                         ::testing::Values(JoinCase{"TwoPads", kPad1, kPad2}, JoinCase{"KeyboardThenPad", kKeyboard, kPad1},
                                           JoinCase{"PadThenKeyboard", kPad1, kKeyboard}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });
