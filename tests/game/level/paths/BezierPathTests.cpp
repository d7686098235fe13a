// Bezier paths: the search by x and its fallbacks, positions and frames along the arc length,
// the closest sample and the projection onto the path, the ends a player takes at start, the
// editing operations and the drawing pass.
#include "game/level/paths/BezierPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/Application.h"
#include "engine/math/Random.h"
#include "engine/render/Gizmos.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::BezierAnchor;
using game::BezierNodeMarker;
using game::BezierPath;
using game::Triangle;

namespace {

// Checks a path built from plain node objects: points and frames by x, by share of the length and
// by projection, then edits to the node list and the drawing pass. Neighbouring segments share an
// anchor, so 3n + 1 nodes make n segments, with anchors at indexes 0, 3, 6 and so on. Samples,
// lengths and end positions are filled when the path starts, which Step triggers, or by a direct
// call; the search by x works without either. Straight paths supply most expected values, since
// they can be worked out by hand.
constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class BezierPathTest : public testsupport::EngineTest {
protected:
    // A path through the given node positions (3n + 1 of them, or any count for the broken cases).
    Ref<BezierPath> MakePath(const std::vector<Vector3>& points, const char* name = "Path") {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<BezierPath> path = go->AddComponent<BezierPath>();
        for (size_t i = 0; i < points.size(); ++i) {
            const Ref<GameObject> node = GameObject::Create("Node");
            node->transform()->set_position(points[i]);
            // The position is set first and SetParent is told to keep it, so the points are world
            // positions wherever the path's object stands.
            node->transform()->SetParent(go->transform(), true);
            path->nodes.push_back(node->transform());
        }
        return path;
    }
    // Anchors at the given (x, y) points, with handles at the thirds between them: straight
    // segments whose curve parameter is the fraction of their length.
    Ref<BezierPath> MakeStraightPath(const std::vector<Vector3>& anchors) {
        // The first anchor goes in alone and each further one adds two handles and itself: 4
        // anchors give 10 nodes. The list must not be empty, since front() is read at once.
        std::vector<Vector3> points{anchors.front()};
        for (size_t k = 1; k < anchors.size(); ++k) {
            const Vector3 a = anchors[k - 1], b = anchors[k];
            // Handles at the thirds reduce the cubic to a + (b - a)t. From x = 0 to 30 they stand
            // at 10 and 20, and t = 0.5 gives (0 + 3 * 10 + 3 * 20 + 30) / 8 = 15.
            points.push_back(a + (b - a) / 3.0f);
            points.push_back(a + (b - a) * (2.0f / 3.0f));
            points.push_back(b);
        }
        return MakePath(points);
    }
    // Three segments with anchors at x = 0, 10, 20, 30 and heights that tell them apart.
    Ref<BezierPath> ThreeSegments() {
        return MakeStraightPath({Vector3(0, 0, 0), Vector3(10, 1, 0), Vector3(20, 2, 0), Vector3(30, 3, 0)});
    }
};

// A strict hit needs x between a segment's two anchors, neither included. Without one the last
// segment answers: with its end for an x beyond it, otherwise with its start, which is why both -5
// and 10 give (20, 2, 0).
TEST_F(BezierPathTest, TheSearchByXTakesAStrictHitElseTheLastSegmentsFallback) {
    const Ref<BezierPath> path = ThreeSegments();
    const Vector3 p0 = path->nodes[0]->position(), p1 = path->nodes[1]->position(), p2 = path->nodes[2]->position(),
                  p3 = path->nodes[3]->position();
    struct Case {
        const char* name;
        float x;
        Vector3 expected;
    };
    const Case cases[] = {
        {"inside the first segment", 5.0f, BezierPath::EvaluateCubic(0.5f, p0, p1, p2, p3)},
        {"exactly on an inner anchor: the start of the last segment", 10.0f, Vector3(20, 2, 0)},
        {"on the last inner anchor", 20.0f, Vector3(20, 2, 0)},
        {"beyond the far end: the last node", 35.0f, Vector3(30, 3, 0)},
        {"before the start: the start of the last segment", -5.0f, Vector3(20, 2, 0)},
    };
    const Ref<Transform> before = path->get_CurrentSegment().points[0];
    for (const Case& c : cases) {
        ExpectNear(path->EvaluateAtX(false, c.x), c.expected, c.name);
        EXPECT_TRUE(path->get_CurrentSegment().points[0].SameHandle(before)) << c.name;
    }
    // Only a remembering strict hit changes the current segment.
    path->EvaluateAtX(true, 15.0f);
    const game::BezierSegment& current = path->get_CurrentSegment();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(current.points[size_t(i)].SameHandle(path->nodes[size_t(3 + i)])) << i;
    // 10 is an anchor and so no strict hit: even with true the fallback's segment is not
    // remembered, and node 3 stays first.
    path->EvaluateAtX(true, 10.0f);
    EXPECT_TRUE(path->get_CurrentSegment().points[0].SameHandle(path->nodes[3]));

    // A last segment standing upright (both anchors at one x) never holds an x: past it the
    // answer is its start.
    const Ref<BezierPath> upright =
        MakePath({Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(7, 0, 0), Vector3(10, 0, 0), Vector3(10, 1, 0),
                  Vector3(10, 2, 0), Vector3(10, 3, 0)});
    // 12 is past the last node, yet the result is not the end (10, 3, 0), unlike x = 35 on the
    // three-segment path.
    ExpectNear(upright->EvaluateAtX(false, 12.0f), Vector3(10, 0, 0), "upright last segment");
}

// Three nodes cannot fill a segment of four, so the queries have to end with zero, false or empty
// lists instead of reading past the node list.
TEST_F(BezierPathTest, FewerThanFourNodesMakeAnEmptyPath) {
    const Ref<BezierPath> path = MakePath({Vector3(1, 1, 0), Vector3(2, 1, 0), Vector3(3, 1, 0)});
    Step();
    EXPECT_EQ(path->EvaluateAtX(true, 2.0f), Vector3::zero);
    EXPECT_FALSE(path->get_CurrentSegment().points[0].IsSet());
    EXPECT_TRUE(path->get_Samples().empty());
    EXPECT_TRUE(path->get_SegmentLengths().empty());
    Triangle frame;
    EXPECT_FALSE(path->TryGetFrameAtX(2.0f, frame));
    EXPECT_FALSE(path->TryGetFrameAtDistance(true, 0.5f, frame));
    // Clears what the calls above may have logged, so the text found below can only come from
    // EvaluateAtDistance.
    Debug::ClearEntries();
    EXPECT_EQ(path->EvaluateAtDistance(true, 0.5f), Vector3::zero);
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find("has no length"), std::string::npos);
}

