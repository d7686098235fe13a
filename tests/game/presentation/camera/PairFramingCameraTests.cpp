/*
 * Places a girl and a fox in front of the framing camera, runs frames and compares the resulting
 * pose with numbers worked out from the field of view. A test sets the camera's options, calls
 * StartAt to place the pair, may move them with Put, and reads the result after Step, since the
 * pose comes from running a frame. Limit paths, extra targets and target points are scene objects
 * built by the tests that need them. Screen-edge events gather in the fixture's edges list in the
 * order they were raised, so tests that count them look at that list as well as at the pose.
 */
#include "game/presentation/camera/PairFramingCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Layers.h"
#include "game/fx/UniqueObjectId.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraRigSupport.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using camtest::CameraRigTest;

// Tangent of 20 degrees, half the 40 degree vertical field of view. At distance d the view reaches
// d x this value up and down, and that times the aspect to either side.
constexpr float kTanHalf40 = 0.36397023f;

class PairFramingCameraTest : public CameraRigTest {
protected:
    // A straight limit path at height y and depth z, with its link.
    Ref<BezierPathLink> MakePath(const std::string& name, float y, float z) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        // The nodes run from x -100 to 100 at one height and depth, so the path gives the same y
        // and z wherever along x the camera stands.
        for (float x : {-100.0f, -33.0f, 33.0f, 100.0f}) {
            const Ref<GameObject> node = GameObject::Create(name + " node");
            node->transform()->set_position(Vector3(x, y, z));
            path->nodes.push_back(node->transform());
        }
        const Ref<BezierPathLink> link = go->AddComponent<BezierPathLink>();
        link->set_Path(path);
        return link;
    }
};

TEST_F(PairFramingCameraTest, FirstFrameAfterResetLandsOnTheMeasuredCentreAtTheRequiredDistance) {
    StartAt(-1.0f, 3.0f);
    const float midY = girl.motor->GetCapsuleMidpointWorld().y;
    Step();
    // Span 4 needs 4 / (16:9 x tan 20) = 6.18, below the minimum 1.5 x 4 x 0.5 / tan 20.
    const float minimum = 1.5f * 4.0f * 0.5f / kTanHalf40;
    EXPECT_NEAR(framing->get_Distance(), minimum, 1e-3f);
    const Vector3 p = rig->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, midY, 1e-5f);
    // The pair stands at z 0 and the camera looks along +z, so the distance appears as a negative
    // z: 3 / 0.36397 = 8.2424 gives -8.2424.
    EXPECT_NEAR(p.z, -minimum, 1e-3f);
    EXPECT_EQ(framing->get_CameraPosition(), p);
}

TEST_F(PairFramingCameraTest, RequiredDistanceAgainstNumbersWorkedByHand) {
    // At 16:9 span 8 gives 8 / (1.7778 x 0.36397) = 12.3636. Span 2 would give 3.09 and is raised
    // to the minimum 3 / 0.36397 = 8.2424; span 20 would give 30.91 and is cut to the maximum 6 /
    // 0.36397 = 16.4849. At 4:3 the results grow by 1.7778 / 1.3333 = 1.3333, limits included,
    // hence 21.9798.
    struct Case {
        float aspect, span, expected;
    } cases[] = {
        {16.0f / 9.0f, 2.0f, 8.2424f},   // the minimum width 4
        {16.0f / 9.0f, 8.0f, 12.3636f},  // the span itself
        {16.0f / 9.0f, 20.0f, 16.4849f}, // the maximum width 8
        // A narrower screen steps back by 16:9 over its aspect.
        {4.0f / 3.0f, 2.0f, 10.9899f},
        {4.0f / 3.0f, 8.0f, 16.4849f},
        {4.0f / 3.0f, 30.0f, 21.9798f},
    };
    StartAt(0.0f, 0.0f);
    for (const Case& k : cases) {
        camera->set_aspect(k.aspect);
        // Mirrored about x 0, so a case changes the span without moving the centre.
        Put(girl, -k.span * 0.5f, 1.0f);
        Put(fox, k.span * 0.5f, 1.0f);
        Step();
        EXPECT_NEAR(framing->RequiredDistance(), k.expected, 1e-3f) << k.aspect << " " << k.span;
    }
}

