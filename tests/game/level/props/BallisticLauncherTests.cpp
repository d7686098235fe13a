// The ballistic launcher: its waits, its flight solutions for still and moving targets, the
// sign of its aim angle, its scatter, and its cycle of waiting, aiming, launching and turning
// back.
#include "game/level/props/BallisticLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/ThrownProjectile.h"

using namespace motortest;

namespace {

class BallisticLauncherTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        const Ref<GameObject> prefab = GameObject::Create("Stone");
        // Inactive, so it serves as a template to launch copies from and does not act in the scene
        // itself.
        prefab->SetActive(false);
        prefab->AddComponent<SphereCollider>();
        prefab->AddComponent<Rigidbody>()->set_useGravity(false);
        stone = prefab->AddComponent<ThrownProjectile>();
        // The launch speed, which the velocity checks below compare with.
        stone->throwSpeed = 10.0f;
        const Ref<GameObject> go = GameObject::Create("Launcher");
        go->transform()->set_position(Vector3(0, 2, 0));
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // forward +x
        launcher = go->AddComponent<BallisticLauncher>();
        launcher->projectile = stone;
        // The muzzle is the launcher's own transform, so muzzle height is y = 2 throughout these
        // tests.
        launcher->muzzle = go->transform();
        const Ref<GameObject> turret = GameObject::Create("Turret");
        // Parented without keeping its world pose, the turret starts with a local yaw of 0, which
        // is also where it turns back to.
        turret->transform()->SetParent(go->transform(), false);
        launcher->turret = turret->transform();
        target = GameObject::Create("Target");
        target->AddComponent<VelocityTracker>();
        launcher->targetKind = BallisticLauncher::kCustomTarget;
        launcher->customTarget = target;
        Step();
    }
    // Launches for real and reads the velocity before a physics step can change it. If nothing was
    // launched it gives zero, which the check on the launch speed would catch.
    Vector3 LaunchVelocity() {
        const Ref<GameObject> thrown = launcher->Launch();
        return thrown ? thrown->GetComponent<Rigidbody>()->velocity() : Vector3::zero;
    }
    Ref<ThrownProjectile> stone;
    Ref<BallisticLauncher> launcher;
    Ref<GameObject> target;
};

}  // namespace

TEST_F(BallisticLauncherTest, TheWaitIsTheBaseIntervalLessOnePlusUpToTwiceTheVariance) {
    stone->aimRange = 3.0f;  // base interval
    stone->aimSpread = 1.0f;  // variance
    float lowest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // Each activation draws a new wait, even when the launcher is already active, so no time
        // has to pass between the samples.
        launcher->set_Active(true);
        lowest = std::min(lowest, launcher->get_CurrentInterval());
        highest = std::max(highest, launcher->get_CurrentInterval());
    }
    // 3 - 1 = 2 is the shortest wait and 2 + 2 x 1 = 4 the longest. The two checks after these
    // need 300 draws to come within 0.1 of both ends, which shows that the whole range is used.
    EXPECT_GE(lowest, 2.0f);
    EXPECT_LE(highest, 4.0f);
    EXPECT_LT(lowest, 2.1f);
    EXPECT_GT(highest, 3.9f);
    stone->aimSpread = 0.0f;
    launcher->set_Active(true);
    EXPECT_FLOAT_EQ(launcher->get_CurrentInterval(), 2.0f) << "as levels are tuned to it";
}

TEST_F(BallisticLauncherTest, AStillTargetInRangeTakesTheShorterFlightAndOneOutOfRangeIsAimedStraightAt) {
    const Vector3 g(0, -10, 0), target(6, 2, 0), from(0, 2, 0);
    // Flight times squared 3.6 and 0.4: the lower arc, aimed 10 x 0.4 / 2 = 2 above the target.
    const Vector3 aim = BallisticLauncher::AimPoint(target, target - from, Vector3::zero, g, 10.0f);
    // With u as the flight time squared, 36 / u + 25u = 100, so u is 3.6 or 0.4. Gravity pulls the
    // stone down by 2 in the shorter flight, and aiming that much higher makes up for it.
    EXPECT_NEAR(aim.y, 4.0f, 1e-3f);
    EXPECT_NEAR(aim.x, 6.0f, 1e-4f);
    // At speed 10 and gravity 10 the longest level range is 10 x 10 / 10 = 10 units, so 100 cannot
    // be reached.
    const Vector3 far(100, 2, 0);
    EXPECT_EQ(BallisticLauncher::AimPoint(far, far - from, Vector3::zero, g, 10.0f), far) << "no solution: straight at it";
    const float none[4] = {-1, -1, 0, 0};
    EXPECT_EQ(BallisticLauncher::PickRoot(none), 0.0f);
    const float moving[4] = {-1, -1, -1, -1};
    EXPECT_EQ(BallisticLauncher::PickRoot(moving), -1.0f);
    // The smallest entry that is not negative wins wherever it stands in the array; with four
    // negative ones the result is -1.
    const float some[4] = {3.0f, -1.0f, 0.5f, 2.0f};
    EXPECT_EQ(BallisticLauncher::PickRoot(some), 0.5f);
}