// ComputeLength fills the table itself, with no Step before it. The entries are lengths per
// segment, not running totals: on the bent path of 10 + 5 the second entry is 5, not 15.
TEST_F(BezierPathTest, TheLengthTableHasAnEntryPerSegmentAndTheSamplesRepeatTheJoints) {
    const Ref<BezierPath> one = MakeStraightPath({Vector3(0, 0, 0), Vector3(30, 0, 0)});
    EXPECT_NEAR(one->ComputeLength(), 30.0f, kEps);
    EXPECT_EQ(one->get_SegmentLengths().size(), 1u);
    const Ref<BezierPath> two = MakeStraightPath({Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 5, 0)});
    EXPECT_NEAR(two->ComputeLength(), 15.0f, kEps);
    ASSERT_EQ(two->get_SegmentLengths().size(), 2u);
    EXPECT_NEAR(two->get_SegmentLengths()[1], 5.0f, kEps);
    two->samplesPerSegment = 4;
    two->BuildSamples();
    // Four steps take 5 samples, both ends included, so two segments give 10. Index 4 ends the
    // first and 5 starts the second, both at (10, 0, 0); code that walks the samples meets a piece
    // of zero length there.
    ASSERT_EQ(two->get_Samples().size(), 10u);
    EXPECT_EQ(two->get_Samples()[4], two->get_Samples()[5]);
    std::vector<Vector3> ticks;
    two->CollectTicks(ticks);
    // 17 ticks on each of 2 segments, two points per tick, make 68. samplesPerSegment is 4 here,
    // so the tick count does not follow it.
    ASSERT_EQ(ticks.size(), 2u * 17u * 2u);
    EXPECT_EQ(ticks[1] - ticks[0], Vector3::up);
}