TEST_F(PairFramingCameraTest, FixedDistanceJumpsToTheCentreEveryFrame) {
    framing->fixedDistance = true;
    StartAt(-1.0f, 1.0f);
    // Both move 0.3 a frame and stay 2 apart. That span would fit at 8.2424, so standing at the
    // maximum distance shows that the span is ignored, and matching the centre's x in each frame
    // shows that nothing is eased.
    for (int i = 0; i < 10; ++i) {
        Put(girl, -1.0f + 0.3f * float(i), 1.0f);
        Put(fox, 1.0f + 0.3f * float(i), 1.0f);
        Step();
        const Vector3 centre = framing->get_TargetOffsets().frameCentre;
        const Vector3 p = rig->transform()->position();
        EXPECT_FLOAT_EQ(p.x, centre.x) << i;
        EXPECT_NEAR(p.z, centre.z - framing->get_MaximumDistance(), 1e-4f) << i;
    }
}

// A frame taller than the camera's reach: the camera steps back to V0 / 1.5 only while the active
// character's interaction is blocked or its controller asks for the vertical frame.
TEST_F(PairFramingCameraTest, ATallFrameStepsBackWhileTheActiveCharacterIsBlockedOrFramedVertically) {
    // One condition is enough: the last case allows interaction and still steps back, for the
    // vertical frame alone.
    struct Case {
        bool interactionAllowed, verticalFrame, stepsBack;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    // Both stand at x 0, so the width alone would ask for the minimum 8.2424. The height of 20
    // brings the distance up to this maximum, 16.4849, and no further unless one of the two
    // conditions holds.
    const float maximum = 1.5f * 8.0f * 0.5f / kTanHalf40;
    // The characters are 20 apart in height: 20 / 0.36397 = 54.95, and over 1.5 that is 36.63. The
    // view is then 26.67 high and the pair takes up three quarters of it.
    const float tall = 20.0f / kTanHalf40 / 1.5f;
    StartAt(0.0f, 0.0f);
    const Ref<CharacterAnimBase> active = manager->GetActiveCharacter()->GetComponent<CharacterAnimBase>();
    ASSERT_TRUE(active);
    for (const Case& k : cases) {
        active->InteractionAllowed = k.interactionAllowed;
        active->hangBlocked = k.verticalFrame;
        // Cleared for each case, so that a distance kept from an earlier tall frame cannot decide
        // this one.
        framing->verticalFitDistance = 0.0f;
        Put(girl, 0.0f, 1.0f);
        Put(fox, 0.0f, 21.0f);
        Step();
        EXPECT_NEAR(framing->RequiredDistance(), k.stepsBack ? tall : maximum, 1e-3f)
            << k.interactionAllowed << " " << k.verticalFrame;
    }
}

TEST_F(PairFramingCameraTest, LimitPathsKeepTheCameraBackAndAboveTheFloor) {
    struct Case {
        const char* name;
        bool near, floor, clampLook;
        float cameraY, cameraZ, lookY;  // NAN: as without paths
    } cases[] = {
        {"near path", true, false, true, 4.0f, -30.0f, NAN},
        {"floor path", false, true, true, 6.0f, NAN, 6.0f},
        {"floor path, look free", false, true, false, 6.0f, NAN, NAN},
    };
    // Without paths the camera would stand at z -8.2424 (span 2), level with the pair. The near
    // path lies further back, so the camera takes both its height and its depth while the look
    // point stays on the pair. The floor path lifts the camera to 6 and leaves its depth alone;
    // the look point rises with it only when clampLookToFloor is set.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both fields are written in each case, with an empty reference where no path is wanted,
        // so that the path of the case before does not stay in force.
        framing->nearLimitPath = k.near ? MakePath("Near", 4.0f, -30.0f) : Ref<BezierPathLink>();
        framing->floorPath = k.floor ? MakePath("Floor", 6.0f, 0.0f) : Ref<BezierPathLink>();
        framing->clampLookToFloor = k.clampLook;
        StartAt(-1.0f, 1.0f);
        Step();
        const Vector3 p = framing->get_CameraPosition();
        const float freeY = framing->get_BoxCentre().y;
        // NAN is unequal even to itself, so the free value has to be chosen with isnan; a
        // comparison with == would never pick it.
        EXPECT_NEAR(p.y, std::isnan(k.cameraY) ? freeY : k.cameraY, 1e-3f);
        EXPECT_NEAR(p.z, std::isnan(k.cameraZ) ? -framing->get_Distance() : k.cameraZ, 1e-3f);
        EXPECT_NEAR(framing->get_LookPoint().y, std::isnan(k.lookY) ? freeY : k.lookY, 1e-3f);
    }
}

