// The demo zone's day: its clock runs a day in 48 s; the ambient light and the fog colour follow
// it (the day's light held through the afternoon the level starts in), the stars show at night
// and a bird patrols the meadow meanwhile; what the player sees read from the picture.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/fx/timeofday/TimeOfDayReactions.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kWidth = 320, kHeight = 180;
const Color kDawnAmbient(0.50f, 0.40f, 0.40f, 1), kDayAmbient(0.45f, 0.47f, 0.52f, 1);
const Color kDawnFog(0.80f, 0.64f, 0.60f, 1), kDayFog(0.62f, 0.74f, 0.86f, 1);

class DemoTimeOfDayTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(60);
        clock = GameObject::Find("Zone Clock")->GetComponent<TimeOfDayClock>();
        ASSERT_TRUE(clock);
    }
    static bool Near(const Color& a, const Color& b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }
    Ref<TimeOfDayClock> clock;
};

TEST_F(DemoTimeOfDayTest, TheDayRunsInFortyEightSecondsAndTheLightFollowsIt) {
    EXPECT_FLOAT_EQ(clock->SecondsPerHour, 2.0f);
    EXPECT_NEAR(clock->GetHour(), 14.5f, 0.05f) << "the afternoon, a second in";
    EXPECT_TRUE(Near(RenderSettings::ambientLight(), kDayAmbient)) << "the afternoon keeps the day's light";
    EXPECT_TRUE(Near(RenderSettings::fogColor(), kDayFog));
    EXPECT_TRUE(Near(Camera::main()->backgroundColor(), Color(0.62f, 0.76f, 0.9f, 1))) << "the daylight sky";
    // The lower half of the view: ground, lit by the ambient light (the sky is not).
    const auto painted = [] {
        const SideView::Image& img = SideView::Render(kWidth, kHeight);
        long sum = 0;
        for (int y = kHeight / 2; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) sum += Brightness(img.GetPixel(x, y));
        return int(sum / (kWidth * kHeight / 2));
    };
    const int byDay = painted();

    // 9:00: between the dawn's anchor (5:00) and the day's (10:00), four fifths of the way.
    clock->SetTime(0, 9.0f);
    Step();
    const float t = 0.8f * 0.8f * (3.0f - 2.0f * 0.8f);
    EXPECT_TRUE(Near(RenderSettings::ambientLight(), Color::Lerp(kDawnAmbient, kDayAmbient, t)))
        << RenderSettings::ambientLight().ToString();
    EXPECT_TRUE(Near(RenderSettings::fogColor(), Color::Lerp(kDawnFog, kDayFog, t))) << RenderSettings::fogColor().ToString();

    // At night the stars are out and the level is darker.
    const Ref<GameObject> sky = GameObject::Find("Zone Daylight")->GetComponent<ObjectSwitchReaction>()->Values[0];
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->name(), "Night Sky");
    EXPECT_FALSE(sky->activeSelf());
    clock->SetTime(0, 2.0f);
    Step();
    EXPECT_TRUE(sky->activeSelf());
    const int byNight = painted();
    const Color night = Camera::main()->backgroundColor();
    EXPECT_LT(night.r + night.g + night.b, 0.62f + 0.76f + 0.9f - 0.8f) << "the sky darkens with the fog: " << night.ToString();
    EXPECT_LT(byNight, byDay - 40) << "night falls on the ground";
    // Dawn comes on its own (4:48 to 5:00 is 0.4 s) and takes the stars away; meanwhile the bird
    // flies its round over the meadow.
    const Ref<GameObject> bird = GameObject::Find("Patrol Bird");
    ASSERT_TRUE(bird && bird->GetComponent<Renderer>()) << "dressed";
    const float from = bird->transform()->position().x;
    clock->SetTime(0, 4.8f);
    Step(36);
    EXPECT_FALSE(sky->activeSelf()) << "the stars go at dawn";
    EXPECT_GT(painted(), byNight + 20) << "and the light comes back";
    const float to = bird->transform()->position().x;
    EXPECT_GT(std::fabs(to - from), 0.5f) << "the bird flies";
    EXPECT_GT(to, -64.0f);
    EXPECT_LT(to, -42.0f) << "within the meadow";
}

}  // namespace