// A fraction is a share of the whole length, measured from the start when forward is true and from
// the end otherwise. The three segments are equally long, so 0.5 falls in the middle of the
// second: x = (10 + 20) / 2 = 15, y = 1.5.
TEST_F(BezierPathTest, DistancesRunFromEitherEnd) {
    const Ref<BezierPath> path = ThreeSegments();
    Step();  // the start builds the samples and the lengths
    struct Case {
        const char* name;
        bool forward;
        float fraction;
        Vector3 expected;
    };
    const Case cases[] = {
        {"0 forward: the first node", true, 0.0f, Vector3(0, 0, 0)},
        {"1 forward: the end of the last segment", true, 1.0f, Vector3(30, 3, 0)},
        {"0 backward: the end", false, 0.0f, Vector3(30, 3, 0)},
        {"1 backward: the start", false, 1.0f, Vector3(0, 0, 0)},
        {"half way: the middle anchor", true, 0.5f, Vector3(15, 1.5f, 0)},
        {"beyond 1 is clamped", true, 1.5f, Vector3(30, 3, 0)},
    };
    for (const Case& c : cases) ExpectNear(path->EvaluateAtDistance(c.forward, c.fraction), c.expected, c.name, 1e-3f);
}

// C is the tangent, A the side and B the normal. Along +x the side equals up cross tangent, (0, 0,
// -1), and the normal tangent cross side, (0, 1, 0). Unlike EvaluateAtX these queries have no
// fallback, so a caller must check the result.
TEST_F(BezierPathTest, FramesAlongThePathAndBackAlongIt) {
    const Ref<BezierPath> path = MakeStraightPath({Vector3(0, 0, 0), Vector3(30, 0, 0)});
    Step();
    Triangle frame;
    ASSERT_TRUE(path->TryGetFrameAtX(12.0f, frame));
    ExpectNear(frame.C, Vector3(1, 0, 0), "tangent");
    ExpectNear(frame.A, Vector3(0, 0, -1), "side");
    ExpectNear(frame.B, Vector3(0, 1, 0), "normal");
    EXPECT_FALSE(path->TryGetFrameAtX(40.0f, frame)) << "no segment holds the x";
    Vector3 tangent(9, 9, 9);
    // 30 is the last anchor itself, which the strict search refuses.
    EXPECT_FALSE(path->TryGetTangentAtX(tangent, 30.0f));
    EXPECT_EQ(tangent, Vector3(9, 9, 9)) << "nothing is written without a hit";
    ASSERT_TRUE(path->TryGetTangentAtDistance(false, tangent, 0.25f));
    ExpectNear(tangent, Vector3(-1, 0, 0), "backward tangent");
    ASSERT_TRUE(path->TryGetTangentAtDistance(true, tangent, 0.25f));
    ExpectNear(tangent, Vector3(1, 0, 0), "forward tangent");
    Vector3 normal;
    ASSERT_TRUE(path->TryGetNormalAtDistance(true, normal, 0.5f));
    ExpectNear(normal, Vector3(0, 1, 0), "normal at a distance");
}

// Two steps sample t = 0, 0.5 and 1. B(0.5) = (1, 7.5, 0) is 8.5 from the point, while both ends
// are the square root of 2 away. A later sample has to be strictly nearer to win, so t = 0 stays.
TEST_F(BezierPathTest, TheClosestSampleKeepsTheLowerTOfEquals) {
    // B(0) and B(1) lie equally far from the point, B(0.5) far above.
    const Vector3 p0(0, 0, 0), p1(0, 10, 0), p2(2, 10, 0), p3(2, 0, 0), point(1, -1, 0);
    Vector3 tangent;
    EXPECT_EQ(BezierPath::ClosestSampleOnCubicWithTangent(2, tangent, point, p0, p1, p2, p3), p0);
    ExpectNear(tangent, Vector3(0, 1, 0), "the tangent at t = 0");
    EXPECT_EQ(BezierPath::ClosestSampleOnCubic(0, point, p0, p1, p2, p3), Vector3::zero);
    EXPECT_EQ(BezierPath::SegmentLength(-1, p0, p1, p2, p3), 0.0f);
}