TEST_F(PairFramingCameraTest, ComputeOnlyLeavesTheTransformWhileThePoseChanges) {
    StartAt(-1.0f, 1.0f);
    Step();
    framing->set_ComputeOnly(true);
    // An arbitrary pose away from the framed one, so that a single write to the transform shows up
    // in the exact comparisons below.
    rig->transform()->set_position(Vector3(50, 7, -3));
    rig->transform()->set_rotation(Quaternion::Euler(10, 20, 30));
    const Vector3 position = rig->transform()->position();
    const Quaternion rotation = rig->transform()->rotation();
    const Vector3 before = framing->get_CameraPosition();
    for (int i = 1; i <= 20; ++i) {
        Put(girl, -1.0f + 0.2f * float(i), 1.0f);
        Put(fox, 1.0f + 0.2f * float(i), 1.0f);
        Step();
        EXPECT_EQ(rig->transform()->position(), position) << i;
        EXPECT_EQ(rig->transform()->rotation(), rotation) << i;
    }
    // The centre of the pair has moved from x 0 to 4 by now. The margin of 0.5 asks only that the
    // computed pose followed, without fixing how fast.
    EXPECT_GT(framing->get_CameraPosition().x, before.x + 0.5f);
}

TEST_F(PairFramingCameraTest, LookOffsetsCountTwiceInTheAim) {
    StartAt(-1.0f, 1.0f);
    // The offsets lie on different axes and come in by different ways, so y tells about the first
    // and x about the second.
    const Vector3 volumeLook(0.0f, 1.0f, 0.0f), graphLook(0.5f, 0.0f, 0.0f);
    framing->get_TargetOffsets().lookA = volumeLook;
    framing->SetScriptedOffsets(Vector3(), Vector3(), graphLook);
    Step();
    const Vector3 stored = framing->get_LookPoint();
    EXPECT_NEAR(stored.y, framing->get_BoxCentre().y + 1.0f, 1e-4f) << "once in the stored look point";
    EXPECT_NEAR(stored.x, framing->get_BoxCentre().x + 0.5f, 1e-4f);
    // The stored point already holds both offsets and the aim adds them again: with the box centre
    // at (0, h) the look point is stored at (0.5, h + 1), while the camera turns towards (1, h +
    // 2).
    const Vector3 aim = (stored + volumeLook + graphLook - framing->get_CameraPosition()).normalized();
    const Vector3 forward = rig->transform()->forward();
    EXPECT_NEAR(forward.x, aim.x, 1e-4f);
    EXPECT_NEAR(forward.y, aim.y, 1e-4f);
    EXPECT_NEAR(forward.z, aim.z, 1e-4f);
}

TEST_F(PairFramingCameraTest, LimitPathsAreFoundAgainByIdElseByTag) {
    const Ref<BezierPathLink> near = MakePath("Near", 4.0f, -30.0f);
    // The near path gets an id and no tag, the floor path a tag and no id, so each is found again
    // by a different way.
    const Ref<UniqueObjectId> id = near->gameObject()->AddComponent<UniqueObjectId>();
    framing->nearLimitPath = near;
    Tags::AddTag(PairFramingCamera::kFloorPathTag);
    const Ref<BezierPathLink> floor = MakePath("Floor", 6.0f, 0.0f);
    floor->gameObject()->set_tag(PairFramingCamera::kFloorPathTag);
    StartAt(-1.0f, 1.0f);
    ASSERT_FALSE(framing->nearLimitPathId.empty()) << "the id is made at the start";
    CheckpointRestoreClone::Register(id);
    // Emptying both references leaves ResetState just the id and the tag to go by.
    framing->nearLimitPath = Ref<BezierPathLink>();
    framing->floorPath = Ref<BezierPathLink>();
    framing->ResetState();
    EXPECT_TRUE(framing->nearLimitPath.SameHandle(near)) << "by its id";
    EXPECT_TRUE(framing->floorPath.SameHandle(floor)) << "by its tag";

    Object::DestroyImmediate(near->gameObject());
    framing->ResetState();
    EXPECT_FALSE(framing->nearLimitPath) << "gone: not used";
    // Nothing is checked afterwards: the frame itself has to run through with the near path gone.
    Step();
}

