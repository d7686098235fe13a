// The sensor and the behaviours register themselves from their headers; this unit links them
// into the game and holds the sensor's candidates, scan and start.
#include "game/characters/interaction/InteractableSensor.h"

#include <algorithm>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Gizmos.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/OperatePropBehavior.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
constexpr float kGizmoRayLength = 2.0f;

Ref<InteractionZone> ZoneOf(const Ref<GameObject>& object) {
    // The zone may sit on a child of the candidate. An empty object gives an empty zone, which
    // IsValidCandidate rejects.
    return object ? object->GetComponentInChildren<InteractionZone>() : Ref<InteractionZone>();
}
}  // namespace

// ---- CandidateDistanceComparer -----------------------------------------------------------

int CandidateDistanceComparer::Compare(const Ref<GameObject>& a, const Ref<GameObject>& b) const {
    Vector3 origin = Origin->transform()->position();
    // With a motor, distances are measured from the collider's centre, so the height of a
    // candidate counts from the body and not from the feet or pivot.
    if (const Ref<CharacterMotor> motor = Origin->GetComponent<CharacterMotor>())
        origin = motor->transform()->position() + motor->GetColliderCenter();
    const float da = (a->transform()->position() - origin).sqrMagnitude();
    const float db = (b->transform()->position() - origin).sqrMagnitude();
    // Squared distances rank like real ones and save the root. Nearly equal ones count as a tie.
    if (Mathf::Approximately(da, db)) return 0;
    if (da > db) return 1;
    if (da < db) return -1;
    // Reached only when neither is greater, as with a NaN distance.
    return 0;
}

// ---- lifecycle and frame -----------------------------------------------------------------

void InteractableSensor::Awake() {
    Controller = GetComponent<CharacterAnimBase>();
    Motor = GetComponent<CharacterMotor>();
    Candidates.clear();
    // Fixed indices: a zone's BehaviourIndex names one of these; a missing component leaves its
    // entry empty.
    Behaviours = {GetComponent<ActivateBehavior>(),    GetComponent<PushPullBehavior>(),
                  GetComponent<LiftCarryBehavior>(),   GetComponent<OperatePropBehavior>(),
                  GetComponent<PickUpBehavior>(),      GetComponent<CurveDriveBehavior>(),
                  GetComponent<ConsumableBehavior>(),  GetComponent<WindGrabBehavior>()};
}

// An index outside the table gives an empty reference, the same answer as for a missing component,
// so callers need one test.
Ref<PlayerBehavior> InteractableSensor::GetBehaviour(int index) const {
    if (index < 0 || index >= kBehaviourCount) return Ref<PlayerBehavior>();
    return Behaviours[size_t(index)];
}

void InteractableSensor::Update() {
    if (!Controller) return;
    IPlayableCharacter* input = Controller->get_InputProvider();
    if (input == nullptr) return;
    const Ref<InteractableSensor> alive(this);
    // A press takes two steps: Scan stores the candidate and raises the action slot, and a later
    // update starts it here once the character reports the interaction as its top action. The slot
    // must be read before it is cleared below.
    if (input->IsTopAction(CharacterAnimBase::kInteractionAction) && CurrentCandidate) SetTarget(CurrentCandidate);
    // The behaviour's start may have ended the character or replaced its input source.
    if (!alive || !Controller) return;
    // Cleared on every update, so a request that did not become the top action lapses instead of
    // starting something later.
    Controller->SetActionSlot(CharacterAnimBase::kInteractionAction, false);
    // While a behaviour runs, presses are left to it; EndBehaviour opens the scan again.
    if (ActiveBehaviour) return;
    input = Controller->get_InputProvider();
    if (input != nullptr && input->WasInteractPressed()) Scan(false);
}

void InteractableSensor::OnDrawGizmos() {
    if (Candidates.empty()) return;
    Gizmos::set_color(Color::blue);
    Gizmos::DrawRay(transform()->position(), transform()->forward() * kGizmoRayLength);
}

// ---- candidates --------------------------------------------------------------------------

void InteractableSensor::DispatchChanged() {
    EventManager::Raise(GameEventId::InteractionCandidatesChanged, gameObject());
}

void InteractableSensor::RefreshGirlSidePoints() {
    if (!Controller) return;
    if (const Ref<GirlAnimController> girl = Controller.As<GirlAnimController>()) girl->SetSidePoints(false);
}

void InteractableSensor::AddCandidate(const Ref<GameObject>& object) {
    if (!object) return;
    // A repeated entry changes nothing and raises no event, so listeners hear only of real
    // changes.
    if (std::find(Candidates.begin(), Candidates.end(), object) != Candidates.end()) return;
    Candidates.push_back(object);
    DispatchChanged();
}

// An object that tests false is still looked up, so its entry can be taken out of the list; only
// the zone lookup at the end needs an existing one.
void InteractableSensor::RemoveCandidate(const Ref<GameObject>& object) {
    const auto it = std::find_if(Candidates.begin(), Candidates.end(),
                                 [&](const Ref<GameObject>& c) { return c.SameHandle(object); });
    const bool present = it != Candidates.end();
    if (present) Candidates.erase(it);
    const Ref<InteractableSensor> alive(this);
    if (present) DispatchChanged();
    // The event's handlers may have destroyed the sensor or the object.
    if (!alive || !object) return;
    if (ZoneOf(object)) RefreshGirlSidePoints();
}

