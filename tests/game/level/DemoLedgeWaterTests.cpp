// The demo level's ledge, pool and strong gust, played with a scripted pad: the girl catches the
// ledge's east edge from a jump off the step below it, hangs, and climbs up or drops back; the
// fox falls into the pool, floats, dives, swims along the floor to the wall and surfaces; a
// strong gust staggers the girl running into it.
#include <gtest/gtest.h>

#include <string>

#include "DemoPairSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/level/wind/WindManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kJumpButton = 0;
constexpr int kSwitchButton = 3;  // pad Y
constexpr float kFarGroundTop = 0.5f;
constexpr float kFloatPoint = 0.65f;  // above the fox's feet

class DemoLedgeWaterTest : public demotest::DemoPairTest {
protected:
    void SetUp() override {
        DemoPairTest::SetUp();
        if (HasFatalFailure()) return;
        ledgeEdge = Pond("Ledge Volume");
        stepTop = Pond("Ledge Foot").y;
        waterSurface = Pond("Surface").y;
        pitWestWall = Pond("West Wall Face").x;
    }
    // A place in the pit, by its name there.
    static Vector3 Pond(const char* name) { return demotest::Place(std::string("Pond Area/") + name); }
    // At rest at the place, facing the way asked, as the developer teleport does.
    void Place(const Ref<CharacterAnimBase>& c, Vector3 at, bool facingRight) {
        c->transform()->set_position(at);
        if (const Ref<VelocityTracker> tracker = c->GetComponent<VelocityTracker>()) tracker->Reset();
        c->SetVerticalSpeed(0.0f);
        c->SetHorizontalSpeed(0.0f);
        c->CachePositionY();
        c->SetFacing(facingRight ? 0 : 1);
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
    void PlayTheFox() {
        input->PressJoystickButton(1, kSwitchButton);
        Step();
        input->ReleaseJoystickButton(1, kSwitchButton);
        Step();
        ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
    }
    // The shared state the character's animator is in (its number), or -1.
    static int State(const Ref<CharacterAnimBase>& c) {
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (c->GetCurrentStateHash() == CharacterAnimBase::StateHash(i)) return i;
        return -1;
    }
    static std::string Name(int state) {
        return state < 0 ? "(other)" : CharacterAnimBase::StateNames()[size_t(state)];
    }
    static Vector3 Pos(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }
    void ExpectNoFaults() { EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0); }

    // On the step facing the ledge's face, jumps and catches the edge: holding it.
    void CatchTheLedge() {
        Place(girl, Pond("Ledge Foot") + Vector3(0, 0.05f, 0), false);
        ASSERT_TRUE(StepUntil([&] { return State(girl) == 0; }, 60)) << Name(State(girl));
        Jump();
        ASSERT_TRUE(StepUntil([&] { return State(girl) == 17; }, 120)) << Name(State(girl));
        Step(30);
        // Her hands at the edge: she hangs below it, facing it, off the step.
        EXPECT_EQ(State(girl), 17) << Name(State(girl));
        EXPECT_TRUE(girl->isOnLedge);
        EXPECT_NEAR(girl->Ledges().GrabPoint->position().y, ledgeEdge.y, 0.05f);
        EXPECT_NEAR(girl->Ledges().GrabPoint->position().x, ledgeEdge.x, 0.05f);
        EXPECT_GT(Pos(girl).y, stepTop + 0.3f);
        EXPECT_FALSE(girl->IsFacingRight());
    }

    Vector3 ledgeEdge;  // the ledge's east edge over the pit: its grab point
    float stepTop = 0.0f;
    float waterSurface = 0.0f;
    float pitWestWall = 0.0f;
};

TEST_F(DemoLedgeWaterTest, TheGirlCatchesTheLedgeFromAJumpAndClimbsUp) {
    CatchTheLedge();
    // Toward the face climbs her up onto the ledge.
    Stick(-1.0f);
    ASSERT_TRUE(StepUntil([&] { return State(girl) == 25; }, 60)) << Name(State(girl));
    Stick(0.0f);
    ASSERT_TRUE(StepUntil([&] { return State(girl) == 0 && !girl->airborneFlag; }, 180)) << Name(State(girl));
    Step(10);
    EXPECT_LT(Pos(girl).x, ledgeEdge.x - 0.1f) << "on top of the ledge";
    EXPECT_NEAR(Pos(girl).y, ledgeEdge.y, 0.1f);
    EXPECT_FALSE(girl->isOnLedge);
    // She walks on as before.
    const float from = Pos(girl).x;
    Stick(-1.0f);
    Step(40);
    Stick(0.0f);
    EXPECT_LT(Pos(girl).x, from - 0.5f);
    ExpectNoFaults();
}

