// The follow camera's rail modes, its character modes and its free pair framing.
#include "game/presentation/camera/FollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "game/core/VelocityTracker.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraUtilities.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/triggers/CurveMoveTrigger.h"
#include "game/presentation/camera/CameraRigSupport.h"

namespace {

using namespace game;

// The rig's camera, 60 degrees on a 16:9 screen, driven by a follow camera alone.
class FollowCameraTest : public camtest::CameraRigTest {
protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        Object::DestroyImmediate(framing);
        camera->set_fieldOfView(60.0f);
        follow = rig->AddComponent<FollowCamera>();
        Put(girl, 2.0f, 1.0f, false);
        Put(fox, -30.0f, 1.0f, false);
    }
    // A straight rail along x at depth z, linked to the camera.
    void LayRail(float z) {
        const Ref<GameObject> go = GameObject::Create("Rail");
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        for (float x : {-60.0f, -20.0f, 20.0f, 60.0f}) {
            const Ref<GameObject> node = GameObject::Create("Node");
            node->transform()->set_position(Vector3(x, 0.0f, z));
            path->nodes.push_back(node->transform());
        }
        follow->Rail = go->AddComponent<BezierPathLink>();
        follow->Rail->set_Path(path);
        rail = path;
    }
    // Rates that take the whole way in a frame.
    void Snappy() { follow->FollowRates = Vector3(1e4f, 1e4f, 1e4f); }
    Vector3 At() const { return rig->transform()->position(); }
    float ScreenFraction(const camtest::Character& c) const {
        return camera->WorldToScreenPoint(c.go->transform()->position()).x / static_cast<float>(Screen::width());
    }

    Ref<FollowCamera> follow;
    Ref<BezierPath> rail;
};

// The marker on the first node of the segment that the path last remembered sets the look-at
// switch: mode 0 keeps it (and pitches toward the character), mode 1 undoes it by the frame's end.
TEST_F(FollowCameraTest, ANodeMarkerOfTheRememberedSegmentSetsTheLookAtSwitch) {
    LayRail(-10.0f);
    Snappy();
    follow->RotationRate = 1e4f;
    follow->Offset = Vector3(0.0f, 3.0f, 0.0f);
    rail->nodes[0]->gameObject()->AddComponent<CameraPathNodeMarker>()->LookAtCharacter = true;
    Step();
    EXPECT_FALSE(follow->LookAtCharacter) << "no segment remembered yet";
    rail->EvaluateAtX(true, 0.0f);
    Step();
    EXPECT_TRUE(follow->LookAtCharacter);
    EXPECT_FALSE(follow->SavedLookAtCharacter);
    EXPECT_LT(rig->transform()->forward().y, -0.05f) << "pitched down toward her";
    EXPECT_NEAR(rig->transform()->forward().x, 0.0f, 1e-4f);
    follow->RestoreLookAtCharacter();
    follow->Mode = FollowCameraMode::RailFramePair;
    Step();
    EXPECT_FALSE(follow->LookAtCharacter) << "mode 1 keeps the override within the frame";
}

