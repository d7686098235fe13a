/*
 * Teleports the characters to a target and checks where they land, what speed their trackers
 * report and which level volumes are held on there. The culling fixture supplies the girl and the
 * manager; the fox is added only where a test needs one. A function set in DebugTeleport::links()
 * records which characters are settled and in what order.
 */
#include "game/characters/vitals/DebugTeleport.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/VelocityTracker.h"
#include "game/level/culling/ActivationVolume.h"
#include "game/tools/diagnostics/CullingTestSupport.h"
#include "game/presentation/camera/CameraFrustumHelper.h"

namespace cullingtest {
namespace {

class DebugTeleportTest : public CullingTest {
protected:
    void TearDown() override {
        // The links are shared, and the function a test puts there refers to that test's local
        // vector, so it must not remain after the test.
        DebugTeleport::links() = {};
        CullingTest::TearDown();
    }
    // The fox, both with velocity trackers, moving along x.
    void AddFox() {
        fox = Make("Fox", Vector3(1.0f, 0.0f, 0.0f));
        Manager().SetCharacter(game::CharacterId::Fox, fox);
    }
    static Ref<VelocityTracker> Track(const Ref<GameObject>& go) { return go->AddComponent<VelocityTracker>(); }
    Ref<GameObject> fox;
};

TEST_F(DebugTeleportTest, BothCharactersLandTwoAboveTheTargetWithFreshTrackersAndTheLevelThere) {
    AddFox();
    Ref<VelocityTracker> girlTracker = Track(girl);
    Ref<VelocityTracker> foxTracker = Track(fox);
    // A registry whose far volume, held off, holds the target.
    Ref<GameObject> culling = Make("Culling", Vector3::zero);
    Ref<Camera> camera = MakeMainCamera();
    camera->transform()->SetParent(culling->transform());
    camera->gameObject()->AddComponent<CameraFrustumHelper>()->Target = girl->transform();
    Ref<ActivationVolume> farVolume = Make("Far", Vector3::zero, culling)->AddComponent<ActivationVolume>();
    // The box is 20 wide around x 500, so it holds both the target at height 1 and the landing
    // point at height 3, far from where the characters start.
    farVolume->centre = Vector3(500.0f, 0.0f, 0.0f);
    farVolume->size = Vector3(20.0f, 20.0f, 20.0f);
    farVolume->mode = ActivationVolume::kForcedOff;
    culling->AddComponent<CullingRegistry>();
    Ref<GameObject> target = Make("Checkpoint", Vector3(500.0f, 1.0f, 0.0f));
    std::vector<std::string> settled;
    DebugTeleport::links().settleController = [&](const Ref<GameObject>& c) { settled.push_back(c->name()); };
    Step(10);
    EXPECT_FALSE(farVolume->IsActive());

    DebugTeleport::TeleportCharactersTo(target->transform());
    // The target's height of 1 plus 2 gives 3, and both characters land on the same point.
    EXPECT_EQ(girl->transform()->position(), Vector3(500.0f, 3.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(500.0f, 3.0f, 0.0f));
    EXPECT_EQ(settled, (std::vector<std::string>{"Girl", "Fox"}));
    // Checked before a frame is stepped: the volume must be on as soon as the call returns, even
    // though its mode is forced off.
    EXPECT_TRUE(farVolume->IsActive());
    Step(2);
    EXPECT_LT(girlTracker->get_Velocity().magnitude(), 1e-4f) << "a jump of 500 units is no speed";
    EXPECT_LT(foxTracker->get_Velocity().magnitude(), 1e-4f);
    StepSeconds(2.8f);
    EXPECT_TRUE(farVolume->IsActive()) << "the volumes there are held on for 3 s";
    // 2.8 + 0.3 s passes the 3 s hold, and the volume goes back to its own forced-off mode.
    StepSeconds(0.3f);
    EXPECT_FALSE(farVolume->IsActive());
    EXPECT_EQ(farVolume->get_Mode(), ActivationVolume::kForcedOff);
}

TEST_F(DebugTeleportTest, MissingCharactersAreSkippedAndWithoutATargetNothingMoves) {
    Ref<GameObject> target = Make("Target", Vector3(10.0f, 0.0f, 0.0f));
    DebugTeleport::TeleportCharactersTo(target->transform());  // no fox, no registry
    EXPECT_EQ(girl->transform()->position(), Vector3(10.0f, 2.0f, 0.0f));

    AddFox();
    const Ref<Transform> gone = target->transform();
    Object::DestroyImmediate(target);
    // The handle now refers to a destroyed transform. The girl keeps her place from the first call
    // and the fox his starting place.
    DebugTeleport::TeleportCharactersTo(gone);
    EXPECT_EQ(girl->transform()->position(), Vector3(10.0f, 2.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(1.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace cullingtest
