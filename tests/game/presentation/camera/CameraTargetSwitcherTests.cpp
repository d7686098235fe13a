// The camera target switcher's move toward the other character and its end.
#include "game/presentation/camera/CameraTargetSwitcher.h"

#include <gtest/gtest.h>

#include "game/characters/vitals/DamageInfo.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/SmoothLookAt.h"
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
    static std::shared_ptr<DamageInfo> Mode(int mode) {
        auto record = std::make_shared<DamageInfo>("hit");
        record->IntA = mode;
        return record;
    }
    Ref<GameObject> camera, victim;
    Ref<CameraTargetSwitcher> switcher;
};

// The full avatar camera: the framing camera, the shot and the follower beside the switcher.
class DamageCameraTest : public CameraTargetSwitcherTest {
protected:
    void SetUp() override {
        CameraTargetSwitcherTest::SetUp();
        framing = camera->AddComponent<PairFramingCamera>();
        shot = camera->AddComponent<CameraShot>();
        follower = camera->AddComponent<SmoothLookAt>();
        source = GameObject::Create("Source");
        source->transform()->set_position(Vector3(-6, 2, 0));
        switcher->TargetDepth = -4.0f;
        Step();
    }
    Ref<PairFramingCamera> framing;
    Ref<CameraShot> shot;
    Ref<SmoothLookAt> follower;
    Ref<GameObject> source;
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

// The record's camera mode picks the target, the timers and the start point; without curves
// each move jumps to its end.
TEST_F(DamageCameraTest, TheRecordsModeChoosesTheMove) {
    struct Case {
        int mode;
        bool toSource, toCharacter, depth, saved;
        Vector3 after;
    };
    const Case cases[] = {
        {0, false, false, false, false, Vector3(0, 1, -10)},
        {1, true, false, true, false, Vector3(-6, 2, -4)},
        {2, false, true, true, true, Vector3(4, 3, -4)},
        {3, false, true, false, true, Vector3(4, 3, -10)},
        {4, false, false, false, false, Vector3(0, 1, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        switcher->End();
        camera->transform()->set_position(Vector3(0, 1, -10));
        const Vector3 start = switcher->Begin(source, victim, Mode(c.mode), false);
        EXPECT_EQ(start, Vector3(0, 1, -10));
        // Modes that move nothing leave the target as it was.
        if (c.toSource || c.toCharacter) {
            EXPECT_EQ(switcher->get_Target().SameHandle(source->transform()), c.toSource);
            EXPECT_EQ(switcher->get_Target().SameHandle(victim->transform()), c.toCharacter);
        }
        EXPECT_EQ(switcher->get_IsApproaching(), c.toSource || c.toCharacter);
        EXPECT_EQ(switcher->get_IsDepthMoving(), c.depth);
        EXPECT_EQ(switcher->get_UseSavedStart(), c.saved);
        Step(3);
        EXPECT_EQ(camera->transform()->position(), c.after) << "mode 3 keeps the depth, 0 and 4 move nothing";
        // Whatever the mode, the other drivers keep off the camera until End.
        EXPECT_TRUE(framing->get_ComputeOnly());
        EXPECT_TRUE(shot->get_Paused());
        EXPECT_TRUE(follower->get_Held());
    }
}

TEST_F(DamageCameraTest, ARefreshKeepsTheSavedStartAndTheTimers) {
    switcher->ApproachCurve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(switcher->Begin(source, victim, Mode(2), false), Vector3(0, 1, -10));
    Step(30);
    ASSERT_NE(camera->transform()->position(), Vector3(0, 1, -10));
    EXPECT_EQ(switcher->Begin(source, victim, Mode(1), true), Vector3(0, 1, -10)) << "the saved start";
    EXPECT_TRUE(switcher->get_IsApproaching());
    EXPECT_TRUE(switcher->get_Target().SameHandle(victim->transform())) << "a refresh changes no target";
    Step(40);
    EXPECT_EQ(camera->transform()->position(), Vector3(4, 3, -4));
}

// The camera reset of a restart: End gives the camera back to the framing camera (the follower
// stays held), and the shot, still paused by Begin, plays again once prepared.
TEST_F(DamageCameraTest, TheCameraResetLetsTheNextShotPlay) {
    switcher->Begin(source, victim, Mode(0), false);
    const Ref<GameObject> pose = GameObject::Create("Pose");
    pose->transform()->set_position(Vector3(5, 5, -5));
    CameraShotRequest key;
    key.mode = 2;
    key.poseSource = pose->transform();
    shot->Play(key, AnimationCurve());
    Step(3);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 1, -10)) << "the paused shot moves nothing";

    switcher->End();
    EXPECT_FALSE(framing->get_ComputeOnly());
    EXPECT_TRUE(follower->get_Held());
    EXPECT_TRUE(shot->get_Paused());
    shot->Prepare();
    EXPECT_FALSE(shot->get_Paused());
    shot->Play(key, AnimationCurve());
    Step();
    EXPECT_EQ(camera->transform()->position(), Vector3(5, 5, -5));
}

// Begin takes over whichever drivers the camera has: a camera with none of them still moves.
TEST_F(CameraTargetSwitcherTest, ABareCameraSkipsTheMissingDrivers) {
    EXPECT_EQ(switcher->Begin(GameObject::Create("Other"), victim, Mode(3), false), Vector3(0, 1, -10));
    Step();
    EXPECT_EQ(camera->transform()->position(), Vector3(4, 3, -10));
    switcher->End();
    EXPECT_FALSE(switcher->get_IsMoving());
}

}  // namespace
