/*
 * Turns control points into measured segments and answers position and direction queries by
 * distance. Rebuild derives the tangents, builds one segment per pair of neighbours, and stores
 * each one's length and its start and end distance along the path. A cursor wraps or clamps a path
 * distance, finds the segment that holds it and keeps the remainder as an offset; the curve turns
 * that offset into a Bezier parameter and evaluates it. The editor changes only the point list, so
 * segments, lengths and cursor results stay as they were until Rebuild runs again. Cursors and
 * editors hold plain pointers to the curve, which must outlive them.
 */
#include "game/presentation/cinematics/PathCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/Exception.h"
#include "engine/object/ReflectionMath.h"

namespace game {

namespace {

// The tangents a point's mode gives it between its neighbours.
void ApplyTangentMode(PathControlPoint& point, const Vector3& previous, const Vector3& next) {
    // Corner and automatic modes overwrite both tangents and aligned mode overwrites the out
    // tangent, so authored values there do not survive a Rebuild. Free points keep theirs.
    switch (point.Mode) {
        case PathControlPoint::kCorner:
            point.InTangent = Vector3();
            point.OutTangent = Vector3();
            break;
        case PathControlPoint::kAutomatic:
            // A quarter of the span between the neighbours, each way: with neighbours at x = 0 and
            // x = 4 the tangents are -1 and +1.
            point.InTangent = (next - previous) * -0.25f;
            point.OutTangent = (next - previous) * 0.25f;
            break;
        case PathControlPoint::kAligned:
            point.OutTangent = -point.InTangent;
            break;
        default:
            break;
    }
}

}  // namespace

void PathControlPoint::Reflect(Reflector& r) {
    r.Field("Position", Position);
    r.Field("InTangent", InTangent);
    r.Field("OutTangent", OutTangent);
    r.Field("Mode", Mode);
}

// ---- PathSegment ----

Vector3 PathSegment::Evaluate(float u) const {
    if (Kind == kLinear) return Start + (End - Start) * u;
    if (Kind != kCubic) return Vector3();
    // Bernstein weights, which sum to 1: at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The parameter
    // is not clamped here.
    const float v = 1.0f - u;
    return Start * (v * v * v) + Control1 * (3.0f * v * v * u) + Control2 * (3.0f * v * u * u) + End * (u * u * u);
}

Vector3 PathSegment::Derivative(float u) const {
    if (Kind == kLinear) return End - Start;
    if (Kind != kCubic) return Vector3();
    // The derivative is taken by u, not by distance, so its length varies along the segment.
    const float v = 1.0f - u;
    return Start * (-3.0f * v * v) + Control1 * (3.0f * v * v - 6.0f * v * u) + Control2 * (6.0f * v * u - 3.0f * u * u) +
           End * (3.0f * u * u);
}

Vector3 PathSegment::SecondDerivative(float u) const {
    if (Kind != kCubic) return Vector3();
    return (Start * (1.0f - u) + Control1 * (3.0f * u - 2.0f) + Control2 * (1.0f - 3.0f * u) + End * u) * 6.0f;
}

// ---- PathCurve ----

float PathCurve::WrapDistance(int mode, float distance, float total) {
    if (mode == kOpen) return distance < 0.0f ? 0.0f : std::min(distance, total);
    if (mode != kClosed || total <= 0.0f) return distance;
    // Adds enough whole lengths to lift a negative distance: with a total of 10, -1 becomes 9 and
    // -12 becomes 8.
    if (distance < 0.0f) return distance + (std::floor(-distance / total) + 1.0f) * total;
    // Drops the whole laps: with a total of 10, 23 becomes 3 and exactly 10 becomes 0.
    if (distance >= total) return distance - std::floor(distance / total) * total;
    return distance;
}

int PathCurve::WrapIndex(int index, int count) {
    if (count <= 0) return 0;
    // Steps back from the first point to the last: -1 of 4 gives 3, which Rebuild needs for the
    // point before index 0.
    if (index < 0) return count + index % count;
    if (index < count - 1) return index;
    return index % count;
}

int PathCurve::ClampIndex(int index, int count) {
    if (index < 0) return 0;
    if (index < count) return index;
    return count - 1;
}

// The segment count is read once, when the cursor is made; a later Rebuild does not change the
// cursor's stored range.
PathCursor PathCurve::CreateCursor() const { return PathCursor(*this, 0, SegmentCount(), false); }
PathCursor PathCurve::CreateReverseCursor() const { return PathCursor(*this, 0, SegmentCount(), true); }
PathCursor PathCurve::CreateCursor(int first, int last) const { return PathCursor(*this, first, last, false); }
PathCursor PathCurve::CreateReverseCursor(int first, int last) const { return PathCursor(*this, first, last, true); }

// ---- ControlPointCurve ----

size_t ControlPointCurve::Checked(int segment) const {
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (segment < 0 || segment >= SegmentCount())
        throw ArgumentOutOfRangeException("path segment " + std::to_string(segment) + " of " +
                                          std::to_string(SegmentCount()));
    return static_cast<size_t>(segment);
}

void ControlPointCurve::Reverse() {
    std::reverse(Points.begin(), Points.end());
    // Walking the other way, the side a point was left by becomes the side it is entered by.
    // Segments keep the old order until Rebuild.
    for (PathControlPoint& point : Points) std::swap(point.InTangent, point.OutTangent);
}

float ControlPointCurve::MeasureLength(const PathSegment& segment) const {
    if (segment.Kind != PathSegment::kCubic) return (segment.End - segment.Start).magnitude();
    float length = 0.0f;
    Vector3 previous = segment.Evaluate(0.0f);
    // Sums straight chords between evenly spaced parameters, so a bent segment measures slightly
    // short; more samples bring it closer.
    for (int k = 1; k <= samples_; ++k) {
        const Vector3 point = segment.Evaluate(static_cast<float>(k) / static_cast<float>(samples_));
        length += (point - previous).magnitude();
        previous = point;
    }
    return length;
}

void ControlPointCurve::Rebuild() {
    const int count = PointCount();
    // One point makes no segment. Version stays unchanged here, but the gizmo drawing checks the
    // segment count before its cache.
    if (count < 2) {
        Segments.clear();
        TotalLength = 0.0f;
        return;
    }
    const bool closed = WrapMode == kClosed;
    // A closed path gets one more segment, from the last point back to the first: 4 points give 4
    // segments closed and 3 open.
    const int segmentCount = closed ? count : count - 1;
    auto at = [&](int i) -> PathControlPoint& {
        // At the ends of an open path the missing neighbour is the end point itself, so an
        // automatic end tangent is a quarter of the way to its only neighbour.
        return Points[static_cast<size_t>(closed ? WrapIndex(i, count) : ClampIndex(i, count))];
    };
    Segments.assign(static_cast<size_t>(segmentCount), PathSegment());
    SampleStep = 1.0f / static_cast<float>(samples_);
    TotalLength = 0.0f;
    for (int i = 0; i < segmentCount; ++i) {
        const Vector3 previous = at(i - 1).Position;
        PathControlPoint& p0 = at(i);
        PathControlPoint& p1 = at(i + 1);
        const Vector3 next = at(i + 2).Position;
        ApplyTangentMode(p0, previous, p1.Position);
        // The end point needs its tangents now, because Control2 below reads them. The next pass
        // computes them again from the same neighbours, with the same result.
        ApplyTangentMode(p1, p0.Position, next);

        PathSegment& segment = Segments[static_cast<size_t>(i)];
        segment.Start = p0.Position;
        segment.End = p1.Position;
        segment.Control1 = p0.Position + p0.OutTangent;
        segment.Control2 = p1.Position + p1.InTangent;
        // Two corners have zero tangents and make a straight line; one point of another mode is
        // enough for a cubic.
        segment.Kind = p0.Mode != PathControlPoint::kCorner || p1.Mode != PathControlPoint::kCorner ? PathSegment::kCubic
                                                                                                    : PathSegment::kLinear;
        // The running total gives each segment its start, and the next one starts exactly where
        // this one ends, leaving no gap for SegmentAtDistance.
        segment.StartDistance = TotalLength;
        segment.Length = MeasureLength(segment);
        TotalLength += segment.Length;
        segment.EndDistance = TotalLength;

        segment.ParamTable.clear();
        segment.DistanceTable.clear();
        if (ArcLengthMode != 1) continue;
        // One entry per sample boundary, 9 for 8 samples. Entry 0 keeps the zeros from resize, and
        // the loop fills the entries between the ends.
        segment.ParamTable.resize(static_cast<size_t>(samples_) + 1);
        segment.DistanceTable.resize(static_cast<size_t>(samples_) + 1);
        float travelled = 0.0f;
        Vector3 last = segment.Evaluate(0.0f);
        for (int k = 1; k < samples_; ++k) {
            const float u = static_cast<float>(k) * SampleStep;
            const Vector3 point = segment.Evaluate(u);
            travelled += (point - last).magnitude();
            last = point;
            segment.ParamTable[static_cast<size_t>(k)] = u;
            // Stored as a fraction of the segment's length, matching the fraction ParameterAt
            // looks up.
            segment.DistanceTable[static_cast<size_t>(k)] = segment.Length > 0.0f ? travelled / segment.Length : 0.0f;
        }
        // The last entry is set to exactly 1 rather than summed, so rounding cannot leave the
        // table short of the end.
        segment.ParamTable.back() = 1.0f;
        segment.DistanceTable.back() = 1.0f;
    }
    ++Version;
}

int ControlPointCurve::SegmentAtDistance(float distance) const {
    for (int i = 0; i < SegmentCount(); ++i) {
        const PathSegment& segment = Segments[static_cast<size_t>(i)];
        // Ranges are half open, so a distance on a joint belongs to the later segment and a
        // segment of zero length is passed over. The path's full length matches none and falls to
        // the last segment.
        if (segment.StartDistance <= distance && distance < segment.EndDistance) return i;
    }
    return SegmentCount() - 1;
}

float ControlPointCurve::ParameterAt(int segment, float distance) const {
    const PathSegment& s = Segments[Checked(segment)];
    const float u = s.Length > 0.0f ? distance / s.Length : 0.0f;
    // Without tables the fraction of the length serves directly as the parameter, so on a cubic
    // equal distances need not give equal steps. This value is not clamped.
    if (ArcLengthMode == 0 || s.DistanceTable.size() < 2) return u;
    if (u <= 0.0f) return 0.0f;
    if (u >= 1.0f) return 1.0f;
    for (size_t k = 0; k + 1 < s.DistanceTable.size(); ++k) {
        if (!(u < s.DistanceTable[k + 1])) continue;
        const float span = s.DistanceTable[k + 1] - s.DistanceTable[k];
        // Interpolates within the bracketing entries: for distances 0.2 to 0.6 and parameters 0.25
        // to 0.5, a fraction of 0.4 lies halfway and gives 0.375.
        const float along = span > 0.0f ? (u - s.DistanceTable[k]) / span : 0.0f;
        return s.ParamTable[k] + (s.ParamTable[k + 1] - s.ParamTable[k]) * along;
    }
    return 1.0f;
}

Vector3 ControlPointCurve::PointAt(int segment, float distance) const {
    return Segments[Checked(segment)].Evaluate(ParameterAt(segment, distance));
}

Vector3 ControlPointCurve::TangentAt(int segment, float distance) const {
    return Segments[Checked(segment)].Derivative(ParameterAt(segment, distance));
}

Vector3 ControlPointCurve::SecondDerivativeAt(int segment, float distance) const {
    return Segments[Checked(segment)].SecondDerivative(ParameterAt(segment, distance));
}

std::vector<Vector3> ControlPointCurve::Sample(int n) const {
    std::vector<Vector3> points;
    if (n < 1 || Segments.empty()) return points;
    points.reserve(static_cast<size_t>(n) * Segments.size() + 1);
    points.push_back(Segments.front().Evaluate(0.0f));
    // Starting at k = 1 keeps a joint from appearing twice, since the previous segment already
    // added it.
    for (const PathSegment& segment : Segments)
        for (int k = 1; k <= n; ++k) points.push_back(segment.Evaluate(static_cast<float>(k) / static_cast<float>(n)));
    return points;
}

float ControlPointCurve::AdvanceParameter(int segment, float distance) const {
    const PathSegment& s = Segments[Checked(segment)];
    // The distance is split into as many steps as there are samples. On a straight segment of
    // length 4, a distance of 1 ends at u = 0.25.
    const float h = distance / static_cast<float>(samples_);
    auto slope = [&](float u) {
        const float speed = s.Derivative(u).magnitude();
        // Where the derivative vanishes the slope counts as 0, which avoids a division by zero.
        return speed > 0.0f ? 1.0f / speed : 0.0f;
    };
    float u = 0.0f;
    for (int k = 0; k < samples_; ++k) {
        const float k1 = slope(u);
        const float k2 = slope(u + 0.5f * h * k1);
        const float k3 = slope(u + 0.5f * h * k2);
        const float k4 = slope(u + h * k3);
        u += h * (k1 + 2.0f * k2 + 2.0f * k3 + k4) / 6.0f;
    }
    return u;
}

// ---- PathCursor ----

PathCursor::PathCursor(const PathCurve& curve, int first, int last, bool reverse)
    : FirstSegment(std::min(first, last)), LastSegment(std::max(first, last)), Reverse(reverse), curve_(&curve) {
    Reset();
}

void PathCursor::Reset() {
    if (!Reverse) {
        Segment = FirstSegment;
        Offset = 0.0f;
        return;
    }
    // LastSegment is exclusive: a reverse cursor over 0 to 3 starts at the end of segment 2. An
    // empty range or curve gives offset 0.
    Segment = LastSegment - 1;
    Offset = Segment >= 0 && Segment < curve_->SegmentCount() ? curve_->SegmentLength(Segment) : 0.0f;
}

float PathCursor::SetDistance(float distance) {
    // An empty curve has no segment to look up, and SegmentStartDistance would throw for the index
    // -1.
    if (curve_->SegmentCount() == 0) return Offset = 0.0f;
    // Distance is measured from the path's start for reverse cursors too; Reverse affects only
    // Reset and the sign of the direction.
    const float wrapped = PathCurve::WrapDistance(curve_->WrapMode, distance, curve_->TotalLength);
    Segment = curve_->SegmentAtDistance(wrapped);
    Offset = wrapped - curve_->SegmentStartDistance(Segment);
    return Offset;
}

Vector3 PathCursor::GetWorldPosition() const {
    const Vector3 point = curve_->PointAt(Segment, Offset);
    // Without an owner the result stays in the curve's own space.
    return Owner ? Owner->localToWorldMatrix().MultiplyPoint3x4(point) : point;
}

Vector3 PathCursor::GetWorldDirection() const {
    Vector3 direction = curve_->TangentAt(Segment, Offset);
    if (Reverse) direction = -direction;
    return Owner ? Owner->localRotation() * direction : direction;
}

Vector3 PathCursor::GetWorldSecondDerivative() const {
    const Vector3 second = curve_->SecondDerivativeAt(Segment, Offset);
    return Owner ? Owner->localRotation() * second : second;
}

// ---- PathPointEditor ----

bool PathPointEditor::MoveNext() {
    // The index starts at -1, so the first call lands on point 0. A refused call leaves it on the
    // last point.
    if (iteration_ + 1 >= curve_->PointCount()) return false;
    ++iteration_;
    return true;
}

void PathPointEditor::SelectNext() {
    const int count = curve_->PointCount();
    // With nothing selected, -1 moves to 0; from the last point it wraps to the first.
    selected_ = count > 0 ? (selected_ + 1) % count : -1;
}

void PathPointEditor::SelectPrevious() {
    const int count = curve_->PointCount();
    // Both no selection and the first point go to the last one.
    selected_ = count > 0 ? (selected_ <= 0 ? count - 1 : selected_ - 1) : -1;
}

void PathPointEditor::AddPoint() {
    const Vector3 position = curve_->Points.empty() ? Vector3() : curve_->Points.back().Position + Vector3(1, 0, 0);
    curve_->Points.emplace_back(PathControlPoint::kAutomatic, position, Vector3(), Vector3());
    selected_ = curve_->PointCount() - 1;
}

void PathPointEditor::InsertAt(int index, const PathControlPoint& point) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > curve_->PointCount())
        throw ArgumentOutOfRangeException("point index " + std::to_string(index) + " of " +
                                          std::to_string(curve_->PointCount()));
    curve_->Points.insert(curve_->Points.begin() + index, point);
    selected_ = index;
}

