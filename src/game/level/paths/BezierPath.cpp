/*
 * Evaluates, measures, edits and draws a path of cubic curves whose control points are scene
 * transforms. Neighbouring segments share an anchor, so the node list runs anchor, handle, handle,
 * anchor and n segments take 3n + 1 nodes. Queries by x read the live nodes, while queries by
 * distance also need the segment lengths, and projection needs the sample list; Start builds both.
 * Direction and normalised x rest on the cached end positions. Edits keep the order of the list,
 * rename the nodes and refresh those ends.
 */
#include "game/level/paths/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"

namespace game {

namespace {

// These sizes and colours serve the gizmo drawing alone; no query reads them.
constexpr float kProbeSphereRadius = 0.25f;
constexpr float kProbeAxisLength = 2.0f;
const Color kHandleLineColour{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInvalidColour{0.5f, 0.5f, 0.5f, 1.0f};
const Color kProbeColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// Segment parameter from a part of a length; a zero-length segment answers its start.
float Fraction(float part, float whole) { return whole > 0.0f ? Mathf::Clamp01(part / whole) : 0.0f; }

bool IsAlive(const Ref<Transform>& node) { return static_cast<bool>(node); }

// One axis of a frame that was found; nothing is written otherwise.
bool TakeAxis(bool found, const Triangle& frame, Vector3 Triangle::*axis, Vector3& out) {
    if (found) out = frame.*axis;
    return found;
}

}  // namespace

// The derived values are listed with the settings, though Start computes the lengths and samples
// again.
void BezierPath::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathColor", pathColor);
    r.Field("samplesPerSegment", samplesPerSegment);
    r.Field("nodes", nodes);
    r.Field("nodeSpacing", nodeSpacing);
    r.Field("validateDirection", validateDirection);
    r.Field("randomColors", randomColors);
    r.Field("userValue", userValue);
    r.Field("firstNodePosition", firstNodePosition);
    r.Field("lastNodePosition", lastNodePosition);
    r.Field("probe", probe);
    r.Field("length", length);
    r.Field("segmentLengths", segmentLengths);
    r.Field("samples", samples);
    r.Field("showTangentLines", showTangentLines);
    r.Field("showHandles", showHandles);
    r.Field("showNodeLabels", showNodeLabels);
    r.Field("showProbe", showProbe);
}

void BezierPath::Start() {
    // Problems are only logged; start-up goes on with whatever nodes there are.
    CheckNodes();
    // The ends are the editor drawing pass's cache; a player has no such pass, and the
    // normalised x, the direction and appending read them.
    CacheEnds();
    BuildSamples();
    ComputeLength();
}

void BezierPath::CheckNodes() {
    const size_t count = nodes.size();
    if (count < 4) return;  // an empty path: the queries answer zero
    // Seven nodes make two segments, since 6 % 3 is 0; eight leave one over, which the segment
    // count ignores.
    if ((count - 1) % 3 != 0)
        Debug::LogError("BezierPath '" + name() + "': " + std::to_string(count) +
                            " nodes do not make whole segments (3 per segment and one more)",
                        Ref<BezierPath>(this));
    for (size_t i = 0; i < count; ++i)
        if (!IsAlive(nodes[i]))
            Debug::LogError("BezierPath '" + name() + "': node " + std::to_string(i) + " is missing", Ref<BezierPath>(this));
}

void BezierPath::CacheEnds() {
    // With either end missing both old values stay, so the pair never mixes an old end with a new
    // one.
    if (nodes.empty() || !IsAlive(nodes.front()) || !IsAlive(nodes.back())) return;
    firstNodePosition = nodes.front()->position();
    lastNodePosition = nodes.back()->position();
}

// The division drops nodes that do not fill a segment: 7, 8 and 9 nodes all give 2, and 10 give 3.
int BezierPath::get_SegmentCount() const { return nodes.size() < 4 ? 0 : static_cast<int>((nodes.size() - 1) / 3); }

// ---- on four control points ---------------------------------------------------------------

Vector3 BezierPath::EvaluateCubic(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    // The four weights add up to 1, so the point stays within the hull of its control points. At t
    // = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float s = 1.0f - t;
    return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}

Vector3 BezierPath::EvaluateCubicTangent(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                         const Vector3& p3) {
    // This is the derivative of EvaluateCubic, grouped by control point; its weights add up to 0.
    // At t = 0.5 they are -0.75, -0.75, 0.75 and 0.75.
    const float s = 1.0f - t;
    const Vector3 d = p0 * (-3.0f * s * s) + p1 * (3.0f * s * s - 6.0f * s * t) + p2 * (6.0f * s * t - 3.0f * t * t) +
                      p3 * (3.0f * t * t);
    // Only the direction is kept, not the speed. A handle lying on its anchor makes the derivative
    // zero at that end, which leaves no direction to normalise.
    return Vector3::Normalize(d);
}

// Adds up the straight chords between evenly spaced parameters, so the result is at most the true
// curve length and comes closer to it with more samples.
float BezierPath::SegmentLength(int samples, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    float total = 0.0f;
    if (samples <= 0) return total;
    Vector3 previous = p0;
    for (int j = 1; j <= samples; ++j) {
        const Vector3 next = EvaluateCubic(float(j) / float(samples), p0, p1, p2, p3);
        total += (next - previous).magnitude();
        previous = next;
    }
    return total;
}

Vector3 BezierPath::ClosestSampleOnCubic(int samples, const Vector3& point, const Vector3& p0, const Vector3& p1,
                                         const Vector3& p2, const Vector3& p3) {
    // The tangent is worked out and dropped; sharing the search keeps both variants on the same
    // sample.
    Vector3 tangent;
    return ClosestSampleOnCubicWithTangent(samples, tangent, point, p0, p1, p2, p3);
}

Vector3 BezierPath::ClosestSampleOnCubicWithTangent(int samples, Vector3& tangent, const Vector3& point, const Vector3& p0,
                                                    const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    // Leaves the tangent unwritten, so callers must not read it when there are no samples.
    if (samples <= 0) return Vector3::zero;
    // The start anchor is the first candidate, and the loop adds the other samples up to the end
    // anchor. The answer is one of these points and is not refined between them: with 4 samples
    // only t = 0, 0.25, 0.5, 0.75 and 1 can win.
    Vector3 best = p0;
    float bestT = 0.0f;
    float bestDistance = (p0 - point).sqrMagnitude();
    for (int j = 1; j <= samples; ++j) {
        const float t = float(j) / float(samples);
        const Vector3 sample = EvaluateCubic(t, p0, p1, p2, p3);
        // Squared distances order the samples just as distances would, without a square root for
        // each.
        const float d = (sample - point).sqrMagnitude();
        // Strictly nearer only: of equals the lower t stays.
        if (d < bestDistance) {
            best = sample;
            bestT = t;
            bestDistance = d;
        }
    }
    tangent = EvaluateCubicTangent(bestT, p0, p1, p2, p3);
    return best;
}

void BezierPath::ComputeSegmentLengths(const std::vector<Ref<Transform>>& nodes, int samples, float& total,
                                       std::vector<float>& lengths) {
    // Both outputs are overwritten, so a list from an earlier, longer path keeps no stale entries;
    // fewer than four nodes give a total of 0 and an empty list.
    total = 0.0f;
    const size_t segments = nodes.size() < 4 ? 0 : (nodes.size() - 1) / 3;
    lengths.assign(segments, 0.0f);
    for (size_t k = 0; k < segments; ++k) {
        // Segment k starts at node 3k because its last anchor is the first of the next one:
        // segment 1 uses nodes 3 to 6.
        const size_t i = 3 * k;
        lengths[k] = SegmentLength(samples, nodes[i]->position(), nodes[i + 1]->position(), nodes[i + 2]->position(),
                                   nodes[i + 3]->position());
        total += lengths[k];
    }
}

// ---- evaluation ---------------------------------------------------------------------------

int BezierPath::FindSegmentAtX(float x, Vector3& fallback, float& t) const {
    fallback = Vector3::zero;
    const int count = static_cast<int>(nodes.size());
    for (int i = 0; i < count - 3; i += 3) {
        const Vector3 p0 = P(i), p3 = P(i + 3);
        // The parameter is the share of x between the two anchors, not a solution of the curve for
        // x. With anchors at x = 0 and 10, x = 5 gives t = 0.5 wherever the handles are, so the
        // evaluated point may have a somewhat different x. Segments running towards smaller x work
        // too.
        t = Mathf::InverseLerp(p0.x, p3.x, x);
        if (t > 0.0f && t < 1.0f) return i;
        // No hit: the segment's near end, so that only the last segment decides the fallback.
        fallback = t <= 0.0f ? p0 : p3;
    }
    // On -1 the caller is to use the fallback; t then belongs to no segment that was hit.
    return -1;
}

Vector3 BezierPath::EvaluateAtX(bool remember, float x) {
    Vector3 fallback;
    float t = 0.0f;
    const int i = FindSegmentAtX(x, fallback, t);
    if (i < 0) return fallback;
    // The segment is remembered only on a hit; after a miss currentSegment still holds the
    // previous one.
    if (remember) currentSegment = BezierSegment(nodes[size_t(i)], nodes[size_t(i + 1)], nodes[size_t(i + 2)], nodes[size_t(i + 3)]);
    return EvaluateCubic(t, P(i), P(i + 1), P(i + 2), P(i + 3));
}

Vector3 BezierPath::EvaluateAtNormalized(float t) {
    // The fraction runs along x between the cached ends, not along the curve: with ends at x = 0
    // and 20, 0.25 asks for x = 5, however the path bends in between.
    return EvaluateAtX(false, Vector3::Lerp(firstNodePosition, lastNodePosition, Mathf::Clamp01(t)).x);
}

Vector3 BezierPath::EvaluateAtDistance(bool forward, float fraction) {
    const float total = length;
    // A zero length means that ComputeLength has not run or that the path has no extent, so no
    // fraction can be placed on it.
    if (total == 0.0f) {
        Debug::LogError("BezierPath '" + name() + "' has no length", Ref<BezierPath>(this));
        return Vector3::zero;
    }
    // Backward measures from the far end, so a fraction of 0.7 becomes 0.3 of the way from the
    // start.
    const float f = Mathf::Clamp(forward ? fraction : 1.0f - fraction, 0.0f, 1.0f);
    const float c = Mathf::Clamp(total * f, 0.0f, total);
    // The lengths may date from before an edit; taking the smaller count keeps the node indices
    // below inside the list.
    const size_t segments = std::min(segmentLengths.size(), static_cast<size_t>(get_SegmentCount()));
    float d = 0.0f;
    for (size_t k = 0; k < segments; ++k) {
        const float g = d + segmentLengths[k];
        // With lengths 4 and 6, fraction 0.7 forward gives c = 7: the first segment ends at 4, the
        // second at 10, and (7 - 4) / 6 = 0.5 is the parameter. The approximate test lets a
        // rounding difference at a segment's end still count as inside.
        if (c <= g || Mathf::Approximately(g, c)) {
            const int i = static_cast<int>(3 * k);
            // The fraction of the segment's length is the curve parameter as it stands.
            return EvaluateCubic(Fraction(c - d, segmentLengths[k]), P(i), P(i + 1), P(i + 2), P(i + 3));
        }
        d = g;
    }
    return Vector3::zero;
}

float BezierPath::ComputeLength() {
    // Refreshes the ends along with the lengths, so both describe the nodes as they stand now.
    CacheEnds();
    ComputeSegmentLengths(nodes, samplesPerSegment, length, segmentLengths);
    return length;
}

// Uses the same parameter steps as SegmentLength, so the chords within a segment are the ones its
// length was summed from, provided samplesPerSegment and the nodes have not changed in between.
void BezierPath::BuildSamples() {
    samples.clear();
    if (samplesPerSegment <= 0) return;
    const int segments = get_SegmentCount();
    // Each segment contributes one point more than it has steps: 2 segments at 10 steps make 22
    // points.
    samples.reserve(static_cast<size_t>(segments) * static_cast<size_t>(samplesPerSegment + 1));
    for (int k = 0; k < segments; ++k) {
        const int i = 3 * k;
        const Vector3 p0 = P(i), p1 = P(i + 1), p2 = P(i + 2), p3 = P(i + 3);
        // Each segment brings its own ends, so a joint is in the list twice.
        for (int j = 0; j <= samplesPerSegment; ++j)
            samples.push_back(EvaluateCubic(float(j) / float(samplesPerSegment), p0, p1, p2, p3));
    }
}

// Appends without clearing, so the caller decides whether several paths share one list. The
// entries come in pairs, a point on the curve and one a unit above it, and each pair is one
// upright line.
void BezierPath::CollectTicks(std::vector<Vector3>& ticks) {
    const int segments = get_SegmentCount();
    for (int k = 0; k < segments; ++k) {
        const int i = 3 * k;
        const Vector3 p0 = P(i), p1 = P(i + 1), p2 = P(i + 2), p3 = P(i + 3);
        for (int j = 0; j <= kTickSamples; ++j) {
            const Vector3 b = EvaluateCubic(float(j) / float(kTickSamples), p0, p1, p2, p3);
            ticks.push_back(b);
            ticks.push_back(b + Vector3::up);
        }
    }
}

Vector3 BezierPath::EvaluateSegmentAtX(const Vector3& point) {
    Vector3 tangent;
    return EvaluateSegmentAtXWithTangent(point, tangent);
}

Vector3 BezierPath::EvaluateFlatSegmentAtX(const Vector3& point) {
    Vector3 fallback;
    float t = 0.0f;
    const int i = FindSegmentAtX(point.x, fallback, t);
    if (i < 0) return fallback;
    // Giving all control points the query's height takes y out of the distance, so a point far
    // above or below the path still finds the sample nearest in x and z. A hit therefore has the
    // query's height, while the fallback keeps its own.
    const auto flat = [&](int n) {
        Vector3 p = P(n);
        p.y = point.y;
        return p;
    };
    return ClosestSampleOnCubic(samplesPerSegment, point, flat(i), flat(i + 1), flat(i + 2), flat(i + 3));
}

Vector3 BezierPath::EvaluateSegmentAtXWithTangent(const Vector3& point, Vector3& tangent) {
    Vector3 fallback;
    float t = 0.0f;
    const int i = FindSegmentAtX(point.x, fallback, t);
    // The tangent is left as the caller passed it, so its incoming value shows through on a miss.
    if (i < 0) return fallback;
    Vector3 found;
    const Vector3 sample =
        ClosestSampleOnCubicWithTangent(samplesPerSegment, found, point, P(i), P(i + 1), P(i + 2), P(i + 3));
    // No samples, no sample: the tangent stays as it came.
    if (samplesPerSegment > 0) tangent = found;
    return sample;
}

Vector3 BezierPath::EvaluateSegmentAtXWithFlatTangent(const Vector3& point, Vector3& direction) {
    return EvaluateSegmentAtXWithFlatTangent(point, direction, Vector3::up);
}

Vector3 BezierPath::EvaluateSegmentAtXWithFlatTangent(const Vector3& point, Vector3& direction, const Vector3& up) {
    const Vector3 result = EvaluateSegmentAtXWithTangent(point, direction);
    // The two cross products strip the part along up: direction (0.6, 0.8, 0) with up (0, 1, 0)
    // gives (0, 0, 1) first and then (1, 0, 0). After a miss it is the caller's own direction that
    // gets flattened, so it should come in with a usable value.
    direction = Vector3::Normalize(Vector3::Cross(up, Vector3::Normalize(Vector3::Cross(direction, up))));
    return result;
}

void BezierPath::ComputeFrame(const Vector3& tangent, Triangle& frame) const {
    frame.C = tangent;
    // The side comes from world up, so the frame does not roll with the path: tangent (1, 0, 0)
    // gives A = (0, 0, -1) and B = (0, 1, 0). A vertical tangent is parallel to up and leaves no
    // side to normalise.
    frame.A = Vector3::Normalize(Vector3::Cross(Vector3::up, tangent));
    frame.B = Vector3::Normalize(Vector3::Cross(tangent, frame.A));
}

bool BezierPath::TryGetFrameAtX(float x, Triangle& frame) {
    Vector3 fallback;
    float t = 0.0f;
    const int i = FindSegmentAtX(x, fallback, t);
    if (i < 0) return false;
    // Uses the same linear x parameter as EvaluateAtX, so the frame belongs to the point that
    // method returns for this x.
    ComputeFrame(EvaluateCubicTangent(t, P(i), P(i + 1), P(i + 2), P(i + 3)), frame);
    return true;
}

bool BezierPath::TryGetSideAtX(Vector3& side, float x) {
    Triangle frame;
    // TakeAxis receives the frame by reference and reads it in its body, after the call that fills
    // it has returned, so the order in which the arguments are evaluated does not matter.
    return TakeAxis(TryGetFrameAtX(x, frame), frame, &Triangle::A, side);
}

bool BezierPath::TryGetNormalAtX(Vector3& normal, float x) {
    Triangle frame;
    return TakeAxis(TryGetFrameAtX(x, frame), frame, &Triangle::B, normal);
}

bool BezierPath::TryGetTangentAtX(Vector3& tangent, float x) {
    Triangle frame;
    return TakeAxis(TryGetFrameAtX(x, frame), frame, &Triangle::C, tangent);
}

bool BezierPath::TryGetFrameAtDistance(bool forward, float fraction, Triangle& frame) {
    // The distance is always counted from the end where the walk begins; backward reverses the
    // walk instead of the fraction.
    const float b = Mathf::Clamp01(fraction) * length;
    const int segments = static_cast<int>(std::min(segmentLengths.size(), static_cast<size_t>(get_SegmentCount())));
    float sum = 0.0f;
    for (int n = 0; n < segments; ++n) {
        const int k = forward ? n : segments - 1 - n;
        const float segment = segmentLengths[size_t(k)];
        sum += segment;
        if (b > sum) continue;
        const int i = 3 * k;
        // u is the part of the segment still ahead, hence 1 - u below. With lengths 4 and 6 and
        // fraction 0.7, b is 7. Forward, the second segment gives u = 3 / 6 and parameter 0.5;
        // backward, the first gives u = 3 / 4 and parameter 0.25 counted from its end anchor.
        const float u = Fraction(sum - b, segment);
        // Backward, the segment is read from its end anchor, so its tangent points back.
        const Vector3 tangent = forward ? EvaluateCubicTangent(1.0f - u, P(i), P(i + 1), P(i + 2), P(i + 3))
                                        : EvaluateCubicTangent(1.0f - u, P(i + 3), P(i + 2), P(i + 1), P(i));
        ComputeFrame(tangent, frame);
        return true;
    }
    return false;
}

bool BezierPath::TryGetTangentAtDistance(bool forward, Vector3& tangent, float fraction) {
    Triangle frame;
    return TakeAxis(TryGetFrameAtDistance(forward, fraction, frame), frame, &Triangle::C, tangent);
}

bool BezierPath::TryGetSideAtDistance(bool forward, Vector3& side, float fraction) {
    Triangle frame;
    return TakeAxis(TryGetFrameAtDistance(forward, fraction, frame), frame, &Triangle::A, side);
}

bool BezierPath::TryGetNormalAtDistance(bool forward, Vector3& normal, float fraction) {
    Triangle frame;
    return TakeAxis(TryGetFrameAtDistance(forward, fraction, frame), frame, &Triangle::B, normal);
}

Vector3 BezierPath::ClosestPointOnSamples(const Vector3& point) {
    // The first chord in path order that holds the projection strictly inside it decides;
    // distances to later chords are not compared.
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const Vector3 s = samples[i], e = samples[i + 1];
        const float u = GeometryMath::ProjectedFraction(point, s, e);
        if (u > 0.0f && u < 1.0f) return s + Vector3::Project(point - s, e - s);
    }
    if (nodes.empty()) return Vector3::zero;
    const Vector3 first = P(0), last = P(static_cast<int>(nodes.size()) - 1);
    // When no chord takes the projection, the nearer end of the path answers, and the last node
    // wins a tie.
    return (first - point).sqrMagnitude() < (last - point).sqrMagnitude() ? first : last;
}

