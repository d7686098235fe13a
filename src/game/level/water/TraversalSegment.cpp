#include "game/level/water/TraversalSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/triggers/AutoparentEventTrigger.h"

namespace game {

void TraversalSegment::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("platformTrigger", platformTrigger);
    r.Field("positiveEndPoint", positiveEndPoint);
    r.Field("approachPointA", approachPointA);
    r.Field("negativeEndPoint", negativeEndPoint);
    r.Field("probeHeight", probeHeight);
    r.Field("probeDistance", probeDistance);
    r.Field("groundProbeDistance", groundProbeDistance);
    r.Field("groundProbeReference", groundProbeReference);
    r.Field("endABlocked", endABlocked);
    r.Field("endBBlocked", endBBlocked);
    r.Field("linkedObjects", linkedObjects);
    r.Field("linkedBool", linkedBool);
    r.Field("anchor", anchor);
    r.Field("maxSpeed", maxSpeed);
    r.Field("firstSpeedRate", firstSpeedRate);
    r.Field("secondSpeedRate", secondSpeedRate);
    r.Field("speedCurve", speedCurve);
}

void TraversalSegment::SetLinkedBool(bool value) {
    // By index on a copy: an animator's state machine may react by changing the list.
    const std::vector<Ref<GameObject>> linked = linkedObjects;
    for (const Ref<GameObject>& object : linked) {
        if (!object) continue;
        const Ref<Animator> animator = object->GetComponent<Animator>();
        if (animator) animator->SetBool(linkedBool, value);
    }
}

bool TraversalSegment::IsInCentralBand(const Ref<Transform>& t) const {
    return platformTrigger && platformTrigger->IsTransformInCentralBand(t);
}

bool TraversalSegment::IsInCentralBandAt(float x) const { return platformTrigger && platformTrigger->IsInCentralBand(x); }

float TraversalSegment::GetCentralBandWeight(const Ref<Transform>& t) const {
    return platformTrigger ? platformTrigger->GetCentralBandWeight(t) : 0.0f;
}

Ref<Transform> TraversalSegment::GetEndNear(const Ref<Transform>& t) const {
    const float p = platformTrigger && t ? platformTrigger->GetProgress(t->position().x) : 0.0f;
    return p > 0.5f ? positiveEndPoint : negativeEndPoint;
}

void TraversalSegment::ParentToSegment(const Ref<Transform>& t) const {
    if (t) t->SetParent(transform(), true);
}

bool TraversalSegment::IsFacingAlong(const Ref<Transform>& t) const {
    if (!t || !approachPointA) return false;
    return Vector3::Dot(t->forward(), (approachPointA->position() - t->position()).normalized()) > 0.0f;
}

bool TraversalSegment::IsPathClear(const Ref<Transform>& t) const {
    const Ref<Transform> end = GetEndNear(t);
    if (!end) return false;
    const Vector3 d = end.SameHandle(positiveEndPoint) ? Vector3::right : Vector3::left;
    const Vector3 origin = end->position() + Vector3::up * probeHeight;
    if (Physics::Raycast(origin, d, probeDistance, PhysicsLayerMasks::get_AllButLayer22Mask())) return false;
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin + d * probeDistance, Vector3::down, 2.0f * probeHeight, Physics::DefaultRaycastLayers);
    std::sort(hits.begin(), hits.end(), RaycastHitDistanceComparer());
    for (const RaycastHit& hit : hits) {
        const Ref<Transform> ht = hit.transform();
        if (!ht) continue;
        // Characters, volumes and the segments themselves are looked through.
        if (ht->GetComponent<CharacterMotor>() || ht->GetComponent<TriggerBase>() || ht->GetComponent<TraversalSegment>())
            continue;
        return static_cast<bool>(ht->GetComponent<TraversalLanding>());
    }
    return false;
}

bool TraversalSegment::IsClearAt(const Ref<Transform>& t) const {
    if (!t) return false;
    const Vector3 p = t->position();
    const float y = groundProbeReference ? groundProbeReference->position().y : transform()->position().y;
    return !Physics::Raycast(Vector3(p.x, y, p.z), Vector3::down, groundProbeDistance,
                             PhysicsLayerMasks::get_DefaultCollisionMask());
}

void TraversalSegment::UpdateSpeed(bool positive, float rate, float scale) {
    const float progress = maxSpeed > 0.0f ? std::fabs(speed_) / maxSpeed : 0.0f;
    speed_ += Time::deltaTime() * (positive ? 1.0f : -1.0f) * rate * speedCurve.Evaluate(progress) * scale;
    speed_ = Mathf::Clamp(speed_, -maxSpeed, maxSpeed);
}

}  // namespace game
