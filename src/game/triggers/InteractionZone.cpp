/*
 * Offers a level object to the InteractableSensor on an accepted collider: entry adds a candidate
 * and records the occupant, each stay asks the sensor to start the behaviour, and exit withdraws
 * what was offered. Awake must capture the zone object first, since the offers, grip points and
 * probe all derive from it. Separately, Update freezes a resting body and FixedUpdate applies the
 * push that StartPush began, both reaching the body through BodyRigidbody. The child class at the
 * end also switches the fox's AI and can move the zone under a carrier.
 */
#include "game/triggers/InteractionZone.h"

#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/DebugTracePort.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

void TraceZone(const Ref<GameObject>& subject, const char* text) {
    if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>()) tracer->Trace(2, subject, text);
}

}  // namespace

void InteractionZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("behaviourIndex", behaviourIndex);
    r.Field("zoneObjectOverride", zoneObjectOverride);
    r.Field("approachTime", approachTime);
    r.Field("animationSetIndex", animationSetIndex);
    r.Field("characterBoolName", characterBoolName);
    r.Field("targetBoolName", targetBoolName);
    r.Field("requireFacing", requireFacing);
    r.Field("lenientFacing", lenientFacing);
    r.Field("anchorAtParent", anchorAtParent);
    r.Field("singleUse", singleUse);
    r.Field("requiredItem", requiredItem);
    r.Field("gripMode", gripMode);
    r.Field("gripValue", gripValue);
    r.Field("gripA", gripA);
    r.Field("gripB", gripB);
    r.Field("gripMargin", gripMargin);
    r.Field("handlePoints", handlePoints);
    r.Field("bodyCollider", bodyCollider);
    r.Field("leftLimit", leftLimit);
    r.Field("rightLimit", rightLimit);
    r.Field("bodyMode", bodyMode);
    r.Field("pushForce", pushForce);
    r.Field("pushDuration", pushDuration);
    r.Field("probeOffset", probeOffset);
    r.Field("probeScale", probeScale);
    r.Field("probeRange", probeRange);
    r.Field("MoveActor", MoveActor);
    r.Field("consumeFraction", consumeFraction);
    r.Field("AdjustCenter", AdjustCenter);
    r.Field("EndCenterY", EndCenterY);
    r.Field("consumeDamage", consumeDamage);
    r.Field("HoldToActivate", HoldToActivate);
    r.Field("windGrabTarget", windGrabTarget);
    r.Field("liftUseForward", liftUseForward);
}

// The base defaults go first so that the colour set here wins over them.
void InteractionZone::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(1.0f, 0.1f, 0.1f, 0.4f);
}

void InteractionZone::Awake() {
    TriggerBase::Awake();
    usedUp = false;
    pushTimer = GameTimer();
    CaptureZoneObject(true);
}

// With a zone under a crate under a room, the crate becomes the zone object and the room the
// owner. An override replaces only the crate. Without a parent the owner keeps its earlier value.
void InteractionZone::CaptureZoneObject(bool makeProbe) {
    const Ref<Transform> parent = transform()->parent();
    zoneObject = zoneObjectOverride ? zoneObjectOverride : (parent ? parent->gameObject() : Ref<GameObject>());
    // Where the object lives in the level, kept from now on: a picked-up object hangs on the
    // character, and a drop puts it back here.
    if (parent) owner = parent->parent();
    if (makeProbe && (behaviourIndex == kPushPullIndex || behaviourIndex == kLiftCarryIndex)) MakeProbe();
}

void InteractionZone::MakeProbe() {
    // One probe per zone: a second call keeps the first, and a zone without an object gets none.
    if (!zoneObject || probe) return;
    const Ref<GameObject> object = GameObject::Create(kProbeName);
    // Nothing in this method activates the probe again, so it stays off until a user of
    // get_ProbeTrigger switches it on.
    object->SetActive(false);
    object->transform()->SetParent(zoneObject->transform(), false);
    object->transform()->set_localPosition(Vector3::zero);
    object->transform()->set_localRotation(Quaternion::identity);
    Vector3 scale(1.0f, probeScale, probeScale);
    // A body sized (2, 1, 1) with probeScale 0.9 gives a probe scale of (2, 0.9, 0.9): full width
    // along x, slimmer in y and z. Without a body collider x is 1.
    if (behaviourIndex == kPushPullIndex && bodyCollider) {
        const Vector3 size = bodyCollider->size();
        scale = Vector3(size.x, size.y * probeScale, size.z * probeScale);
    }
    object->transform()->set_localScale(scale);
    probe = object->AddComponent<TriggerBaseStub>();
    probe->ResetDefaults();
    // On the volumes' own layer, outside the characters' collision mask like every zone.
    if (const int layer = LayerMask::NameToLayer(kExcludedLayerName); layer >= 0) object->set_layer(layer);
    // Comes after ResetDefaults so that the defaults cannot replace it.
    probe->options = kExcludeLayer;
    TraceZone(zoneObject, "interaction probe made");
    // Kinematic, so gravity and forces cannot pull the probe away from the object it hangs on.
    object->AddComponent<Rigidbody>()->set_isKinematic(true);
    pushPullStarted = false;
}