float BezierPath::ProjectToNormalizedDistance(bool enabled, const Vector3& point) {
    const Vector3 c = ClosestPointOnSamples(point);
    if (!enabled || length <= 0.0f) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const Vector3 s = samples[i], e = samples[i + 1];
        const float span = (e - s).magnitude();
        if (GeometryMath::IsBetweenXY(c, s, e)) {
            // Joints are in the sample list twice, so chords of zero length occur, and those have
            // no fraction to compute.
            const float u = span > 0.0f ? GeometryMath::ProjectedFraction(c, s, e) : 0.0f;
            // The chords passed plus the part of this one, over the whole: 4 behind, half of a
            // chord of 2 and a length of 10 give 0.5. The length must come from the same sampling
            // as the samples.
            return (sum + u * span) / length;
        }
        sum += span;
    }
    return 0.0f;
}

Vector3 BezierPath::get_Direction() const { return Vector3::Normalize(lastNodePosition - firstNodePosition); }

// ---- editing ------------------------------------------------------------------------------

Ref<Transform> BezierPath::NewNode(const std::string& nodeName, const Ref<Transform>& parent, bool anchor,
                                   const Vector3& position) {
    const Ref<GameObject> go = GameObject::Create(nodeName);
    go->transform()->set_position(position);
    // The true keeps the world position set above, whatever the parent's own placement.
    if (parent) go->transform()->SetParent(parent, true);
    if (anchor) go->AddComponent<BezierAnchor>();
    return go->transform();
}

