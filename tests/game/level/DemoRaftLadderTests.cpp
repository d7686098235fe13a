// The demo's way down to the raft and back, played with the pad alone: from the far ground the
// girl climbs down the raft ladder on the shelf's west face onto the raft moored at its west
// stop, pulls it east to the far stop riding it, pushes it back and climbs from its deck up the
// ladder onto the far ground again, never falling, while the fox waits up there; the picture
// shows her on the rungs, the ladder and the raft where it went. The lift swinging beside the
// ladder's top never reaches into her while she climbs there (a climb ignores collisions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DemoPairSupport.h"
#include "GirlStateNames.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/girl/SharedCharacterStates.h"
#include "engine/physics/Collider.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/AlignZoneTrigger.h"

using namespace engine;
using namespace game;

namespace {

using H = HumanoidAnimController;

constexpr int kWidth = 320, kHeight = 180;
constexpr int kInteractButton = 2;  // pad X
constexpr float kFarGroundTop = 0.5f;
constexpr float kShelfFace = 14.5f;  // the far ground's west face, over the pond
constexpr float kDeckTop = -3.375f;
constexpr float kRaftHalfLength = 0.7f;
constexpr float kStopHalfWidth = 0.2f;
constexpr float kGirlHeight = 1.3f;

class DemoRaftLadderTest : public demotest::DemoPairTest {
protected:
    void SetUp() override {
        DemoPairTest::SetUp();
        if (HasFatalFailure()) return;
        const Ref<GameObject> raftObject = GameObject::Find("Raft");
        ASSERT_TRUE(raftObject);
        raft = raftObject->GetComponent<TraversalSegment>();
        ASSERT_TRUE(raft);
        ladderLine = Pond("Raft Ladder Middle/Raft Ladder Middle Target").x;
    }
    static Vector3 Pond(const std::string& name) { return demotest::Place("Pond Area/" + name); }
    void Stick(float x, float y = 0.0f) {
        input->SetJoystickAxis(1, 0, x);
        input->SetJoystickAxis(1, 1, -y);  // the pad's y axis points down
    }
    Vector3 Pos() const { return girl->transform()->position(); }
    float RaftX() const { return raft->transform()->position().x; }
    std::string StateName() const { return demotest::GirlStateName(*girl); }
    // Steps until `done`, keeping every state she went through (for the messages and the checks).
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        return StepUntil([&] {
            const std::string s = StateName();
            if (visited.empty() || visited.back() != s) visited.push_back(s);
            return done();
        }, maxFrames);
    }
    bool Went(const char* state) const { return std::find(visited.begin(), visited.end(), state) != visited.end(); }
    std::string Visited() const {
        std::string out;
        for (const std::string& s : visited) out += " " + s;
        return out;
    }
    // Holding interact, the stick pushes or pulls the raft for 40 frames, then both let go.
    void Drive(float stick) {
        Stick(stick);
        input->PressJoystickButton(1, kInteractButton);
        Step(40);
        input->ReleaseJoystickButton(1, kInteractButton);
        Stick(0.0f);
    }
    // The pixels of the main camera's picture inside a world box that change when these
    // renderers are not drawn: where the picture shows what they draw.
    static int PaintedIn(const std::vector<Ref<Renderer>>& renderers, Vector3 lo, Vector3 hi) {
        const SideView::Image with = SideView::Render(kWidth, kHeight);
        for (const Ref<Renderer>& r : renderers) r->set_enabled(false);
        const SideView::Image without = SideView::Render(kWidth, kHeight);
        for (const Ref<Renderer>& r : renderers) r->set_enabled(true);
        const Ref<Camera> camera = Camera::main();
        const Vector3 a = camera->WorldToViewportPoint(lo), b = camera->WorldToViewportPoint(hi);
        int n = 0;
        for (int py = int((1 - std::max(a.y, b.y)) * kHeight); py <= int((1 - std::min(a.y, b.y)) * kHeight); ++py)
            for (int px = int(std::min(a.x, b.x) * kWidth); px <= int(std::max(a.x, b.x) * kWidth); ++px) {
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                const Color32 p = with.GetPixel(px, py), q = without.GetPixel(px, py);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            }
        return n;
    }
    static std::vector<Ref<Renderer>> RenderersOf(const Ref<GameObject>& go) { return go->GetComponentsInChildren<Renderer>(); }
    int RaftPaintedAt(float x0, float x1) const {
        const float y = raft->transform()->position().y;
        return PaintedIn(RenderersOf(raft->gameObject()), Vector3(std::min(x0, x1), y - 0.12f, 0), Vector3(std::max(x0, x1), y + 0.12f, 0));
    }

