/*
 * Takes a target out of the physics simulation for an interaction, gives it back afterwards, and
 * moves the character to the spot where the interaction happens. Begin either refuses and frees
 * the sensor, or saves the layer, gravity and kinematic state that SetTargetHeld and End use
 * later. The approach built on top fixes its start and destination in its own Begin, and
 * subclasses advance it by calling TurnToTarget each frame. End and EndInteraction are separate
 * steps: the first restores the target and spends the zone, the second only frees the sensor.
 */
#include "game/characters/interaction/PlayerBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/DebugTracePort.h"
#include "game/core/GameRoot.h"
#include "game/level/paths/PathConstraint.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
// A gentle push that wakes a body given back to the simulation.
constexpr float kWakeForce = 0.01f;
constexpr const char* kHandPointPrefixA = "HandA_";
constexpr const char* kHandPointPrefixB = "HandB_";
constexpr const char* kSideSame = "Front";
constexpr const char* kSideOther = "Back";

void SetLayerByName(const Ref<GameObject>& object, const std::string& name) {
    // An unnamed layer keeps the object where it is.
    if (const int layer = LayerMask::NameToLayer(name); layer >= 0) object->set_layer(layer);
}
}  // namespace

// ---- PlayerBehavior ----------------------------------------------------------------------

void PlayerBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SelectableByHold", SelectableByHold);
    r.Field("RestorePhysicsOnEnd", RestorePhysicsOnEnd);
}

// Any of these may be missing on a character, so the code below tests each reference before using
// it. Subclasses that narrow Controller to their own type must call this first.
void PlayerBehavior::Awake() {
    Controller = GetComponent<CharacterAnimBase>();
    Motor = GetComponent<CharacterMotor>();
    LookAt = GetComponent<PathConstraint>();
    Sensor = GetComponent<InteractableSensor>();
    CharacterInventory = GetComponent<game::Inventory>();
    IsActive = false;
}

void PlayerBehavior::Trace(const std::string& text) const {
    if (!GameRoot::get_HasInstance()) return;
    if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>(); tracer && tracer->IsEnabled())
        tracer->Trace(kTraceKind, gameObject(), GetType().name + ": " + text);
}

bool PlayerBehavior::IsControllerBusy() const { return Controller && Controller->get_IsBusy(); }

bool PlayerBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    const bool spent = zone && zone->get_UsedUp();
    // A character without an inventory passes this test even when the zone requires an item.
    const bool missingItem = CharacterInventory && zone && zone->requiredItem &&
                             CharacterInventory->GetItem() != zone->requiredItem;
    if (spent || missingItem || IsControllerBusy()) {
        Trace(spent ? "refused: spent zone" : missingItem ? "refused: item missing" : "refused: busy");
        // Refusing comes before anything is stored or changed, so an overriding Begin can simply
        // return false with nothing to undo.
        EndInteraction();
        return false;
    }
    Target = target;
    Zone = zone;
    IsActive = true;
    if (target) {
        // The layer is only noted here; SetTargetHeld changes it and needs this name to put it
        // back.
        SavedLayerName = LayerMask::LayerToName(target->layer());
        if (const Ref<Rigidbody> body = target->GetComponent<Rigidbody>()) {
            // Each flag is read before it is overwritten, as End restores the body from these
            // copies.
            SavedUseGravity = body->useGravity();
            body->set_useGravity(false);
            SavedIsKinematic = body->isKinematic();
            body->set_isKinematic(true);
            Trace("target body held");
        }
    }
    if (zone && !zone->characterBoolName.empty())
        if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(zone->characterBoolName, true);
    // End clears only the character's bool; this one stays set on the target.
    if (zone && target && !zone->targetBoolName.empty())
        if (const Ref<Animator> animator = target->GetComponent<Animator>())
            animator->SetBool(zone->targetBoolName, true);
    Trace("begin");
    return true;
}

void PlayerBehavior::End() {
    if (Zone && !Zone->characterBoolName.empty())
        if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(Zone->characterBoolName, false);
    if (Target) {
        if (const Ref<Rigidbody> body = Target->GetComponent<Rigidbody>()) {
            body->set_useGravity(SavedUseGravity);
            // There are three outcomes: the saved kinematic state returns, body modes 3 and 4 make
            // the body dynamic, or it stays kinematic as Begin left it. A body that was kinematic
            // before gets no push, since a force would not move it.
            if (RestorePhysicsOnEnd) {
                body->set_isKinematic(SavedIsKinematic);
                if (!body->isKinematic()) body->AddForce(Vector3::up * kWakeForce, ForceMode::Force);
                Trace("target body restored");
            } else if (Zone && (Zone->bodyMode == 3 || Zone->bodyMode == 4)) {
                body->set_isKinematic(false);
                Trace("target body released");
            } else {
                Trace("target body stays kinematic");
            }
        }
    }
    if (Zone && Zone->singleUse != 0) {
        // The sensor is given the zone's parent object as the candidate to remove, not the zone's
        // own object.
        const Ref<Transform> parent = Zone->transform()->parent();
        if (Sensor && parent) Sensor->RemoveCandidate(parent->gameObject());
        // Zone is tested again because removing the candidate can raise an event whose listeners
        // may destroy it.
        if (Zone) {
            Zone->gameObject()->SetActive(false);
            // Begin reads this flag and refuses the zone from then on.
            Zone->set_UsedUp(true);
        }
    }
    IsActive = false;
    Trace("end");
}

