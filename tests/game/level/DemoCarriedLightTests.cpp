// The demo girl's own light played on the keyboard with the mouse: at dusk the held mouse button
// has her light her lamp and hold it up before her, the vertical axis raises the aim, and letting
// go throws the lamp, which flies off glowing along the aim; by day the button lights nothing.
// What the player sees is read from the side view's pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DemoLevelSupport.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/fx/LightColorTransition.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"

using namespace engine;
using namespace game;

namespace {

class DemoCarriedLightTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0)) << testsupport::LoggedText(LogType::Exception) << testsupport::LoggedText(LogType::Error);
        Step(30);
        input->Tap(KeyCode::Q);  // joined on the keyboard, with a key that does nothing in play
        Step(2);
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        ASSERT_TRUE(girl);
        light = girl->GetComponent<LightColorTransition>();
        ASSERT_TRUE(light) << "the girl carries her own light";
        ASSERT_TRUE(light->get_OverrideObject()) << "her held lamp";
        clock = GameObject::Find("Zone Clock")->GetComponent<TimeOfDayClock>();
        ASSERT_TRUE(clock);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
    }
    Ref<GirlAnimController> girl;
    Ref<LightColorTransition> light;
    Ref<TimeOfDayClock> clock;
};

}  // namespace

TEST_F(DemoCarriedLightTest, AtDuskTheHeldMouseButtonLightsAndRaisesHerLampAndLettingGoThrowsIt) {
    clock->SetTime(0, 20.0f);
    Step();
    input->Press(KeyCode::Mouse0);
    ASSERT_TRUE(StepUntil([&] { return light->get_IsOverridden(); }, 120)) << "she holds her lamp up to aim";
    Step(5);
    const Ref<GameObject> lamp = light->get_OverrideObject();
    ASSERT_TRUE(lamp->activeInHierarchy());
    const Vector3 at = lamp->transform()->position();
    const Vector3 feet = girl->transform()->position();
    EXPECT_NEAR(at.y - feet.y, 0.95f, 0.2f) << "at her hand";
    EXPECT_GT(PaintedPixels(lamp), 4) << "the lamp glows in the picture";
    EXPECT_EQ(light->get_AimMethod(), LightColorTransition::AimMethod::Mouse);
    // Up on the vertical axis raises the aim.
    const float before = light->get_AimDirection().normalized().y;
    input->Press(KeyCode::UpArrow);
    Step(40);
    input->Release(KeyCode::UpArrow);
    EXPECT_GT(light->get_AimDirection().normalized().y, before + 0.2f);
    const Vector3 aim = light->get_AimDirection().normalized();
    input->Release(KeyCode::Mouse0);
    ASSERT_TRUE(StepUntil([&] { return bool(light->get_ThrownObject()); }, 90)) << "letting go throws";
    const Ref<GameObject> thrown = light->get_ThrownObject();
    const Vector3 v = thrown->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.magnitude(), 6.0f, 0.3f) << "at the lamp's throw speed";
    EXPECT_GT(Vector3::Dot(v.normalized(), Vector3(aim.x, aim.y, 0).normalized()), 0.95f) << "along the aim";
    EXPECT_FALSE(light->get_IsLit()) << "thrown, her light is out";
    const Vector3 start = thrown->transform()->position();
    Step(10);
    ASSERT_TRUE(thrown);
    EXPECT_GT((thrown->transform()->position() - start).magnitude(), 0.5f) << "it flies";
    EXPECT_GT(PaintedPixels(thrown), 4) << "glowing";
}

TEST_F(DemoCarriedLightTest, ByDayTheMouseButtonLightsNothing) {
    clock->SetTime(0, 12.0f);
    Step();
    input->Press(KeyCode::Mouse0);
    Step(60);
    EXPECT_FALSE(light->get_IsLit());
    EXPECT_FALSE(light->get_IsOverridden());
    EXPECT_FALSE(light->get_OverrideObject()->activeSelf());
    input->Release(KeyCode::Mouse0);
    Step(60);
    EXPECT_FALSE(light->get_ThrownObject()) << "nothing to throw";
}
