// The demo level's east ground, played with a scripted pad: the girl pushes the heavy crate up
// the slope (it tilts) until the rock on it stops it and pulls it back to its left limit, holds on to
// the post and swings round it, the fox lowers the drawbridge and walks over it, and the
// conveyor carries its crates and the girl toward the far wall; past the far wall each character
// walks on to the level's east end and back.
#include <gtest/gtest.h>

#include <string>

#include "DemoPairSupport.h"
#include "game/ai/companion/CompanionAI.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/interaction/OperatePropBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/TimedMorphBase.h"
#include "game/core/VelocityTracker.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kInteractButton = 2;  // pad X
constexpr int kSwitchButton = 3;    // pad Y

class DemoEastGroundTest : public demotest::DemoPairTest {
protected:
    // A place on the east ground, by its name there.
    static Vector3 East(const char* name) { return demotest::Place(std::string("East Ground Area/") + name); }
    // At rest at the place, facing the way asked, as the developer teleport does.
    void Place(const Ref<CharacterAnimBase>& c, const char* place, bool facingRight) {
        c->transform()->set_position(East(place));
        if (const Ref<VelocityTracker> tracker = c->GetComponent<VelocityTracker>()) tracker->Reset();
        c->SetVerticalSpeed(0.0f);
        c->SetHorizontalSpeed(0.0f);
        c->CachePositionY();
        c->SetFacing(facingRight ? 0 : 1);
        Step(20);
    }
    void Stick(float x) { input->SetJoystickAxis(1, 0, x); }
    void Hold(bool down) {
        if (down) input->PressJoystickButton(1, kInteractButton);
        else input->ReleaseJoystickButton(1, kInteractButton);
    }
    static float X(const Ref<Component>& c) { return c->transform()->position().x; }
    static Ref<GameObject> Find(const char* name) { return GameObject::Find(name); }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }
    // Walks the played character to x as a player would, jumping where the ground stops it.
    // Fails on a fall below the walk or when it gets no further.
    void WalkTo(const Ref<CharacterAnimBase>& c, float x, int maxFrames) {
        const bool there = WalkJumpingTo(c, x, maxFrames, [&] {
            const Vector3 at = c->transform()->position();
            if (at.y > -1.0f) return true;
            ADD_FAILURE() << c->gameObject()->name() << " fell at x " << at.x;
            return false;
        });
        EXPECT_TRUE(there) << c->gameObject()->name() << " got no further than x " << X(c) << ", y "
                           << c->transform()->position().y << " on the way to " << x;
    }
    void WalkPastTheFarWallAndBack(bool foxPlayed) {
        if (foxPlayed) {
            input->PressJoystickButton(1, kSwitchButton);
            Step();
            input->ReleaseJoystickButton(1, kSwitchButton);
            Step();
            ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
        }
        const Ref<CharacterAnimBase> walker = foxPlayed ? Ref<CharacterAnimBase>(fox) : Ref<CharacterAnimBase>(girl);
        // The other stays where it stands, far west: following, it would take the level's
        // jumps after the walker and walk off the ledge into the pit.
        const Ref<CharacterAnimBase> other = foxPlayed ? Ref<CharacterAnimBase>(girl) : Ref<CharacterAnimBase>(fox);
        other->GetComponent<CompanionAI>()->GoIdle();
        const Vector3 start(36.1f, 0.55f, 0.0f);
        PlaceCharacter(walker->gameObject(), start);
        Step(30);
        ASSERT_NEAR(X(walker), start.x, 0.3f) << "set down by the far wall";
        WalkTo(walker, 76.0f, 2400);
        WalkTo(walker, start.x, 2400);
        // On the east ground or on a conveyor crate stopped by the wall.
        EXPECT_GT(walker->transform()->position().y, 0.45f) << "back west of the far wall";
        ExpectNoFaults();
    }

};

TEST_F(DemoEastGroundTest, TheGirlPushesTheCrateUpTheSlopeToTheRockAndPullsItBackToItsLimit) {
    const Ref<GameObject> crate = Find("Heavy Crate");
    ASSERT_TRUE(crate);
    const Ref<PushPullBehavior> push = girl->GetComponent<PushPullBehavior>();
    Place(girl, "Crate Push Spot", true);
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return push->get_IsActive(); }, 30));
    Stick(1.0f);
    float maxTilt = 0.0f;
    for (int i = 0; i < 480; ++i) {
        Step();
        maxTilt = std::max(maxTilt, Mathf::DeltaAngle(0.0f, crate->transform()->eulerAngles().z));
    }
    EXPECT_GT(maxTilt, 6.0f) << "tilted on the slope";
    EXPECT_GT(X(crate->transform()), 24.0f) << "up the slope";
    EXPECT_LT(X(crate->transform()) + 0.3f, 25.06f) << "stopped at the rock";
    EXPECT_TRUE(push->get_IsActive());
    Stick(-1.0f);
    ASSERT_TRUE(StepUntil([&] { return push->get_BlockedLeft(); }, 1200));
    EXPECT_NEAR(X(crate->transform()) - 0.3f, East("Push Left Limit").x, 0.15f);
    Stick(0.0f);
    Hold(false);
    Step(5);
    EXPECT_FALSE(push->get_IsActive());
    ExpectNoFaults();
}

