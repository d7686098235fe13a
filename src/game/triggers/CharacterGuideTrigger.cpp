#include "game/triggers/CharacterGuideTrigger.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/VelocityTracker.h"

namespace game {

void CharacterGuideTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("guidePoints", guidePoints);
    r.Field("normalMode", normalMode);
    r.Field("normalSide", normalSide);
}

void CharacterGuideTrigger::Awake() {
    TriggerBase::Awake();
    pointTrackers.clear();
    for (const Ref<Transform>& point : guidePoints) {
        if (!point) continue;
        Ref<VelocityTracker> tracker = point->GetComponent<VelocityTracker>();
        if (!tracker) tracker = point->gameObject()->AddComponent<VelocityTracker>();
        pointTrackers.emplace_back(point, tracker);
    }
}

void CharacterGuideTrigger::SetGuideOf(int whenAccepted) {
    if (rejected || !other) return;
    if (const Ref<CharacterAnimBase> controller = other->GetComponent<CharacterAnimBase>())
        controller->set_GuideVolume(whenAccepted ? Ref<CharacterGuideTrigger>(this) : Ref<CharacterGuideTrigger>());
}

void CharacterGuideTrigger::OnTriggerStay(Ref<Collider> collider) {
    const Ref<CharacterGuideTrigger> alive(this);
    TriggerBase::OnTriggerStay(collider);
    if (alive) SetGuideOf(1);
}

void CharacterGuideTrigger::OnTriggerExit(Ref<Collider> collider) {
    const Ref<CharacterGuideTrigger> alive(this);
    TriggerBase::OnTriggerExit(collider);
    if (alive) SetGuideOf(0);
}

Vector3 CharacterGuideTrigger::GetGuideDirection(const Vector3& point) {
    sortedPoints.clear();
    for (const Ref<Transform>& p : guidePoints)
        if (p) sortedPoints.push_back(p);
    if (sortedPoints.size() < 2) return Vector3::zero;
    std::stable_sort(sortedPoints.begin(), sortedPoints.end(), [&](const Ref<Transform>& a, const Ref<Transform>& b) {
        return (a->position() - point).sqrMagnitude() < (b->position() - point).sqrMagnitude();
    });
    const Vector3 s = (sortedPoints[0]->position() - sortedPoints[1]->position()).normalized();
    const Vector3 n = Vector3::Cross(s, Vector3::forward).normalized();
    const bool test = normalMode == 1 ? n.y > 0.0f : n.x > 0.0f;
    return test == normalSide ? n : -n;
}

Vector3 CharacterGuideTrigger::GetGuideVelocity() const {
    if (sortedPoints.size() < 2) return Vector3::zero;
    const auto velocityOf = [&](const Ref<Transform>& point) {
        for (const auto& [p, tracker] : pointTrackers)
            if (p.SameHandle(point)) return tracker ? tracker->get_Velocity() : Vector3::zero;
        return Vector3::zero;
    };
    const Vector3 va = velocityOf(sortedPoints[0]);
    const Vector3 vb = velocityOf(sortedPoints[1]);
    return va.sqrMagnitude() > vb.sqrMagnitude() ? va : vb;
}

}  // namespace game
