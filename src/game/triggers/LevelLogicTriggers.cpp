/*
 * Turns accepted entries and exits into calls on level objects: a checkpoint, a cause-and-effect
 * system, an activation hook or a camera hook. Filtering is left to TriggerBase, though the relay
 * and the camera hook also step in at the raw trigger messages, ahead of it. Checkpoint volumes
 * share one static record of which fired last. The relay also polls its occupants every update, so
 * it can report a departure that brought no physics exit.
 */
#include "game/triggers/LevelLogicTriggers.h"

#include <algorithm>

#include "engine/object/InterfaceRef.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/SetupFault.h"
#include "game/level/props/EventReactiveProp.h"
#include "game/presentation/camera/CameraHook.h"
#include "game/state/Checkpoint.h"
#include "game/state/ZoneActivity.h"
#include "game/triggers/ActivationHook.h"

namespace game {

namespace {

// A function-local static is built on first use, so the order in which source files initialise
// does not matter.
Ref<CheckpointTrigger>& LastFired() {
    static Ref<CheckpointTrigger> last;
    return last;
}

// Exists for its initialiser, which registers the hook at program start. Without the reset, a
// volume from an earlier run could remain recorded as the last one fired.
const bool lastFiredReset = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { LastFired() = Ref<CheckpointTrigger>(); });
    return true;
}();

}  // namespace

// ---- CheckpointTrigger ----

void CheckpointTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ignoreRepeat", ignoreRepeat);
    r.Field("requireGirl", requireGirl);
    r.Field("requireFox", requireFox);
}

Ref<CheckpointTrigger> CheckpointTrigger::get_LastFired() { return LastFired(); }

void CheckpointTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (!other || !collider) return;
    const Ref<GameObject> entering = collider->gameObject();
    // The flags stay set. With both required, the girl's entry alone returns below and the fox's
    // later entry goes on. A character that is not required counts as arrived on the first entry
    // by anyone.
    if (!requireGirl || entering == CharacterLookup::GetCharacterObject(CharacterId::Girl)) girlEntered = true;
    if (!requireFox || entering == CharacterLookup::GetCharacterObject(CharacterId::Fox)) foxEntered = true;
    if (!girlEntered || !foxEntered) return;
    const Ref<CheckpointTrigger> self(this);
    // If A fires, entering A again does nothing; once B has fired, A can fire again.
    if (ignoreRepeat && LastFired().SameHandle(self)) return;
    // Recorded before the lookup, so a volume without a Checkpoint still counts as the last fired.
    LastFired() = self;
    fired = true;
    const Ref<Checkpoint> checkpoint = GetComponent<Checkpoint>();
    if (!checkpoint) {
        SetupFault::Report(*this, "CheckpointTrigger without a Checkpoint on its object");
        return;
    }
    checkpoint->Activate(entering);
}

// ---- CauseAndEffectSystemTrigger ----

void CauseAndEffectSystemTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("system", system);
    r.Field("stopOnExit", stopOnExit);
}

void CauseAndEffectSystemTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (system) system->SetRunning(true);
}

void CauseAndEffectSystemTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    if (!stopOnExit || !system) return;
    // The cause is written before the stop, so it is already in place when the system stops. The
    // call may also destroy the system, hence the second test.
    system->SetRunStateCause(kExitControlCode);
    if (system) system->SetRunning(false);
}

// ---- TriggerEventRelay ----

void TriggerEventRelay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ignoredObjects", ignoredObjects);
}

void TriggerEventRelay::Awake() {
    TriggerBase::Awake();
    // Update works from the occupants list, so tracking has to be on for this class.
    trackOccupants = true;
}

bool TriggerEventRelay::IsIgnored(const Ref<Collider>& collider) const {
    if (!collider) return false;
    const Ref<Transform> t = collider->transform();
    // Only an exact match counts: a collider on a child of a listed transform is not ignored by
    // this test.
    if (std::any_of(ignoredObjects.begin(), ignoredObjects.end(), [&](const Ref<Transform>& i) { return i == t; }))
        return true;
    return static_cast<bool>(collider->GetComponent<CharacterAnimBase>());
}

void TriggerEventRelay::OnTriggerEnter(Ref<Collider> collider) {
    if (IsIgnored(collider)) return;
    TriggerBase::OnTriggerEnter(collider);
}

void TriggerEventRelay::OnTriggerExit(Ref<Collider> collider) {
    // A prop's entry is let through but its physics exit is dropped here; Update takes it off the
    // list once it is destroyed or inactive in the zone.
    if (IsIgnored(collider) || (collider && collider->GetComponent<EventReactiveProp>())) return;
    TriggerBase::OnTriggerExit(collider);
}

void TriggerEventRelay::Update() {
    TriggerBase::Update();
    const Ref<TriggerEventRelay> self(this);
    // Listeners may destroy objects, this volume or change the list: walk a copy, newest first.
    const std::vector<Ref<GameObject>> listed(occupants);
    // Tests before decrementing, so the unsigned index is safe: three entries visit 2, 1, 0 and an
    // empty list visits none.
    for (size_t i = listed.size(); i-- > 0;) {
        if (!self) return;
        const Ref<GameObject>& object = listed[i];
        // A listener called for an earlier entry may already have removed this one.
        if (std::find(occupants.begin(), occupants.end(), object) == occupants.end()) continue;
        // A destroyed occupant has no zone to be in and nothing to report: it just leaves.
        if (!object) {
            RemoveOccupant(object);
            continue;
        }
        if (ZoneActivity::IsGameObjectActiveInZone(object)) continue;
        if (Triggered.IsSet()) {
            TriggerEventArgs args(object->transform(), 0, 0);
            // Calling a copy lets a listener add or remove handlers during the call.
            const TriggerEventHandler handlers = Triggered;
            handlers(this, &args);
            if (!self) return;
        }
        // Removed after the listeners ran, so they still find it among the occupants, and the next
        // update does not report it again.
        RemoveOccupant(object);
    }
}

// ---- EnterOnlyTrigger ----

void EnterOnlyTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("linkedTarget", linkedTarget);
}

void EnterOnlyTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!linkedTarget) return;
    if (const InterfaceRef<IActivationHook> hook(linkedTarget.get()); hook) hook->ActivateHook();
}

// ---- CameraHookTrigger ----

void CameraHookTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("hookTarget", hookTarget);
    r.Field("fireOnce", fireOnce);
}

void CameraHookTrigger::Awake() {
    TriggerBase::Awake();
    fired = false;
}

void CameraHookTrigger::OnTriggerEnter(Ref<Collider> collider) {
    // A spent hook does not even filter.
    if (fireOnce && fired) return;
    TriggerBase::OnTriggerEnter(collider);
}

void CameraHookTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!hookTarget) return;
    hookTarget->Activate();
    // Set here rather than in OnTriggerEnter, so an entry that the filter refuses, or one without
    // a target, does not spend the hook.
    fired = true;
}

}  // namespace game