    Ref<TraversalSegment> raft;
    float ladderLine = 0.0f;
    std::vector<std::string> visited;
};

}  // namespace

TEST_F(DemoRaftLadderTest, TheGirlClimbsDownToTheRaftRidesItAndClimbsBackUpOntoTheFarGround) {
    // On the far ground east of its west edge, facing west, the fox behind her; the raft lies
    // at its west stop.
    PlaceCharacter(girl->gameObject(), Vector3(15.4f, kFarGroundTop + 0.05f, 0));
    girl->SetFacing(1);
    PlaceCharacter(fox->gameObject(), Vector3(16.2f, kFarGroundTop + 0.05f, 0));
    Step(60);
    const Ref<HealthPool> health = CharacterLookup::GetHealthPool();
    ASSERT_TRUE(health);
    const float healthBefore = health->Value();
    const float moored = RaftX();
    EXPECT_NEAR(moored, Pond("Raft Spot").x, 1e-3f);

    // Up to the edge, then down takes her onto the ladder.
    Stick(-0.5f);
    ASSERT_TRUE(PlayUntil([&] { return Pos().x < 15.05f; }, 120)) << Visited() << " at " << Pos().x;
    Stick(0.0f, -0.6f);
    ASSERT_TRUE(PlayUntil([&] { return StateName() == "ClimbDown" && Pos().y < -1.0f; }, 240)) << Visited() << " at " << Pos().y;
    EXPECT_NEAR(Pos().x, ladderLine, 0.05f) << "on the rungs, off the shelf's face";
    EXPECT_LT(Pos().x, kShelfFace) << "outside the rock";
    // The picture shows her there, and the ladder behind her.
    const Vector3 at = Pos();
    EXPECT_GT(PaintedIn(RenderersOf(girl->gameObject()), at - Vector3(0.3f, 0, 0), at + Vector3(0.3f, kGirlHeight, 0)), 30)
        << "drawn on the rungs";
    EXPECT_GT(PaintedIn(RenderersOf(GameObject::Find("/Pond Area/Raft Ladder")), Vector3(ladderLine - 0.3f, at.y - 1.0f, 0),
                        Vector3(ladderLine + 0.3f, at.y - 0.2f, 0)),
              10)
        << "the ladder below her feet";
    demotest::DumpPicture("raft-ladder-down", SideView::Render(kWidth, kHeight));

    // At its foot she steps off onto the raft's deck, standing on it as her segment.
    ASSERT_TRUE(PlayUntil([&] { return girl->get_CurrentTraversal() == raft && !girl->IsAligning(); }, 300)) << Visited();
    Stick(0.0f);
    ASSERT_TRUE(PlayUntil([&] { return StateName() == "SegmentIdle"; }, 60)) << Visited();
    EXPECT_NEAR(Pos().y, kDeckTop, 0.1f) << "on the deck";
    EXPECT_NEAR(raft->get_Load(), 1.0f, 1e-4f);
    EXPECT_FALSE(girl->IsFacingRight()) << "facing the ladder, as she climbed";
    const float offset = Pos().x - RaftX();
    EXPECT_GT(offset, -kRaftHalfLength) << "on the deck";

    // Facing west, the stick ahead of her pulls the raft east: she rides it to the east stop.
    const float west = RaftX() - kRaftHalfLength;
    EXPECT_GT(RaftPaintedAt(west, west + 0.3f), 10) << "drawn at its west stop";
    Drive(-1.0f);
    EXPECT_GT(raft->get_Speed(), 0.3f) << "pulled east";
    ASSERT_TRUE(PlayUntil([&] { return raft->get_Speed() == 0.0f; }, 60 * 6)) << RaftX();
    EXPECT_TRUE(raft->get_EndABlocked()) << "at the east stop";
    EXPECT_NEAR(RaftX() + kRaftHalfLength, Pond("Raft East Stop").x - kStopHalfWidth, 0.1f);
    EXPECT_NEAR(Pos().x - RaftX(), offset, 0.15f) << "she rode along";
    EXPECT_NEAR(Pos().y, kDeckTop, 0.1f);
    const float east = RaftX() + kRaftHalfLength;
    EXPECT_GT(RaftPaintedAt(east, east - 0.3f), 10) << "drawn at the east stop";
    EXPECT_EQ(RaftPaintedAt(west, west + 0.3f), 0) << "and gone from the ladder's foot";
    demotest::DumpPicture("raft-ladder-east", SideView::Render(kWidth, kHeight));

    // The stick behind her pushes it the way she faces, back to the west stop under the ladder.
    Drive(1.0f);
    EXPECT_LT(raft->get_Speed(), -0.3f) << "pushed west";
    ASSERT_TRUE(PlayUntil([&] { return raft->get_Speed() == 0.0f; }, 60 * 6)) << RaftX();
    EXPECT_TRUE(raft->get_EndBBlocked()) << "at the west stop";
    EXPECT_NEAR(RaftX() - kRaftHalfLength, Pond("Raft West Stop").x + kStopHalfWidth, 0.1f);
    Step(30);

    // Up from the deck: onto the ladder, up its line and off onto the far ground.
    Stick(0.0f, 1.0f);
    ASSERT_TRUE(PlayUntil([&] { return StateName() == "ClimbUp" && Pos().y > -2.0f; }, 240)) << Visited() << " at " << Pos().y;
    EXPECT_EQ(girl->get_CurrentTraversal(), nullptr) << "off the raft";
    EXPECT_NEAR(raft->get_Load(), 0.0f, 1e-4f);
    EXPECT_NEAR(Pos().x, ladderLine, 0.05f);
    ASSERT_TRUE(PlayUntil([&] { return StateName() == "ClimbGetOff"; }, 360)) << Visited() << " at " << Pos().y;
    Stick(0.0f);
    ASSERT_TRUE(PlayUntil([&] { return !girl->IsAligning(); }, 120)) << Visited();
    Step(30);
    EXPECT_NEAR(Pos().y, kFarGroundTop, 0.1f) << "on the far ground";
    EXPECT_GT(Pos().x, kShelfFace) << "over the edge";
    demotest::DumpPicture("raft-ladder-up", SideView::Render(kWidth, kHeight));

    // Never in the air nor hurt on the way; the fox waited on the far ground.
    for (const char* fall : {"Airborne", "LedgeDrop", "LandHard", "Recover"}) EXPECT_FALSE(Went(fall)) << fall << ":" << Visited();
    EXPECT_GE(health->Value(), healthBefore);
    EXPECT_NEAR(fox->transform()->position().y, kFarGroundTop, 0.1f) << "the fox stayed up";
    EXPECT_GT(fox->transform()->position().x, kShelfFace);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
}

