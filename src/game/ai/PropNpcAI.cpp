/*
 * Drives a prop-carrying humanoid through a set of states that handle timing and call back into
 * the component, which holds the timers, targets and movement logic. While active, Update picks
 * targets, removes the character when it is too far from the primary one, fires a delayed animator
 * cue and then runs the base update. The cue only sets an animator bool; the launcher fires when
 * an animation event carrying kLaunchMessage arrives. The movement answers near the end work
 * through the controller: IsMoveBlocked and IsMoveHeld write its vertical input, and
 * GetVerticalInput reads it back.
 */
#include "game/ai/PropNpcAI.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/NpcReactions.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/girl/HumanoidPropControllers.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/level/props/BallisticLauncher.h"
#include "game/triggers/FlagControlTriggers.h"
#include "game/triggers/HeightTargetZoneTrigger.h"
#include "game/triggers/HumanoidActionZone.h"

namespace game {

namespace {

using Ai = PropNpcAI;

class PropState : public AIState {
public:
    PropState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<Ai>()) {}
    const Ref<Ai> Owner;
};

// The repeat timer runs for the whole stay in this state, even with chaseEnabled off, which pauses
// only the chasing. Owner is tested again after each call that may have destroyed it.
class PropChaseState : public HumanoidNpcChaseStateBase {
public:
    PropChaseState(int id, const Ref<GameObject>& owner) : HumanoidNpcChaseStateBase(id, owner), Owner(AI.As<Ai>()) {}
    void Enter(int previousId) override {
        HumanoidNpcChaseStateBase::Enter(previousId);
        if (Owner) Owner->StartRepeatTimer();
    }
    void Update() override {
        if (!Owner) return;
        if (Owner->chaseEnabled) HumanoidNpcChaseStateBase::Update();
        if (Owner && Owner->RepeatIfDue() && Owner) Owner->StartRepeatTimer();
    }
    void Exit() override {
        HumanoidNpcChaseStateBase::Exit();
        if (Owner) Owner->StopRepeatTimer();
    }
    const Ref<Ai> Owner;
};

class ThrowState : public PropState {
public:
    using PropState::PropState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopMoving();
        Owner->PrepareCue(false);
        if (Owner) Owner->SetLauncherActive(true);
    }
    void Update() override {
        if (Owner && !Owner->IsCueTimerRunning()) Owner->TurnTowardTargetBehind();
    }
    void Exit() override {
        AIState::Exit();
        if (Owner) Owner->SetLauncherActive(false);
    }
};

// Stands still until the forced cue's delay is over, then walks to a flank point. When the move
// ends, the forced bool is set again directly, with no delay and no event.
class FlankState : public PropState {
public:
    using PropState::PropState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopMoving();
        Owner->PrepareCue(true);
    }
    void Update() override {
        if (Owner && !Owner->IsCueTimerRunning()) Owner->FlankStep();
    }
    void OnMoveEnded(bool) override {
        if (const Ref<HumanoidPropAnimController> c = Owner ? Owner->get_PropController() : nullptr)
            SetAnimatorBool(*c, Ai::kForcedCueBool, true);
    }
};

class FleeState : public PropState {
public:
    using PropState::PropState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->StartRepeatTimer();
    }
    void Update() override {
        if (!Owner) return;
        if (Owner->RepeatIfDue() && Owner) Owner->StartRepeatTimer();
        if (!Owner) return;
        // Returns right after the change of state, so that no flee step is taken for a state
        // already left.
        if (!Owner->IsThreatened()) {
            Owner->ChangeState(Ai::Chase);
            return;
        }
        Owner->FleeStep();
    }
    void Exit() override {
        AIState::Exit();
        if (Owner) Owner->StopRepeatTimer();
    }
};

class KnockedDownState : public PropState {
public:
    using PropState::PropState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        EventManager::Raise(GameEventId::PropNpcKnockedDown);
    }
};

}  // namespace

void PropNpcAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("flankOffset", flankOffset);
    r.Field("cueChance", cueChance);
    r.Field("cueDelayMax", cueDelayMax);
    r.Field("fleeDistance", fleeDistance);
    r.Field("chaseEnabled", chaseEnabled);
    r.Field("approachSpread", approachSpread);
    r.Field("verticalTolerance", verticalTolerance);
    r.Field("actionDelay", actionDelay);
    r.Field("repeatInterval", repeatInterval);
    r.Field("repeatVariance", repeatVariance);
}

