// The save game manager's camera reset on the avatar's framing camera: whatever the camera was
// doing where the pair last stood (a screen-edge hold, offsets, locks switched off, limit paths
// lost with a rebuilt level), the first frame after the reset frames the pair where they stand.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fx/UniqueObjectId.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraRigSupport.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/SaveGameManager.h"

namespace {

using namespace game;

class CameraResetTest : public camtest::CameraRigTest {
protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        saves = GameObject::Create("Saves")->AddComponent<SaveGameManager>();
    }
    // A straight limit path far behind the pair, with an id a restore finds it by.
    Ref<BezierPathLink> MakeNearPath() {
        const Ref<GameObject> go = GameObject::Create("Near");
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        for (float x : {-100.0f, -33.0f, 33.0f, 100.0f}) {
            const Ref<GameObject> node = GameObject::Create("Near node");
            node->transform()->set_position(Vector3(x, 1.0f, -40.0f));
            path->nodes.push_back(node->transform());
        }
        const Ref<BezierPathLink> link = go->AddComponent<BezierPathLink>();
        link->set_Path(path);
        go->AddComponent<UniqueObjectId>();
        return link;
    }

    Ref<SaveGameManager> saves;
};

TEST_F(CameraResetTest, TheFirstFrameAfterTheResetFramesThePairWhereTheyStandWithNothingCarriedOver) {
    // Both pinned on opposite edges: the camera holds still.
    StartAt(-12.0f, 12.0f);
    Step(3);
    ASSERT_TRUE(framing->IsHoldingHorizontally());
    framing->get_TargetOffsets().positionA = Vector3(0.0f, 3.0f, 0.0f);
    framing->get_TargetOffsets().lookA = Vector3(0.0f, 1.0f, 0.0f);
    framing->set_HorizontalEdgeLock(false);
    framing->set_VerticalEdgeLock(false);
    // The level's limit path, known by its id only since the level was rebuilt.
    const Ref<BezierPathLink> near = MakeNearPath();
    const Ref<UniqueObjectId> id = near->GetComponent<UniqueObjectId>();
    id->EnsureId();
    CheckpointRestoreClone::Register(id);
    framing->nearLimitPathId = id->get_Id();
    saves->framingVectorA = Vector3(0.0f, 0.5f, 0.0f);
    Step();
    const float heldX = rig->transform()->position().x;

    // The pair start again far to the east.
    Put(girl, 30.0f, 1.0f);
    Put(fox, 32.0f, 1.0f);
    saves->ResetCameras();
    EXPECT_FALSE(framing->IsHoldingHorizontally() || framing->IsHoldingVertically() || framing->IsBlendingBack());
    EXPECT_TRUE(framing->get_HorizontalEdgeLock());
    EXPECT_TRUE(framing->get_VerticalEdgeLock());
    EXPECT_TRUE(framing->nearLimitPath.SameHandle(near)) << "found again by its id";
    EXPECT_EQ(framing->get_CurrentOffsets().positionA, Vector3());
    EXPECT_EQ(framing->get_HeldOffsets().positionA, Vector3());
    EXPECT_EQ(framing->get_TargetOffsets().lookA, Vector3());
    EXPECT_EQ(framing->get_ScriptedPositionOffset(), saves->framingVectorA) << "the checkpoint's offsets written back";

    Step();
    const Vector3 p = rig->transform()->position();
    EXPECT_GT(std::fabs(p.x - heldX), 20.0f);
    EXPECT_NEAR(p.x, 31.0f, 0.05f) << "on the pair's centre at once";
    EXPECT_NEAR(p.y, 1.5f, 1e-3f) << "the path's height with the written-back offset only";
    EXPECT_NEAR(p.z, -40.0f, 1e-3f) << "kept back by the limit path";
}

}  // namespace