TEST_F(BallisticLauncherTest, AMovingTargetIsLedThroughTheQuartic) {
    const Vector3 g(0, -10, 0), from(0, 2, 0), target(6, 2, 0), tv(2, 0, 0);
    const Vector3 aim = BallisticLauncher::AimPoint(target, target - from, tv, g, 10.0f);
    // The aim point only gives a direction; the speed always comes from the launch speed.
    const Vector3 velocity = (aim - from).normalized() * 10.0f;
    // Where the stone comes level with the moving target, it meets it.
    const float t = 6.0f / (velocity.x - tv.x);
    // t solves 6 + 2t = velocity.x * t, so the stone has to be faster along x than the target.
    // Otherwise t would be meaningless and the height check below with it.
    ASSERT_GT(t, 0.0f);
    EXPECT_NEAR(velocity.y * t + g.y / 2 * t * t, 0.0f, 0.02f);
}

TEST_F(BallisticLauncherTest, ATargetAtMuzzleHeightGivesAPositiveAngleAndAHigherOneANegativeAngle) {
    target->transform()->set_position(Vector3(5, 2, 2));
    // Resolves the custom target before the angle is asked for.
    ASSERT_TRUE(launcher->EnsureTarget());
    EXPECT_GT(launcher->AimAngle(), 0.0f);
    // Straight ahead but 2 above the muzzle: the sign comes from the height and not from the side
    // the target is on.
    target->transform()->set_position(Vector3(5, 4, 0));
    EXPECT_LT(launcher->AimAngle(), 0.0f);
    // Clamped to the limits.
    target->transform()->set_position(Vector3(-5, 2, 0.01f));
    // The target is almost directly behind, close to 180 degrees off, and the angle stops at the
    // limit of 60. The small z keeps it from lying exactly opposite to forward.
    EXPECT_FLOAT_EQ(launcher->AimAngle(), 60.0f);
}

TEST_F(BallisticLauncherTest, AnAccuracyOfOneOrMoreHasNoScatterAndNoneScatters) {
    target->transform()->set_position(Vector3(6, 2, 0));
    ASSERT_TRUE(launcher->EnsureTarget());
    for (const float accuracy : {1.0f, 1.5f}) {
        launcher->aimAccuracy = accuracy;
        const Vector3 first = LaunchVelocity();
        // Exact equality is intended: without scatter no random part enters, so repeated launches
        // give the same velocity.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(LaunchVelocity(), first) << accuracy;
    }
    launcher->aimAccuracy = -0.5f;  // counts as 0
    float lowest = 100, highest = -100;
    for (int i = 0; i < 40; ++i) {
        const float y = LaunchVelocity().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // Target and muzzle stay put, so a spread in y can come only from the scatter.
    EXPECT_GT(highest - lowest, 1.0f);
    // Scatter turns the direction and leaves the length alone.
    EXPECT_NEAR(LaunchVelocity().magnitude(), 10.0f, 1e-3f) << "always at the launch speed";
}

TEST_F(BallisticLauncherTest, ItWaitsAimsTheTurretLaunchesAndTurnsBackWhileTheNextWaitRuns) {
    stone->aimRange = 2.0f;
    stone->aimSpread = 0.0f;  // waits of 1 s
    target->transform()->set_position(Vector3(5, 2, 2));
    launcher->set_Active(true);
    EXPECT_TRUE(launcher->get_Active());
    // The wait is 2 - 1 + 0 = 1 second. These steps stay inside it, and the 12 after them carry it
    // past the end.
    Step(50);
    EXPECT_FALSE(launcher->get_Aiming());
    Step(12);
    ASSERT_TRUE(launcher->get_Aiming()) << "after the wait";
    Step(40);
    // Read again after the turn, as the value the turret should have settled on for a target that
    // has not moved.
    const float m = launcher->AimAngle();
    EXPECT_NEAR(launcher->turret->localEulerAngles().y, m, 0.5f) << "turned to the aim angle";
    const Ref<GameObject> thrown = launcher->Launch();
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(launcher->get_Launched());
    EXPECT_EQ(thrown->transform()->parent()->gameObject(), GameManager::get_ExistingInstance()->get_ContainerA()) << "under the spawn root";
    Step(40);
    EXPECT_FALSE(launcher->get_Aiming()) << "turned back";
    // Local angles read from 0 to 360, so a turret just short of 0 may show 359.5; DeltaAngle
    // makes that -0.5.
    EXPECT_NEAR(Mathf::DeltaAngle(launcher->turret->localEulerAngles().y, 0.0f), 0.0f, 1.0f) << "back, within a frame's turn";
    // 70 steps after the launch in all. The one-second wait has run out by then only because it is
    // counted from the launch, alongside the turn back.
    Step(30);
    EXPECT_TRUE(launcher->get_Aiming()) << "the next wait was already running";
    launcher->set_Active(false);
}
