/*
 * Builds small curves whose lengths can be worked out by hand and checks segments, cursors,
 * arc-length tables, the point editor and a particle follower against them. Points and settings go
 * in first and Rebuild turns them into segments; cursors and point queries then read those
 * segments, so a change to the points needs another Rebuild to show. The component test covers the
 * same path inside a scene, where waking the component does the rebuild and the object's transform
 * moves the result.
 */
#include "game/presentation/cinematics/PathCurve.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/cinematics/PathComponent.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Makes points with zero tangents, so the shape comes from the mode alone. The wrap mode is set
// before Rebuild because it decides whether a closing segment is made.
ControlPointCurve Curve(std::initializer_list<Vector3> points, int mode, int wrap) {
    ControlPointCurve curve;
    for (const Vector3& p : points) curve.Points.emplace_back(mode, p, Vector3(), Vector3());
    curve.WrapMode = wrap;
    curve.Rebuild();
    return curve;
}

// An open straight line 10 long in two corner segments, and a closed square of side 2.5.
ControlPointCurve OpenLine() { return Curve({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, PathControlPoint::kCorner, PathCurve::kOpen); }
// Four sides of 2.5 give a length of 10, the same as the open line, so the distance cases can ask
// both curves for the same values.
ControlPointCurve ClosedSquare() {
    return Curve({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 2.5f, 0}, {0, 2.5f, 0}}, PathControlPoint::kCorner, PathCurve::kClosed);
}

TEST(PathCurveTest, ThreePointsGiveTwoSegmentsOpenAndThreeClosed) {
    const ControlPointCurve open = Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, PathControlPoint::kAutomatic, PathCurve::kOpen);
    EXPECT_EQ(open.SegmentCount(), 2);
    const ControlPointCurve closed = Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, PathControlPoint::kAutomatic, PathCurve::kClosed);
    ASSERT_EQ(closed.SegmentCount(), 3);
    EXPECT_EQ(closed.Segments[2].Start, Vector3(1, 1, 0)) << "the last segment joins the third point to the first";
    EXPECT_EQ(closed.Segments[2].End, Vector3(0, 0, 0));
    EXPECT_EQ(closed.Segments[0].Kind, PathSegment::kCubic);
    EXPECT_EQ(OpenLine().Segments[0].Kind, PathSegment::kLinear);
    // Version counts rebuilds that took place: 1 here after a single Rebuild, and still 0 below
    // for the lone point.
    EXPECT_EQ(closed.Version, 1);
    ControlPointCurve single = Curve({{0, 0, 0}}, PathControlPoint::kAutomatic, PathCurve::kOpen);
    EXPECT_EQ(single.SegmentCount(), 0);
    EXPECT_EQ(single.Version, 0) << "too few points: nothing rebuilt";
}

TEST(PathCurveTest, AutomaticTangentsOnAStraightLineStayStraight) {
    const ControlPointCurve line = Curve({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, PathControlPoint::kAutomatic, PathCurve::kOpen);
    for (const PathSegment& s : line.Segments) {
        EXPECT_EQ(s.Kind, PathSegment::kCubic);
        // Neighbouring points lie 2 apart, so three cubic segments of length 2 add up to 6. A
        // tangent leaning off the line would lengthen a segment or lift y from 0.
        EXPECT_NEAR(s.Length, 2.0f, 1e-4f);
        for (float u : {0.25f, 0.5f, 0.75f}) EXPECT_NEAR(s.Evaluate(u).y, 0.0f, 1e-6f);
    }
    EXPECT_NEAR(line.TotalLength, 6.0f, 1e-3f);
}

TEST(PathCurveTest, DistancesWrapOnClosedPathsAndClampOnOpenOnes) {
    const ControlPointCurve closed = ClosedSquare();
    const ControlPointCurve open = OpenLine();
    ASSERT_FLOAT_EQ(closed.TotalLength, 10.0f);
    ASSERT_FLOAT_EQ(open.TotalLength, 10.0f);
    // On the closed curve -1 becomes -1 + 10 = 9, and 9 / 2.5 = 3.6 falls in segment 3; 25 becomes
    // 5, the start of segment 2; a full 10 goes back to 0. The open curve stops at 0 or 10
    // instead, and 10 belongs to its last segment, not to one past it.
    struct Case {
        const ControlPointCurve* curve;
        float asked, reached;
        int segment;
    } cases[] = {
        {&closed, -1.0f, 9.0f, 3}, {&open, -1.0f, 0.0f, 0}, {&closed, 25.0f, 5.0f, 2},
        {&open, 25.0f, 10.0f, 1},  {&closed, 10.0f, 0.0f, 0}, {&open, 7.5f, 7.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.curve == &closed ? "closed " : "open ") + std::to_string(c.asked));
        PathCursor cursor = c.curve->CreateCursor();
        cursor.SetDistance(c.asked);
        EXPECT_FLOAT_EQ(cursor.get_Distance(), c.reached);
        EXPECT_EQ(cursor.Segment, c.segment);
    }
    PathCursor end = open.CreateCursor();
    end.SetDistance(25.0f);
    EXPECT_EQ(end.GetWorldPosition(), Vector3(10, 0, 0)) << "the last segment's end";
    PathCursor half = closed.CreateCursor();
    // Half of 10 is 5, two sides of the square, which is the corner opposite the start.
    half.SetNormalizedDistance(0.5f);
    EXPECT_EQ(half.GetWorldPosition(), Vector3(2.5f, 2.5f, 0));
}