void PropNpcAI::Awake() {
    HumanoidNpcAIBase::Awake();
    set_IsActive(true);
    controller_ = get_Controller().As<HumanoidPropAnimController>();
    launcher_ = GetComponent<BallisticLauncher>();
    const Ref<GameObject> owner = gameObject();
    AddState(Chase, std::make_unique<PropChaseState>(Chase, owner));
    AddState(Throw, std::make_unique<ThrowState>(Throw, owner));
    AddState(Flank, std::make_unique<FlankState>(Flank, owner));
    AddState(Flee, std::make_unique<FleeState>(Flee, owner));
    AddState(KnockedDown, std::make_unique<KnockedDownState>(KnockedDown, owner));
    AddState(Directed, std::make_unique<DirectedMoveState>(Directed, owner));
    ChangeState(Directed);
    // Centred on zero and drawn once: a spread of 1 gives an offset between -0.5 and 0.5.
    approachOffset_ = (Random::value() - 0.5f) * approachSpread;
    if (controller_) controller_->set_ActionDelay(actionDelay);
}

std::vector<std::string> PropNpcAI::GetStateNames() const {
    return {"Chase", "Throw", "Flank", "Flee", "KnockedDown", "Directed"};
}

void PropNpcAI::Update() {
    if (!get_IsActive()) return;
    const Ref<PropNpcAI> alive(this);
    PickTargets();
    if (!primaryTarget_) {
        HumanoidNpcAIBase::Update();
        return;
    }
    // A range of 0 or less is none (the scene's default): only a spawner's positive range counts.
    const float range = spawnRange;
    // Compares squared lengths: at a range of 20, a target 21 away gives 441 > 400 and the
    // character is removed. The return skips the cue and the base update for the destroyed object.
    if (range > 0.0f && (primaryTarget_->transform()->position() - transform()->position()).sqrMagnitude() > range * range) {
        SuspendLifetime();
        Object::Destroy(gameObject());
        return;
    }
    // Stopping the timer does more than end the delay: Throw holds off turning, and Flank holds
    // off walking, for as long as it runs.
    if (cueTimer_.HasElapsed(cueDelay_)) {
        SetCueBool();
        cueTimer_.Stop();
    }
    if (alive) HumanoidNpcAIBase::Update();
}

void PropNpcAI::SetCueBool() {
    if (controller_) SetAnimatorBool(*controller_, forcedCue_ ? kForcedCueBool : kCueBool, true);
}

// Looks again until both slots are filled. While the second is empty, each call takes the first
// afresh from Candidates[0], so the primary target can still change.
void PropNpcAI::PickTargets() {
    if ((primaryTarget_ && secondaryTarget) || !HasCandidates()) return;
    primaryTarget_ = Candidates[0];
    if (Candidates.size() >= 2) secondaryTarget = Candidates[1];
}

// A forced call skips the chance draw. With cueChance 0.7 an unforced draw of 0.69 starts the
// delay, while 0.7 returns and leaves the timer, delay and forced flag as they were.
void PropNpcAI::PrepareCue(bool forced) {
    if (!forced && Random::value() >= cueChance) return;
    cueDelay_ = Random::value() * cueDelayMax;
    cueTimer_.Start();
    forcedCue_ = forced;
    if (forced) EventManager::Raise(GameEventId::PropNpcForcedCue, gameObject());
}

bool PropNpcAI::get_LauncherActive() const { return launcher_ && launcher_->get_Active(); }

void PropNpcAI::SetLauncherActive(bool on) {
    if (launcher_) launcher_->set_Active(on);
}

// Spreads the interval evenly around repeatInterval: 5 with a variance of 0.5 gives 2.5 plus up to
// 5, so 2.5 to 7.5.
void PropNpcAI::StartRepeatTimer() {
    repeatDrawn_ = repeatInterval * (1.0f - repeatVariance) + Random::value() * repeatInterval * repeatVariance * 2.0f;
    repeatTimer_.Start();
}

// Stops the timer before raising the event and does not restart it. The calling state does that,
// once it has checked that its owner outlived the event.
bool PropNpcAI::RepeatIfDue() {
    if (!repeatTimer_.HasElapsed(repeatDrawn_)) return false;
    repeatTimer_.Stop();
    EventManager::Raise(GameEventId::PropNpcRepeated, gameObject());
    return true;
}

// Distance counts along x only, and the height limit is taken against the primary target. With the
// fox at x 0 facing +x and this character at 4, the dot product is 1 and being within
// DetectionDistance is enough. If the fox faces -x it is -1, and 4 must also be below
// BehindReachDistance.
bool PropNpcAI::IsThreatened() const {
    if (!primaryTarget_ || !secondaryTarget || !secondaryTarget->activeSelf()) return false;
    const Vector3 own = transform()->position();
    const Ref<Transform> fox = secondaryTarget->transform();
    const float m = Mathf::Abs(own.x - fox->position().x);
    if (m > DetectionDistance) return false;
    if (Mathf::Abs(own.y - primaryTarget_->transform()->position().y) > 1.0f) return false;
    const float d = Vector3::Dot(fox->forward(), (own - fox->position()).normalized());
    return d < 0.0f ? m < BehindReachDistance : true;
}

