// The demo level's climbing wall and rope, played with a scripted pad: the girl climbs the wall
// from its foot onto its top, climbs down, slides and gets off at the foot, jumps off it with a
// half turn; she climbs the ladder past its middle zone onto the loft, and a jump at the ladder
// is caught there; she catches the rope in a jump, swings on it and jumps off. On the second
// level she takes the Hillside rope at its foot, climbs it and lets go at its foot again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "GirlStateNames.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/VelocityTracker.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/RopeSegmentTrigger.h"
#include "game/triggers/AlignZoneTrigger.h"

using namespace engine;
using namespace game;

namespace {

using H = HumanoidAnimController;

constexpr int kJumpButton = 0;
constexpr float kGround = -0.5f;
constexpr float kWallFace = -31.0f;
constexpr float kWallTop = 3.5f;
// Between the foot's zone and the top's.
constexpr float kOnTheWall = 1.0f;
constexpr float kRopeX = -37.0f;
constexpr float kLadderFace = -26.0f;
constexpr float kLoftTop = 5.5f;
constexpr int kHillside = 2;
constexpr float kHillsideRopeX = 17.0f;
constexpr float kBeamBottom = 4.5f;

class DemoClimbTest : public demotest::DemoLevelTest {
protected:
    virtual int Level() const { return 0; }
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(Level()));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    void Place(Vector3 at, bool facingRight) {
        girl->transform()->set_position(at);
        if (const Ref<VelocityTracker> tracker = girl->GetComponent<VelocityTracker>()) tracker->Reset();
        girl->SetVerticalSpeed(0.0f);
        girl->SetHorizontalSpeed(0.0f);
        girl->CachePositionY();
        girl->SetFacing(facingRight ? 0 : 1);
        Step(20);
    }
    void Stick(float x, float y = 0.0f) {
        input->SetJoystickAxis(1, 0, x);
        input->SetJoystickAxis(1, 1, -y);  // the pad's y axis points down
    }
    void Jump() {
        input->PressJoystickButton(1, kJumpButton);
        Step(3);
        input->ReleaseJoystickButton(1, kJumpButton);
    }
    // The state she is in by name, or "(other)".
    std::string StateName() const { return demotest::GirlStateName(*girl); }
    bool In(const char* name) const { return StateName() == name; }
    // Steps until she is in the state, keeping the names she went through for the message.
    bool StepInto(const char* name, int maxFrames) {
        return StepUntil([&] { return Note() == name; }, maxFrames);
    }
    // Keeps the state she is in for the message when it is a new one.
    std::string Note() {
        const std::string s = StateName();
        if (visited.empty() || visited.back() != s) visited.push_back(s);
        return s;
    }
    std::string Visited() const {
        std::string out;
        for (const std::string& s : visited) out += " " + s;
        return out;
    }
    Vector3 Pos() const { return girl->transform()->position(); }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }

    // At the wall's foot facing it, pushing up: on the wall and climbing.
    void GetOnTheWall() {
        Place(Vector3(kWallFace - 0.4f, kGround + 0.05f, 0), true);
        ASSERT_TRUE(StepInto("Locomotion", 60)) << Visited();
        Stick(0.0f, 1.0f);
        ASSERT_TRUE(StepInto("ClimbUp", 90)) << Visited();
        EXPECT_TRUE(girl->IsAligning());
    }

    // At the ladder's foot facing it.
    void StandAtTheLadder() {
        Place(Vector3(kLadderFace - 0.4f, kGround + 0.05f, 0), true);
        ASSERT_TRUE(StepInto("Locomotion", 60)) << Visited();
    }
    std::string ZoneName() const {
        const Ref<AlignZoneTrigger> zone = girl->get_AlignTrigger();
        return zone ? zone->gameObject()->name() : "(none)";
    }
    // Climbs up until she gets off at the top, noting the zones she climbed through.
    void ClimbToTheTop(std::vector<std::string>& zones) {
        Stick(0.0f, 1.0f);
        const bool off = StepUntil([&] {
            if (zones.empty() || zones.back() != ZoneName()) zones.push_back(ZoneName());
            return Note() == "ClimbGetOff";
        }, 600);
        ASSERT_TRUE(off) << Visited() << " at " << Pos().y;
        Stick(0.0f);
        ASSERT_TRUE(StepUntil([&] { return !girl->IsAligning(); }, 120)) << Visited();
        Step(30);
    }

    Ref<GirlAnimController> girl;
    std::vector<std::string> visited;
};

TEST_F(DemoClimbTest, TheGirlClimbsTheWallFromItsFootOntoItsTop) {
    GetOnTheWall();
    ASSERT_TRUE(StepInto("ClimbGetOff", 360)) << Visited() << " at " << Pos().y;
    Stick(0.0f);
    ASSERT_TRUE(StepUntil([&] { return !girl->IsAligning(); }, 120)) << Visited();
    Step(30);
    EXPECT_NEAR(Pos().y, kWallTop, 0.1f) << "on top";
    EXPECT_GT(Pos().x, kWallFace) << "over the face";
    // She stands there and walks away along the top, short of its far edge.
    visited.clear();
    const float from = Pos().x;
    Stick(0.5f);
    const bool walked = StepUntil([&] {
        Note();
        return Pos().x > from + 0.5f;
    }, 120);
    Stick(0.0f);
    ASSERT_TRUE(walked) << Visited() << " at " << Pos().x;
    EXPECT_EQ(Visited().find("Recover"), std::string::npos) << Visited();
    EXPECT_TRUE(In("Locomotion")) << Visited();
    EXPECT_NEAR(Pos().y, kWallTop, 0.1f) << "still on top";
    ExpectNoFaults();
}

