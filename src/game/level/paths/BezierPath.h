#pragma once
// The level's shared path: a chain of cubic Bezier segments through node transforms (3n + 1
// nodes: an anchor at every third node, two handles between). It answers positions by world x
// (the cameras ride it by a character's x every frame), by a fraction of its arc length (bodies
// that follow it) and local frames (side, normal, tangent) for things that align with it.
// Control points are read from the nodes' world positions at each call; the arc lengths and the
// sampled polyline are built at start and only rebuilt on request (ComputeLength, BuildSamples).
//
// Editing (append, split, remove) builds node objects under the path; the drawing pass shows the
// curve and, in the editor, keeps the node markers and the cached end positions up to date.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/GeometryMath.h"
#include "game/core/Prelude.h"
#include "game/core/DebugMarkers.h"

namespace game {

// The status icon on every node of a path shows its role (handle, anchor, end, warning).
using BezierNodeMarker = GizmoStatusIcon;

// On every node of a path, beside its marker: the node belongs to a path.
class BezierNode : public MonoBehaviour {
    ENGINE_COMPONENT(BezierNode, MonoBehaviour)
public:
    BezierNode() = default;
};

// Marks a node as an anchor (the node that starts or ends a segment); renaming reads it.
class BezierAnchor : public MonoBehaviour {
    ENGINE_COMPONENT(BezierAnchor, MonoBehaviour)
public:
    BezierAnchor() = default;
};

// The four control transforms of one segment, as the last remembering x query found them.
class BezierSegment {
public:
    BezierSegment() = default;
    BezierSegment(const Ref<Transform>& p0, const Ref<Transform>& p1, const Ref<Transform>& p2, const Ref<Transform>& p3)
        : points{p0, p1, p2, p3} {}
    const std::array<Ref<Transform>, 4>& get_Points() const { return points; }

    std::array<Ref<Transform>, 4> points;
};

class BezierPath : public MonoBehaviour {
    ENGINE_COMPONENT(BezierPath, MonoBehaviour)
public:
    static constexpr const char* kNodeNamePrefix = "Node ";
    static constexpr const char* kAnchorNameSuffix = " Anchor";
    static constexpr const char* kIcon = "BezierPath.png";
    // The tick list's fixed sampling, whatever samplesPerSegment says.
    static constexpr int kTickSamples = 16;
    // The random line colours start from this seed, so they stay the same from frame to frame.
    static constexpr int kRandomColourSeed = 1521134250;

    BezierPath() = default;
    void Reflect(Reflector& r) override;

    // ---- evaluation (world space) ----
    // The point on the segment whose x span strictly holds x; otherwise the fallback of the last
    // segment (its end node at or past its end, else its start node). Remembering stores the hit
    // segment as the current one.
    Vector3 EvaluateAtX(bool remember, float x);
    const BezierSegment& get_CurrentSegment() const { return currentSegment; }
    // EvaluateAtX at the x of the point t (clamped 0..1) of the way from the first to the last node.
    Vector3 EvaluateAtNormalized(float t);
    // The point at a fraction of the arc length, from the start when forward, else from the end.
    // A path of zero length logs an error and answers zero.
    Vector3 EvaluateAtDistance(bool forward, float fraction);
    float ComputeLength();
    void RecomputeLength() { ComputeLength(); }
    float get_Length() const { return length; }
    void set_Length(float value) { length = value; }
    const std::vector<float>& get_SegmentLengths() const { return segmentLengths; }
    void set_SegmentLengths(const std::vector<float>& lengths) { segmentLengths = lengths; }
    void BuildSamples();
    const std::vector<Vector3>& get_Samples() const { return samples; }
    // Per segment 17 points B(i / 16), each followed by the same point one unit higher.
    void CollectTicks(std::vector<Vector3>& ticks);

    // The sample of the segment holding point.x nearest to the point (the x fallback otherwise).
    Vector3 EvaluateSegmentAtX(const Vector3& point);
    // The same with the segment's control points moved to the point's height.
    Vector3 EvaluateFlatSegmentAtX(const Vector3& point);
    // As EvaluateSegmentAtX; on a hit also the unit tangent at the sample (untouched otherwise).
    Vector3 EvaluateSegmentAtXWithTangent(const Vector3& point, Vector3& tangent);
    // As above, the direction then made horizontal about up (also without a hit, from its
    // incoming value).
    Vector3 EvaluateSegmentAtXWithFlatTangent(const Vector3& point, Vector3& direction);
    Vector3 EvaluateSegmentAtXWithFlatTangent(const Vector3& point, Vector3& direction, const Vector3& up);

    // Frames: A the side axis, B the normal, C the unit tangent. False (nothing written) when no
    // segment strictly holds x.
    bool TryGetFrameAtX(float x, Triangle& frame);
    bool TryGetSideAtX(Vector3& side, float x);
    bool TryGetNormalAtX(Vector3& normal, float x);
    bool TryGetTangentAtX(Vector3& tangent, float x);
    // Backward frames walk from the end, their tangent pointing back along the path.
    bool TryGetFrameAtDistance(bool forward, float fraction, Triangle& frame);
    bool TryGetTangentAtDistance(bool forward, Vector3& tangent, float fraction);
    bool TryGetSideAtDistance(bool forward, Vector3& side, float fraction);
    bool TryGetNormalAtDistance(bool forward, Vector3& normal, float fraction);