TEST_F(FollowCameraTest, RailFollowTakesTheOffsetEntriesOfTheActiveCharacterAndTheRailsDepth) {
    LayRail(-10.0f);
    Snappy();
    struct Case {
        const char* name;
        std::vector<FollowCamera::CharacterOffset> entries;
        float y, z;
    };
    const Case cases[] = {
        {"no entries: the default offset", {}, 2.0f, -10.0f},
        {"two entries for the girl add up", {{5, Vector3(0, 2, -3)}, {5, Vector3(9, 0.5f, -1)}}, 3.5f, -14.0f},
        {"entries only for the fox: the default", {{6, Vector3(0, 5, -7)}}, 2.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follow->CharacterOffsets = c.entries;
        Step(2);
        EXPECT_NEAR(At().y, c.y, 1e-4f);
        EXPECT_NEAR(At().z, c.z, 1e-4f);
    }
}

// With the default anchor a character facing +x stands at 35 percent of the screen width, one
// facing -x at 65 percent.
TEST_F(FollowCameraTest, RailFollowLeadsTheActiveCharacterInItsFacing) {
    LayRail(-10.0f);
    Snappy();
    for (const auto& [yaw, fraction] : {std::pair{90.0f, 0.35f}, std::pair{-90.0f, 0.65f}}) {
        SCOPED_TRACE(yaw);
        girl.go->transform()->set_rotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        Step(3);
        EXPECT_NEAR(ScreenFraction(girl), fraction, 2e-3f);
        EXPECT_NEAR(Quaternion::Angle(rig->transform()->rotation(), Quaternion::identity), 0.0f, 1e-3f);
    }
}

// A point at distance 0 pulls x and y by its weight there (z stays the rail's); AttractX and
// AttractY pull their axis a second time by the same weight.
TEST_F(FollowCameraTest, ATargetPointAtTheCharacterPullsXAndYOnceOrTwice) {
    LayRail(-10.0f);
    Snappy();
    girl.go->transform()->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Step(3);
    const Vector3 free = At();
    const Vector3 aim(12.0f, 6.0f, 3.0f);
    const Ref<GameObject> go = GameObject::Create("Point");
    go->transform()->set_position(girl.go->transform()->position());
    const Ref<GameObject> aimObject = GameObject::Create("Aim");
    aimObject->transform()->set_position(aim);
    const Ref<RegisteredTargetPoint> point = go->AddComponent<RegisteredTargetPoint>();
    point->target = aimObject->transform();
    struct Case {
        const char* name;
        AnimationCurve curve;
        bool attractX, attractY;
        float kx, ky;
    };
    const AnimationCurve half = AnimationCurve::Linear(0, 0.5f, 1, 0.5f);
    const Case cases[] = {
        {"the default curve: all the way", AnimationCurve::Linear(0, 0, 1, 1), false, false, 1.0f, 1.0f},
        {"half, once", half, false, false, 0.5f, 0.5f},
        {"half, x twice", half, true, false, 0.75f, 0.5f},
        {"half, both twice", half, true, true, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point->weightCurve = c.curve;
        point->AttractX = c.attractX;
        point->AttractY = c.attractY;
        Step();
        EXPECT_NEAR(At().x, Mathf::Lerp(free.x, aim.x, c.kx), 1e-3f);
        EXPECT_NEAR(At().y, Mathf::Lerp(free.y, aim.y, c.ky), 1e-3f);
        EXPECT_NEAR(At().z, -10.0f, 1e-4f);
    }
}

// Mode 1 pulls back to fit both characters only with FitBoth, by at most 6 and forward by at
// most 2.
TEST_F(FollowCameraTest, RailFramePairPullsBackOnlyWithFitBothWithinItsClamp) {
    LayRail(-10.0f);
    Snappy();
    follow->Mode = FollowCameraMode::RailFramePair;
    struct Case {
        bool fit;
        float half;
        float z;
    };
    for (const Case c : {Case{false, 30.0f, -10.0f}, Case{false, 0.1f, -10.0f}, Case{true, 30.0f, -16.0f}, Case{true, 0.1f, -8.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.fit << " " << c.half);
        follow->FitBoth = c.fit;
        Put(girl, -c.half, 1.0f, false);
        Put(fox, c.half, 1.0f, false);
        Step(4);
        EXPECT_NEAR(At().z, c.z, 1e-3f);
        EXPECT_NEAR(At().x, 0.0f, 1e-3f);
    }
}

TEST_F(FollowCameraTest, TheCharacterModesStandThePathTrackersDepthInFrontOrOnTheCharacter) {
    Snappy();
    follow->Mode = FollowCameraMode::FollowFox;
    Step();
    EXPECT_LT(Vector3::Distance(At(), fox.go->transform()->position()), 1e-3f) << "no tracker: onto the character";
    GameObject::Create("Tracker")->AddComponent<PathTrackingCamera>()->depth = 7.0f;
    follow->Mode = FollowCameraMode::FollowGirl;
    Step();
    EXPECT_LT(Vector3::Distance(At(), Vector3(2.0f, 1.5f, -7.0f)), 1e-3f);
    follow->Mode = static_cast<FollowCameraMode>(5);
    Put(girl, 9.0f, 1.0f, false);
    Step();
    EXPECT_LT(Vector3::Distance(At(), Vector3(2.0f, 1.5f, -7.0f)), 1e-3f) << "an unknown mode stands still";
    follow->RestoreMode();
    EXPECT_EQ(follow->Mode, FollowCameraMode::FollowFox) << "the mode it started in";
}

// ---- mode 4 ----

class FramePairTest : public FollowCameraTest {
protected:
    void SetUp() override {
        FollowCameraTest::SetUp();
        follow->Mode = FollowCameraMode::FramePair;
        girl.go->AddComponent<VelocityTracker>();
        fox.go->AddComponent<VelocityTracker>();
    }
    // Walks the girl at vx for the frames.
    void Walk(float vx, int frames) {
        for (int i = 0; i < frames; ++i) {
            const Vector3 p = girl.go->transform()->position();
            girl.go->transform()->set_position(p + Vector3(vx * kDt, 0.0f, 0.0f));
            Step();
        }
    }
};

TEST_F(FramePairTest, OneCharacterSettlesAtItsDistanceApproachedAtDtOverTheSmoothing) {
    Object::DestroyImmediate(fox.go);
    const float single = 2.25f / std::tan(30.0f * 0.017453292f);
    ASSERT_NEAR(single, 3.8971143f, 1e-5f);
    Step();
    EXPECT_NEAR(follow->get_SmoothedDistance(), single * kDt / 1.5f, 1e-5f);
    EXPECT_FALSE(follow->get_FramingLimitReached());
    Step(1500);
    EXPECT_NEAR(follow->get_SmoothedDistance(), 3.8971143f, 1e-4f);
}

TEST_F(FramePairTest, NoLeadWhileTheCharacterMovesSlowerThanADeadZone) {
    Object::DestroyImmediate(fox.go);
    Walk(0.05f, 30);
    EXPECT_EQ(follow->SmoothedVelocity.x, 0.0f);
    Walk(2.0f, 30);
    EXPECT_GT(follow->SmoothedVelocity.x, 0.5f);
}

TEST_F(FramePairTest, CharactersTwentyApartLockXAtTheirMidpointAndStopTheLead) {
    Put(girl, 0.0f, 1.0f, false);
    Put(fox, 20.0f, 1.0f, false);
    Step(2);
    EXPECT_NEAR(follow->get_LockedX(), 10.0f, 1e-4f);
    EXPECT_TRUE(follow->get_FramingLimitReached());
    Walk(2.0f, 5);
    EXPECT_EQ(follow->SmoothedVelocity.x, 0.0f) << "locked: no lead";
}

// Locked and out past the left margin, left of the partner: one pair, horizontal, (-1, 0) for
// the active character and (1, 0) for the other; back inside: the clearing pair, once. Past the
// right margin, right of the partner: vertical, (1, 0) and (-1, 0).
TEST_F(FramePairTest, TheEdgeEventPairsAndOneClearingPair) {
    Put(girl, 0.0f, 1.0f, false);
    Put(fox, 20.0f, 1.0f, false);
    Step();
    follow->SnapFramePair();
    Step(5);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].character, "Girl");
    EXPECT_EQ(edges[0].direction, Vector2(-1, 0));
    EXPECT_TRUE(edges[0].horizontal);
    EXPECT_FALSE(edges[0].vertical);
    EXPECT_EQ(edges[1].character, "Fox");
    EXPECT_EQ(edges[1].direction, Vector2(1, 0));
    EXPECT_TRUE(edges[1].horizontal);
    edges.clear();

    Put(girl, 9.0f, 1.0f, false);
    Step(5);
    ASSERT_EQ(edges.size(), 2u) << "one clearing pair";
    for (const camtest::EdgeEvent& e : edges) {
        EXPECT_EQ(e.direction, Vector2(0, 0));
        EXPECT_FALSE(e.horizontal || e.vertical);
    }
    EXPECT_EQ(edges[0].character, "Girl");
    edges.clear();

    Put(girl, 20.0f, 1.0f, false);
    Put(fox, 0.0f, 1.0f, false);
    Step(5);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].character, "Girl");
    EXPECT_EQ(edges[0].direction, Vector2(1, 0));
    EXPECT_TRUE(edges[0].vertical);
    EXPECT_FALSE(edges[0].horizontal);
    EXPECT_EQ(edges[1].direction, Vector2(-1, 0));
    EXPECT_TRUE(edges[1].vertical);
}

