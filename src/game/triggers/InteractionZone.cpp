#include "game/triggers/InteractionZone.h"

#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/interaction/InteractableSensor.h"

namespace game {

void InteractionZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("BehaviourIndex", BehaviourIndex);
    r.Field("Duration", Duration);
    r.Field("ActorAnimatorBool", ActorAnimatorBool);
    r.Field("TargetAnimatorBool", TargetAnimatorBool);
    r.Field("RequireFacing", RequireFacing);
    r.Field("LenientFacing", LenientFacing);
    r.Field("SpendOnEnd", SpendOnEnd);
    r.Field("RequiredItem", RequiredItem);
    r.Field("ApproachMode", ApproachMode);
    r.Field("ApproachRotates", ApproachRotates);
    r.Field("ApproachAnchorA", ApproachAnchorA);
    r.Field("ApproachAnchorB", ApproachAnchorB);
    r.Field("Handles", Handles);
    r.Field("BoundsCollider", BoundsCollider);
    r.Field("LeftLimit", LeftLimit);
    r.Field("RightLimit", RightLimit);
    r.Field("Kind", Kind);
    r.Field("CenterRayFraction", CenterRayFraction);
    r.Field("GroundRayLength", GroundRayLength);
    r.Field("MoveActor", MoveActor);
    r.Field("ApproachFraction", ApproachFraction);
    r.Field("AdjustCenter", AdjustCenter);
    r.Field("EndCenterY", EndCenterY);
    r.Field("ConsumeAmount", ConsumeAmount);
    r.Field("HoldToActivate", HoldToActivate);
    r.Field("WindHoldObject", WindHoldObject);
    r.Field("ForwardAxis", ForwardAxis);
    r.Field("WeightClass", WeightClass);
    r.Field("InteractableObject", InteractableObject);
    r.Field("AnchorAtParent", AnchorAtParent);
    r.Field("ApproachMargin", ApproachMargin);
    r.Field("SettingsScale", SettingsScale);
    r.Field("PushOffForce", PushOffForce);
    r.Field("PushOffTime", PushOffTime);
}

void InteractionZone::Awake() {
    TriggerBase::Awake();
    spent = false;
    pushOffTimer = GameTimer();
    // Where the object lives in the level, kept from now on: a picked-up object hangs on the
    // character, and a drop puts it back here.
    if (const Ref<GameObject> object = get_InteractableObject()) target = object->transform()->parent();
    if (BehaviourIndex == kPushPullIndex || BehaviourIndex == kLiftCarryIndex) MakeSettingsTrigger();
}

void InteractionZone::MakeSettingsTrigger() {
    const Ref<GameObject> object = get_InteractableObject();
    if (!object || settings) return;
    const Ref<GameObject> probe = GameObject::Create(kSettingsName);
    probe->SetActive(false);
    probe->transform()->SetParent(object->transform(), false);
    probe->transform()->set_localPosition(Vector3::zero);
    probe->transform()->set_localRotation(Quaternion::identity);
    Vector3 scale(1.0f, SettingsScale, SettingsScale);
    if (BehaviourIndex == kPushPullIndex && BoundsCollider) {
        const Vector3 size = BoundsCollider->size();
        scale = Vector3(size.x, size.y * SettingsScale, size.z * SettingsScale);
    }
    probe->transform()->set_localScale(scale);
    if (const int layer = LayerMask::NameToLayer(kExcludedLayerName); layer >= 0) probe->set_layer(layer);
    const Ref<BoxCollider> box = probe->AddComponent<BoxCollider>();
    box->set_isTrigger(true);
    settings = probe->AddComponent<TriggerBase>();
    settings->shape = kBox;
    settings->options = kExcludeLayer;
    probe->AddComponent<Rigidbody>()->set_isKinematic(true);
}

Ref<GameObject> InteractionZone::get_InteractableObject() const {
    if (InteractableObject) return InteractableObject;
    const Ref<Transform> parent = transform()->parent();
    return parent ? parent->gameObject() : Ref<GameObject>();
}

Ref<Transform> InteractionZone::get_Target() const { return target; }

Vector3 InteractionZone::GetAnchorPosition() const {
    const Ref<Transform> parent = transform()->parent();
    if (parent && AnchorAtParent != 0) return parent->position();
    Vector3 anchor = transform()->position();
    if (const Ref<BoxCollider> box = volumeCollider.As<BoxCollider>()) anchor += box->center();
    else if (const Ref<SphereCollider> sphere = volumeCollider.As<SphereCollider>()) anchor += sphere->center();
    return anchor;
}

void InteractionZone::ComputeApproachPoints() {
    const Ref<GameObject> object = get_InteractableObject();
    const Ref<Collider> collider = object ? object->GetComponent<Collider>() : Ref<Collider>();
    if (!collider) return;
    const Bounds b = collider->bounds();
    const Vector3 side(b.extents.x + ApproachMargin, 0.0f, 0.0f);
    approachPoints = {b.center + side, b.center - side};
}

Vector3 InteractionZone::GetTargetPosition() const {
    if (!occupant) return Vector3::zero;
    const Vector3 p = occupant->transform()->position();
    return (approachPoints[0] - p).sqrMagnitude() < (approachPoints[1] - p).sqrMagnitude() ? approachPoints[0]
                                                                                             : approachPoints[1];
}

void InteractionZone::StartPushOff(const Vector3& direction) {
    pushOffDirection = direction;
    pushOffTimer.Start();
}

void InteractionZone::FixedUpdate() {
    if (!pushOffTimer.IsRunning()) return;
    const Ref<GameObject> object = get_InteractableObject();
    if (const Ref<Rigidbody> body = object ? object->GetComponent<Rigidbody>() : Ref<Rigidbody>())
        body->AddForce(pushOffDirection * PushOffForce, ForceMode::Force);
    if (pushOffTimer.HasElapsed(PushOffTime)) pushOffTimer.Stop();
}

void InteractionZone::OnTriggerEnter(Ref<Collider> collider) {
    TriggerBase::OnTriggerEnter(collider);
    if (rejected || !collider) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    occupant = collider->gameObject();
    ComputeApproachPoints();
    sensor->AddCandidate(get_InteractableObject());
}

void InteractionZone::OnTriggerStay(Ref<Collider> collider) {
    TriggerBase::OnTriggerStay(collider);
    if (rejected || !collider || !transform()->parent()) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    ComputeApproachPoints();
    sensor->OfferCandidate(get_InteractableObject(), Ref<InteractionZone>(this));
}

void InteractionZone::OnTriggerExit(Ref<Collider> collider) {
    TriggerBase::OnTriggerExit(collider);
    if (rejected || !collider || !transform()->parent()) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    occupant = nullptr;
    if (const Ref<GameObject> object = get_InteractableObject()) sensor->RemoveCandidate(object);
}

// ---- the fox's zone ----------------------------------------------------------------------

void InteractionZoneChild::AttachTo(const Ref<GameObject>& carrier) {
    if (!carrier.IsSet() || !carrier) return;
    const Ref<Transform> own = transform();
    own->SetParent(carrier->transform(), false);
    own->set_localPosition(Vector3::zero);
    own->set_localRotation(Quaternion::identity);
}

}  // namespace game