    // The projection onto the first sample pair whose span strictly holds it; else the first
    // node when it is strictly nearer than the last, the last otherwise.
    Vector3 ClosestPointOnSamples(const Vector3& point);
    // The fraction of the arc length where the path passes nearest the point; 0 when not enabled.
    float ProjectToNormalizedDistance(bool enabled, const Vector3& point);
    // normalise(last node position - first node position), from the cached ends.
    Vector3 get_Direction() const;
    Vector3 get_FirstNodePosition() const { return firstNodePosition; }
    Vector3 get_LastNodePosition() const { return lastNodePosition; }
    int get_UserValue() const { return userValue; }

    // ---- on four control points ----
    static Vector3 EvaluateCubic(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // Normalised (zero below length 1e-5).
    static Vector3 EvaluateCubicTangent(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // The chord lengths over samples + 1 points; 0 for fewer than one sample.
    static float SegmentLength(int samples, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // The nearest of B(j / samples), j = 0..samples; ties keep the lower t. Zero for samples <= 0.
    static Vector3 ClosestSampleOnCubic(int samples, const Vector3& point, const Vector3& p0, const Vector3& p1,
                                        const Vector3& p2, const Vector3& p3);
    static Vector3 ClosestSampleOnCubicWithTangent(int samples, Vector3& tangent, const Vector3& point, const Vector3& p0,
                                                   const Vector3& p1, const Vector3& p2, const Vector3& p3);
    static void ComputeSegmentLengths(const std::vector<Ref<Transform>>& nodes, int samples, float& total,
                                      std::vector<float>& lengths);

    // ---- editing ----
    // A new node object at the position under the parent, appended to (or inserted into) the
    // nodes; anchor adds the anchor marker.
    Ref<Transform> AddNode(const std::string& name, const Ref<Transform>& parent, bool anchor, const Vector3& position);
    Ref<Transform> InsertNode(const std::string& name, int index, const Ref<Transform>& parent, bool anchor,
                              const Vector3& position);
    void RenameNodes();
    // One more segment of nodeSpacing steps along the path's direction; the first one along +x.
    void AppendSegment();
    // The segment the anchor starts gets a new anchor at its middle, with two handles.
    void SplitSegmentAt(const Ref<Transform>& node);
    // The anchor and its two neighbouring handles go; the neighbouring segments join.
    void RemoveAnchor(const Ref<Transform>& node);
    int get_SegmentCount() const;

    void ToggleTangentLines() { showTangentLines = !showTangentLines; }
    bool get_ShowTangentLines() const { return showTangentLines; }
    void ToggleHandles() { showHandles = !showHandles; }
    bool get_ShowHandles() const { return showHandles; }
    void ToggleNodeLabels() { showNodeLabels = !showNodeLabels; }
    bool get_ShowNodeLabels() const { return showNodeLabels; }
    void ToggleProbe() { showProbe = !showProbe; }
    bool get_ShowProbe() const { return showProbe; }

    void OnDrawGizmos() override;
    // Whether the last drawing pass found a handle pointing against the path's direction.
    bool get_IsInvalid() const { return invalid_; }

    // ---- serialised fields, in this order ----
    Color pathColor{1.0f, 0.0f, 1.0f, 1.0f};
    int samplesPerSegment = 16;
    std::vector<Ref<Transform>> nodes;
    float nodeSpacing = 20.0f;
    bool validateDirection = true;
    bool randomColors = false;
    int userValue = 0;
    // The ends as the path last took them: at start, after an edit or a length rebuild, and at
    // every drawing pass in the editor.
    Vector3 firstNodePosition;
    Vector3 lastNodePosition;
    Ref<Transform> probe;
    float length = 0.0f;
    std::vector<float> segmentLengths;
    std::vector<Vector3> samples;
    bool showTangentLines = true;
    bool showHandles = true;
    bool showNodeLabels = true;
    bool showProbe = false;

protected:
    void Start() override;

private:
    Vector3 P(int index) const { return nodes[static_cast<size_t>(index)]->position(); }
    void CacheEnds();
    // Start-up check of the node list: a clear error for a broken one.
    void CheckNodes();
    // The first segment i (node index 3k) whose x span strictly holds x, -1 for none; `fallback`
    // gets the walk's fallback position.
    int FindSegmentAtX(float x, Vector3& fallback, float& t) const;
    void ComputeFrame(const Vector3& tangent, Triangle& frame) const;
    // Editor bookkeeping of the drawing pass: node markers and their roles.
    void UpdateMarkers(const std::vector<bool>& flagged);
    Ref<Transform> NewNode(const std::string& name, const Ref<Transform>& parent, bool anchor, const Vector3& position);

    BezierSegment currentSegment;
    bool invalid_ = false;
    bool reportedEmpty_ = false;
};

}  // namespace game
