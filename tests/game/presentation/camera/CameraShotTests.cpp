#include "game/presentation/camera/CameraShot.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class CameraShotTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = GameObject::Create("Rig");
        rig->transform()->set_position(Vector3(0, 1, -12));
        rig->AddComponent<Camera>()->set_fieldOfView(40.0f);
        shot = rig->AddComponent<CameraShot>();
        pose = GameObject::Create("Pose");
        pose->transform()->set_position(Vector3(4, 2, -6));
        shot->completed += CameraShot::CompletionCallback::Handler([this] { ++completions; });
    }
    CameraShotRequest FlyTo(float fieldOfView = 0.0f) const {
        CameraShotRequest r;
        r.mode = 2;
        r.target = pose->transform();
        r.fieldOfView = fieldOfView;
        return r;
    }

    Ref<GameObject> rig, pose;
    Ref<CameraShot> shot;
    int completions = 0;
};

TEST_F(CameraShotTest, AReturnWhileWithTheFramingCameraIsRefusedAtOnce) {
    shot->Play(CameraShotRequest(), AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(shot->completed.Count(), 0u) << "cleared after it ran";
}

TEST_F(CameraShotTest, AFlyShotBlendsToThePoseAndCompletesOnceThenReturns) {
    shot->Play(FlyTo(20.0f), AnimationCurve::Linear(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(shot->get_Duration(), 0.5f);
    Step(15);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(rig->transform()->position().x, 2.0f, 0.1f) << "half way";
    EXPECT_NEAR(rig->GetComponent<Camera>()->fieldOfView(), 30.0f, 1.0f);
    Step(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(shot->get_Mode(), 2);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(4, 2, -6)), 1e-4f);

    // Back to where it left the framing camera; the callback was cleared, so it runs only for
    // handlers added again.
    int returned = 0;
    shot->completed += CameraShot::CompletionCallback::Handler([&] { ++returned; });
    shot->Play(CameraShotRequest(), AnimationCurve());
    EXPECT_FLOAT_EQ(shot->get_Duration(), 1.0f) << "no keys: one second";
    Step(70);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(0, 1, -12)), 1e-4f);
}

TEST_F(CameraShotTest, ANewShotFinishesTheOneRunning) {
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 2, 1));
    Step(10);
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 2, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(shot->get_IsPlaying());
}

}  // namespace