Ref<Rigidbody> InteractionZone::BodyRigidbody() const {
    if (behaviourIndex != kPushPullIndex || !bodyCollider) return {};
    return bodyCollider->GetComponent<Rigidbody>();
}

void InteractionZone::Update() {
    TriggerBase::Update();
    const Ref<Rigidbody> body = BodyRigidbody();
    if (!body) return;
    // Mode 2 waits until pushPullStarted is set and mode 4 rules freezing out; other modes may
    // freeze from the start.
    const bool mayFreeze = bodyMode != kBodyNeverFreeze && (bodyMode != kBodyFreezeAfterUse || pushPullStarted);
    // Waiting for sleep keeps a body that is still falling or sliding from being stopped midway.
    // The kinematic test makes the trace appear once per freeze.
    if (mayFreeze && !body->isKinematic() && body->IsSleeping()) {
        TraceZone(zoneObject, "interaction body frozen at rest");
        body->set_isKinematic(true);
    }
}

void InteractionZone::FixedUpdate() {
    if (!pushTimer.IsRunning()) return;
    const Ref<Rigidbody> body = BodyRigidbody();
    if (!body) return;
    // Applied before the time check, so the step that finds the duration over still pushes once.
    // As a continuous force it depends on mass: 5 along a unit direction for one second adds about
    // 2.5 units of speed to a body of mass 2, friction aside.
    body->AddForce(pushDirection * pushForce, ForceMode::Force);
    if (pushTimer.HasElapsed(pushDuration)) pushTimer.Stop();
}

// The vector is not normalised: (2, 0, 0) pushes twice as hard as (1, 0, 0). This does not clear
// the kinematic flag Update may have set, and a kinematic body ignores forces, so the caller must
// have released the body.
void InteractionZone::StartPush(float x, float y, float z) {
    pushDirection = Vector3(x, y, z);
    pushTimer.Start();
}

Vector3 InteractionZone::GetAnchorPosition() const {
    const Ref<Transform> parent = transform()->parent();
    if (parent && anchorAtParent) return parent->position();
    Vector3 anchor = transform()->position();
    // From here the centre counts only if the collider's type matches the shape; otherwise the
    // plain position is returned. A zone at (4, 0, 0) with box centre (0, 1, 0) anchors at (4, 1,
    // 0).
    if (!volumeCollider) return anchor;
    if (shape == kSphere) {
        if (const Ref<SphereCollider> sphere = volumeCollider.As<SphereCollider>()) anchor += sphere->center();
    } else if (shape == kBox) {
        if (const Ref<BoxCollider> box = volumeCollider.As<BoxCollider>()) anchor += box->center();
    }
    return anchor;
}

void InteractionZone::ComputeGripPoints() {
    const Ref<Collider> collider = zoneObject ? zoneObject->GetComponent<Collider>() : Ref<Collider>();
    if (!collider) return;
    // World bounds are axis-aligned, so the points lie along world x however the object is turned.
    // Centre x 10, half-width 0.5 and margin 0.3 give x 10.8 and 9.2.
    const Bounds b = collider->bounds();
    const Vector3 side(b.extents.x + gripMargin, 0.0f, 0.0f);
    gripPoints = {b.center + side, b.center - side};
}

// Works on the points from the last entry or stay. With points at x 10.8 and 9.2, an occupant at x
// 12 on the same line gets 10.8.
Vector3 InteractionZone::GetTargetPosition() const {
    if (!occupant) return Vector3::zero;
    const Vector3 p = occupant->transform()->position();
    return (gripPoints[0] - p).magnitude() < (gripPoints[1] - p).magnitude() ? gripPoints[0] : gripPoints[1];
}

