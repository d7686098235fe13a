#include "game/presentation/camera/CameraShot.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/SmoothLookAt.h"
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
        r.poseSource = pose->transform();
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

// A shake while a shot owns the camera: each frame the camera stands at the shot's pose moved and
// turned by the shake's offsets (those the shake wrote before the shot's update), and the frame
// the shot ends on shows its end pose exactly, though the shake goes on.
TEST_F(CameraShotTest, WhileItOwnsTheCameraAShakeMovesAndTurnsIt) {
    rig->AddComponent<PairFramingCamera>();
    const Ref<CameraShake> shake = rig->AddComponent<CameraShake>();
    const Vector3 start = rig->transform()->position();
    // A shot that stays on its from pose for a second, and a longer shake.
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 1, 0));
    shake->Play(AnimationCurve::Linear(0, 1, 3, 1));
    int shaken = 0;
    while (shot->get_IsPlaying()) {
        const Vector3 offset = shot->get_ShakePositionOffset();
        const Vector3 turn = shot->get_ShakeRotationOffset();
        Step();
        const Vector3 p = rig->transform()->position();
        if (!shot->get_IsPlaying()) {
            EXPECT_TRUE(shake->get_IsShaking());
            EXPECT_LT(Vector3::Distance(p, start), 1e-5f) << "the end pose as it is";
            break;
        }
        EXPECT_LT(Vector3::Distance(p, start + offset), 1e-5f) << shaken;
        EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), Quaternion::Euler(turn)), 1e-2f) << shaken;
        if (offset.magnitude() > 1e-3f) ++shaken;
        ASSERT_LT(shaken, 200);
    }
    EXPECT_GT(shaken, 30) << "the camera shook through the shot";
}

TEST_F(CameraShotTest, AReturnAfterAShotEndedOnTheFramingKeyCallsBackAtOnceMovingNothing) {
    shot->Play(FlyTo(), AnimationCurve());
    Step();
    shot->Play(CameraShotRequest(), AnimationCurve());
    Step();
    ASSERT_EQ(completions, 1);
    int refused = 0;
    shot->completed += CameraShot::CompletionCallback::Handler([&] { ++refused; });
    const Vector3 before = rig->transform()->position();
    shot->Play(CameraShotRequest(), AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(shot->get_IsPlaying());
    Step(5);
    EXPECT_EQ(rig->transform()->position(), before);
}

// The first shot's callback runs inside the second Play, before the second moves anything, and
// the second blends from the first one's to key (its pose), not from where the camera stood.
TEST_F(CameraShotTest, AShotInterruptingAnotherStartsFromItsToKeyAfterItsCallback) {
    shot->Play(FlyTo(), AnimationCurve::Linear(0, 0, 2, 1));
    Step(10);
    const Ref<GameObject> second = GameObject::Create("Second");
    second->transform()->set_position(Vector3(-4, 6, 2));
    CameraShotRequest next;
    next.mode = 2;
    next.poseSource = second->transform();
    int secondCompletions = 0;
    bool firstRanBeforeSecondStarted = false;
    shot->completed.Clear();
    shot->completed += CameraShot::CompletionCallback::Handler([&] {
        ++completions;
        firstRanBeforeSecondStarted = shot->get_ToKey().poseSource.SameHandle(pose->transform());
    });
    shot->Play(next, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(firstRanBeforeSecondStarted);
    EXPECT_TRUE(shot->get_FromKey().poseSource.SameHandle(pose->transform()));
    shot->completed += CameraShot::CompletionCallback::Handler([&] { ++secondCompletions; });
    Step();
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(4, 2, -6)), 0.3f) << "from the first's to pose";
    Step(70);
    EXPECT_EQ(secondCompletions, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(-4, 6, 2)), 1e-4f);
}

TEST_F(CameraShotTest, WithoutCurveKeysTheShotTakesTheToPoseAndFinishesInItsFirstUpdate) {
    shot->Play(FlyTo(), AnimationCurve());
    EXPECT_EQ(rig->transform()->position(), Vector3(0, 1, -12)) << "nothing moves before the update";
    Step();
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(completions, 1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(4, 2, -6)), 1e-5f);
}

TEST_F(CameraShotTest, ValueAOfZeroBlendsFrom001AndAZeroFocusLeavesTheFocusAlone) {
    const Ref<DepthOfFieldEffect> dof = rig->AddComponent<DepthOfFieldEffect>();
    dof->smoothness = 0.3f;
    CameraShotRequest key = FlyTo();
    key.dofValueA = 1.0f;
    key.focusDistance = 80.0f;  // the from key's is 0: the focus stays
    shot->Play(key, AnimationCurve::Linear(0, 0, 1, 1));
    Step(30);
    EXPECT_NEAR(dof->focalSize, Mathf::Lerp(0.01f, 1.0f, 0.5f), 0.02f);
    EXPECT_FLOAT_EQ(dof->smoothness, 0.3f);
}

// Where the camera goes after a shot: the framing camera takes it back after a framing key; the
// follower after a follow key (following its target) or a placed pose (taking its pose), with
// the framing camera only computing.
TEST_F(CameraShotTest, TheEndKeyDecidesWhoDrivesTheCameraNext) {
    const Ref<PairFramingCamera> framing = rig->AddComponent<PairFramingCamera>();
    const Ref<SmoothLookAt> follower = rig->AddComponent<SmoothLookAt>();
    const Ref<GameObject> followed = GameObject::Create("Followed");
    struct Case {
        int mode;
        bool framingDrives;
    };
    for (const Case c : {Case{2, false}, Case{0, true}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.mode);
        CameraShotRequest key = FlyTo();
        key.mode = c.mode;
        key.followTarget = followed->transform();
        key.followRate = 4.0f;
        shot->Play(key, AnimationCurve::Linear(0, 0, 0.25f, 1));
        EXPECT_TRUE(framing->get_ComputeOnly());
        EXPECT_TRUE(follower->get_Held());
        Step(20);
        ASSERT_FALSE(shot->get_IsPlaying());
        EXPECT_EQ(framing->get_ComputeOnly(), !c.framingDrives);
        EXPECT_EQ(follower->get_Held(), c.framingDrives);
        if (c.mode == 1) {
            EXPECT_TRUE(follower->get_Target().SameHandle(followed));
            EXPECT_FLOAT_EQ(follower->get_Rate(), 4.0f);
        }
        if (c.mode == 2) EXPECT_TRUE(follower->get_PoseSource().SameHandle(pose->transform()));
    }
}

// A followed target that goes in the middle of a follow shot ends the shot through its finish:
// the callback runs once and, with nothing left to follow, the framing camera drives again.
TEST_F(CameraShotTest, AFollowTargetGoneMidShotFinishesOnTheFramingCamera) {
    const Ref<PairFramingCamera> framing = rig->AddComponent<PairFramingCamera>();
    const Ref<GameObject> followed = GameObject::Create("Followed");
    CameraShotRequest key;
    key.mode = 1;
    key.followTarget = followed->transform();
    key.positionOffset = Vector3(0, 1, -8);
    key.followRate = 3.0f;
    shot->Play(key, AnimationCurve::Linear(0, 0, 2, 1));
    Step(10);
    ASSERT_TRUE(shot->get_IsPlaying());
    Object::DestroyImmediate(followed);
    Step();
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(framing->get_ComputeOnly());
    Step(5);
    EXPECT_EQ(completions, 1);
}

}  // namespace