Ref<Transform> BezierPath::AddNode(const std::string& nodeName, const Ref<Transform>& parent, bool anchor,
                                   const Vector3& position) {
    const Ref<Transform> node = NewNode(nodeName, parent, anchor, position);
    nodes.push_back(node);
    return node;
}

Ref<Transform> BezierPath::InsertNode(const std::string& nodeName, int index, const Ref<Transform>& parent, bool anchor,
                                      const Vector3& position) {
    const Ref<Transform> node = NewNode(nodeName, parent, anchor, position);
    // An index outside the list is brought to its nearest end, so a negative one inserts at the
    // front and a large one appends.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(nodes.size())));
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
    return node;
}

// Names follow the index, so an insertion or removal changes those of all later nodes. The anchor
// suffix follows the BezierAnchor component, not the position in the list. Samples and lengths are
// left as they were; BuildSamples and ComputeLength refresh them.
void BezierPath::RenameNodes() {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!IsAlive(nodes[i])) continue;
        std::string nodeName = kNodeNamePrefix + std::to_string(i);
        if (nodes[i]->GetComponent<BezierAnchor>()) nodeName += kAnchorNameSuffix;
        nodes[i]->gameObject()->set_name(nodeName);
    }
    // Every edit ends here: the cached ends follow the new nodes.
    CacheEnds();
}