bool PropNpcAI::IsTargetFacingInverted() const {
    if (!primaryTarget_) return false;
    const Ref<CharacterAnimBase> c = primaryTarget_->GetComponent<CharacterAnimBase>();
    return c && c->IsFacingRight();
}

// Casts one ray to the target's foot and one to its head, a capsule height above. Both must strike
// the target's own character first; an obstacle before either, or a ray that hits nothing, means
// unseen.
bool PropNpcAI::CanSeeTarget() const {
    if (!primaryTarget_ || !controller_) return false;
    const Ref<CharacterMotor> motor = primaryTarget_->GetComponent<CharacterMotor>();
    if (!motor) return false;
    const Vector3 eye = controller_->GetFocusPointPosition();
    const Vector3 foot = primaryTarget_->transform()->position();
    const Vector3 head = foot + Vector3::up * motor->GetCapsuleHeight();
    for (const Vector3& to : {foot, head}) {
        RaycastHit hit;
        const Vector3 d = to - eye;
        if (!Physics::Raycast(Ray(eye, d.normalized()), hit, d.magnitude(), PhysicsLayerMasks::get_MaskC())) return false;
        const Ref<Transform> t = hit.transform();
        const Ref<CharacterAnimBase> c = t ? t->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
        if (!c || !c->gameObject().SameHandle(primaryTarget_)) return false;
    }
    return true;
}

// Being within twice flankOffset of both flank points means standing between them, where it only
// turns. With the target at x 10 and an offset of 3 the points are 13 and 7. From x 9 the
// distances are 4 and 2, so it turns; from x 2 they are 11 and 5, so it walks to 7.
void PropNpcAI::FlankStep() {
    if (!primaryTarget_) return;
    const Vector3 p = primaryTarget_->transform()->position();
    const Vector3 a(p.x + flankOffset, p.y, p.z);
    const Vector3 c(p.x - flankOffset, p.y, p.z);
    const Vector3 own = transform()->position();
    const float e = (a - own).magnitude();
    const float h = (c - own).magnitude();
    if (e <= 2.0f * flankOffset && h <= 2.0f * flankOffset) {
        TurnTowardTargetBehind();
        return;
    }
    MoveTo(false, h <= e ? c : a);
    MoveStep();
}

// The goal is measured from the current position on each call, so it recedes as the character
// runs. Without a fox it lies toward -x.
void PropNpcAI::FleeStep() {
    const Vector3 own = transform()->position();
    const bool foxLeft = secondaryTarget && secondaryTarget->transform()->position().x < own.x;
    MoveTo(false, Vector3(own.x + (foxLeft ? fleeDistance : -fleeDistance), own.y, own.z));
    MoveStep();
}

void PropNpcAI::Knockdown() {
    SuspendLifetime();
    ChangeState(KnockedDown);
    const Ref<Rigidbody> body = gameObject()->AddComponent<Rigidbody>();
    body->set_mass(1.0f);
    body->set_useGravity(true);
    // The engine's seeded generator, so that a run repeats.
    const float r1 = Random::value(), r2 = Random::value(), r3 = Random::value(), r4 = Random::value();
    const Vector3 back = transform()->TransformDirection(Vector3(0, 0, -1));
    // Only the x of the backward direction is used, so the impulse has no depth component. Drawing
    // the random values into variables first fixes their order, which C++ does not do for function
    // arguments.
    body->AddForce(Vector3(back.x, 6.0f + r1, 0), ForceMode::Impulse);
    body->AddTorque(Vector3(4.0f + r2, 4.0f + r3, r4), ForceMode::Impulse);
    gameObject()->AddComponent<KnockedDownBody>();
}

void PropNpcAI::OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) {
    const Ref<PropNpcAI> alive(this);
    HumanoidNpcAIBase::OnAnimationEvent(sender, args);
    if (alive && args != nullptr && args->Name == kLaunchMessage && launcher_) launcher_->Launch();
}

// ---- movement answers -------------------------------------------------------------------

bool PropNpcAI::FacesPlusX() const { return controller_ ? controller_->IsFacingRight() : transform()->forward().x >= 0.0f; }

bool PropNpcAI::IsAhead(const Vector3& point) const {
    const float own = transform()->position().x;
    return FacesPlusX() ? point.x > own : point.x < own;
}

bool PropNpcAI::InFront(const Vector3& point) const {
    return Vector3::Dot(transform()->forward(), (point - transform()->position()).normalized()) > 0.0f;
}

Vector3 PropNpcAI::NextRoutePoint() const {
    const std::vector<Vector3>& route = get_Route();
    return route.empty() ? get_Destination() : route.back();
}

