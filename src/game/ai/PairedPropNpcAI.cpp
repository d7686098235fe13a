/*
 * Chases a target, grabs and drags it, deals damage when the hold ends, then walks up to the body
 * that replaces the girl. Chase switches to Grab when CanGrab allows it, but the hold itself
 * starts only when the grab animation sends its message. The grabbed character's body event
 * supplies bodyAnchor_, and once that body lies still GrabUpdate switches to WalkToBody. Bump
 * reactions are checked every frame beside the states, and the two throw methods work
 * independently of them.
 */
#include "game/ai/PairedPropNpcAI.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/ai/NpcReactions.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/girl/HumanoidPropControllers.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"

namespace game {

namespace {

using Ai = PairedPropNpcAI;

class PairedChaseState : public HumanoidNpcChaseStateBase {
public:
    PairedChaseState(int id, const Ref<GameObject>& owner) : HumanoidNpcChaseStateBase(id, owner), Owner(AI.As<Ai>()) {}
    void Update() override {
        HumanoidNpcChaseStateBase::Update();
        // Owner is tested after the base update because the target search in it may have removed
        // the NPC.
        if (Owner && Owner->CanGrab()) Owner->ChangeState(Ai::Grab);
    }
    const Ref<Ai> Owner;
};

class GrabState : public AIState {
public:
    GrabState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<Ai>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopMoving();
        // Reaches the override in this class, which also lowers the holding bool left from an
        // earlier grab.
        Owner->SignalUnlessTriggered();
    }
    void Update() override {
        if (Owner) Owner->GrabUpdate();
    }
    const Ref<Ai> Owner;
};

class WalkToBodyState : public AIState {
public:
    WalkToBodyState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<Ai>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->SetSpeedScale(Owner->approachSpeedScale);
    }
    void Update() override {
        if (!Owner) return;
        Owner->WalkToBodyStep();
        // Tested again in case the step above led to the NPC's removal.
        if (Owner) Owner->MoveStep();
    }
    void OnMoveEnded(bool) override {
        // Whether the move arrived is ignored: a walk that could not be finished also counts as
        // done.
        if (Owner) Owner->MarkDone();
    }
    const Ref<Ai> Owner;
};

}  // namespace

void PairedPropNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("grabReachX", grabReachX);
    r.Field("grabReachYZ", grabReachYZ);
    r.Field("closeDistance", closeDistance);
    r.Field("holdTime", holdTime);
    r.Field("dragSpeedFacing", dragSpeedFacing);
    r.Field("dragSpeedBehind", dragSpeedBehind);
    r.Field("approachSpeedScale", approachSpeedScale);
    r.Field("standOff", standOff);
    r.Field("throwAngle", throwAngle);
    r.Field("projectilePrefab", projectilePrefab);
    r.Field("bumpRadiusFactor", bumpRadiusFactor);
    r.Field("throwPoint", throwPoint);
}

void PairedPropNpcAI::Awake() {
    HumanoidNpcAIBase::Awake();
    set_IsActive(true);
    done_ = false;
    controller_ = get_Controller().As<HumanoidPairedPropAnimController>();
    const Ref<GameObject> owner = gameObject();
    AddState(Chase, std::make_unique<PairedChaseState>(Chase, owner));
    AddState(Grab, std::make_unique<GrabState>(Grab, owner));
    AddState(WalkToBody, std::make_unique<WalkToBodyState>(WalkToBody, owner));
    AddState(Directed, std::make_unique<DirectedMoveState>(Directed, owner));
    ChangeState(Chase);
}

std::vector<std::string> PairedPropNpcAI::GetStateNames() const { return {"Chase", "Grab", "WalkToBody", "Directed"}; }

void PairedPropNpcAI::Update() {
    const Ref<PairedPropNpcAI> alive(this);
    HumanoidNpcAIBase::Update();
    if (alive) CheckBump();
}