void BezierPath::AppendSegment() {
    const Ref<Transform> self = transform();
    if (nodes.size() >= 4) {
        // The nodes may have moved since the ends were last cached, and the direction is taken
        // from those ends.
        CacheEnds();
        const Vector3 dir = get_Direction();
        const Vector3 last = P(static_cast<int>(nodes.size()) - 1);
        // The new segment goes straight on in the path's overall direction, not along the last
        // tangent: from x = 10 with a spacing of 2 along x, the nodes land at 12, 14 and 16.
        const Ref<Transform> h1 = AddNode("", self, false, last + dir * nodeSpacing);
        const Ref<Transform> h2 = AddNode("", self, false, last + dir * (2.0f * nodeSpacing));
        const Ref<Transform> anchor = AddNode("", self, true, last + dir * (3.0f * nodeSpacing));
        // The handles must precede their anchor in the list but hang under it in the hierarchy, so
        // they are attached once it exists and then move with it.
        h1->SetParent(anchor, true);
        h2->SetParent(anchor, true);
    } else {
        const Vector3 o = self->position();
        const Ref<Transform> a0 = AddNode("", self, true, o + Vector3::right);
        const Ref<Transform> h1 = AddNode("", a0, false, o + Vector3::right * nodeSpacing);
        const Ref<Transform> h2 = AddNode("", self, false, o + Vector3::right * (2.0f * nodeSpacing));
        const Ref<Transform> a1 = AddNode("", self, true, o + Vector3::right * (3.0f * nodeSpacing));
        h2->SetParent(a1, true);
        (void)h1;
    }
    RenameNodes();
}