TEST_F(DemoLedgeWaterTest, TheGirlDropsFromTheLedgeOntoTheStepAndCatchesItAgain) {
    CatchTheLedge();
    Stick(0.0f, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return State(girl) == 5; }, 30)) << Name(State(girl));
    Stick(0.0f);
    ASSERT_TRUE(StepUntil([&] { return State(girl) == 0 && !girl->airborneFlag; }, 180)) << Name(State(girl));
    Step(40);
    EXPECT_NEAR(Pos(girl).y, stepTop, 0.1f) << "back on the step";
    EXPECT_FALSE(girl->isOnLedge);
    // Once settled she catches it again.
    Jump();
    EXPECT_TRUE(StepUntil([&] { return State(girl) == 17; }, 120)) << Name(State(girl));
    ExpectNoFaults();
}

TEST_F(DemoLedgeWaterTest, TheFoxFloatsInThePondDivesSwimsAlongTheFloorToTheWallAndSurfaces) {
    PlayTheFox();
    // Off the step into the water.
    Place(fox, Pond("Shore") + Vector3(0, 0.05f, 0), true);
    Stick(1.0f);
    ASSERT_TRUE(StepUntil([&] { return State(fox) == 28; }, 240)) << Name(State(fox)) << " at " << Pos(fox).y;
    Stick(0.0f);
    Step(120);
    // Floating: its float point at the surface, still there a moment later.
    EXPECT_EQ(State(fox), 28) << Name(State(fox));
    EXPECT_NEAR(Pos(fox).y + kFloatPoint, waterSurface, 0.1f);
    EXPECT_FALSE(fox->IsUnderwater());

    // Stick down dives.
    Stick(0.0f, -1.0f);
    ASSERT_TRUE(StepUntil([&] { return State(fox) == 31; }, 30)) << Name(State(fox));
    Step(90);
    EXPECT_TRUE(fox->IsUnderwater());
    EXPECT_LT(Pos(fox).y, waterSurface - 0.6f) << "under water";
    // Down and west: it slides along the floor to the west wall, where it stops.
    Stick(-1.0f, -0.3f);
    Step(240);
    EXPECT_EQ(State(fox), 31) << Name(State(fox));
    EXPECT_LT(Pos(fox).y, waterSurface - 1.0f) << "along the floor";
    EXPECT_LT(Pos(fox).x, pitWestWall + 0.8f) << "at the wall";
    EXPECT_GT(Pos(fox).x, pitWestWall) << "not through it";

    // Up: it surfaces and floats again.
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return State(fox) == 28; }, 240)) << Name(State(fox)) << " at " << Pos(fox).y;
    Stick(0.0f);
    Step(90);
    EXPECT_FALSE(fox->IsUnderwater());
    EXPECT_NEAR(Pos(fox).y + kFloatPoint, waterSurface, 0.15f);
    ExpectNoFaults();
}

TEST_F(DemoLedgeWaterTest, AStrongGustStaggersTheRunningGirl) {
    // Running east from the post into the gust between it and the ditch.
    Place(girl, demotest::Place("East Ground Area/Gust Run Start"), true);
    Stick(1.0f);
    std::string visited;
    const bool staggered = StepUntil([&] {
        const int s = State(girl);
        if (visited.empty() || visited.rfind(Name(s)) != visited.size() - Name(s).size()) visited += " " + Name(s);
        return s == 39 || s == 40;
    }, 120);
    Stick(0.0f);
    ASSERT_TRUE(staggered) << visited;
    // From behind (it blows toward +x, the way she runs).
    EXPECT_EQ(State(girl), 40);
    EXPECT_TRUE(StepUntil([&] { return State(girl) == 0; }, 120)) << Name(State(girl));
    ExpectNoFaults();
}

TEST_F(DemoLedgeWaterTest, TheWeakWindOnTheFarGroundStaggersNobodyAndAnEmptyGustLeavesItWhole) {
    // Running into the far ground's wind: slowed, never thrown.
    Place(girl, Vector3(19.5f, kFarGroundTop + 0.05f, 0), false);
    Stick(-1.0f);
    for (int i = 0; i < 150; ++i) {
        Step();
        ASSERT_NE(State(girl), 39) << "frame " << i;
        ASSERT_NE(State(girl), 40) << "frame " << i;
    }
    Stick(0.0f);
    // The strong gust is empty meanwhile, and its calm does not halve the wind here.
    EXPECT_GT(WindManager::get_GlobalWindScalar(), 0.3f);
    ExpectNoFaults();
}

}  // namespace
