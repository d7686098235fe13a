#pragma once
// A small spline library: a path is an ordered list of control points (a position, an in and an
// out tangent, a tangent mode) joined by linear or cubic Bezier segments, measured by chords.
// Queries go by segment and distance; cursors walk a path by distance. Open paths clamp
// distances, closed ones wrap them. Rebuild must have run (after authoring or loading the
// points) before the first query.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class PathControlPoint {
public:
    // Tangent modes.
    static constexpr int kCorner = 0;     // both tangents zero
    static constexpr int kAutomatic = 1;  // from the neighbours
    static constexpr int kAligned = 2;    // out = -in
    static constexpr int kFree = 3;       // as authored

    PathControlPoint() = default;
    PathControlPoint(int mode, const Vector3& position, const Vector3& inTangent, const Vector3& outTangent)
        : Position(position), InTangent(inTangent), OutTangent(outTangent), Mode(mode) {}

    void Reflect(Reflector& r);

    Vector3 Position;
    Vector3 InTangent;   // relative to the position
    Vector3 OutTangent;  // relative to the position
    int Mode = kAutomatic;
};

class PathSegment {
public:
    static constexpr int kLinear = 0;
    static constexpr int kCubic = 1;

    Vector3 Evaluate(float u) const;
    Vector3 Derivative(float u) const;
    Vector3 SecondDerivative(float u) const;

    Vector3 Start, End;
    Vector3 Control1, Control2;
    float StartDistance = 0.0f;
    float EndDistance = 0.0f;
    float Length = 0.0f;
    int Kind = kLinear;
    // Arc-length reparameterisation (empty while that option is off).
    std::vector<float> ParamTable;
    std::vector<float> DistanceTable;
};

class PathCursor;

class PathCurve {
public:
    static constexpr int kOpen = 0;
    static constexpr int kClosed = 1;

    PathCurve() = default;
    virtual ~PathCurve() = default;
    PathCurve(const PathCurve&) = default;
    PathCurve& operator=(const PathCurve&) = default;

    virtual int SegmentCount() const = 0;
    virtual float SegmentLength(int segment) const = 0;
    virtual float SegmentStartDistance(int segment) const = 0;
    virtual float SegmentEndDistance(int segment) const = 0;
    // The first segment whose range holds the distance; the last one when none does.
    virtual int SegmentAtDistance(float distance) const = 0;
    virtual Vector3 PointOnSegment(int segment, float u) const = 0;
    virtual Vector3 PointAt(int segment, float distance) const = 0;
    // The first derivative, not normalised.
    virtual Vector3 TangentAt(int segment, float distance) const = 0;
    virtual Vector3 SecondDerivativeAt(int segment, float distance) const = 0;

    int get_Samples() const { return samples_; }
    // Fewer than 2 subdivisions are ignored.
    void set_Samples(int samples) {
        if (samples >= 2) samples_ = samples;
    }

    static float WrapDistance(int mode, float distance, float total);
    static int WrapIndex(int index, int count);
    static int ClampIndex(int index, int count);

    // Over all segments, forward or backward, or over [first, last).
    PathCursor CreateCursor() const;
    PathCursor CreateReverseCursor() const;
    PathCursor CreateCursor(int first, int last) const;
    PathCursor CreateReverseCursor(int first, int last) const;

    int WrapMode = kOpen;
    float TotalLength = 0.0f;
    int ArcLengthMode = 0;
    int Version = 0;

protected:
    int samples_ = 8;
};

class ControlPointCurve : public PathCurve {
public:
    int SegmentCount() const override { return static_cast<int>(Segments.size()); }
    float SegmentLength(int segment) const override { return Segments[Checked(segment)].Length; }
    float SegmentStartDistance(int segment) const override { return Segments[Checked(segment)].StartDistance; }
    float SegmentEndDistance(int segment) const override { return Segments[Checked(segment)].EndDistance; }
    int SegmentAtDistance(float distance) const override;
    Vector3 PointOnSegment(int segment, float u) const override { return Segments[Checked(segment)].Evaluate(u); }
    Vector3 PointAt(int segment, float distance) const override;
    Vector3 TangentAt(int segment, float distance) const override;
    Vector3 SecondDerivativeAt(int segment, float distance) const override;