// Samples stand 1.875 apart here, so 7.4 lies between 5.625 and 7.5. ClosestPointOnSamples works
// on the lines between samples and reaches 7.4 itself; an x before or past the path is held at
// that end.
TEST_F(BezierPathTest, PointsProjectOntoTheSamplesAndTheirShareOfTheLength) {
    const Ref<BezierPath> path = MakeStraightPath({Vector3(0, 0, 0), Vector3(30, 0, 0)});
    Step();
    ExpectNear(path->ClosestPointOnSamples(Vector3(7.4f, 2, 0)), Vector3(7.4f, 0, 0), "between samples");
    EXPECT_EQ(path->ClosestPointOnSamples(Vector3(-5, 1, 0)), Vector3(0, 0, 0)) << "before the start";
    EXPECT_EQ(path->ClosestPointOnSamples(Vector3(38, 1, 0)), Vector3(30, 0, 0)) << "past the end";
    EXPECT_NEAR(path->ProjectToNormalizedDistance(true, Vector3(7.4f, 2, 0)), 7.4f / 30.0f, kEps);
    // With false the answer is plain 0, not the share from the far end, which would be 22.6 / 30.
    EXPECT_EQ(path->ProjectToNormalizedDistance(false, Vector3(7.4f, 2, 0)), 0.0f);
    Vector3 tangent;
    // This query returns a sample, not a point between two: the nearest to 15.1 is 8 * 1.875 = 15.
    ExpectNear(path->EvaluateSegmentAtXWithTangent(Vector3(15.1f, 3, 0), tangent), Vector3(15, 0, 0), "nearest sample");
    ExpectNear(tangent, Vector3(1, 0, 0), "its tangent");
    // flat is input and output at once. x = 45 is outside the path, so (0, 1, 1) loses its y and
    // is brought to length 1.
    Vector3 flat(0, 1, 1);
    path->EvaluateSegmentAtXWithFlatTangent(Vector3(45, 0, 0), flat);
    ExpectNear(flat, Vector3(0, 0, 1), "without a hit the incoming direction is made horizontal");
}

// A player has no editor drawing pass: the path takes its ends at start, so the normalised x,
// the direction and appending work from the first frame.
TEST_F(BezierPathTest, APlayerTakesTheEndsAtStart) {
    const Ref<BezierPath> path = MakeStraightPath({Vector3(0, 0, 0), Vector3(10, 1, 0), Vector3(20, 1, 0)});
    path->nodeSpacing = 2.0f;
    Step();
    EXPECT_EQ(path->get_FirstNodePosition(), Vector3(0, 0, 0));
    EXPECT_EQ(path->get_LastNodePosition(), Vector3(20, 1, 0));
    ExpectNear(path->EvaluateAtNormalized(1.0f), Vector3(20, 1, 0), "normalised end");
    ExpectNear(path->EvaluateAtNormalized(0.25f), path->EvaluateAtX(false, 5.0f), "normalised quarter");
    ExpectNear(path->get_Direction(), Vector3(20, 1, 0).normalized(), "direction");
    path->AppendSegment();
    ASSERT_EQ(path->nodes.size(), 10u);
    const Vector3 dir = Vector3(20, 1, 0).normalized();
    // Three nodes at a spacing of 2 put the new anchor 6 units past the old end. The direction is
    // that from the first node to the last, not that of the last segment, which is level.
    ExpectNear(path->nodes[9]->position(), Vector3(20, 1, 0) + dir * 6.0f, "appended along the path");
    EXPECT_EQ(path->get_LastNodePosition(), path->nodes[9]->position()) << "an edit takes the new end";
}

