// The second level's east stretch: its volumes load and work together: the push volume holds
// the ball and its graph throws it up again, the girl walking in the pond is registered with
// the water, and reaching the east end ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "game/triggers/WaterEntryTrigger.h"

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

TEST_F(DemoHillsideTest, ThePushVolumeHoldsTheBallAndItsGraphThrowsItUp) {
    std::vector<int> kinds;
    EventManager::Get()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs* args) {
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