void BezierPath::SplitSegmentAt(const Ref<Transform>& node) {
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Ref<Transform>& n) { return n.SameHandle(node); });
    const int count = static_cast<int>(nodes.size());
    const int i = it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
    // Only an anchor with a whole segment after it qualifies; with 7 nodes that is index 0 or 3,
    // while 6 is the path's end.
    if (i < 0 || !node || count < 4 || i % 3 != 0 || i > count - 4) {
        Debug::LogWarning("BezierPath '" + name() + "': a segment is split at the anchor that starts it",
                          Ref<BezierPath>(this));
        return;
    }
    // All four points are read before the first insertion, which shifts the later indices.
    const Vector3 p0 = P(i), p1 = P(i + 1), p2 = P(i + 2), p3 = P(i + 3);
    const Vector3 m = EvaluateCubic(0.5f, p0, p1, p2, p3);
    const Vector3 t = EvaluateCubicTangent(0.5f, p0, p1, p2, p3);
    // The new handles lie an eighth of the segment's straight span from the new anchor, on its
    // tangent: 1 unit for anchors 8 apart. The old handles stay where they are, so the curve's
    // shape can change a little.
    const float reach = (p3 - p0).magnitude() / 8.0f;
    const Ref<Transform> self = transform();
    // Each index counts the insertions before it. The segment becomes p0, p1, before, anchor,
    // after, p2, p3, which adds three nodes and keeps the 3n + 1 form.
    const Ref<Transform> before = InsertNode("", i + 2, self, false, m - t * reach);
    const Ref<Transform> anchor = InsertNode("", i + 3, self, true, m);
    const Ref<Transform> after = InsertNode("", i + 4, self, false, m + t * reach);
    before->SetParent(anchor, true);
    after->SetParent(anchor, true);
    RenameNodes();
}

