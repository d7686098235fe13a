#pragma once
// The geometry and the stick record behind the carried light's aim (LightColorTransition):
// sectors of the stick plane (a wind-up sector behind the character, a flick sector opposite the
// wind-up point), the clamps into them, and the fixed-rate history of stick samples whose
// average tells a held wind-up from a passing sweep. Angles are in degrees.
#include <deque>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

// A sector around origin: the directions within angle / 2 of direction, between the two radii.
// Kept for drawing and for the membership tests.
struct AimSector {
    Vector3 origin;
    Vector3 direction;
    float angle = 0.0f;
    float innerRadius = 0.0f;
    float outerRadius = 0.0f;
    Color colour;
};

namespace aim {

// The object's forward turned by baseAngle about its right axis: where the stick winds up. The
// default throw direction is its negation.
Vector3 BaseDirection(const Ref<Transform>& t, float baseAngle);
// atan2(dot(axis, a x b), dot(a, b)) in degrees.
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
// True at the origin itself.
bool InSectorAngle(const Vector3& p, const Vector3& o, const Vector3& dir, float angle);
bool InSector(const Vector3& p, const Vector3& o, const Vector3& dir, float angle, float rIn, float rOut);
bool InSector(const Vector3& p, const AimSector& s);
// p moved onto the nearer edge of the angle (p itself when inside).
Vector3 ClampIntoSectorAngle(const Vector3& p, const Vector3& o, const Vector3& dir, float angle);
// ClampIntoSectorAngle, then onto the nearer radius when outside the ring.
Vector3 ClampToSector(const Vector3& p, const Vector3& o, const Vector3& dir, float angle, float rIn, float rOut);
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);

}  // namespace aim

// A first-in first-out window of stick samples, created full of zeros.
class StickHistory {
public:
    explicit StickHistory(int length = 45);
    void Push(const Vector3& v);
    void Fill(const Vector3& v);
    // The mean of every entry (zero for an empty window).
    Vector3 Average() const;
    int size() const { return int(samples_.size()); }
    const std::deque<Vector3>& samples() const { return samples_; }

private:
    std::deque<Vector3> samples_;
};

}  // namespace game