// Compute-only: the pose step leaves the camera where it was and stores the pose it computed;
// the edge test of a locked pair still places the avatar camera.
TEST_F(FramePairTest, ComputeOnlyStoresThePoseAndLeavesTheCamera) {
    follow->set_ComputeOnly(true);
    Object::DestroyImmediate(fox.go);
    const Vector3 before = At();
    Step(10);
    EXPECT_EQ(At(), before);
    EXPECT_GT(Vector3::Distance(follow->get_ComputedPosition(), before), 1.0f);
    follow->set_ComputeOnly(false);
    Step();
    EXPECT_LT(Vector3::Distance(At(), follow->get_ComputedPosition()), 1e-5f);

    follow->set_ComputeOnly(true);
    fox = MakeCharacter(CharacterId::Fox, "Fox");
    fox.go->AddComponent<VelocityTracker>();
    Put(girl, 0.0f, 1.0f, false);
    Put(fox, 20.0f, 1.0f, false);
    Step(2);
    const float most = 3.75f / std::tan(30.0f * 0.017453292f);
    EXPECT_NEAR(At().x, follow->get_LockedX(), 1e-4f);
    EXPECT_NEAR(At().z, 0.0f - most, 1e-4f);
    EXPECT_GT(Vector3::Distance(follow->get_ComputedPosition(), At()), 0.5f);
}