void InteractionZone::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    // Remembered because AttachTo can change zoneObject while a character is inside.
    offered_ = zoneObject;
    sensor->AddCandidate(zoneObject);
    // Only one occupant is held: a later entrant with a sensor replaces the earlier one.
    occupant = collider->gameObject();
    ComputeGripPoints();
}

void InteractionZone::OnAcceptedStay(const Ref<Collider>& collider) {
    if (!collider || !transform()->parent()) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    sensor->StartBehaviourFor(zoneObject, Ref<InteractionZone>(this));
    // Recomputed on each stay because the object may move while the character is beside it.
    ComputeGripPoints();
}

void InteractionZone::OnAcceptedExit(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<InteractableSensor> sensor = collider->GetComponent<InteractableSensor>();
    if (!sensor) return;
    // A zone without a parent offers itself too: what was offered is withdrawn, or the sensor
    // would keep a candidate that has gone.
    if (!transform()->parent() && !offered_.IsSet()) return;
    const Ref<GameObject> withdrawn = offered_.IsSet() ? offered_ : zoneObject;
    offered_ = nullptr;
    sensor->RemoveCandidate(withdrawn);
    occupant = nullptr;
}

void InteractionZone::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    if (!occupant) return;
    const Vector3 anchor = GetAnchorPosition();
    Vector3 end = occupant->transform()->position();
    Color color(1.0f, 0.0f, 0.0f, 1.0f);
    // The character's capsule centre stands for its controller's centre.
    if (const Ref<CharacterMotor> motor = occupant->GetComponent<CharacterMotor>()) {
        end = motor->GetCapsuleMidpointWorld();
        // Blue means the character faces the anchor within 60 degrees, since the cosine of 60 is
        // 0.5. Without a motor the line stays red.
        if (Vector3::Dot((anchor - end).normalized(), occupant->transform()->forward()) > 0.5f)
            color = Color(0.0f, 0.0f, 1.0f, 1.0f);
    }
    Gizmos::set_color(color);
    Gizmos::DrawLine(anchor, end);
    const Ref<Collider> collider = zoneObject ? zoneObject->GetComponent<Collider>() : Ref<Collider>();
    if (!collider) return;
    const Bounds b = collider->bounds();
    Gizmos::set_color(Color(1.0f, 0.92f, 0.016f, 1.0f));
    Gizmos::DrawWireSphere(b.center, 0.15f);
    Gizmos::set_color(Color(1.0f, 0.0f, 1.0f, 1.0f));
    Gizmos::DrawWireCube(b.center, b.size());
    Gizmos::DrawWireSphere(gripPoints[0], 0.1f);
    Gizmos::DrawWireSphere(gripPoints[1], 0.1f);
}

// ---- the fox's zone ----------------------------------------------------------------------

void InteractionZoneChild::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pauseFoxAI", pauseFoxAI);
}

void InteractionZoneChild::OnAcceptedEnter(const Ref<Collider>& collider) {
    // The base handler runs sensor code that may destroy this zone, so the handle is tested before
    // pauseFoxAI is read.
    const Ref<InteractionZoneChild> alive(this);
    InteractionZone::OnAcceptedEnter(collider);
    if (!alive || !collider) return;
    if (!pauseFoxAI) return;
    if (const Ref<FoxCompanionAI> fox = CharacterLookup::GetCharacterComponent<FoxCompanionAI>(CharacterId::Fox)) fox->set_IsActive(false);
}

void InteractionZoneChild::OnAcceptedExit(const Ref<Collider>& collider) {
    const Ref<InteractionZoneChild> alive(this);
    InteractionZone::OnAcceptedExit(collider);
    // Not tied to pauseFoxAI, so clearing that flag while a character is inside does not leave the
    // fox switched off.
    if (!alive || !collider) return;
    if (const Ref<FoxCompanionAI> fox = CharacterLookup::GetCharacterComponent<FoxCompanionAI>(CharacterId::Fox)) fox->set_IsActive(true);
}

// After the move the carrier becomes the zone object, unless an override is set, and the carrier's
// parent becomes the owner. An invalid carrier changes nothing.
void InteractionZoneChild::AttachTo(const Ref<GameObject>& carrier) {
    if (!carrier.IsSet() || !carrier) return;
    const Ref<Transform> own = transform();
    own->SetParent(carrier->transform(), false);
    own->set_localPosition(Vector3::zero);
    // The zone now stands for its carrier (its probe stays the one the awake made).
    CaptureZoneObject(false);
}

}  // namespace game
