/*
 * Runs the hold of an object from grab to release, driven by the girl's animator flag. Begin takes
 * the target, listens to the zone's probe trigger and starts the lift animation. While the flag is
 * up, Update moves the object by its transform; a put-down only marks the release as pending, and
 * the first update that finds the flag down hands the object back to physics, with an impulse for
 * a throw. Events raised on the way may destroy the component, so methods that go on afterwards
 * hold a reference to themselves and test it.
 */
#include "game/characters/interaction/HoldObjectBehavior.h"

#include "engine/math/LayerMask.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
// How far sideways of the character the carried object looks, so that it turns with her.
constexpr float kLookDistance = 5.0f;
constexpr int kThrowForward = 2;

Ref<FoxCompanionAI> FoxAI() { return CharacterLookup::GetCharacterComponent<FoxCompanionAI>(CharacterId::Fox); }
}  // namespace

// ---- HoldObjectBehavior ------------------------------------------------------------------

void HoldObjectBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SettingsOffset", SettingsOffset);
}

bool HoldObjectBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!GrabbingBehavior::Begin(target, zone)) return false;
    // The base's End is called by name, because the virtual End would run a subclass's whole
    // release, put-down animation included, for a hold that never started.
    if (!target) {
        // Nothing to hold: what the base took is given back before the sensor is freed.
        GrabbingBehavior::End();
        EndInteraction();
        return false;
    }
    if (zone)
        if (const Ref<TriggerBase> settings = zone->get_ProbeTrigger()) {
            settings->gameObject()->SetActive(true);
            // Drops the subscription of an earlier hold first, so that the handler is never
            // attached twice or left on another zone's trigger.
            Unsubscribe();
            settings->Triggered += TriggerEventHandler::Bind(this, &HoldObjectBehavior::OnSettingsTrigger);
            subscribedTo_ = settings;
        }
    return true;
}

void HoldObjectBehavior::Unsubscribe() {
    // Works from the remembered trigger and not from Zone, so it still detaches when the zone has
    // changed or gone. A second call does nothing.
    if (subscribedTo_) subscribedTo_->Triggered -= TriggerEventHandler::Bind(this, &HoldObjectBehavior::OnSettingsTrigger);
    subscribedTo_ = nullptr;
}

void HoldObjectBehavior::End() {
    if (Zone)
        if (const Ref<TriggerBase> settings = Zone->get_ProbeTrigger()) {
            Unsubscribe();
            settings->gameObject()->SetActive(false);
        }
    // Covers a zone that is gone or has no probe trigger any more; after the call above it has no
    // effect.
    Unsubscribe();
    // With the handler detached no exit event can clear the flag, and the next hold would start
    // out obstructed.
    Obstructed = false;
    GrabbingBehavior::End();
}

// The handler is bound to this object, so the trigger must not keep it beyond the object's life.
void HoldObjectBehavior::OnDestroy() { Unsubscribe(); }

Vector3 HoldObjectBehavior::GetMoveDirection() { return transform()->forward(); }

Vector3 HoldObjectBehavior::GetSettingsOffset() { return Vector3(1, 0, 0); }

void HoldObjectBehavior::OnSettingsTrigger(TriggerBase* sender, TriggerEventArgs* args) {
    // Events from a trigger other than the current zone's are dropped.
    if (!Zone || args == nullptr || sender == nullptr || Zone->get_ProbeTrigger().get() != sender) return;
    const Ref<Transform> other = args->Other;
    // The character and the held object are expected inside the trigger and do not count as
    // obstacles.
    if (!other || other == transform() || (Target && other == Target->transform())) return;
    if (other->gameObject()->layer() != LayerMask::NameToLayer(kIgnoredLayerName)) Obstructed = args->Entered != 0;
}

void HoldObjectBehavior::UpdateHold() {
    TurnToTarget();
    if (!Target || !Zone) return;
    if (const Ref<TriggerBase> settings = Zone->get_ProbeTrigger()) settings->transform()->set_localPosition(GetSettingsOffset());
}

// The flag may outlast a destroyed target, so the target is tested as well and the character is
// not stopped by an object she no longer holds.
bool HoldObjectBehavior::IsObstructed() const { return Target && Obstructed; }

// ---- LiftCarryBehavior -------------------------------------------------------------------

LiftCarryBehavior::LiftCarryBehavior() {
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
    SettingsOffset = 0.1f;
}

void LiftCarryBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("CarryForwardOffset", CarryForwardOffset);
    r.Field("CarryPoint", CarryPoint);
    r.Field("CarryMaxSpeed", CarryMaxSpeed);
    r.Field("CarryFollowRate", CarryFollowRate);
    r.Field("ThrowForce", ThrowForce);
    r.Field("ThrowLift", ThrowLift);
}

void LiftCarryBehavior::Awake() {
    HoldObjectBehavior::Awake();
    // Stays empty for any other controller. CarryFlag is then false, so Carry, which uses Girl
    // without a test, is not reached.
    Girl = Controller.As<GirlAnimController>();
}

bool LiftCarryBehavior::CarryFlag() const { return Girl && Girl->GetAnimatorFlag(); }

void LiftCarryBehavior::Dispatch(int state) {
    LiftCarryEventArgs args(Target, state);
    EventManager::Raise(GameEventId::LiftChanged, gameObject(), &args);
}

bool LiftCarryBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (!HoldObjectBehavior::Begin(target, zone)) return false;
    // Compares the exact type: a zone class derived from this one would not be treated as the
    // fox's.
    if (zone && &zone->GetType() == &InteractionZoneChild::StaticType()) {
        const Ref<FoxCompanionAI> fox = FoxAI();
        if (!fox || !fox->CanBeCarried()) {
            DebugLog::Log(gameObject()->name() + ": the fox may not be carried");
            // Undoes the hold alone. The virtual End would also start the put-down animation and
            // leave a release pending.
            HoldObjectBehavior::End();
            EndInteraction();
            return false;
        }
        fox->SetCarried(true);
    }
    const Ref<Transform> t = target->transform();
    const Vector3 axis = zone && zone->liftUseForward != 0 ? t->forward() : t->right();
    // Records which way the object faced at the lift, for the whole carry. A forward of (1, 0, 0)
    // against an axis of (1, 0, 0) gives 1 and true; (-1, 0, 0) gives -1 and false, and a right
    // angle counts as false.
    FacingSame = Vector3::Dot(transform()->forward(), axis) > 0.0f;
    HandPointB = t->Find(HandPointNameA(FacingSame));
    HandPointA = t->Find(HandPointNameB(FacingSame));
    if (Controller) {
        Controller->SetFloat(GirlAnimController::kCarryHeightParameter, 0.0f);
        Controller->SetBool(kLiftParameter, true);
    }
    const Ref<LiftCarryBehavior> alive(this);
    Dispatch(kLifted);
    // A handler of the lift event may have destroyed this component, so its name is read only if
    // it is still there.
    if (alive) DebugLog::Log(gameObject()->name() + ": lifts " + target->name());
    return true;
}

void LiftCarryBehavior::End() { Release(false); }

void LiftCarryBehavior::ReleaseNow() { Release(true); }

// First half of the release: the hold ends and the animation starts, but Carrying stays set and
// the object stays with the girl until FinishRelease.
void LiftCarryBehavior::Release(bool announce) {
    HoldObjectBehavior::End();
    // The object still follows the girl until her put-down ends: held still meanwhile, so that
    // it does not gather speed (falling, with gravity back) that the release would throw along.
    if (Carrying) SetTargetHeld(false, false);
    // Only the stored points are dropped. The girl keeps the hand targets she was given until the
    // release is finished.
    HandPointA = HandPointB = nullptr;
    if (Controller) Controller->SetBool(kPutDownParameter, true);
    ReleasePending = true;
    const Ref<LiftCarryBehavior> alive(this);
    if (announce) Dispatch(kReleasedByAI);
    if (!alive) return;
    // Comes after the event, so handlers of a release by the AI still see the fox as carried.
    if (const Ref<FoxCompanionAI> fox = FoxAI(); fox && fox->get_IsCarried()) fox->SetCarried(false);
    DebugLog::Log(gameObject()->name() + ": puts down");
}

void LiftCarryBehavior::Carry() {
    // First frame with the flag up: the object is taken from physics and the hands are given their
    // targets once, not on every frame.
    if (!Carrying) {
        Carrying = true;
        SetTargetHeld(false, true);
        if (Girl) Girl->SetHandTargets(HandPointA, HandPointB);
    }
    const Ref<Transform> self = transform();
    const Ref<Transform> t = Target->transform();
    const Vector3 point = CarryPoint ? CarryPoint->position() : self->position();
    // The animator adds to the fixed offset: 0.4 plus an animator value of 0.2 puts the object 0.6
    // ahead of the carry point.
    const Vector3 carryAt = point + self->forward() * (CarryForwardOffset + Girl->GetAnimatorFloat());
    // Closes a share of the remaining gap each frame: at 0.02 s and a rate of 10 that is 0.2 of
    // it, so the object trails her a little while she moves.
    t->set_position(Vector3::Lerp(t->position(), carryAt, Time::deltaTime() * CarryFollowRate));
    const Vector3 side = Zone && Zone->liftUseForward != 0 ? self->forward() : self->right();
    const Vector3 lookAxis = side * (FacingSame ? 1.0f : -1.0f) * kLookDistance;
    const Vector3 here = self->position();
    // The look point is at the object's own height, so the object turns without tilting. It starts
    // from her position, not the object's: with the object 0.4 ahead and the point 5 to the side,
    // the view is off by about 5 degrees.
    t->LookAt(Vector3(here.x, t->position().y, here.z) + lookAxis, Vector3::up);
}