void BezierPath::RemoveAnchor(const Ref<Transform>& node) {
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Ref<Transform>& n) { return n.SameHandle(node); });
    const int count = static_cast<int>(nodes.size());
    const int b = it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
    // Only an inner anchor: any other index would leave the list out of its 3n + 1 form.
    if (!node || b <= 0 || b >= count - 1 || b % 3 != 0) {
        Debug::LogWarning("BezierPath '" + name() + "': only an inner anchor can be removed", Ref<BezierPath>(this));
        return;
    }
    // The anchor goes with the handle on either side, which merges its two segments into one: of
    // nodes 0 to 6, removing 3 leaves 0, 1, 5 and 6. The copied handles stay usable while the list
    // changes, and the anchor is last because its handles may be its children.
    const Ref<Transform> removed[] = {nodes[size_t(b - 1)], nodes[size_t(b + 1)], nodes[size_t(b)]};
    // Nodes that stay but hang under a removed one (an appended anchor holds its incoming handles)
    // move up to the path first, or they would go with it.
    for (const Ref<Transform>& n : nodes) {
        if (!IsAlive(n)) continue;
        const bool goes = std::any_of(std::begin(removed), std::end(removed), [&](const Ref<Transform>& r) { return r.SameHandle(n); });
        if (goes) continue;
        // The whole chain of parents is searched, since a removed node may be a more distant
        // ancestor.
        for (Ref<Transform> p = n->parent(); p; p = p->parent())
            if (std::any_of(std::begin(removed), std::end(removed), [&](const Ref<Transform>& r) { return r.SameHandle(p); })) {
                n->SetParent(transform(), true);
                break;
            }
    }
    for (const Ref<Transform>& r : removed)
        if (IsAlive(r)) Object::DestroyImmediate(r->gameObject());
    // The end of the range is exclusive, so exactly b - 1, b and b + 1 leave the list.
    nodes.erase(nodes.begin() + (b - 1), nodes.begin() + (b + 2));
    RenameNodes();
}