// Const, yet it writes to the controller. Before alignment it arms the engagement and reports a
// block, provided the align target is in front and the goal ahead. Once aligning, it reports no
// block and sets the vertical input instead.
bool PropNpcAI::IsMoveBlocked() const {
    if (!controller_) return false;
    const Ref<Transform> align = controller_->get_AlignTarget();
    if (!align || !InFront(align->position())) return false;
    if (!controller_->IsAligning()) {
        if (!IsAhead(TargetPosition())) return false;
        controller_->set_EngageArmed(true);
        return true;
    }
    controller_->set_InputY(IsTargetAbove() ? 1.0f : -1.0f);
    return false;
}

// Says whether an action zone takes over from walking. Before an action it can answer true only
// with the goal ahead, the action target in front and a route that fits the zone; during an action
// the answer is true.
bool PropNpcAI::IsMoveHeld() const {
    if (!controller_) return false;
    const Ref<HumanoidActionZone> body = controller_->get_ActionBody();
    if (!body) return false;
    const bool inAction = controller_->IsInAction();
    const Ref<Transform> target = controller_->get_ActionTarget();
    bool behind = false;
    if (target)
        behind = !InFront(target->position());
    else if (!inAction)
        return false;
    else
        behind = true;
    const Vector3 n = NextRoutePoint();
    const Vector3 w = get_Waypoint();
    const Vector3 own = transform()->position();
    const int b = controller_->get_ActionParamB();
    // True when the route fits the zone. With parameter C set, the next leg must be vertical,
    // rising for B 0 and falling for B 1. At a tolerance of 0.5, a leg from (2, 0) to (2.2, 3)
    // rises 3 and drifts 0.2, so it fits B 0.
    bool level;
    if (controller_->get_ActionParamC() != 0)
        level = ((b == 0 && n.y - w.y > verticalTolerance) || (b == 1 && w.y - n.y > verticalTolerance)) &&
                Mathf::Abs(n.x - w.x) < verticalTolerance;
    else
        level = Mathf::Abs(n.y - own.y) < verticalTolerance;
    if (target && !inAction) {
        if (IsAhead(TargetPosition()) && !behind) {
            controller_->set_EngageArmed(true);
            return level;
        }
        return inAction;
    }
    // An action is under way by this point, since the cases without one have returned. Parameter A
    // must match the facing, 1 for +x and 0 for -x, before the engagement is armed.
    if (inAction) {
        controller_->set_InputY(n.y > own.y ? 1.0f : -1.0f);
        const int a = controller_->get_ActionParamA();
        if (!controller_->IsActionTimerRunningB() && body->actionKind == 1 && ((FacesPlusX() && a == 1) || (!FacesPlusX() && a == 0)))
            controller_->set_EngageArmed(true);
    }
    return level && !behind ? true : inAction;
}

void PropNpcAI::OnVolumeStay(const Ref<Component>& volume) {
    if (!controller_ || !controller_->IsInAction()) {
        actionPending_ = false;
        return;
    }
    const Ref<StayOnlyTrigger> stay = volume.As<StayOnlyTrigger>();
    const int v = stay ? stay->stayValue : 0;
    const bool counted = controller_->get_ActionCount() != 0;
    // Nothing needs doing when the volume's value agrees with the count, 1 for non-zero and 0 for
    // zero. A zero waypoint is treated as none set.
    if ((counted && v == 1) || (!counted && v == 0) || get_Waypoint() == Vector3::zero) {
        actionPending_ = false;
        return;
    }
    if (controller_->IsActionTimerRunningB()) return;
    if (InFront(get_Waypoint())) {
        StartResponseDelay();
        return;
    }
    // The flag keeps repeated calls from starting the action timer again until one of the branches
    // above clears it.
    if (actionPending_) return;
    actionPending_ = true;
    controller_->StartActionTimer();
}

// A request made during an action or an alignment is dropped, not queued.
void PropNpcAI::MoveToPoint(float x, float y, float z) {
    if (controller_ && (controller_->IsInAction() || controller_->IsAligning())) return;
    MoveToNewRoute(Vector3(x, y, z));
}

// The input set by the movement answers ranks first, while aligning or in an action with parameter
// C at 1. A ledge zone that forbids dropping comes next and gives 1 even if the route leads down.
// Only then does the height of the next route point decide.
float PropNpcAI::GetVerticalInput() {
    if (controller_) {
        if (controller_->IsAligning() || (controller_->IsInAction() && controller_->get_ActionParamC() == 1))
            return controller_->get_InputY();
        if (const Ref<HeightTargetZoneTrigger> zone = controller_->get_CurrentLedge(); zone && !zone->AllowDrop) return 1.0f;
    }
    return Mathf::Sign(NextRoutePoint().y - transform()->position().y);
}

}  // namespace game
