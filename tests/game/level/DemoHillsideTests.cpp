// The second level's east stretch: its volumes load and work together: the push volume holds
// the ball and its graph throws it up again, the girl walking in the pond is registered with
// the water, and reaching the east end ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "game/triggers/WaterEntryTrigger.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kHillside = 2;

class DemoHillsideTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kHillside));
        Step(10);
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    Ref<GirlAnimController> girl;
};

// What a player sees on arriving: a lit ground under a sky, the pair in front of it, and a camera
// that walks east with the girl (the level was once unlit, its boxes bare and its camera still).
TEST_F(DemoHillsideTest, TheGroundIsPaintedUnderASkyAndTheCameraWalksWithTheGirl) {
    const auto luma = [](const Color32& c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; };
    const auto rowLuma = [&](const SideView::Image& img, int y) {
        float sum = 0.0f;
        for (int x = 0; x < img.width; ++x) sum += luma(img.GetPixel(x, y));
        return sum / float(img.width);
    };
    const SideView::Image start = SideView::Render(320, 180);
    EXPECT_GT(rowLuma(start, 8), 0.6f) << "a daylight sky above";
    EXPECT_GT(rowLuma(start, 170), 0.2f) << "the earth below the grass is lit";
    EXPECT_GT(start.GetPixel(160, 170).r, start.GetPixel(160, 170).b) << "earth, not the sky's blue";

    const Ref<Camera> camera = Camera::main();
    ASSERT_TRUE(camera);
    const float cameraFrom = camera->transform()->position().x;
    JoinPad();
    input->SetJoystickAxis(1, 0, 1.0f);
    Step(240);
    input->SetJoystickAxis(1, 0, 0.0f);
    const float walked = girl->transform()->position().x + 4.0f;
    EXPECT_GT(walked, 5.0f) << "the girl walked east";
    EXPECT_GT(camera->transform()->position().x - cameraFrom, walked * 0.5f) << "the camera came with her";
}

TEST_F(DemoHillsideTest, ThePushVolumeHoldsTheBallAndItsGraphThrowsItUp) {
    std::vector<int> kinds;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs* args) {
        if (const auto* push = dynamic_cast<RigidbodyPushEventArgs*>(args)) kinds.push_back(push->Kind);
    }), GameEventId::RigidbodyPushed);
    const Ref<GameObject> ball = GameObject::Find("Hillside Ball");
    ASSERT_TRUE(ball);
    float highest = -100.0f;
    bool held = false;
    for (int i = 0; i < 600; ++i) {
        Step();
        held = held || !kinds.empty();
        if (held) highest = std::max(highest, ball->transform()->position().y);
    }
    ASSERT_FALSE(kinds.empty()) << "the ball falls into the volume and is held";
    EXPECT_EQ(kinds.front(), RigidbodyPushEventArgs::kCaptured);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), RigidbodyPushEventArgs::kLaunched), kinds.end()) << "the graph launches it";
    EXPECT_GT(highest, 1.0f) << "thrown up above the gather point";
}

TEST_F(DemoHillsideTest, ThePondTakesTheGirlAndTheEastEndEndsTheLevel) {
    const Ref<WaterEntryTrigger> pond = GameObject::Find("Hillside Pond")->GetComponent<WaterEntryTrigger>();
    ASSERT_TRUE(pond);
    girl->transform()->set_position(Vector3(13, -0.45f, 0));
    Step(10);
    EXPECT_TRUE(pond->Contains(girl->gameObject()));
    const Ref<GameManager> manager = Singleton<GameManager>::get_Instance();
    ASSERT_EQ(manager->get_State(), PlayState::Playing);
    girl->transform()->set_position(Vector3(33, -0.45f, 0));
    Step(10);
    EXPECT_GE(manager->get_State(), PlayState::Quitting) << "leaving play at the level's end";
    EXPECT_EQ(testsupport::LoggedText(LogType::Error), "");
}

}  // namespace