void PathPointEditor::InsertBefore() {
    if (!HasSelection()) return;
    const PathControlPoint& at = Selected();
    Vector3 position = at.Position + Vector3(1, 0, 0);
    if (curve_->PointCount() > 1) {
        const int neighbour = selected_ > 0 ? selected_ - 1 : selected_ + 1;
        position = (at.Position + curve_->Points[static_cast<size_t>(neighbour)].Position) * 0.5f;
    }
    // The position is computed before the insertion, which may move the points and invalidate the
    // reference taken above. With points at x = 0, 2 and 6 and the middle one selected, the new
    // point takes index 1 at x = 1.
    InsertAt(selected_, PathControlPoint(PathControlPoint::kAutomatic, position, Vector3(), Vector3()));
}

void PathPointEditor::InsertAfter() {
    if (!HasSelection()) return;
    const PathControlPoint& at = Selected();
    Vector3 position = at.Position + Vector3(1, 0, 0);
    if (curve_->PointCount() > 1) {
        const int neighbour = selected_ + 1 < curve_->PointCount() ? selected_ + 1 : selected_ - 1;
        position = (at.Position + curve_->Points[static_cast<size_t>(neighbour)].Position) * 0.5f;
    }
    // In the same example the new point takes index 2 at x = 4, and InsertAt selects it.
    InsertAt(selected_ + 1, PathControlPoint(PathControlPoint::kAutomatic, position, Vector3(), Vector3()));
}

void PathPointEditor::KeepSelectionInRange() {
    // Removing the last point moves the selection to the one before it, and emptying the list
    // gives -1, meaning none.
    if (selected_ >= curve_->PointCount()) selected_ = curve_->PointCount() - 1;
}

void PathPointEditor::RemoveSelected() {
    if (!HasSelection()) return;
    curve_->Points.erase(curve_->Points.begin() + selected_);
    // The index is kept where possible, so the point that followed the removed one becomes
    // selected.
    KeepSelectionInRange();
}

void PathPointEditor::RemoveLast() {
    if (curve_->Points.empty()) return;
    curve_->Points.pop_back();
    KeepSelectionInRange();
}

bool PathPointEditor::IsSelectedHandleEditable() const {
    if (!(selected_ >= 0 && selected_ < curve_->PointCount())) return false;
    const int mode = curve_->Points[static_cast<size_t>(selected_)].Mode;
    // In the other two modes Rebuild would overwrite a dragged tangent.
    return mode == PathControlPoint::kAligned || mode == PathControlPoint::kFree;
}

}  // namespace game