void PairedPropNpcAI::OnDestroy() {
    // Must come first: the grabbed character's event holds a handler bound to this object, which
    // must not outlive it.
    LeaveGrabbed();
    HumanoidNpcAIBase::OnDestroy();
}

void PairedPropNpcAI::SetOwnBool(const char* name, bool value) {
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, name, value);
}

void PairedPropNpcAI::HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) {
    HumanoidNpcAIBase::HandleObjectEvent(sender, args);
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    // Counts only hits whose other object is this NPC's own area marker, so hits elsewhere in the
    // level are ignored.
    if (marker && args != nullptr && args->kind == WorldEventArgs::kPropHit && args->other.SameHandle(marker->gameObject()))
        SetOwnBool(kHitBool, true);
}

void PairedPropNpcAI::SignalUnlessTriggered() {
    HumanoidNpcAIBase::SignalUnlessTriggered();
    // Runs even while triggered; only the base part is held back by that flag.
    SetOwnBool(kHoldingBool, false);
}

bool PairedPropNpcAI::IsClose() const {
    const Ref<GameObject> target = GetTargetObject();
    // Measures x alone, so a target directly above or below counts as close.
    return target && Mathf::Abs(target->transform()->position().x - transform()->position().x) < closeDistance;
}

bool PairedPropNpcAI::IsGrabbable() const {
    const Ref<GameObject> target = GetTargetObject();
    if (!target) return false;
    const Vector3 d = target->transform()->position() - transform()->position();
    if (Mathf::Abs(d.x) >= grabReachX || Mathf::Abs(d.y) >= grabReachYZ || Mathf::Abs(d.z) >= grabReachYZ) return false;
    if (IsClose()) return true;
    return Vector3::Dot(transform()->forward(), d.normalized()) > 0.0f;
}

bool PairedPropNpcAI::CanGrab() const {
    if (get_Triggered()) return false;
    // Without a paired-prop controller these checks are skipped and only the trigger flag and the
    // range decide.
    if (controller_ && (controller_->get_Flag() || controller_->airborneFlag || controller_->IsInBlockingState() ||
                        controller_->IsInStateH7OrH8()))
        return false;
    return GetTargetObject() && IsGrabbable();
}

void PairedPropNpcAI::OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) {
    const Ref<PairedPropNpcAI> alive(this);
    HumanoidNpcAIBase::OnAnimationEvent(sender, args);
    // The message counts only in Grab, so an animation event arriving after the state was left
    // starts no hold.
    if (!alive || args == nullptr || args->Name != kGrabMessage || !IsInState(Grab)) return;
    // The target may have moved since Chase let the grab begin, so the distance is checked again
    // at the moment of contact. IsClose is also false without a target, which likewise returns to
    // Chase.
    if (!IsClose()) {
        ChangeState(Chase);
        return;
    }
    const Ref<GameObject> target = GetTargetObject();
    if (const Ref<CharacterAnimBase> c = target ? target->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>()) Grabbed(c);
}

void PairedPropNpcAI::Grabbed(const Ref<CharacterAnimBase>& target) {
    // One subscription at a time: a new grab leaves the last grabbed character's event.
    if (!grabbed_.SameHandle(target)) {
        LeaveGrabbed();
        grabbed_ = target;
        // Skipped when the same character is grabbed again, as its earlier subscription still
        // stands and a second would deliver the event twice.
        target->Subscribe(&CharacterAnimBase::ReplacementBodySpawned, CharacterAnimHandler03::Bind(this, &PairedPropNpcAI::OnGrabbedBodySpawned));
    }
    // Facing the same way means the NPC stands behind the target, so the back reaction plays; a
    // right angle gives 0 and takes the front one.
    const bool sameWay = Vector3::Dot(transform()->forward(), target->transform()->forward()) > 0.0f;
    SetAnimatorBool(*target, sameWay ? kBackHitBool : kFrontHitBool, true);
    SetOwnBool(kHoldingBool, true);
    grabTimer_.Start();
}

