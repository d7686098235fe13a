/*
 * Steers loose bodies by hand once they are inside: the base's filter and occupant list decide
 * which bodies are walked each frame, so nothing is drawn in unless trackOccupants is set. Entry
 * makes a body kinematic, Update moves it and picks the held one, and Launch turns physics back on
 * and drops it from the list. heldBody and launched_ carry a body through these stages.
 * Announcements run listener code, so the methods test their own handle again before touching
 * members afterwards.
 */
#include "game/triggers/RigidbodyPushTrigger.h"

#include <vector>

#include "engine/object/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GeometryMath.h"

namespace game {

void RigidbodyPushTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("gatherPoint", gatherPoint);
    r.Field("pullRate", pullRate);
    r.Field("captureRadius", captureRadius);
    r.Field("holdingColor", holdingColor);
    r.Field("launchDirection", launchDirection);
    r.Field("launchForce", launchForce);
}

void RigidbodyPushTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    const Ref<GameObject> point = GameObject::Create(kGatherPointName);
    point->transform()->SetParent(transform(), false);
    point->transform()->set_localPosition(Vector3::zero);
    gatherPoint = point->transform();
}

void RigidbodyPushTrigger::Awake() {
    TriggerBase::Awake();
    if (!gatherPoint) Debug::Log("Push volume " + gameObject()->name() + ": no gather point");
    // Update overwrites gizmoColor every frame, so the configured colour has to be saved here
    // first.
    idleColor = gizmoColor;
}

void RigidbodyPushTrigger::OnAcceptedEnter(const Ref<Collider>& other) {
    if (!other) return;
    // Only the switch to kinematic is skipped, which would otherwise stop the launched body in
    // flight.
    if (launched_ && launched_ == other->gameObject()) return;
    MakeKinematic(other->gameObject());
}

bool RigidbodyPushTrigger::StillInside(const Ref<Collider>& collider) const {
    const Ref<Collider> own = volumeCollider ? volumeCollider : GetComponent<Collider>();
    return collider && own && collider->enabled() && collider->gameObject()->activeInHierarchy() &&
           collider->bounds().Intersects(own->bounds());
}

void RigidbodyPushTrigger::OnTriggerExit(Ref<Collider> other) {
    if (StillInside(other)) return;
    // Forgetting the launched body before the base reports the exit lets its next real entry make
    // it kinematic again.
    if (other && launched_ == other->gameObject()) launched_ = {};
    TriggerBase::OnTriggerExit(other);
}

void RigidbodyPushTrigger::Update() {
    TriggerBase::Update();
    const Ref<RigidbodyPushTrigger> alive(this);
    if (gatherPoint) {
        // Listeners of the announcements may destroy bodies or this volume: walk a copy.
        const std::vector<Ref<GameObject>> bodies = occupants;
        for (const Ref<GameObject>& body : bodies) {
            if (!alive || !gatherPoint) return;
            if (!body) continue;
            const Vector3 p = body->transform()->position();
            const Vector3 g = gatherPoint->position();
            // Moves a share of the remaining distance: at rate 5 and a frame of 0.02 s the share
            // is 0.1, so a body 2 units away ends 1.8 away.
            const Vector3 q = Vector3::Lerp(p, g, pullRate * Time::deltaTime());
            // Squares are compared to spare a root: radius 0.2 means below 0.04. Depth counts in
            // this distance although it is not moved below.
            if (!heldBody && (g - q).sqrMagnitude() < GeometryMath::Square(captureRadius)) {
                heldBody = body;
                // heldBody must be set before this call, because Announce puts it into the event's
                // argument.
                Announce({}, RigidbodyPushEventArgs::kCaptured);
                if (!alive) return;
                if (!body) continue;
            }
            body->transform()->set_position(Vector3(q.x, q.y, p.z));
            if (heldBody && body != heldBody) {
                const Ref<Collider> mine = body->GetComponent<Collider>();
                const Ref<Collider> held = heldBody->GetComponent<Collider>();
                if (mine && held && mine->bounds().Intersects(held->bounds())) Announce(body, RigidbodyPushEventArgs::kTouched);
            }
        }
    }
    if (alive) gizmoColor = heldBody ? holdingColor : idleColor;
}

void RigidbodyPushTrigger::RemoveOccupant(const Ref<GameObject>& object) {
    TriggerBase::RemoveOccupant(object);
    if (heldBody.SameHandle(object)) heldBody = {};
}

void RigidbodyPushTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    if (!gatherPoint) return;
    const Vector3 g = gatherPoint->position();
    Gizmos::DrawIcon(g, kIconName);
    Gizmos::set_color(Color::red);
    // Normalized, so the line shows direction only and is one unit long whatever the force.
    Gizmos::DrawLine(g, g + launchDirection.normalized());
}

void RigidbodyPushTrigger::MakeKinematic(const Ref<GameObject>& object) {
    if (!object) return;
    const Ref<Rigidbody> body = object->GetComponent<Rigidbody>();
    if (body && !body->isKinematic()) body->set_isKinematic(true);
}

void RigidbodyPushTrigger::Launch() {
    if (!heldBody) return;
    const Ref<Rigidbody> body = heldBody->GetComponent<Rigidbody>();
    if (!body) return;
    // A kinematic body ignores forces, so this has to come before AddForce.
    body->set_isKinematic(false);
    // The direction is not normalized here, so its length scales the throw: (0, 1, 0) with force
    // 12 gives an impulse of 12, (0, 2, 0) gives 24.
    body->AddForce(launchDirection * launchForce, ForceMode::Impulse);
    // A separate handle is needed because RemoveOccupant clears heldBody while still holding a
    // reference to its parameter.
    const Ref<GameObject> launched = heldBody;
    launched_ = launched;
    const Ref<RigidbodyPushTrigger> alive(this);
    Announce({}, RigidbodyPushEventArgs::kLaunched);
    // Runs after the announcement so that listeners still receive the body as held; this call then
    // empties heldBody.
    if (alive) RemoveOccupant(launched);
}

void RigidbodyPushTrigger::Announce(const Ref<GameObject>& other, int kind) {
    // The argument lives on the stack, so a listener may use the pointer only during the call.
    RigidbodyPushEventArgs args(heldBody, other, kind);
    EventManager::Raise(GameEventId::RigidbodyPushed, gameObject(), &args);
}

}  // namespace game
