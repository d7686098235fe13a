/*
 * Volumes that push a value into a character's controller on stay calls and put a neutral one back
 * on exit, so the controller itself needs no search for the volumes around it. Each handler first
 * maps the collider to a controller with FindCharacterController and does nothing when there is
 * none. The message volume differs: it keeps its own running total and step counter, which leaving
 * does not reset. Calls into controllers and receivers may reach back into a volume, so the code
 * copies occupant lists and rechecks its own handle where it goes on afterwards.
 */
#include "game/triggers/CharacterSettingTriggers.h"

#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

namespace {

// A child of the volume at its origin, for the reference point a volume set up in the editor needs.
Ref<Transform> MakeChildPoint(const Ref<Transform>& parent, const char* name) {
    const Ref<GameObject> point = GameObject::Create(name);
    point->transform()->SetParent(parent, false);
    point->transform()->set_localPosition(Vector3::zero);
    return point->transform();
}

}  // namespace

// ---- the stay zone -----------------------------------------------------------------------

void CharacterStayFlagTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anchor", anchor);
}

// The base reset runs first, so the values set here win over the base's defaults.
void CharacterStayFlagTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.1f, 0.3f, 0.7f, 0.4f);
    trackOccupants = true;
    anchor = MakeChildPoint(transform(), kAnchorName);
}

// Repeated on each stay call, so the volume takes hold again after an overlapping one was left and
// cleared the setting. The anchor goes in before the mode is switched on, so the mode starts with
// this volume's point in place.
void CharacterStayFlagTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    c->set_ZoneAnchor(anchor);
    c->set_ZoneModeActive(true);
}

void CharacterStayFlagTrigger::OnAcceptedExit(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    c->set_ZoneAnchor(Ref<Transform>());
    c->set_ZoneModeActive(false);
}

// ---- the wind shelter --------------------------------------------------------------------

void WindScaleZoneTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("windFactor", windFactor);
}

void WindScaleZoneTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.15f, 0.15f, 0.45f, 0.4f);
    trackOccupants = true;
}

// The controller receives a reference to the volume, not the factor's current value. Exit swaps it
// for an empty reference without asking which zone is held; an overlapping shelter puts itself
// back with its next stay call.
void WindScaleZoneTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    if (const Ref<CharacterAnimBase> c = FindCharacterController(other)) c->set_WindScaleZone(Ref<WindScaleZoneTrigger>(this));
}

void WindScaleZoneTrigger::OnAcceptedExit(const Ref<Collider>& other) {
    if (const Ref<CharacterAnimBase> c = FindCharacterController(other)) c->set_WindScaleZone(Ref<WindScaleZoneTrigger>());
}

// ---- the zone float ----------------------------------------------------------------------

namespace {
// A controller with zoneFloatEnabled off is treated like no character at all. The flag is read on
// each call, so it also decides whether the exit resets anything.
Ref<CharacterAnimBase> FloatTaker(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    return c && c->zoneFloatEnabled ? c : Ref<CharacterAnimBase>();
}
}  // namespace

void AnimatorFloatCurveTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
    r.Field("scale", scale);
    r.Field("gizmoHeight", gizmoHeight);
}

void AnimatorFloatCurveTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.2f, 0.2f, 0.7f, 0.4f);
    trackOccupants = true;
}

void AnimatorFloatCurveTrigger::OnAcceptedEnter(const Ref<Collider>& other) {
    const Ref<AnimatorFloatCurveTrigger> alive(this);
    if (const Ref<CharacterAnimBase> c = FloatTaker(other)) c->SetFloatCurveZone(alive);
}

// The scale is handed over beside the curve's value and not multiplied into the animator float
// here.
void AnimatorFloatCurveTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FloatTaker(other);
    if (!c) return;
    c->SetFloat(CharacterAnimBase::kZoneFloatParameter, curve.Evaluate(GetOtherProgress()));
    c->set_FloatCurveScale(scale);
}

// Puts back the neutral values, float 0 and scale 1, and then drops the zone reference.
void AnimatorFloatCurveTrigger::OnAcceptedExit(const Ref<Collider>& other) {
    const Ref<CharacterAnimBase> c = FloatTaker(other);
    if (!c) return;
    c->SetFloat(CharacterAnimBase::kZoneFloatParameter, 0.0f);
    c->set_FloatCurveScale(1.0f);
    c->SetFloatCurveZone(Ref<Component>());
}

void AnimatorFloatCurveTrigger::OnDisable() {
    // An empty volume does nothing when switched off (not even the base's event).
    if (OccupantCount() == 0) return;
    // A copy of the list, so the loop stays valid if a call on a controller changes the occupants.
    // It is taken before the base's disable, which makes the occupants leave.
    const std::vector<Ref<GameObject>> inside = get_Occupants();
    for (const Ref<GameObject>& object : inside) {
        if (!object) continue;
        const Ref<CharacterAnimBase> c = object->GetComponent<CharacterAnimBase>();
        if (c && c->zoneFloatEnabled) c->SetFloat(CharacterAnimBase::kZoneFloatParameter, 0.0f);
    }
    TriggerBase::OnDisable();
}

void AnimatorFloatCurveTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    Gizmos::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    const Vector3 origin = transform()->position();
    bool first = true;
    for (const Keyframe& k : curve.keys()) {
        // The key's time becomes a place across the volume and its value a height above the
        // origin: with origin.y 2, value 0.5 and gizmoHeight 0.4 the sphere sits at y 2.2.
        const Vector3 p(GetXAtProgress(k.time), origin.y + k.value * gizmoHeight, origin.z);
        Gizmos::DrawSphere(p, 0.15f);
        // The first key draws no line, because lastGizmoPoint is a field and still holds the last
        // point of the previous drawing.
        if (!first) Gizmos::DrawLine(p, lastGizmoPoint);
        lastGizmoPoint = p;
        first = false;
    }
}

// ---- the message volume ------------------------------------------------------------------

void SendMessageTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("minFactor", minFactor);
    r.Field("instantFactor", instantFactor);
    r.Field("stepAmount", stepAmount);
    r.Field("stepCount", stepCount);
    r.Field("sendFinalMessage", sendFinalMessage);
    r.Field("propagateToParent", propagateToParent);
    r.Field("receiver", receiver);
    r.Field("stepBoolName", stepBoolName);
    r.Field("finalBoolName", finalBoolName);
}

void SendMessageTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(1.0f, 0.8f, 0.3f, 0.4f);
}

// The step counter is one-based because it multiplies stepAmount to give the next threshold. The
// progress is cleared here and not on exit, so a character that leaves and returns goes on from
// the same total, and several characters add to one total.
void SendMessageTrigger::Awake() {
    TriggerBase::Awake();
    done = false;
    accumulated = 0.0f;
    step = 1;
}

// An empty volume returns before the parent is looked at, so the bool climbs only from a volume
// with occupants. Each level applies its own propagateToParent, and the climb ends at the first
// parent without a SendMessageTrigger. An empty name sets nothing at any level.
void SendMessageTrigger::SetBoolOnOccupants(const std::string& name) {
    if (OccupantCount() == 0) return;
    const Ref<SendMessageTrigger> alive(this);
    const std::vector<Ref<GameObject>> inside = get_Occupants();
    for (const Ref<GameObject>& object : inside) {
        if (!object || name.empty()) continue;
        if (const Ref<CharacterAnimBase> c = object->GetComponent<CharacterAnimBase>()) c->SetBool(name, true);
    }
    // Setting a bool may run code that destroys this volume, so the handle is tested before its
    // members are used again.
    if (!alive || !propagateToParent) return;
    const Ref<Transform> parent = transform()->parent();
    if (!parent) return;
    if (const Ref<SendMessageTrigger> up = parent->GetComponent<SendMessageTrigger>()) up->SetBoolOnOccupants(name);
}

void SendMessageTrigger::SendFinal() {
    SetBoolOnOccupants(finalBoolName);
    if (receiver) receiver->SendMessage(kFinalMessage);
}

// The receiver gets a zero-based index, so step must still hold the current step here;
// OnAcceptedStay advances it afterwards.
void SendMessageTrigger::SendStep() {
    SetBoolOnOccupants(stepBoolName);
    if (receiver) receiver->SendMessage(kStepMessage, step - 1);
}

void SendMessageTrigger::OnAcceptedStay(const Ref<Collider>& other) {
    const Ref<SendMessageTrigger> alive(this);
    if (done) return;
    const Ref<CharacterAnimBase> c = FindCharacterController(other);
    if (!c) return;
    const float f = c->get_StateFactor();
    // A factor below the minimum pauses the total without resetting it.
    if (f < minFactor) return;
    // A strong enough factor skips the remaining steps and sends the final message even when
    // sendFinalMessage is off.
    if (f >= instantFactor) {
        // Done first: a receiver may answer by touching the volume again.
        done = true;
        SendFinal();
        return;
    }
    // With the defaults and a steady factor of 1, the total grows by 1 per second. Just past 1 it
    // sends step 0, just past 2 step 1, and just past 3 the final message, or step 2 when
    // sendFinalMessage is off. One call sends at most one step, even if a long frame passes two
    // thresholds; a later call catches up.
    accumulated += f * Time::deltaTime();
    if (accumulated <= stepAmount * static_cast<float>(step)) return;
    // Set before sending, as above, so that a nested stay call finds the volume finished.
    if (step >= stepCount) done = true;
    if (step < stepCount || !sendFinalMessage) SendStep();
    else SendFinal();
    if (alive) step += 1;
}

}  // namespace game