// With no nodes yet the path's own position is the origin: from x = 2 with a spacing of 2 the
// nodes go to 3, 4, 6 and 8. The next segment goes on from the last anchor in whole spacings, to
// 10, 12 and 14.
TEST_F(BezierPathTest, AppendingBuildsTheFirstSegmentAlongXThenContinues) {
    const Ref<GameObject> go = GameObject::Create("Built");
    go->transform()->set_position(Vector3(2, 1, 0));
    const Ref<BezierPath> path = go->AddComponent<BezierPath>();
    path->nodeSpacing = 2.0f;
    path->AppendSegment();
    ASSERT_EQ(path->nodes.size(), 4u);
    const Vector3 expected[] = {Vector3(3, 1, 0), Vector3(4, 1, 0), Vector3(6, 1, 0), Vector3(8, 1, 0)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(path->nodes[size_t(i)]->position(), expected[i]) << i;
    EXPECT_TRUE(path->nodes[1]->parent().SameHandle(path->nodes[0]));
    EXPECT_TRUE(path->nodes[2]->parent().SameHandle(path->nodes[3]));
    EXPECT_TRUE(path->nodes[0]->parent().SameHandle(go->transform()));
    EXPECT_EQ(path->nodes[0]->gameObject()->name(), "Node 0 Anchor");
    EXPECT_EQ(path->nodes[1]->gameObject()->name(), "Node 1");
    // The second segment, at once (no frame, no drawing pass in between).
    path->AppendSegment();
    ASSERT_EQ(path->nodes.size(), 7u);
    EXPECT_EQ(path->nodes[4]->position(), Vector3(10, 1, 0));
    EXPECT_EQ(path->nodes[6]->position(), Vector3(14, 1, 0));
    // In a continued segment the first handle, node 4, hangs under the new anchor 6, not under
    // anchor 3, which it follows. RemoveAnchor has to reckon with this.
    EXPECT_TRUE(path->nodes[4]->parent().SameHandle(path->nodes[6]));
    EXPECT_TRUE(path->nodes[6]->GetComponent<BezierAnchor>());
    EXPECT_EQ(path->nodes[6]->gameObject()->name(), "Node 6 Anchor");
}

TEST_F(BezierPathTest, SplittingAddsAnAnchorAtTheMiddleAndRemovingTakesItAway) {
    const Ref<BezierPath> path = MakeStraightPath({Vector3(0, 0, 0), Vector3(30, 0, 0)});
    path->SplitSegmentAt(path->nodes[1]);  // a handle: refused
    EXPECT_EQ(path->nodes.size(), 4u);
    path->SplitSegmentAt(path->nodes[0]);
    ASSERT_EQ(path->nodes.size(), 7u);
    // The old handles keep 10 and 20 and become nodes 1 and 5; the new anchor takes the curve's
    // middle, 15, with new handles 3.75 to either side. Growing by 3 keeps the count at 3n + 1,
    // and the nodes behind the insertion are renamed to their new indexes.
    const float xs[] = {0, 10, 11.25f, 15, 18.75f, 20, 30};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(path->nodes[size_t(i)]->position().x, xs[i], kEps) << i;
    EXPECT_TRUE(path->nodes[2]->parent().SameHandle(path->nodes[3]));
    EXPECT_TRUE(path->nodes[4]->parent().SameHandle(path->nodes[3]));
    EXPECT_EQ(path->nodes[3]->gameObject()->name(), "Node 3 Anchor");
    EXPECT_EQ(path->nodes[5]->gameObject()->name(), "Node 5");

    const Ref<Transform> anchor = path->nodes[3];
    // Only an inner anchor can go. A refused call must leave the list as it is, since dropping a
    // single node would break the 3n + 1 count.
    path->RemoveAnchor(path->nodes[0]);  // an end: refused
    path->RemoveAnchor(path->nodes[2]);  // a handle: refused
    EXPECT_EQ(path->nodes.size(), 7u);
    path->RemoveAnchor(anchor);
    ASSERT_EQ(path->nodes.size(), 4u);
    // The node is destroyed within the call, with no Step, so the held Ref turns false at once.
    // Its two handles leave the list with it.
    EXPECT_FALSE(anchor);
    const float after[] = {0, 10, 20, 30};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(path->nodes[size_t(i)]->position().x, after[i], kEps) << i;
}

// Anchor 6 goes with its neighbours 5 and 7, so 10 nodes become 7. Node 4 belongs to a segment
// that remains, but as a child of anchor 6 it would be destroyed too unless it gets another parent
// first.
TEST_F(BezierPathTest, RemovingAnAnchorKeepsTheNodesThatHangUnderIt) {
    const Ref<BezierPath> path = GameObject::Create("Built")->AddComponent<BezierPath>();
    path->nodeSpacing = 1.0f;
    for (int i = 0; i < 3; ++i) path->AppendSegment();
    ASSERT_EQ(path->nodes.size(), 10u);
    // The appended anchor 6 holds its incoming handles 4 and 5; 4 stays when 6 goes.
    const Ref<Transform> kept = path->nodes[4];
    ASSERT_TRUE(kept->parent().SameHandle(path->nodes[6]));
    path->RemoveAnchor(path->nodes[6]);
    ASSERT_EQ(path->nodes.size(), 7u);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(path->nodes[4].SameHandle(kept));
    for (size_t i = 0; i < path->nodes.size(); ++i) EXPECT_TRUE(path->nodes[i]) << i;
}

// The path counts as invalid when a handle lies behind the one before it: x runs 0, 4, 2, 10 here.
// The pass then draws the curve grey and, in the editor, also adds markers to the nodes and sets
// their flags.
TEST_F(BezierPathTest, TheDrawingPassShowsTheCurveAndMarksTheNodesOnlyInTheEditor) {
    const RuntimePlatform saved = Application::platform();
    // The second handle of the first segment points back against the path.
    const Ref<BezierPath> path = MakePath({Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(2, 1, 0), Vector3(10, 0, 0)});
    Step();
    Gizmos::Collect();
    EXPECT_TRUE(path->get_IsInvalid());
    const auto grey = [] {
        int n = 0;
        for (const GizmoSegment& s : Gizmos::Segments())
            if (s.color == Color(0.5f, 0.5f, 0.5f, 1.0f)) ++n;
        return n;
    };
    EXPECT_EQ(grey(), path->samplesPerSegment);
    EXPECT_FALSE(path->nodes[1]->GetComponent<BezierNodeMarker>()) << "a player adds nothing";

    Application::set_platform(RuntimePlatform::WindowsEditor);
    Gizmos::Collect();
    const Ref<BezierNodeMarker> handle = path->nodes[2]->GetComponent<BezierNodeMarker>();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->highlighted);
    EXPECT_TRUE(handle->selected);
    const Ref<BezierNodeMarker> end = path->nodes[3]->GetComponent<BezierNodeMarker>();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->flagC);
    EXPECT_FALSE(end->highlighted);

    // Straightened: the path colour again, and random colours leave the game's draws alone.
    path->nodes[2]->set_position(Vector3(7, 0, 0));
    path->randomColors = true;
    Random::InitState(7);
    // The random state is global, so comparing the whole of it before and after catches even a
    // single number drawn and not put back.
    const Random::State before = Random::get_state();
    Gizmos::Collect();
    EXPECT_FALSE(path->get_IsInvalid());
    EXPECT_FALSE(handle->highlighted);
    EXPECT_EQ(grey(), 0);
    EXPECT_TRUE(Random::get_state() == before);
    Application::set_platform(saved);
}

// 5 is neither 4 nor 7, so one node is left over after the first segment. The check runs at start,
// hence the Step.
TEST_F(BezierPathTest, ABrokenNodeListIsReportedAtStart) {
    MakePath({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)}, "Five");
    Step();
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find("'Five': 5 nodes do not make whole segments"), std::string::npos)
        << testsupport::LoggedText(LogType::Error);
}

}  // namespace
