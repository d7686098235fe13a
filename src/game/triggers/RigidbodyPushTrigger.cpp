#include "game/triggers/RigidbodyPushTrigger.h"

#include "engine/object/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"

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

void RigidbodyPushTrigger::Awake() {
    TriggerBase::Awake();
    if (!gatherPoint) Debug::Log("Push volume " + gameObject()->name() + ": no gather point");
    idleColor = gizmoColor;
}

void RigidbodyPushTrigger::OnTriggerEnter(Ref<Collider> other) {
    TriggerBase::OnTriggerEnter(other);
    if (rejected || !other) return;
    MakeKinematic(other->gameObject());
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
    body->set_isKinematic(false);
    body->AddForce(launchDirection * launchForce, ForceMode::Impulse);
    const Ref<GameObject> launched = heldBody;
    Announce({}, RigidbodyPushEventArgs::kLaunched);
    if (heldBody == launched) heldBody = {};
}

void RigidbodyPushTrigger::Announce(const Ref<GameObject>& other, int kind) {
    EventManager* bus = EventManager::Get();
    if (!bus) return;
    RigidbodyPushEventArgs args(heldBody, other, kind);
    bus->Dispatch(GameEventId(RigidbodyPushEventArgs::kEventId), gameObject(), &args);
}

}  // namespace game