TEST_F(DemoClimbTest, TheGirlClimbsDownSlidesAndGetsOffAtTheFoot) {
    GetOnTheWall();
    ASSERT_TRUE(StepUntil([&] { return Pos().y > kOnTheWall; }, 150)) << Visited();
    const float high = Pos().y;
    // No push holds her where she is.
    Stick(0.0f);
    Step(30);
    EXPECT_NEAR(Pos().y, high, 0.05f) << Visited();
    EXPECT_TRUE(girl->IsAligning());
    // Down climbs down, all the way down slides.
    Stick(0.0f, -0.5f);
    ASSERT_TRUE(StepInto("ClimbDown", 30)) << Visited();
    Step(10);
    EXPECT_LT(Pos().y, high - 0.05f);
    Stick(0.0f, -1.0f);
    ASSERT_TRUE(StepInto("ClimbSlide", 30)) << Visited();
    ASSERT_TRUE(StepInto("ClimbGetOff", 180)) << Visited() << " at " << Pos().y;
    Stick(0.0f);
    ASSERT_TRUE(StepInto("Locomotion", 120)) << Visited();
    Step(30);
    EXPECT_FALSE(girl->IsAligning());
    EXPECT_NEAR(Pos().y, kGround, 0.1f) << "back at the foot";
    EXPECT_LT(Pos().x, kWallFace);
    ExpectNoFaults();
}

TEST_F(DemoClimbTest, TheGirlJumpsOffTheWallWithAHalfTurnAndLands) {
    GetOnTheWall();
    ASSERT_TRUE(StepUntil([&] { return Pos().y > kOnTheWall; }, 150)) << Visited();
    Stick(0.0f);
    Step(5);
    const bool facingRight = girl->IsFacingRight();
    Jump();
    ASSERT_TRUE(StepInto("ClimbJumpOff", 20)) << Visited();
    ASSERT_TRUE(StepInto("Locomotion", 240)) << Visited();
    Step(20);
    EXPECT_FALSE(girl->IsAligning());
    EXPECT_NE(girl->IsFacingRight(), facingRight) << "turned half round";
    EXPECT_NEAR(Pos().y, kGround, 0.1f) << "landed";
    EXPECT_LT(Pos().x, kWallFace) << "at the foot";
    ExpectNoFaults();
}

TEST_F(DemoClimbTest, TheGirlClimbsTheLadderPastItsMiddleZoneOntoTheLoft) {
    StandAtTheLadder();
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(StepInto("ClimbUp", 90)) << Visited();
    std::vector<std::string> zones;
    ClimbToTheTop(zones);
    EXPECT_EQ(zones, (std::vector<std::string>{"Ladder Bottom", "Ladder Middle", "Ladder Top"}));
    EXPECT_NEAR(Pos().y, kLoftTop, 0.1f) << "on the loft";
    EXPECT_GT(Pos().x, kLadderFace) << "over the face";
    ExpectNoFaults();
}

TEST_F(DemoClimbTest, AJumpAtTheLadderIsCaughtInItsMiddleZoneAndSheClimbsOnUp) {
    StandAtTheLadder();
    input->PressJoystickButton(1, kJumpButton);
    const bool caught = StepUntil([&] { return girl->IsAligning(); }, 90);
    input->ReleaseJoystickButton(1, kJumpButton);
    ASSERT_TRUE(caught) << Visited() << " at " << Pos().y;
    EXPECT_EQ(ZoneName(), "Ladder Middle");
    ASSERT_TRUE(StepInto("ClimbUp", 30)) << Visited();
    // No push holds her on the rungs, off the ground.
    const float caughtAt = Pos().y;
    Step(30);
    EXPECT_TRUE(girl->IsAligning());
    EXPECT_GT(Pos().y, kGround + 0.1f) << Visited();
    EXPECT_NEAR(Pos().y, caughtAt, 0.05f) << Visited();
    std::vector<std::string> zones;
    ClimbToTheTop(zones);
    EXPECT_EQ(zones.back(), "Ladder Top");
    EXPECT_NEAR(Pos().y, kLoftTop, 0.1f) << "on the loft";
    ExpectNoFaults();
}