// Leaves the target and the zone as they are; restoring them is End's task.
void PlayerBehavior::EndInteraction() {
    if (Sensor) Sensor->EndBehaviour();
}

// Releasing does not use the saved physics flags as End does: a body that was kinematic at Begin
// becomes dynamic with gravity here.
void PlayerBehavior::SetTargetHeld(bool release, bool setLayer) {
    if (!Target) return;
    const Ref<Rigidbody> body = Target->GetComponent<Rigidbody>();
    if (!release) {
        if (setLayer) SetLayerByName(Target, kHeldLayerName);
        if (body) body->set_isKinematic(true);
        Trace("target held");
    } else {
        if (setLayer) SetLayerByName(Target, SavedLayerName);
        // A character (the fox) is moved by its motor, whose body stays kinematic: given to the
        // simulation it would fall through the motor's hands.
        if (body && !Target->GetComponent<CharacterMotor>()) {
            body->set_isKinematic(false);
            body->set_useGravity(true);
        }
        Trace("target released");
    }
}

// True gives "HandA_Front" and false gives "HandA_Back".
std::string PlayerBehavior::HandPointNameA(bool facingSame) {
    return std::string(kHandPointPrefixA) + (facingSame ? kSideSame : kSideOther);
}

std::string PlayerBehavior::HandPointNameB(bool facingSame) {
    return std::string(kHandPointPrefixB) + (facingSame ? kSideSame : kSideOther);
}

// ---- GrabbingBehavior --------------------------------------------------------------------

void GrabbingBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("TurnDuration", TurnDuration);
}

void GrabbingBehavior::Awake() {
    PlayerBehavior::Awake();
    TurnTimer = GameTimer();
}

// True means that the interaction began, not that an approach did: without a zone, an anchor or a
// target position no turn is started.
bool GrabbingBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!PlayerBehavior::Begin(target, zone)) return false;
    if (!zone) return true;
    const Ref<Transform> self = transform();
    if (zone->gripMode == InteractionZone::kGripAtTransforms) {
        const Ref<Transform>& a = zone->gripA;
        const Ref<Transform>& b = zone->gripB;
        if (!a && !b) return true;
        // The facing picks the anchor; with only one set, that one serves either way.
        const bool right = !Controller || Controller->IsFacingRight();
        const Ref<Transform> anchor = right ? (a ? a : b) : (b ? b : a);
        TurnDestination = anchor->position();
        TurnTargetRotation = anchor->rotation();
        TurnStart = self->position();
        TurnStartRotation = self->rotation();
        TurnRotates = zone->gripValue != 0;
        StartTurn();
    } else if (zone->gripMode == InteractionZone::kGripGround) {
        const Vector3 above = zone->GetTargetPosition();
        // A position of zero is read as none given, so the character stays where it is.
        if (above == Vector3::zero) return true;
        RaycastHit hit;
        // Looks straight down for the ground: a target position at height 2 above ground at 0.5
        // gives a destination at 0.5. Without a hit the position itself is the destination.
        const bool found = Physics::Raycast(above, Vector3::down, hit, Mathf::Infinity,
                                            PhysicsLayerMasks::get_DefaultCollisionMask());
        TurnDestination = found ? hit.point : above;
        TurnStart = self->position();
        // A ground approach moves only: a rotation left from an earlier anchor approach must
        // not turn the character.
        TurnRotates = false;
        StartTurn();
    }
    return true;
}

// The look-at comes back on even when the approach was cut short before FinishTurn.
void GrabbingBehavior::End() {
    PlayerBehavior::End();
    SetLookAtEnabled(true);
}

void GrabbingBehavior::SetLookAtEnabled(bool on) {
    if (LookAt) LookAt->set_Enabled(on);
}

void GrabbingBehavior::TurnToTarget() {
    if (!TurnTimer.IsRunning()) return;
    const Ref<Transform> self = transform();
    // The share of the whole way from the fixed start: 0.15 elapsed of 0.3 is halfway. A duration
    // of zero completes the approach in one call.
    const float t = TurnDuration > 0.0f ? TurnTimer.get_Elapsed() / TurnDuration : 1.0f;
    const Vector3 wanted = Vector3::Lerp(TurnStart, TurnDestination, t);
    if (TurnRotates) self->set_rotation(Quaternion::Slerp(TurnStartRotation, TurnTargetRotation, t));
    // The motor gets the distance from where the character really stands, so a step it could not
    // complete is added to the next one. Without a motor the approach still runs out, but nothing
    // moves.
    if (Motor) Motor->Move(wanted - self->position());
    // Tested after the move, so the last step is applied before the timer stops.
    if (TurnTimer.HasElapsed(TurnDuration)) FinishTurn();
}

// TurnStart, TurnDestination and TurnRotates must be set for this approach by the time
// TurnToTarget next runs, as it reads them on each call.
void GrabbingBehavior::StartTurn() {
    TurnTimer.Start();
    TurnDone = false;
    SetLookAtEnabled(false);
}

void GrabbingBehavior::FinishTurn() {
    TurnTimer.Stop();
    TurnDone = true;
    SetLookAtEnabled(true);
}

// Only the timer is affected: the look-at stays off while an approach is paused.
void GrabbingBehavior::PauseTurn(bool pause) {
    if (pause) TurnTimer.Pause();
    else TurnTimer.Resume();
}

}  // namespace game