// A snap frames the pair at once and starts from the end values of the curve volume that ends
// last west of them (not one further west, not one around or east of them).
TEST_F(FramePairTest, ASnapFramesAtOnceFromTheLastCurveVolumePassed) {
    Put(girl, 0.0f, 1.0f, false);
    Put(fox, 1.0f, 1.0f, false);
    const auto volume = [](float x, float endY) {
        const Ref<GameObject> go = GameObject::Create("Curve Volume");
        go->transform()->set_position(Vector3(x, 1.0f, 0.0f));
        go->AddComponent<BoxCollider>()->set_isTrigger(true);
        const Ref<CurveMoveTrigger> curves = go->AddComponent<CurveMoveTrigger>();
        curves->offsetCurveAY = AnimationCurve::Linear(0, 0, 1, endY);
        curves->offsetCurveCX = AnimationCurve::Linear(0, 0, 1, -endY);
        return curves;
    };
    volume(-10.0f, 5.0f);
    volume(-3.0f, 2.0f);
    volume(0.5f, 7.0f);
    volume(6.0f, 9.0f);
    Step();
    follow->SnapFramePair();
    EXPECT_EQ(follow->PositionOffset, Vector3(0, 2, 0));
    EXPECT_EQ(follow->LookOffset, Vector3(-2, 0, 0));
    EXPECT_EQ(follow->get_LockedX(), 0.0f);
    const float single = 2.25f / std::tan(30.0f * 0.017453292f);
    EXPECT_NEAR(follow->get_SmoothedDistance(), single, 0.05f) << "at the framing distance at once";
}

}  // namespace