TEST_F(DemoEastGroundTest, TheGirlHoldsOnToThePostAndSwingsRoundIt) {
    const Ref<WindGrabBehavior> grab = girl->GetComponent<WindGrabBehavior>();
    Place(girl, "Post Spot", true);
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return grab->get_IsActive(); }, 30));
    Step(10);
    Stick(-1.0f);
    ASSERT_TRUE(StepUntil([&] { return grab->IsSwinging(); }, 30));
    ASSERT_TRUE(StepUntil([&] { return !grab->IsSwinging(); }, 30));
    Stick(0.0f);
    EXPECT_FALSE(girl->IsFacingRight());
    EXPECT_GT(X(girl), East("Wind Post").x) << "on the post's other side";
    Hold(false);
    Step(5);
    EXPECT_FALSE(grab->get_IsActive());
    ExpectNoFaults();
}

TEST_F(DemoEastGroundTest, TheFoxLowersTheDrawbridge) {
    const Ref<GameObject> bridge = Find("Drawbridge");
    ASSERT_TRUE(bridge);
    const Ref<CurveTimerAnimation> curve = bridge->GetComponent<CurveTimerAnimation>();
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, bridge->transform()->eulerAngles().z), 90.0f, 0.5f) << "raised";
    input->PressJoystickButton(1, kSwitchButton);
    Step();
    input->ReleaseJoystickButton(1, kSwitchButton);
    Step();
    ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
    Place(fox, "Drawbridge Spot", true);
    Hold(true);
    const Ref<CurveDriveBehavior> drive = fox->GetComponent<CurveDriveBehavior>();
    ASSERT_TRUE(StepUntil([&] { return drive->get_IsActive(); }, 30));
    ASSERT_TRUE(StepUntil([&] { return curve->get_Progress() >= 1.0f; }, 240));
    Hold(false);
    Step(5);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, bridge->transform()->eulerAngles().z), 0.0f, 0.5f) << "lowered";
    // The fox walks over it.
    Stick(1.0f);
    const float farSide = East("Ditch Far Side").x;
    ASSERT_TRUE(StepUntil([&] { return X(fox) > farSide; }, 300));
    EXPECT_GT(fox->transform()->position().y, East("Ditch Far Side").y - 0.1f);
    Stick(0.0f);
    ExpectNoFaults();
}

TEST_F(DemoEastGroundTest, TheConveyorCarriesItsCratesAndTheGirlTowardTheWall) {
    // Its crates ride to its far end, short of the wall.
    const Ref<GameObject> first = Find("Conveyor Crate A");
    ASSERT_TRUE(first);
    EXPECT_LT(X(first->transform()), 35.0f);
    Step(150);
    for (const char* name : {"Conveyor Crate A", "Conveyor Crate B"}) {
        const Ref<GameObject> crate = Find(name);
        ASSERT_TRUE(crate) << name;
        EXPECT_GT(X(crate->transform()), 35.0f) << name;
        EXPECT_LT(X(crate->transform()) + 0.25f, 36.5f) << name;
    }
    Place(girl, "Conveyor Spot", true);
    const float girlFrom = X(girl);
    Step(60);
    EXPECT_GT(X(girl), girlFrom + 0.3f);
    EXPECT_GT(girl->GetComponent<CharacterVolumeMover>()->get_TargetSpeed(), 0.0f);
    ExpectNoFaults();
}

// From the east ground's end over the low far wall, down onto the glide field under its ledge,
// on over the humanoids' square to the end ground short of the way out, and back: the played
// character alone (the other left where it stands).
TEST_F(DemoEastGroundTest, PastTheFarWallTheGirlWalksToTheEastEndAndBack) { WalkPastTheFarWallAndBack(false); }

TEST_F(DemoEastGroundTest, PastTheFarWallTheFoxWalksToTheEastEndAndBack) { WalkPastTheFarWallAndBack(true); }

}  // namespace