void PairedPropNpcAI::LeaveGrabbed() {
    // The binding names the same object and method as the one in Grabbed, which is how the handler
    // to remove is identified.
    if (grabbed_) grabbed_->Unsubscribe(&CharacterAnimBase::ReplacementBodySpawned, CharacterAnimHandler03::Bind(this, &PairedPropNpcAI::OnGrabbedBodySpawned));
    grabbed_ = nullptr;
}

// Runs three phases off grabTimer_: dragging while it runs, one damage call when holdTime has
// passed, then waiting for the body with the timer stopped. It relies on a stopped timer not
// reporting elapsed time, or the first branch would repeat every frame.
void PairedPropNpcAI::GrabUpdate() {
    if (grabTimer_.HasElapsed(holdTime)) {
        // Stopped before the damage is dealt, so each hold hurts only once.
        grabTimer_.Stop();
        if (grabbed_) HurtWithDamageRecord(grabbed_->gameObject());
        SetOwnBool(kReleaseBool, false);
        return;
    }
    if (grabTimer_.IsRunning()) {
        if (!grabbed_) return;
        const Vector3 forward = transform()->forward();
        const float b = Vector3::Dot(forward, grabbed_->transform()->forward());
        // The push follows the NPC's own forward direction, and deltaTime makes the speed per
        // second: speed 2 in a 0.02 second frame moves the target 0.04. Opposed facings use
        // dragSpeedFacing, others dragSpeedBehind.
        grabbed_->AddExternalOffset(forward * (b < 0.0f ? dragSpeedFacing : dragSpeedBehind) * Time::deltaTime());
        return;
    }
    // Only the girl's body is walked to; after grabbing another character this method goes no
    // further.
    if (!grabbed_ || !bodyAnchor_ || !grabbed_->gameObject().SameHandle(CharacterLookup::GetCharacterObject(CharacterId::Girl))) return;
    const Ref<Rigidbody> body = bodyAnchor_->GetComponent<Rigidbody>();
    // The limit is squared: the body counts as still below a speed of 0.1.
    if (body && body->velocity().sqrMagnitude() < 0.01f) ChangeState(WalkToBody);
}

void PairedPropNpcAI::OnGrabbedBodySpawned(CharacterAnimBase* sender, ReplacementBodyEventArgs* args) {
    // Ignores an event from a character that is no longer the grabbed one.
    if (!grabbed_ || grabbed_.get() != sender || args == nullptr || !args->Body) return;
    // The first rigidbody in the hierarchy stands for the whole body, both for the stillness test
    // and as the place to walk to.
    const Ref<Rigidbody> part = args->Body->GetComponentInChildren<Rigidbody>();
    if (part) bodyAnchor_ = part->transform();
}

void PairedPropNpcAI::WalkToBodyStep() {
    // Once done_ is set no further route is requested.
    if (done_ || !bodyAnchor_) return;
    SetRouteQueryAllowed(true);
    const Vector3 own = transform()->position();
    const Vector3 forward = transform()->forward();
    const Vector3 anchor = bodyAnchor_->position();
    // Stops short of the body along the NPC's facing: facing +x with the body at x 10 and a
    // standOff of 1, the goal is x 9.
    Vector3 goal = anchor - forward * standOff;
    const bool posing = controller_ && controller_->IsHoldingPose();
    if (!posing && GeometryMath::IsBetweenXY(own, anchor, goal) && Vector3::Dot(forward, (anchor - own).normalized()) > 0.0f) {
        StopMoving();
        MarkDone();
    }
    RaycastHit hit;
    // Finds the ground from 5 above the goal to 5 below it. For a goal at height 2 the ray covers
    // 7 down to -3, and a hit at 1.5 puts the goal at 1.6. Without a hit the body's own height is
    // kept.
    if (Physics::Raycast(goal + Vector3(0, 5, 0), Vector3::down, hit, 10.0f, PhysicsLayerMasks::get_DefaultCollisionMask()))
        goal = hit.point + Vector3(0, 0.1f, 0);
    MoveTo(false, goal);
}