// ---- drawing ------------------------------------------------------------------------------

void BezierPath::UpdateMarkers(const std::vector<bool>& flagged) {
    const int count = static_cast<int>(nodes.size());
    for (int i = 0; i < count; ++i) {
        const Ref<Transform> node = nodes[size_t(i)];
        if (!IsAlive(node)) continue;
        const Ref<GameObject> go = node->gameObject();
        // Components are added only where absent, because this runs on every editor drawing pass
        // and would otherwise pile them up.
        if (!go->GetComponent<BezierNode>()) go->AddComponent<BezierNode>();
        Ref<BezierNodeMarker> marker = go->GetComponent<BezierNodeMarker>();
        if (!marker) marker = go->AddComponent<BezierNodeMarker>();
        // Flags are cleared first, since an edit may have turned a node from handle to anchor or
        // moved it away from the path's end.
        marker->ClearFlags();
        const bool anchor = i % 3 == 0;
        if (anchor) {
            marker->flagB = true;
            marker->flagC = i == 0 || i == count - 1;
            marker->set_IconEnabled(true);
        } else {
            marker->selected = true;
            marker->set_IconEnabled(showHandles);
        }
        // flagged must have one entry per node, as OnDrawGizmos builds it.
        marker->set_Highlighted(flagged[size_t(i)]);
    }
}