// ---- screen-edge holds ----

TEST_F(PairFramingCameraTest, PinnedCharacterHoldsTheCameraThenItBlendsBack) {
    // A post on the left widens the frame so that only the girl reaches the right edge; then the
    // post moves left, and the frame centre with it.
    const Ref<GameObject> post = GameObject::Create("Post");
    // The targets run from -12 to 7, so the centre lies near -2.5. At the maximum distance 16.4849
    // the view reaches 10.67 to either side, which puts the right border near 8.17: the girl at 7
    // is within the margin, the fox at 5 is not.
    post->transform()->set_position(Vector3(-12, 0, 0));
    framing->AddTarget(post);
    StartAt(7.0f, 5.0f);
    Step(2);
    ASSERT_EQ(CountEdges("Girl", Vector2(1, 0)), 1);
    const float heldX = rig->transform()->position().x;
    for (int i = 1; i <= 30; ++i) {
        // Over 30 frames the post goes 1.5 to the left and takes the centre of the box 0.75 with
        // it, which the camera would follow if it were not held.
        post->transform()->set_position(Vector3(-12.0f - 0.05f * float(i), 0, 0));
        Step();
        EXPECT_FLOAT_EQ(rig->transform()->position().x, heldX) << i;
    }
    EXPECT_TRUE(framing->IsHoldingHorizontally());
    // She steps in: the last frame of the hold.
    Put(girl, 3.0f, 1.0f);
    Step();
    EXPECT_EQ(CountEdges("Girl", Vector2(0, 0)), 1) << "released";
    int heldFrames = 0;
    // The hold outlasts the release event, and x must not change until it ends. The limit of 100
    // stops the loop should the hold never end.
    while (framing->IsHoldingHorizontally() && heldFrames < 100) {
        EXPECT_FLOAT_EQ(rig->transform()->position().x, heldX) << heldFrames;
        Step();
        ++heldFrames;
    }
    EXPECT_NEAR(float(heldFrames + 1) * kDt, 0.5f, 2.0f * kDt) << "0.5 s after the last held frame";
    EXPECT_TRUE(framing->IsBlendingBack());
    // These 60 frames still fall within the blend; the 62 after them make 122, which is past its
    // end.
    Step(60);
    EXPECT_TRUE(framing->IsBlendingBack());
    EXPECT_LT(rig->transform()->position().x, heldX - 0.1f) << "on its way to the centre on the left";
    Step(62);
    EXPECT_FALSE(framing->IsBlendingBack()) << "2 s of blend";
}

TEST_F(PairFramingCameraTest, CrossingTheLeftMarginRaisesOneHeldAndOneReleasedEvent) {
    // A post on the right pulls the frame so that only the girl reaches the left edge.
    const Ref<GameObject> post = GameObject::Create("Post");
    post->transform()->set_position(Vector3(12, 0, 0));
    framing->AddTarget(post);
    // The targets run from -7 to 12 with their centre at 2.5, so the left border lies near 2.5 -
    // 10.67 = -8.17. The girl is within the margin and the fox at -5 is not.
    StartAt(-7.0f, -5.0f);
    Step(10);
    // Ten frames at the edge give one event, because events mark a change of the held state and
    // not each frame it lasts.
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].character, "Girl");
    EXPECT_EQ(edges[0].direction, Vector2(-1, 0));
    EXPECT_TRUE(edges[0].horizontal);
    EXPECT_FALSE(edges[0].vertical);
    // Between events the held direction can be asked for by controller; for a character that is
    // not held the call returns false.
    ScreenEdgeEventArgs args;
    EXPECT_TRUE(framing->TryGetScreenEdgeArgs(girl.controller, args));
    EXPECT_EQ(args.get_PushDirection(), Vector2(-1, 0));
    EXPECT_FALSE(framing->TryGetScreenEdgeArgs(fox.controller, args));
    Put(girl, -4.0f, 1.0f);
    Step(10);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1].character, "Girl");
    EXPECT_EQ(edges[1].direction, Vector2(0, 0));
    EXPECT_FALSE(edges[1].horizontal || edges[1].vertical);
    EXPECT_FALSE(framing->IsAnyEdgeHeld());
}