TEST(PathCurveTest, AReverseCursorNegatesTheTangentAndStartsAtTheEnd) {
    const ControlPointCurve line = OpenLine();
    PathCursor forward = line.CreateCursor();
    PathCursor backward = line.CreateReverseCursor();
    EXPECT_EQ(backward.Segment, 1);
    // Segment 1 with offset 5 is 5 + 5 = 10 along the line, so a reverse cursor still measures
    // distance from the curve's start. That is why distance 3 gives both cursors the same
    // position.
    EXPECT_FLOAT_EQ(backward.Offset, 5.0f);
    EXPECT_EQ(backward.GetWorldPosition(), Vector3(10, 0, 0));
    forward.SetDistance(3.0f);
    backward.SetDistance(3.0f);
    EXPECT_EQ(forward.GetWorldPosition(), backward.GetWorldPosition());
    // The direction is not normalised: its length of 5 is that of the straight segment.
    EXPECT_EQ(forward.GetWorldDirection(), Vector3(5, 0, 0));
    EXPECT_EQ(backward.GetWorldDirection(), Vector3(-5, 0, 0));
    backward.Reset();
    EXPECT_FLOAT_EQ(backward.get_Distance(), 10.0f);
}

TEST(PathCurveTest, SamplesBelowTwoAreIgnoredAndTablesHaveOneEntryMore) {
    ControlPointCurve curve;
    curve.set_Samples(1);
    // The value 1 was refused without an error, and the default of 8 stayed.
    EXPECT_EQ(curve.get_Samples(), 8);
    curve.set_Samples(16);
    // Samples and mode must be set before Rebuild, which fills the tables: 16 samples have 17
    // boundaries, both ends included.
    curve.ArcLengthMode = 1;
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(3, 0, 0)})
        curve.Points.emplace_back(PathControlPoint::kAutomatic, p, Vector3(), Vector3());
    curve.Rebuild();
    const PathSegment& s = curve.Segments[0];
    ASSERT_EQ(s.ParamTable.size(), 17u);
    ASSERT_EQ(s.DistanceTable.size(), 17u);
    EXPECT_FLOAT_EQ(s.DistanceTable.front(), 0.0f);
    // The distance table holds fractions of the segment's length, running from 0 to 1 and never
    // falling.
    EXPECT_FLOAT_EQ(s.DistanceTable.back(), 1.0f);
    for (size_t k = 1; k < s.DistanceTable.size(); ++k) EXPECT_GE(s.DistanceTable[k], s.DistanceTable[k - 1]);
    // Uniform in arc length: the first half of the distance covers as much curve as the second.
    auto travelled = [&](int from, int to) {
        // Adds up straight chords between points spaced a 32nd of the segment's length apart.
        // Spacing by curve parameter instead would make the two halves differ, as the curve is not
        // passed at an even speed.
        float length = 0.0f;
        for (int k = from + 1; k <= to; ++k)
            length += (curve.PointAt(0, s.Length * k / 32.0f) - curve.PointAt(0, s.Length * (k - 1) / 32.0f)).magnitude();
        return length;
    };
    EXPECT_NEAR(travelled(0, 16), travelled(16, 32), 0.02f);
    EXPECT_EQ(curve.PointAt(0, s.Length), s.End);
    // Two segments of 4 steps share their joint, so there are 2 * 4 + 1 = 9 points.
    EXPECT_EQ(curve.Sample(4).size(), 9u);
    EXPECT_NEAR(curve.AdvanceParameter(1, curve.Segments[1].Length), 1.0f, 0.02f);
    EXPECT_THROW(curve.PointAt(5, 0.0f), engine::ArgumentOutOfRangeException);
}