void LiftCarryBehavior::FinishRelease() {
    // Read once before the event, so the announced kind and the throw below agree whatever a
    // handler does.
    const int kind = Girl ? Girl->get_ReleaseKind() : 0;
    const Ref<LiftCarryBehavior> alive(this);
    Dispatch(kind);
    if (!alive) return;
    ReleasePending = Carrying = false;
    // Physics is given back before the body is examined, so the kinematic test below sees the
    // released state.
    SetTargetHeld(true, true);
    const Ref<Rigidbody> body = Target ? Target->GetComponent<Rigidbody>() : Ref<Rigidbody>();
    // While carried the body was moved by its transform, which gives a kinematic body the
    // velocity of its last carry step; released, it would keep that drift. It leaves the hands
    // at rest, and a throw is its impulse alone.
    if (body && !body->isKinematic()) {
        body->set_velocity(Vector3::zero);
        body->set_angularVelocity(Vector3::zero);
    }
    // Kind 1 gets no impulse. With force 3 and lift 1, kind 2 facing (1, 0, 0) gives (3, 1, 0),
    // and a higher kind gives (0, 1, -3).
    if (kind > 1 && body) {
        const Vector3 direction = kind == kThrowForward ? transform()->forward() : Vector3(0, 0, -1);
        body->AddForce(direction * ThrowForce + Vector3::up * ThrowLift, ForceMode::Impulse);
    }
    if (Girl) Girl->SetHandTargets(nullptr, nullptr);
    EndInteraction();
}

void LiftCarryBehavior::DropLostTarget() {
    if (IsActive) Release(false);
    // Must follow Release, which sets ReleasePending again; there is no object left for
    // FinishRelease to work on.
    ReleasePending = Carrying = false;
    if (Girl) Girl->SetHandTargets(nullptr, nullptr);
    if (Controller) Controller->SetActionSlot(CharacterAnimBase::kCarryAction, false);
    EndInteraction();
}

void LiftCarryBehavior::Update() {
    // A target destroyed meanwhile (a level script, a fall out of the world) ends the hold,
    // instead of moving a missing object every frame with the sensor kept busy.
    if (!Target) {
        DropLostTarget();
        return;
    }
    const Ref<LiftCarryBehavior> alive(this);
    UpdateHold();
    if (!alive || !Target) return;
    // The animator flag decides, not the request: after a put-down is asked for, carrying goes on
    // until the flag falls. With the flag down and no release pending, the lift animation has not
    // reached the carry yet.
    if (CarryFlag()) {
        Carry();
    } else if (ReleasePending) {
        FinishRelease();
        if (!alive) return;
    }
    if (!Controller) return;
    IPlayableCharacter* input = Controller->get_InputProvider();
    // Answers a press recorded in the carry slot by an earlier update. The slot is cleared right
    // after, so one press asks for one put-down.
    if (input != nullptr && input->IsTopAction(CharacterAnimBase::kCarryAction)) End();
    if (!alive || !Controller) return;
    Controller->SetActionSlot(CharacterAnimBase::kCarryAction, false);
    input = Controller->get_InputProvider();
    // After End has run, ReleasePending blocks a new request until the release is finished.
    if (Target && !ReleasePending && CarryFlag() && input != nullptr && input->WasInteractPressed())
        Controller->SetActionSlot(CharacterAnimBase::kCarryAction, true);
}

Vector3 LiftCarryBehavior::GetSettingsOffset() {
    if (!Zone) return Vector3(1, 0, 0);
    // With an offset of 0.1 the trigger sits at (0, 0, 0.1) or (0.1, 0, 0) in local space, along
    // the same axis that Begin used for the facing.
    return Zone->liftUseForward != 0 ? Vector3(0, 0, SettingsOffset) : Vector3(SettingsOffset, 0, 0);
}

}  // namespace game