TEST_F(PairFramingCameraTest, BothPinnedOnOppositeEdgesHoldTheCameraStill) {
    // Even at the maximum distance the view reaches only 10.67 to either side, so both characters
    // lie past its borders.
    StartAt(-12.0f, 12.0f);
    Step(3);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].character, "Girl") << "the active character first";
    EXPECT_EQ(edges[0].direction, Vector2(-1, 0));
    EXPECT_EQ(edges[1].character, "Fox");
    EXPECT_EQ(edges[1].direction, Vector2(1, 0));
    const float x = rig->transform()->position().x;
    // The girl comes in to -10 and the fox goes out to 18, so the centre of the box drifts from 0
    // to 4. With opposite edges held the camera stays put, and as neither held state changes, no
    // event is added.
    for (int i = 1; i <= 20; ++i) {
        Put(girl, -12.0f + 0.1f * float(i), 1.0f);
        Put(fox, 12.0f + 0.3f * float(i), 1.0f);
        Step();
        EXPECT_FLOAT_EQ(rig->transform()->position().x, x) << i;
    }
    EXPECT_EQ(edges.size(), 2u);
}

TEST_F(PairFramingCameraTest, CharacterSwitchReleasesBothActiveFirst) {
    struct Case {
        const char* name;
        bool switchToFox;  // else event 36 with the girl still active
        const char* first;
        const char* second;
    } cases[] = {{"event 36", false, "Girl", "Fox"}, {"switch to the fox (event 37)", true, "Fox", "Girl"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StartAt(-12.0f, 12.0f);
        Step(3);
        ASSERT_TRUE(framing->IsAnyEdgeHeld());
        edges.clear();
        // Either way the releases are raised inside the call, with no Step before the checks. The
        // character active after the change comes first, so switching to the fox turns the order
        // round.
        if (k.switchToFox) manager->SetActiveCharacter(CharacterId::Fox);
        else testsupport::Bus()->Dispatch(GameEventId::GirlBecameActive, Ref<GameObject>(), nullptr);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(edges[0].character, k.first);
        EXPECT_EQ(edges[1].character, k.second);
        for (const auto& e : edges) EXPECT_EQ(e.direction, Vector2(0, 0));
        EXPECT_FALSE(framing->IsAnyEdgeHeld());
        // Still past the edges: each is held once more.
        edges.clear();
        Step();
        EXPECT_EQ(edges.size(), 2u);
        // Back inside, so that the next case starts unheld.
        Put(girl, -1.0f, 1.0f);
        Put(fox, 1.0f, 1.0f);
        Step(5);
    }
    manager->SetActiveCharacter(CharacterId::Girl);
}

// ---- framing targets and target points ----

TEST_F(PairFramingCameraTest, FrameCentreLiesHalfwayBetweenBoxCentreAndQueryPoint) {
    // Off the ground line, so that no query point is the zero vector.
    StartAt(-1.0f, 1.0f);
    Step(2);
    const Vector3 settled = framing->get_BoxCentre();
    // The centre of the pair jumps from 0 to 2. In that frame the query point is still the settled
    // 0, so the frame centre is (2 + 0) / 2 = 1; a frame later the query point has caught up and
    // it is 2.
    Put(girl, 1.0f, 1.0f);
    Put(fox, 3.0f, 1.0f);
    Step();
    const Vector3 box = framing->get_BoxCentre();
    EXPECT_NEAR(box.x, 2.0f, 1e-5f);
    EXPECT_NEAR(framing->get_TargetOffsets().frameCentre.x, (box.x + settled.x) * 0.5f, 1e-5f);
    Step();
    EXPECT_NEAR(framing->get_TargetOffsets().frameCentre.x, 2.0f, 1e-5f) << "settled: the query point is the box centre";
}

TEST_F(PairFramingCameraTest, GirlOnlyStrictPointIsNeverUsedWhileTheFoxIsActive) {
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        const Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(Vector3(4, 0, 0));
        const Ref<RegisteredTargetPoint> point = go->AddComponent<RegisteredTargetPoint>();
        // With radius 10 the point at x 4 covers the pair's centre at 0, so the strict flag alone
        // decides whether it pulls.
        point->radius = 10.0f;
        point->GirlOnlyStrict = strict;
        manager->SetActiveCharacter(CharacterId::Fox);
        StartAt(-1.0f, 1.0f);
        Step(5);
        const float pulled = framing->get_AttractedPoint().x - framing->get_BoxCentre().x;
        if (strict) {
            EXPECT_NEAR(pulled, 0.0f, 1e-5f);
        } else {
            EXPECT_GT(pulled, 1.0f);
        }
        EXPECT_EQ(framing->get_TargetPointWeight() > 0.0f, !strict);
        // Destroyed at once, so that the next round meets no point but its own.
        Object::DestroyImmediate(go);
    }
    manager->SetActiveCharacter(CharacterId::Girl);
}

