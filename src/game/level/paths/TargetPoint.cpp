/*
 * Answers how near a position is to a marker and lets one character's visit be remembered. The
 * base type turns distance into an inside test, a curve weight and debug circles, all measured
 * from the component's own transform; a set target changes only the reported position. The
 * character variant wraps the same two queries, and they carry its state: a weight query can mark
 * the point reached, and a later inside test that fails then marks it left. Its registration
 * follows enabling and disabling.
 */
#include "game/level/paths/TargetPoint.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"

namespace game {

namespace {
constexpr int kCircleSegments = 16;

// A circle in the plane spanned by the two unit axes.
void DrawCircle(const Vector3& centre, float r, const Vector3& a, const Vector3& b) {
    // Angle 0 lies at a * r, so the loop starts there and runs through i = 16, whose angle of 2 pi
    // closes the ring.
    Vector3 previous = centre + a * r;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float angle = 2.0f * Mathf::PI * float(i) / float(kCircleSegments);
        const Vector3 next = centre + (a * std::cos(angle) + b * std::sin(angle)) * r;
        Gizmos::DrawLine(previous, next);
        previous = next;
    }
}
}  // namespace

// ---- TargetPoint -------------------------------------------------------------------------

TargetPoint::TargetPoint() : weightCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}) {}

void TargetPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("innerRadius", innerRadius);
    r.Field("radius", radius);
    r.Field("heightTolerance", heightTolerance);
    r.Field("planar", planar);
    r.Field("separateHeight", separateHeight);
    r.Field("weightCurve", weightCurve);
    r.Field("target", target);
    r.Field("innerColor", innerColor);
    r.Field("outerColor", outerColor);
}

Vector3 TargetPoint::GetPosition() const { return target ? target->position() : transform()->position(); }

float TargetPoint::DistanceTo(const Vector3& position) const {
    const Vector3 own = transform()->position();
    return planar ? GeometryMath::DistanceXZ(position, own) : (own - position).magnitude();
}

// With radius 5, a position 2 away samples the curve at 0.6, the centre at 1 and the edge at 0.
// Beyond the radius the curve gets a negative input.
float TargetPoint::GetWeight(const Vector3& position) { return weightCurve.Evaluate(1.0f - DistanceTo(position) / radius); }

bool TargetPoint::IsInside(const Vector3& position) {
    const Vector3 own = transform()->position();
    // Comparing squares spares the root. A point exactly on the sphere is outside, while the
    // planar test below counts its edge as inside.
    if (!planar) return (own - position).sqrMagnitude() < radius * radius;
    const float tolerance = separateHeight ? heightTolerance : radius;
    if (std::fabs(position.y - own.y) > tolerance) return false;
    return GeometryMath::DistanceXZ(position, own) <= radius;
}

void TargetPoint::DrawGizmos() {
    const Vector3 c = transform()->position();
    if (planar) {
        const float tolerance = separateHeight ? heightTolerance : radius;
        Gizmos::set_color(outerColor);
        // The three outer rings mark the middle, top and bottom of the cylinder that the planar
        // inside test accepts.
        for (float dy : {0.0f, tolerance, -tolerance}) DrawCircle(c + Vector3(0.0f, dy, 0.0f), radius, Vector3::right, Vector3::forward);
        Gizmos::set_color(innerColor);
        DrawCircle(c, innerRadius, Vector3::right, Vector3::forward);
        return;
    }
    // One flat and one upright ring per radius stand for the sphere.
    for (const Vector3& b : {Vector3::forward, Vector3::up}) {
        Gizmos::set_color(outerColor);
        DrawCircle(c, radius, Vector3::right, b);
        Gizmos::set_color(innerColor);
        DrawCircle(c, innerRadius, Vector3::right, b);
    }
}

// ---- CharacterTargetPoint ----------------------------------------------------------------

void CharacterTargetPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("characterMode", characterMode);
    r.Field("object", object);
    r.Field("trackReach", trackReach);
    r.Field("reachThreshold", reachThreshold);
    r.Field("reached", reached);
    r.Field("left", left);
}

void CharacterTargetPoint::OnDrawGizmos() {
    DrawGizmos();
    // The circles stay around the component, so the icon parts from them when a target is set
    // elsewhere.
    Gizmos::DrawIcon(GetPosition(), kIcon);
}

void CharacterTargetPoint::Reset() {
    innerColor = Color::cyan;
    outerColor = Color::green;
}

float CharacterTargetPoint::GetWeight(const Vector3& position) {
    const float w = TargetPoint::GetWeight(position);
    // The comparison is strict: at a threshold of 0.5 a weight of exactly 0.5 does not count.
    // Later low weights do not clear the flag.
    if (trackReach && w > reachThreshold) reached = true;
    return w;
}

bool CharacterTargetPoint::IsInside(const Vector3& position) {
    const bool inside = TargetPoint::IsInside(position);
    // Being outside before the point was reached records nothing, and coming back inside does not
    // clear the flag.
    if (!inside && reached) left = true;
    return inside;
}

bool CharacterTargetPoint::IsTargetCharacter(const Ref<GameObject>& character) const {
    // False when either side is empty, so modes 1 and 2 match nobody while their character is
    // absent.
    const auto same = [&](const Ref<GameObject>& a) { return a && character && a.SameHandle(character); };
    if (characterMode == 2) return same(CharacterLookup::GetCharacterObject(CharacterId::Fox));
    if (characterMode == 1) return same(CharacterLookup::GetCharacterObject(CharacterId::Girl));
    return !object || same(object);
}

void CharacterTargetPoint::OnEnable() {
    // Without a game root there is no registry (and a lookup would make a root).
    registry = GameRoot::Find<CharacterTargetPointRegistry>();
    if (registry) registry->Register(Ref<CharacterTargetPoint>(this));
}

void CharacterTargetPoint::OnDisable() {
    // Looked up again instead of using the stored pointer, so a registry that went away since
    // enabling is not touched.
    CharacterTargetPointRegistry* current =
        GameRoot::Find<CharacterTargetPointRegistry>();
    if (current) current->Unregister(Ref<CharacterTargetPoint>(this));
    registry = nullptr;
}

}  // namespace game
