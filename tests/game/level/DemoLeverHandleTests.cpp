// The demo lever's handle, an animated prop worked by the lever's own activation, read from the
// picture: it stands up at rest, turns down toward the girl while she holds interact at the
// lever, runs back when she lets go early, and when she holds on completes once and rests again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "DemoLevelSupport.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "demo/DemoLeverHandle.h"
#include "game/level/props/AnimatedPropBehaviour.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kInteractButton = 2;  // pad X
constexpr int kWidth = 640, kHeight = 360;

class DemoLeverHandleTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        handle = GameObject::Find("Lever Handle");
        ASSERT_TRUE(girl && handle);
        prop = handle->GetComponent<AnimatedPropBehaviour>();
        ASSERT_TRUE(prop);
    }
    float X() const { return girl->transform()->position().x; }
    void WalkTo(float x) {
        const float direction = x > X() ? 1.0f : -1.0f;
        input->SetJoystickAxis(1, 0, direction);
        ASSERT_TRUE(StepUntil([&] { return (X() - x) * direction >= 0.0f; }, 600));
        input->SetJoystickAxis(1, 0, 0.0f);
        Step(20);
    }

    // The handle as painted: the pixels it changes (drawn, then hidden), and the screen angle of
    // their long axis in degrees (0 along the screen's x, counter-clockwise up to 90).
    struct Painted {
        int pixels = 0;
        float axis = 0.0f;
    };
    Painted PaintHandle(const char* name) {
        const SideView::Image shown = SideView::Render(kWidth, kHeight);
        demotest::DumpPicture(name, shown);
        handle->SetActive(false);
        const SideView::Image bare = SideView::Render(kWidth, kHeight);
        handle->SetActive(true);
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 a = shown.GetPixel(x, y), b = bare.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30) continue;
                const double up = -double(y);  // rows run down the screen
                n += 1; sx += x; sy += up; sxx += double(x) * x; syy += up * up; sxy += x * up;
            }
        Painted p;
        p.pixels = int(n);
        if (n < 1) return p;
        const double mxx = sxx / n - (sx / n) * (sx / n), myy = syy / n - (sy / n) * (sy / n), mxy = sxy / n - (sx / n) * (sy / n);
        p.axis = float(0.5 * std::atan2(2.0 * mxy, mxx - myy) * Mathf::Rad2Deg);
        return p;
    }
    // Two axes apart, as lines (180 degrees is no turn).
    static float AxisTurn(float a, float b) {
        float d = std::fmod(std::fabs(a - b), 180.0f);
        return d > 90.0f ? 180.0f - d : d;
    }

    Ref<GirlAnimController> girl;
    Ref<GameObject> handle;
    Ref<AnimatedPropBehaviour> prop;
};

TEST_F(DemoLeverHandleTest, TheHandleTurnsWhileTheGirlWorksTheLeverAndRunsBackWhenSheLetsGoEarly) {
    const Ref<ActivateBehavior> activate = girl->GetComponent<ActivateBehavior>();
    WalkTo(demotest::Place("Gate Area/Lever Spot").x);
    const Painted rest = PaintHandle("lever_handle_rest");
    ASSERT_GT(rest.pixels, 20) << "the handle is painted";
    EXPECT_GT(std::fabs(rest.axis), 75.0f) << "it stands up at rest";

    // Held for about 1 s of its 2: the lever has tipped (0.5 s) and the handle is halfway down.
    input->PressJoystickButton(1, kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
    ASSERT_TRUE(StepUntil([&] { return prop->get_Progress() >= 0.5f; }, 90)) << "the handle advances while she works";
    EXPECT_EQ(prop->get_Actor(), girl->gameObject());
    const Painted half = PaintHandle("lever_handle_half");
    ASSERT_GT(half.pixels, 20);

    // Let go early: it runs back as long as it came (1 s) and rests again, upright on the tipped lever.
    input->ReleaseJoystickButton(1, kInteractButton);
    Step(3);
    EXPECT_TRUE(prop->get_IsRewinding());
    EXPECT_FALSE(activate->get_IsActive()) << "the lever's own activation ends as before";
    ASSERT_TRUE(StepUntil([&] { return !prop->get_IsRewinding(); }, 90));
    EXPECT_FALSE(prop->get_Actor());
    EXPECT_NEAR(prop->get_Progress(), 0.0f, 0.05f);
    Step(2);
    const Painted back = PaintHandle("lever_handle_back");
    // The lever tips 40 degrees; the handle turns 90 over the whole pull, so 45 at half.
    EXPECT_NEAR(AxisTurn(rest.axis, back.axis), 40.0f, 8.0f) << "back upright on the tipped lever";
    EXPECT_NEAR(AxisTurn(back.axis, half.axis), 45.0f, 10.0f) << "halfway down at half the pull";

    // Held all the way: it completes once turned down toward her, is never run back, and once
    // let go at the end of the pull it rests again for the next one.
    input->PressJoystickButton(1, kInteractButton);
    ASSERT_TRUE(StepUntil([&] { return activate->get_IsActive(); }, 10));
    const Ref<DemoLeverHandle> lever = handle->GetComponent<DemoLeverHandle>();
    ASSERT_TRUE(StepUntil([&] { return lever->get_Completions() == 1; }, 180));
    const Painted down = PaintHandle("lever_handle_down");
    EXPECT_NEAR(AxisTurn(back.axis, down.axis), 85.0f, 10.0f) << "turned down toward her";
    Step(30);
    input->ReleaseJoystickButton(1, kInteractButton);
    Step(30);
    EXPECT_FALSE(prop->get_IsRewinding());
    EXPECT_FALSE(prop->get_Actor());
    EXPECT_EQ(lever->get_Completions(), 1) << "one completion per pull";
    const Painted again = PaintHandle("lever_handle_rest_again");
    EXPECT_NEAR(AxisTurn(back.axis, again.axis), 0.0f, 8.0f) << "upright on the tipped lever again";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
