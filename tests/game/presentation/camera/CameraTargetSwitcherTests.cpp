// The camera target switcher's move toward the other character and its end.
#include "game/presentation/camera/CameraTargetSwitcher.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace game;

namespace {

class CameraTargetSwitcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = GameObject::Create("Camera");
        camera->transform()->set_position(Vector3(0, 1, -10));
        switcher = camera->AddComponent<CameraTargetSwitcher>();
        victim = GameObject::Create("Victim");
        victim->transform()->set_position(Vector3(4, 3, 0));
    }
    Ref<GameObject> camera, victim;
    Ref<CameraTargetSwitcher> switcher;
};

TEST_F(CameraTargetSwitcherTest, TheCameraMovesInXAndYAlongTheApproachCurveAndHolds) {
    switcher->ApproachCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(switcher->Begin(victim, Ref<GameObject>(), nullptr, false), Vector3(0, 1, -10));
    Step(2, 0.25f);
    EXPECT_EQ(camera->transform()->position(), Vector3(2, 2, -10));
    Step(6, 0.25f);
    EXPECT_EQ(camera->transform()->position(), Vector3(4, 3, -10));
    EXPECT_TRUE(switcher->get_IsMoving());
    // A refresh keeps the move; End stops it where it is.
    switcher->Begin(GameObject::Create("Other"), Ref<GameObject>(), nullptr, true);
    EXPECT_TRUE(switcher->get_Target().SameHandle(victim->transform()));
    switcher->End();
    victim->transform()->set_position(Vector3(9, 9, 0));
    Step(1, 0.25f);
    EXPECT_EQ(camera->transform()->position(), Vector3(4, 3, -10));
}

TEST_F(CameraTargetSwitcherTest, WithoutACurveTheCameraJumpsAndAGoneTargetEndsTheMove) {
    switcher->Begin(victim, Ref<GameObject>(), nullptr, false);
    Step();
    EXPECT_EQ(camera->transform()->position(), Vector3(4, 3, -10));
    Object::DestroyImmediate(victim);
    Step();
    EXPECT_FALSE(switcher->get_IsMoving());
}

}  // namespace