TEST_F(DemoClimbTest, TheGirlCatchesTheRopeInAJumpSwingsOnItAndJumpsOff) {
    std::vector<int> kinds;
    girl->ActionChanged += H::ActionEvent::Handler(
        [&kinds](HumanoidAnimController*, HumanoidActionEventArgs* args) { kinds.push_back(args->Kind); });
    // A jump on the spot under the rope.
    Place(Vector3(kRopeX, kGround + 0.05f, 0), true);
    ASSERT_TRUE(StepInto("Locomotion", 60)) << Visited();
    input->PressJoystickButton(1, kJumpButton);
    float top = -10.0f;
    const bool caught = StepUntil([&] {
        top = std::max(top, Pos().y);
        return StepInto("RopeHang", 1);
    }, 90);
    input->ReleaseJoystickButton(1, kJumpButton);
    ASSERT_TRUE(caught) << Visited() << " top " << top << " armed " << girl->EngageArmed << " body " << bool(girl->get_ActionBody());
    Step(10);
    EXPECT_TRUE(girl->IsInAction());
    EXPECT_NEAR(Pos().x, kRopeX, 0.2f) << "under the rope";
    EXPECT_GT(Pos().y, kGround + 0.1f) << "held off the ground";
    // Pushing along swings her.
    Stick(1.0f);
    ASSERT_TRUE(StepInto("RopeSwing", 60)) << Visited();
    Step(90);
    EXPECT_TRUE(girl->IsInAction());
    Jump();
    ASSERT_TRUE(StepInto("RopeJumpOff", 20)) << Visited();
    Stick(0.0f);
    ASSERT_TRUE(StepInto("Locomotion", 240)) << Visited();
    Step(20);
    EXPECT_FALSE(girl->IsInAction());
    EXPECT_NEAR(Pos().y, kGround, 0.1f) << "landed";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 4), 1) << "one jump off";
    ExpectNoFaults();
}

// The Hillside rope: three segment volumes hanging from a beam, its foot a rope zone where she
// takes it and lets go, a zone under the beam that she climbs no higher than.
class DemoHillsideRopeTest : public DemoClimbTest {
protected:
    int Level() const override { return kHillside; }
    Ref<RopeBuilder> Rope() const { return GameObject::Find("Hillside Rope")->GetComponent<RopeBuilder>(); }
    Ref<RopeBodyLink> Body() const { return girl->GetComponent<RopeBodyLink>(); }
    // The rope's segment volume that holds the middle of her body.
    std::string Segment() const {
        const Vector3 middle = Pos() + Vector3(0, 0.65f, 0);
        for (const Ref<RopeSegmentTrigger>& s : Rope()->GetComponentsInChildren<RopeSegmentTrigger>())
            if (s->ContainsPoint(middle)) return s->gameObject()->name();
        return "(none)";
    }
};

TEST_F(DemoHillsideRopeTest, TheGirlTakesTheRopeClimbsItFromSegmentToSegmentAndLetsGoAtItsFoot) {
    const Ref<RopeBuilder> rope = Rope();
    ASSERT_TRUE(rope && Body());
    // She walks up to the rope's foot and pushes up there.
    Place(Vector3(kHillsideRopeX - 2.0f, kGround + 0.05f, 0), true);
    Stick(0.6f);
    ASSERT_TRUE(StepUntil([&] { return Pos().x > kHillsideRopeX - 0.6f; }, 240)) << Pos().x;
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(StepInto("RopeHang", 180)) << Visited();
    EXPECT_TRUE(girl->IsInAction());
    EXPECT_TRUE(Body()->get_AttachedRope() == rope) << "the rope holds her body";
    EXPECT_TRUE(girl->GetBool(RopeBuilder::kOnRopeParameter));

    // Up the rope from segment to segment, the rope keeping her.
    std::vector<std::string> held;
    float top = Pos().y;
    bool keptOn = true;
    StepUntil([&] {
        Note();
        if (held.empty() || held.back() != Segment()) held.push_back(Segment());
        keptOn = keptOn && Body()->get_AttachedRope() == rope;
        top = std::max(top, Pos().y);
        return false;
    }, 360);
    held.erase(std::remove(held.begin(), held.end(), std::string("(none)")), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    const std::vector<std::string> upward = {"Hillside Rope Segment 3", "Hillside Rope Segment 2", "Hillside Rope Segment 1"};
    EXPECT_EQ(held, upward) << Visited();
    EXPECT_TRUE(keptOn);
    EXPECT_GT(top, 2.0f) << "well up the rope";
    EXPECT_LT(top + 1.3f, kBeamBottom) << "no higher than the zone under the beam";
    EXPECT_TRUE(girl->IsInAction());

    // Down again into the foot, where she lets go, leaves the rope's last segment and stands.
    Stick(0.0f, -1.0f);
    ASSERT_TRUE(StepInto("RopeLeaveEndA", 600)) << Visited() << " at " << Pos().y;
    Stick(0.0f);
    ASSERT_TRUE(StepInto("Locomotion", 240)) << Visited();
    Step(20);
    EXPECT_FALSE(girl->IsInAction());
    EXPECT_NEAR(Pos().y, kGround, 0.1f) << "on the ground";
    Stick(-1.0f);
    Step(60);
    Stick(0.0f);
    EXPECT_FALSE(Body()->get_AttachedRope()) << "let go";
    EXPECT_TRUE(rope->get_Climbers().empty());
    EXPECT_FALSE(girl->GetBool(RopeBuilder::kOnRopeParameter));
    ExpectNoFaults();
}

}  // namespace
