/*
 * Turns the base's accepted stay and exit messages into attach and release calls on the rope that
 * owns the segment. Both hooks look for a RopeBodyLink on the collider's object and do nothing
 * until an owner is set.
 */
#include "game/triggers/RopeSegmentTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/ropes/RopeBuilder.h"

namespace game {

void RopeSegmentTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("owner", owner);
    r.Field("isLastSegment", isLastSegment);
}

void RopeSegmentTrigger::ResetDefaults() {
    // The base adds a box collider, which the next steps take away again.
    TriggerBase::ResetDefaults();
    const Ref<Collider> existing = GetComponent<Collider>();
    // Only a plain box goes; a collider of another kind was put there on purpose.
    if (existing && &existing->GetType() == &BoxCollider::StaticType())
        Object::DestroyImmediate(existing);
    // Must agree with the collider added below, since the base's point test and gizmo cast the
    // collider by this value.
    shape = kCapsule;
    const Ref<CapsuleCollider> capsule = gameObject()->AddComponent<CapsuleCollider>();
    capsule->set_height(kCapsuleHeight);
    capsule->set_isTrigger(true);
}

void RopeSegmentTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    if (!owner || !collider) return;
    if (const Ref<RopeBodyLink> climber = collider->GetComponent<RopeBodyLink>()) owner->AttachClimber(climber);
}

void RopeSegmentTrigger::OnAcceptedExit(const Ref<Collider>& collider) {
    if (!isLastSegment || !owner || !collider) return;
    if (const Ref<RopeBodyLink> climber = collider->GetComponent<RopeBodyLink>()) owner->ReleaseClimber(climber);
}

}  // namespace game