void PairedPropNpcAI::MarkDone() {
    SetOwnBool(kArrivalBool, true);
    done_ = true;
}

void PairedPropNpcAI::CheckBump() {
    const Ref<GameObject> target = GetTargetObject();
    if (!HasCandidates() || !target) return;
    const Ref<CharacterAnimBase> tc = target->GetComponent<CharacterAnimBase>();
    const Ref<CharacterAnimBase> own = get_Controller();
    const Ref<CharacterMotor> ownMotor = own ? own->get_Motor() : Ref<CharacterMotor>();
    const Ref<CharacterMotor> motor = get_Motor();
    // While the target's reaction lock is set no new reaction is started.
    if (!tc || tc->get_ReactionLock() || !ownMotor || !motor) return;
    Vector3 a, b;
    ownMotor->GetCapsuleEnds(a, b);
    // The factor widens or narrows the test capsule: 1.5 on a radius of 0.4 tests 0.6, so a bump
    // can register before the bodies touch.
    if (Physics::CheckCapsule(a, b, motor->GetCapsuleRadius() * bumpRadiusFactor, PhysicsLayerMasks::get_MaskG()))
        PlayHitReaction(*tc, *transform(), kFrontHitBool, kBackHitBool);
}

// Spawns the projectile at the given point and launches it at a fixed angle, toward the side the
// NPC faces. The target does not affect the launch direction; it is only handed to the pickup
// afterwards.
Ref<MovingPickup> PairedPropNpcAI::ThrowProjectileAt(float x, float y, float z) {
    lastAimPoint_ = Vector3(x, y, z);
    if (!projectilePrefab) return nullptr;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<Object> spawned = manager ? manager->SpawnPrefabUnder(projectilePrefab, false, Ref<GameObject>(), lastAimPoint_, Quaternion::identity)
                                        : Ref<Object>(Object::Instantiate(projectilePrefab));
    const Ref<GameObject> thrown = spawned.As<GameObject>();
    if (!thrown) return nullptr;
    // The manager was given the position when spawning; a plain instantiation still needs it set.
    if (!manager) thrown->transform()->set_position(lastAimPoint_);
    const Ref<MovingPickup> pickup = thrown->GetComponent<MovingPickup>();
    if (!pickup) return pickup;
    const float a = throwAngle * 0.017453292f;
    // An angle of 60 degrees while facing -x gives a direction of about (-0.5, 0.87, 0).
    pickup->Launch(std::cos(a) * Mathf::Sign(transform()->forward().x), std::sin(a), 0.0f);
    if (const Ref<GameObject> target = GetTargetObject()) pickup->set_Target(target);
    pickup->set_Owner(transform());
    return pickup;
}

// Unlike the other overload, this one aims straight at the target from the throw point: a target
// offset by (3, 4, 0) gives the direction (0.6, 0.8, 0).
Ref<MovingPickup> PairedPropNpcAI::ThrowProjectileAt(const Ref<GameObject>& target) {
    if (!target || !projectilePrefab) return nullptr;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<GameObject> thrown =
        manager ? manager->SpawnPrefab(projectilePrefab, false) : Object::Instantiate(projectilePrefab);
    if (!thrown) return nullptr;
    // Falls back to the NPC's own position when no throw point is set.
    const Vector3 from = (throwPoint ? throwPoint : transform())->position();
    thrown->transform()->set_position(from);
    const Ref<MovingPickup> pickup = thrown->GetComponent<MovingPickup>();
    // An object without a MovingPickup stays where it was spawned, unlaunched, and the caller gets
    // an empty Ref.
    if (!pickup) return pickup;
    const Vector3 d = (target->transform()->position() - from).normalized();
    pickup->Launch(d.x, d.y, d.z);
    pickup->set_Owner(Ref<Object>(this));
    pickup->set_Target(target);
    return pickup;
}

}  // namespace game