TEST(PathCurveTest, IndicesWrapAndClamp) {
    // C++ gives -1 % 4 as -1, so a plain remainder would not be enough here.
    EXPECT_EQ(PathCurve::WrapIndex(-1, 4), 3);
    EXPECT_EQ(PathCurve::WrapIndex(4, 4), 0);
    EXPECT_EQ(PathCurve::WrapIndex(2, 4), 2);
    EXPECT_EQ(PathCurve::ClampIndex(-3, 4), 0);
    EXPECT_EQ(PathCurve::ClampIndex(9, 4), 3);
}

TEST(PathCurveTest, TheEditorAddsInsertsAndRemovesAroundTheSelection) {
    ControlPointCurve curve;
    // The editor works on the curve itself, so its edits show in curve.Points without being copied
    // back.
    PathPointEditor editor(curve);
    editor.AddPoint();
    editor.AddPoint();
    EXPECT_EQ(curve.Points[1].Position, Vector3(1, 0, 0));
    EXPECT_EQ(editor.get_SelectedIndex(), 1);
    editor.InsertBefore();
    // The new point takes the selected index 1 and lies halfway between its neighbours at x 0 and
    // 1.
    EXPECT_EQ(curve.Points[1].Position, Vector3(0.5f, 0, 0));
    EXPECT_THROW(editor.InsertAt(9, PathControlPoint()), engine::ArgumentOutOfRangeException);
    editor.SelectFirst();
    editor.SelectPrevious();
    EXPECT_EQ(editor.get_SelectedIndex(), 2) << "wraps to the last";
    editor.RemoveSelected();
    EXPECT_EQ(curve.PointCount(), 2);
    // Index 2 was removed from three points, so the selection falls back to the new last index, 1.
    EXPECT_EQ(editor.get_SelectedIndex(), 1);
    EXPECT_FALSE(editor.IsSelectedHandleEditable());
    int visited = 0;
    while (editor.MoveNext()) ++visited;
    // The walk meets both points although the selection stands on the last one, so it does not
    // begin at the selection.
    EXPECT_EQ(visited, 2);
    curve.Points[0].OutTangent = Vector3(0, 1, 0);
    curve.Reverse();
    // Reversing swaps the tangents as well as the order: what left point 0 now arrives at point 1.
    EXPECT_EQ(curve.Points[1].InTangent, Vector3(0, 1, 0));
}

class PathComponentTest : public testsupport::EngineTest {};

// A follower rides the path in step with its particle system's play time.
TEST_F(PathComponentTest, AFollowerRidesThePathWithTheParticleTime) {
    const Ref<GameObject> pathObject = GameObject::Create("Path");
    // The points are added while the object is inactive, so the rebuild on waking finds them.
    pathObject->SetActive(false);
    const Ref<PathComponent> path = pathObject->AddComponent<PathComponent>();
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(4, 0, 0)})
        path->get_Curve().Points.emplace_back(PathControlPoint::kCorner, p, Vector3(), Vector3());
    pathObject->transform()->set_position(Vector3(0, 1, 0));
    pathObject->SetActive(true);
    EXPECT_FLOAT_EQ(path->get_Curve().TotalLength, 4.0f) << "built when it wakes";

    const Ref<GameObject> go = GameObject::Create("Follower");
    const Ref<ParticleSystem> particles = go->AddComponent<ParticleSystem>();
    particles->set_duration(2.0f);
    const Ref<PathParticleFollower> follower = go->AddComponent<PathParticleFollower>();
    follower->Path = path;
    follower->AlignToPath = true;
    // Stopped, so the stepped frame leaves the time at 0.5. With a duration of 2 that is 0.25 of
    // the 4-unit path, or x = 1.
    particles->Stop();
    particles->set_time(0.5f);
    Step(1);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-5f) << "a quarter of the period, a quarter of the way";
    EXPECT_FLOAT_EQ(go->transform()->position().y, 1.0f) << "in the path's frame";
    EXPECT_NEAR((go->transform()->forward() - Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-4f);

}

}  // namespace
