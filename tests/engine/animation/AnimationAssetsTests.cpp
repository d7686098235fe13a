// Controllers and clips load by path through Resources.
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class AnimationAssets : public testsupport::EngineTest {
protected:
    // The assets directory is set before the engine fixture starts and changed back only after it
    // has been torn down, so the setting covers the fixture's whole life.
    void SetUp() override {
        Application::SetAssetsDirectory(std::string(TANDEM_FIXTURES_DIR) + "/animation/assets");
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
    }
};
}  // namespace

TEST_F(AnimationAssets, ControllerAndClipLoadThroughResources) {
    // Load paths are relative and carry no file extension; the requested type is given by the
    // template argument.
    Ref<AnimatorController> controller = Resources::Load<AnimatorController>("Animation/Door");
    ASSERT_TRUE(controller);
    Ref<AnimationClip> clip = Resources::Load<AnimationClip>("Animation/Swing");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);

    auto door = GameObject::Create("Door");
    auto animator = door->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    // One step lets the animator enter its starting state before it is read. The bool then drives
    // the transition, which must have reached Opening within two more steps.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    animator->SetBool("Open", true);
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
}