void BezierPath::OnDrawGizmos() {
    Gizmos::DrawIcon(transform()->position(), kIcon);
    const int count = static_cast<int>(nodes.size());
    if (count < 4) {
        // Once per path: the pass runs every frame.
        if (!reportedEmpty_) Debug::LogError("BezierPath '" + name() + "' has fewer than four nodes", Ref<BezierPath>(this));
        reportedEmpty_ = true;
        return;
    }
    // A path that becomes valid and later loses its nodes again is reported anew.
    reportedEmpty_ = false;
    // One missing node stops all drawing, before any position is read.
    if (std::any_of(nodes.begin(), nodes.end(), [](const Ref<Transform>& n) { return !n; })) return;
    // The editor's bookkeeping; a player only draws.
    const bool editor = Application::isEditor();
    if (editor) CacheEnds();

    const Vector3 dir = get_Direction();
    std::vector<bool> flagged(nodes.size(), false);
    invalid_ = false;
    for (int k = 0; k < get_SegmentCount(); ++k) {
        const int i = 3 * k;
        const Vector3 p0 = P(i), p1 = P(i + 1), p2 = P(i + 2), p3 = P(i + 3);
        if (showTangentLines) {
            Gizmos::set_color(kHandleLineColour);
            Gizmos::DrawLine(p0, p1);
            Gizmos::DrawLine(p2, p3);
        }
        if (!validateDirection) continue;
        // Each leg of the control polygon is tested against the line from the path's first to last
        // node. A leg pointing backward marks the handles it touches; anchors are never marked.
        if (Vector3::Dot(Vector3::Normalize(p2 - p1), dir) < 0.0f) flagged[size_t(i + 1)] = flagged[size_t(i + 2)] = true;
        if (Vector3::Dot(Vector3::Normalize(p1 - p0), dir) < 0.0f) flagged[size_t(i + 1)] = true;
        if (Vector3::Dot(Vector3::Normalize(p3 - p2), dir) < 0.0f) flagged[size_t(i + 2)] = true;
    }
    invalid_ = std::find(flagged.begin(), flagged.end(), true) != flagged.end();
    if (editor) UpdateMarkers(flagged);

    if (showProbe && probe) {
        const Vector3 at = probe->position();
        Gizmos::set_color(kProbeColour);
        Gizmos::DrawSphere(EvaluateSegmentAtX(at), kProbeSphereRadius);
        Triangle frame;
        // The three axes are drawn at the probe itself, while the sphere sits on the path: A in
        // red, B in green and C in blue.
        if (TryGetFrameAtX(at.x, frame)) {
            Gizmos::set_color(Color(1.0f, 0.0f, 0.0f, 1.0f));
            Gizmos::DrawLine(at, at + frame.A * kProbeAxisLength);
            Gizmos::set_color(Color(0.0f, 1.0f, 0.0f, 1.0f));
            Gizmos::DrawLine(at, at + frame.B * kProbeAxisLength);
            Gizmos::set_color(Color(0.0f, 0.0f, 1.0f, 1.0f));
            Gizmos::DrawLine(at, at + frame.C * kProbeAxisLength);
        }
    }

    if (samples.size() < 2) return;
    if (randomColors && !invalid_) {
        // The game's own draws must not see the drawing's seed.
        const Random::State saved = Random::get_state();
        // Seeding on every pass gives each piece the same colour each frame; without it the path
        // would flicker.
        Random::InitState(kRandomColourSeed);
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            const Vector3 c = Vector3(Random::value(), Random::value(), Random::value()).normalized();
            Gizmos::set_color(Color(c.x, c.y, c.z, 1.0f));
            Gizmos::DrawLine(samples[i], samples[i + 1]);
        }
        Random::set_state(saved);
        return;
    }
    // A single marked handle turns the whole path to the invalid colour, which also takes
    // precedence over random colours.
    Gizmos::set_color(invalid_ ? kInvalidColour : pathColor);
    for (size_t i = 0; i + 1 < samples.size(); ++i) Gizmos::DrawLine(samples[i], samples[i + 1]);
}

}  // namespace game
