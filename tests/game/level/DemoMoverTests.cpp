#include "game/level/DemoMover.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DemoSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
        Tags::ResetForTests();
        Layers::ResetForTests();
    }
};

TEST_F(DemoSceneTest, TheShippedDemoLoadsAndMoves) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Ref<GameObject> girl = GameObject::Find("Girl");
    Ref<GameObject> lantern = GameObject::Find("Lantern A");
    ASSERT_TRUE(girl);
    ASSERT_TRUE(lantern);
    ASSERT_TRUE(girl->GetComponent<game::DemoMover>());
    Vector3 girlStart = girl->transform()->position();
    Vector3 lanternStart = lantern->transform()->position();
    Step(45);  // three quarters of a second
    EXPECT_GT(girl->transform()->position().x, girlStart.x + 0.5f);
    EXPECT_NE(lantern->transform()->position().y, lanternStart.y);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

}  // namespace