// The girl on the ladder's top rungs, held there while the lift swings to its east end and back
// and then climbing off onto the far ground: the lift's floor never reaches into her, on either
// of its routes. How deep they overlap is read from the two colliders, her capsule and its box.
TEST_F(DemoRaftLadderTest, TheLiftsFloorNeverReachesIntoTheGirlClimbingTheLaddersTop) {
    const Ref<GameObject> lift = GameObject::Find("Lift"), platform = GameObject::Find("Lift Platform");
    ASSERT_TRUE(lift && platform);
    const Ref<Collider> floor = platform->GetComponent<BoxCollider>(), body = girl->GetComponent<CapsuleCollider>();
    const Ref<BezierPathLink> link = lift->GetComponent<BezierPathLink>();
    ASSERT_TRUE(floor && body && link);
    const auto depth = [&] {
        const Bounds a = floor->bounds(), b = body->bounds();
        const float x = std::min(a.max().x, b.max().x) - std::max(a.min().x, b.min().x);
        const float y = std::min(a.max().y, b.max().y) - std::max(a.min().y, b.min().y);
        return std::min(x, y);
    };
    for (const char* route : {"Lift Route Level", "Lift Route Up"}) {
        SCOPED_TRACE(route);
        const Ref<GameObject> path = GameObject::Find(route);
        ASSERT_TRUE(path);
        link->set_Path(path->GetComponent<BezierPath>());
        PlaceCharacter(girl->gameObject(), Vector3(15.4f, kFarGroundTop + 0.05f, 0));
        girl->SetFacing(1);
        PlaceCharacter(fox->gameObject(), Vector3(16.2f, kFarGroundTop + 0.05f, 0));
        Step(30);
        // Onto the ladder and down its top rungs, out of the ladder's top zone, her head just
        // above the floor's underside.
        Stick(-0.5f);
        ASSERT_TRUE(PlayUntil([&] { return Pos().x < 15.05f; }, 120)) << Visited();
        Stick(0.0f, -0.6f);
        float deepest = -1.0f, liftEast = -100.0f;
        const auto watch = [&] {
            deepest = std::max(deepest, depth());
            liftEast = std::max(liftEast, floor->bounds().max().x);
            return false;
        };
        ASSERT_TRUE(PlayUntil([&] { watch(); return Pos().y < -1.0f; }, 300)) << Visited() << " at " << Pos().y;
        EXPECT_NEAR(Pos().x, ladderLine, 0.05f) << "on the rungs";
        // Held there over a whole swing (6 s), then up and off onto the far ground.
        Stick(0.0f);
        PlayUntil(watch, 400);
        EXPECT_GT(liftEast, 13.9f) << "the lift swung to its east end";
        EXPECT_LT(Pos().y, -0.9f) << "still on the top rungs";
        Stick(0.0f, 1.0f);
        ASSERT_TRUE(PlayUntil([&] { watch(); return StateName() == "ClimbGetOff"; }, 360)) << Visited() << " at " << Pos().y;
        Stick(0.0f);
        ASSERT_TRUE(PlayUntil([&] { watch(); return !girl->IsAligning(); }, 120)) << Visited();
        EXPECT_GT(Pos().x, kShelfFace) << "off onto the far ground";
        EXPECT_LT(deepest, 0.0f) << "the lift's floor reached into her";
        visited.clear();
    }
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

// Both demo ladders got on from their tops: the girl climbs down only a rung or two, still
// inside the top's zone, and pushes up again: she climbs off onto the ground she came from, as
// she does from further down.
TEST_F(DemoRaftLadderTest, BackUpFromTheTopRungsStillInTheTopsZoneSheClimbsOffOntoTheGround) {
    struct Ladder {
        const char* name;
        const char* top;  // the ladder's top zone
        float start, edge, face, ground;
    };
    const Ladder ladders[] = {
        {"raft ladder", "/Pond Area/Raft Ladder Top", 15.4f, kShelfFace + 0.55f, kShelfFace, kFarGroundTop},
        {"loft ladder", "/Ladder Top", -25.1f, -25.45f, -26.0f, 5.5f},
    };
    const Ref<Collider> body = girl->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(body);
    for (const Ladder& l : ladders) {
        SCOPED_TRACE(l.name);
        const Ref<GameObject> top = GameObject::Find(l.top);
        ASSERT_TRUE(top);
        const Ref<Collider> zone = top->GetComponent<BoxCollider>();
        ASSERT_TRUE(zone);
        visited.clear();
        Stick(0.0f);
        PlaceCharacter(girl->gameObject(), Vector3(l.start, l.ground + 0.05f, 0));
        girl->SetFacing(1);
        PlaceCharacter(fox->gameObject(), Vector3(l.start + 0.4f, l.ground + 0.05f, 0));
        Step(60);
        Stick(-0.5f);
        ASSERT_TRUE(PlayUntil([&] { return Pos().x < l.edge; }, 120)) << Visited() << " at " << Pos().x;
        // Down a rung or two only: her body still reaches into the top's zone.
        Stick(0.0f, -0.6f);
        ASSERT_TRUE(PlayUntil([&] { return StateName() == "ClimbDown" && Pos().y < l.ground - 0.8f; }, 300))
            << Visited() << " at " << Pos().y;
        Stick(0.0f);
        Step(10);
        ASSERT_TRUE(zone->bounds().Intersects(body->bounds())) << "in the top's zone at " << Pos().y;
        // Up again: off the ladder onto the ground at its top.
        Stick(0.0f, 1.0f);
        ASSERT_TRUE(PlayUntil([&] { return StateName() == "ClimbGetOff"; }, 360)) << Visited() << " at " << Pos().y;
        Stick(0.0f);
        ASSERT_TRUE(PlayUntil([&] { return !girl->IsAligning(); }, 120)) << Visited();
        Step(30);
        EXPECT_NEAR(Pos().y, l.ground, 0.1f) << "on the ground at the top";
        EXPECT_GT(Pos().x, l.face) << "over the edge";
        for (const char* fall : {"Airborne", "LedgeDrop", "LandHard", "Recover"}) EXPECT_FALSE(Went(fall)) << fall << ":" << Visited();
    }
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}