    int PointCount() const { return static_cast<int>(Points.size()); }
    void Clear() { Points.clear(); }
    // The points in the other order, each with its tangents swapped.
    void Reverse();
    // Derives the tangents and segments from the points and measures them.
    void Rebuild();
    // n x segments + 1 points: segment 0 at 0, then every segment at 1/n, 2/n, ..., 1.
    std::vector<Vector3> Sample(int n) const;
    // The parameter reached after `distance` along the segment from its start (fourth-order
    // Runge-Kutta steps of du/ds = 1 / |B'(u)|).
    float AdvanceParameter(int segment, float distance) const;

    std::vector<PathControlPoint> Points;
    std::vector<PathSegment> Segments;
    float SampleStep = 1.0f;

private:
    // A segment index outside the list is a caller's fault.
    size_t Checked(int segment) const;
    float ParameterAt(int segment, float distance) const;
    float MeasureLength(const PathSegment& segment) const;
};

class PathCursor {
public:
    PathCursor(const PathCurve& curve, int first, int last, bool reverse);

    void set_Owner(const Ref<Transform>& owner) { Owner = owner; }
    // Back to the start of its direction: the start of the first segment, or the end of the last.
    void Reset();
    // To that distance along the whole path (wrapped or clamped); returns the offset into the
    // segment it lands on. The cursor's index range does not limit it.
    float SetDistance(float distance);
    float SetNormalizedDistance(float fraction) { return SetDistance(fraction * curve_->TotalLength); }
    // The distance along the whole path.
    float get_Distance() const { return curve_->SegmentCount() > 0 ? curve_->SegmentStartDistance(Segment) + Offset : 0.0f; }

    Vector3 GetWorldPosition() const;
    // The tangent, negated for a reverse cursor.
    Vector3 GetWorldDirection() const;
    Vector3 GetWorldSecondDerivative() const;

    Ref<Transform> Owner;
    int Segment = 0;
    int FirstSegment = 0;
    int LastSegment = 0;
    bool Reverse = false;
    float Offset = 0.0f;

private:
    const PathCurve* curve_;
};

// Authoring operations on a curve's points: iteration, a selected point and its handles.
class PathPointEditor {
public:
    static constexpr int kNoHandle = -1;

    explicit PathPointEditor(ControlPointCurve& curve) : curve_(&curve) {}

    // Iteration: MoveNext while a point follows; ResetIteration back to before the first.
    bool MoveNext();
    void ResetIteration() { iteration_ = -1; }
    int get_IterationIndex() const { return iteration_; }
    PathControlPoint& Current() { return curve_->Points.at(static_cast<size_t>(iteration_)); }
    void SetCurrent(const PathControlPoint& point) { Current() = point; }

    int get_SelectedIndex() const { return selected_; }
    bool HasSelection() const { return selected_ >= 0 && selected_ < curve_->PointCount(); }
    PathControlPoint& Selected() { return curve_->Points.at(static_cast<size_t>(selected_)); }
    void SetSelected(const PathControlPoint& point) { Selected() = point; }
    void SelectCurrent() { selected_ = iteration_; }
    bool IsCurrentSelected() const { return iteration_ >= 0 && iteration_ == selected_; }
    void ClearSelection() { selected_ = -1; }
    void SelectFirst() { selected_ = curve_->PointCount() > 0 ? 0 : -1; }
    void SelectNext();
    void SelectPrevious();

    // One unit past the last point (the origin on an empty path), automatic, selected.
    void AddPoint();
    // Midway between the selection and its neighbour (one unit on with a single point).
    void InsertBefore();
    void InsertAfter();
    // Throws ArgumentOutOfRangeException for an index outside 0..count.
    void InsertAt(int index, const PathControlPoint& point);
    void RemoveSelected();
    void RemoveLast();

    int get_HandleState() const { return handle_; }
    void set_HandleState(int handle) { handle_ = handle; }
    bool IsHandleSelected() const { return handle_ != kNoHandle; }
    // Only aligned and free points have handles to drag.
    bool IsSelectedHandleEditable() const;

private:
    void KeepSelectionInRange();

    ControlPointCurve* curve_;
    int iteration_ = -1;
    int selected_ = -1;
    int handle_ = kNoHandle;
};

}  // namespace game