// Lets a button that is already held start an interaction without a new press. The zone only
// decides whether to scan: the scan weighs all candidates, so another, nearer object may be
// chosen.
void InteractableSensor::StartBehaviourFor(const Ref<GameObject>& /*object*/, const Ref<InteractionZone>& zone) {
    if (CurrentTarget || !zone) return;
    // SetTarget enables a behaviour and EndBehaviour disables it, so an enabled one is taken as
    // already in use.
    if (const Ref<PlayerBehavior> behaviour = GetBehaviour(zone->behaviourIndex); behaviour && behaviour->enabled())
        return;
    if (!IsValidCandidate(zone) || ActiveBehaviour) return;
    if (!Controller) return;
    IPlayableCharacter* input = Controller->get_InputProvider();
    if (input != nullptr && input->IsInteractHeld()) Scan(true);
}

// ---- scan and tests ----------------------------------------------------------------------

void InteractableSensor::Scan(bool strict) {
    // Cleared before any early return, so a scan that finds nothing cannot leave an old candidate
    // for Update to start.
    CurrentCandidate = nullptr;
    if (!Controller || !Controller->get_InteractionAllowed() || Candidates.empty()) return;
    valid_.clear();
    for (const Ref<GameObject>& candidate : Candidates)
        if (candidate && IsValidCandidate(ZoneOf(candidate))) valid_.push_back(candidate);
    // The minimum of an empty range is its end, which must not be dereferenced below.
    if (valid_.empty()) return;
    // Only the nearest matters; ties keep no particular order.
    const CandidateDistanceComparer comparer(gameObject());
    const auto nearest = std::min_element(valid_.begin(), valid_.end(), [&](const auto& a, const auto& b) {
        return comparer.Compare(a, b) < 0;
    });
    const Ref<GameObject> first = *nearest;
    // A held button does not select an object whose own behaviour forbids it. The scan then ends
    // with no candidate and does not fall back to the next nearest.
    if (strict)
        if (const Ref<PlayerBehavior> own = first->GetComponent<PlayerBehavior>(); own && !own->SelectableByHold) return;
    CurrentCandidate = first;
    Controller->SetActionSlot(CharacterAnimBase::kInteractionAction, true);
    if (valid_.size() >= 2) DebugLog::Log(gameObject()->name() + ": " + std::to_string(valid_.size()) + " candidates");
}

// The character's state is checked first, then reach, height and facing. A zone that does not
// require facing must still pass the others.
bool InteractableSensor::IsValidCandidate(const Ref<InteractionZone>& zone) {
    if (!zone) return false;
    if (!Controller) return false;
    CharacterAnimBase& c = *Controller;
    if (c.get_IsBusy() || c.IsInBlockingState() || c.interactionLock || c.airborneFlag || c.pastApex) return false;
    const Vector3 anchor = zone->GetAnchorPosition();
    const Vector3 origin = Motor ? Motor->GetCapsuleMidpointWorld() : transform()->position();
    const Vector3 offset = anchor - origin;
    // Without a box there is no limit on distance here.
    if (const Ref<BoxCollider> box = zone->GetComponent<BoxCollider>()) {
        // The reach is the box's whole scaled diagonal, not half of it.
        const Vector3 reach = Vector3::Scale(box->size(), zone->transform()->lossyScale());
        // A box of size (1, 1, 1) scaled by (2, 1, 1) has a squared reach of 6: an anchor 2.4 away
        // (5.76) passes, one 2.5 away (6.25) does not.
        if (offset.sqrMagnitude() > reach.sqrMagnitude()) return false;
    }
    // Height is measured from the transform and not from the capsule midpoint used for the reach,
    // so an anchor between the two is still accepted.
    if (anchor.y - transform()->position().y < 0.0f) return false;
    // The offset keeps its vertical part, so height lowers the result: an anchor at (1, 1, 0) seen
    // along (1, 0, 0) gives about 0.71, although it is straight ahead.
    const float dot = Vector3::Dot(offset.normalized(), transform()->forward());
    if (zone->requireFacing == 0) return true;
    // A lenient zone accepts anything less than 90 degrees off the forward direction: 80 degrees
    // gives about 0.17 and passes.
    return dot > kFacingDot || (dot > 0.0f && zone->lenientFacing != 0);
}

// ---- starting and ending -----------------------------------------------------------------

void InteractableSensor::SetTarget(const Ref<GameObject>& object) {
    CurrentTarget = object;
    const Ref<InteractionZone> zone = ZoneOf(object);
    if (!zone) return;
    const int index = zone->behaviourIndex;
    if (index < 0 || index >= kBehaviourCount) {
        // A bad index is a mistake in the zone's setup, so it is reported against the zone and no
        // behaviour is started.
        SetupFault::Report(*zone, "InteractionZone: no interaction behaviour " + std::to_string(index));
        return;
    }
    ActiveBehaviour = Behaviours[size_t(index)];
    if (!ActiveBehaviour) return;
    const Ref<InteractableSensor> alive(this);
    // A local reference, because EndBehaviour empties ActiveBehaviour and may run before the start
    // is over.
    const Ref<PlayerBehavior> behaviour = ActiveBehaviour;
    behaviour->set_enabled(true);
    // The result is not needed: a hold that refuses its target ends the interaction itself before
    // it returns false.
    if (alive && behaviour) behaviour->Begin(object, zone);
    if (alive) RefreshGirlSidePoints();
}

// May be called with nothing active; it then only clears the target.
void InteractableSensor::EndBehaviour() {
    CurrentTarget = nullptr;
    if (!ActiveBehaviour) return;
    const Ref<PlayerBehavior> behaviour = ActiveBehaviour;
    // Emptied before the behaviour is disabled, so code that runs during the disabling already
    // finds the sensor free.
    ActiveBehaviour = nullptr;
    behaviour->set_enabled(false);
}

}  // namespace game
