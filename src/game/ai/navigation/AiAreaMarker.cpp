/*
 * Lists area markers in a registry and tests whether an object lies near one. Awake adds a marker
 * and OnDestroy takes it out, each reading unlisted at that moment, so the flag has to keep its
 * value in between. Without a registry both calls pass quietly. The area test tries the centre
 * first and then, if asked, the extra points.
 */
#include "game/ai/navigation/AiAreaMarker.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameRoot.h"

namespace game {

AiAreaMarkerRegistry* AiAreaMarkerRegistry::Get() {
    return GameRoot::Find<AiAreaMarkerRegistry>();
}

void AiAreaMarkerRegistry::Add(const Ref<AiAreaMarker>& marker) {
    if (!marker.IsSet()) return;
    // Compared by handle, so adding a marker again neither lists it twice nor changes its place.
    const auto same = [&](const Ref<AiAreaMarker>& m) { return m.SameHandle(marker); };
    if (std::find_if(markers_.begin(), markers_.end(), same) == markers_.end()) markers_.push_back(marker);
}

void AiAreaMarkerRegistry::Remove(const Ref<AiAreaMarker>& marker) {
    // By handle: a marker leaving from its OnDestroy no longer compares equal to itself.
    const auto it = std::find_if(markers_.begin(), markers_.end(),
                                 [&](const Ref<AiAreaMarker>& m) { return m.SameHandle(marker); });
    if (it != markers_.end()) markers_.erase(it);
}

void AiAreaMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anchor", anchor);
    r.Field("points", points);
    r.Field("unlisted", unlisted);
    r.Field("Kind", Kind);
    r.Method(kStuckMessage, &AiAreaMarker::OnProjectileStuck);
}

void AiAreaMarker::Awake() {
    if (unlisted) return;
    if (AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get()) registry->Add(Ref<AiAreaMarker>(this));
}

void AiAreaMarker::OnDestroy() {
    if (unlisted) return;
    if (AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get()) registry->Remove(Ref<AiAreaMarker>(this));
}

Vector3 AiAreaMarker::get_Position() const {
    return anchor ? anchor->position() : transform()->position();
}

Ref<Transform> AiAreaMarker::get_CentreTransform() const { return anchor ? anchor : transform(); }

namespace {
bool WithinPlanar(const Vector3& centre, const Vector3& at, float radius) {
    Vector3 d = centre - at;
    d.z = 0.0f;
    // Comparing squares spares the root: an offset of 2 with radius 2 gives 4 < 4, which is
    // outside, and a radius of 0 holds nothing.
    return d.sqrMagnitude() < radius * radius;
}
}  // namespace

bool AiAreaMarker::Contains(const Ref<Transform>& object, bool usePoints, float radius) const {
    // The object must be a live transform, since it is read before any test.
    const Vector3 at = object->position();
    if (WithinPlanar(get_Position(), at, radius)) return true;
    if (!usePoints) return false;
    // Reached only when the centre is too far; one point within the radius is enough.
    for (const Ref<Transform>& point : points)
        if (point && WithinPlanar(point->position(), at, radius)) return true;
    return false;
}

void AiAreaMarker::OnProjectileStuck(Ref<Object> /*projectile*/) { ++stuckCount_; }

void AiAreaMarker::RemoveBody() {
    if (const Ref<CharacterMotor> motor = GetComponent<CharacterMotor>()) {
        Object::Destroy(motor);
        // Stops here, so a Rigidbody beside the motor stays.
        return;
    }
    if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) Object::Destroy(body);
}

}  // namespace game