TEST_F(PairFramingCameraTest, HeaviestPointDecidesEdgeSuppression) {
    struct Case {
        // The two points always disagree, and the cases swap both their creation order and their
        // flags. Taking the first point made would fail the second case, and taking the last would
        // fail the first; suppressing when any point asks would fail the second, and only when all
        // ask, the first.
        bool heavyFirst, heavySuppresses;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heavyFirst);
        std::vector<Ref<GameObject>> made;
        auto add = [&](float x, bool suppress) {
            const Ref<GameObject> go = GameObject::Create("Point");
            go->transform()->set_position(Vector3(x, 0, 0));
            const Ref<RegisteredTargetPoint> point = go->AddComponent<RegisteredTargetPoint>();
            point->radius = 10.0f;
            point->SuppressScreenEdges = suppress;
            // Without attraction the points do not pull the view, so the characters stay past the
            // edges and suppression is all that differs.
            point->AttractX = point->AttractY = false;
            made.push_back(go);
        };
        // The heavy point lies nearer the query point (the box centre at 0).
        if (k.heavyFirst) add(1.0f, k.heavySuppresses);
        add(6.0f, !k.heavySuppresses);
        if (!k.heavyFirst) add(1.0f, k.heavySuppresses);
        StartAt(-12.0f, 12.0f);
        Step(3);
        EXPECT_EQ(framing->get_EdgesSuppressed(), k.heavySuppresses);
        EXPECT_EQ(framing->IsAnyEdgeHeld(), !k.heavySuppresses) << "the characters are past the edges";
        for (const Ref<GameObject>& go : made) Object::DestroyImmediate(go);
    }
}

TEST_F(PairFramingCameraTest, ExtraTargetsAddTwiceRemoveOnceAndCharactersOnlySwitch) {
    const Ref<GameObject> post = GameObject::Create("Post");
    framing->AddTarget(post);
    // Duplicates are kept and a removal takes out one entry, so two adds and one remove leave the
    // post framed. Removing an object that is not in the list changes nothing.
    framing->AddTarget(post);
    EXPECT_EQ(framing->get_ExtraTargets().size(), 2u);
    framing->RemoveTarget(post);
    EXPECT_EQ(framing->get_ExtraTargets().size(), 1u);
    framing->RemoveTarget(GameObject::Create("Stranger"));
    EXPECT_EQ(framing->get_ExtraTargets().size(), 1u);
    // The fox is framed by a switch and not through the list: adding its object turns the switch
    // back on and leaves the extra targets at one.
    framing->frameFox = false;
    framing->AddTarget(fox.go);
    EXPECT_TRUE(framing->get_FrameFox());
    EXPECT_EQ(framing->get_ExtraTargets().size(), 1u);
    // A destroyed target leaves at the next frame.
    StartAt(-1.0f, 1.0f);
    Object::Destroy(post);
    Step(2);
    EXPECT_TRUE(framing->get_ExtraTargets().empty());
    EXPECT_EQ(framing->get_FramedTargets().size(), 2u);
}

}  // namespace
