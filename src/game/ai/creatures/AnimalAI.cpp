/*
 * Runs animals that guard, wander, watch, attack or flee, and a creature that chases, bites and
 * carries a body. The state classes hold little data: their Enter and Update call the owning AI,
 * which keeps targets, timers and animator flags and moves on with ChangeState. AnimalAI supplies
 * the shared operations, AnimalAIVariant the territorial state set, ShyAnimalAI swaps the watch
 * and chase states of that set, and AnimalCreatureAI registers its own. Each Awake registers the
 * states before entering the first one. World, seize and replacement-body events arrive from
 * outside and can change the state between updates, so handles are tested again after calls that
 * may destroy the AI.
 */
#include "game/ai/creatures/AnimalAI.h"

#include "engine/render/Renderer.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "game/ai/NpcReactions.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "engine/object/Debug.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/fox/AnimalCreatureAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GeometryMath.h"
#include "game/core/DebugGraph.h"
#include "game/core/SetupFault.h"
#include "game/triggers/HeightTargetZoneTrigger.h"

namespace game {

namespace {

// Shared base of the animal's own states. The cast leaves Owner null when the AI is of another
// type, so the states test it before use.
class AnimalState : public AIState {
public:
    AnimalState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<AnimalAI>()) {}
    const Ref<AnimalAI> Owner;
};

// Adds the step from chase to attack on top of the humanoid chase. Entering drops the targets of
// the previous state and allows route queries again, so the chase starts from a fresh path.
class AnimalChaseState : public HumanoidNpcChaseStateBase {
public:
    AnimalChaseState(int id, const Ref<GameObject>& owner) : HumanoidNpcChaseStateBase(id, owner), Owner(AI.As<AnimalAI>()) {}
    void Enter(int previousId) override {
        HumanoidNpcChaseStateBase::Enter(previousId);
        if (!Owner) return;
        Owner->ResetTargets();
        Owner->SetRouteQueryAllowed(true);
    }
    void Update() override {
        HumanoidNpcChaseStateBase::Update();
        // The base update runs first and may change or drop the target, so the target is read
        // again here rather than carried over.
        if (Owner && Owner->GetTargetObject() && Owner->ShouldAttack()) Owner->ChangeState(AnimalAI::Attack);
    }
    const Ref<AnimalAI> Owner;
};

// Does its work on entry: it halts, signals the attack and, with biteOnEntering, bites at once.
// Without that flag the bite waits for the animation message handled in OnAnimationEvent.
class AnimalAttackState : public AnimalState {
public:
    using AnimalState::AnimalState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopMoving();
        Owner->OnAttack();
        // Owner is tested a second time because OnAttack may end in the destruction of the AI.
        if (!Owner || !Owner->biteOnEntering) return;
        if (const Ref<GameObject> target = Owner->GetTargetObject())
            if (const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>()) Owner->Bite(marker->gameObject());
    }
};

// Locked once entered: the creature carries the body until unlocked from outside, and halts for
// good when the body is lost.
class CreatureCarryState : public AIState {
public:
    CreatureCarryState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<AnimalCreatureAI>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->SetStateLocked(true);
    }
    void Update() override {
        if (!Owner) return;
        // A lost body clears the move on each update, but only halted_ ends the updates. The
        // creature's FollowWaypointStep sets it, once it finds that the waypoint is not above the
        // body it stands on.
        if (Owner->get_BodyLost()) {
            Owner->ResetTargets();
            Owner->StopMoving();
        }
        if (Owner->get_Halted()) return;
        // The AI owns this state, so the handle is copied to a local: after a step that destroys
        // the AI, the test must not read a member of this state. MoveStep runs only when the
        // waypoint step returned false.
        const Ref<AnimalCreatureAI> owner = Owner;
        if (!owner->FollowWaypointStep() && owner) owner->MoveStep();
    }
    const Ref<AnimalCreatureAI> Owner;
};

class CreatureReactionState : public AIState {
public:
    CreatureReactionState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<AnimalCreatureAI>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->RaiseReaction();
    }
    const Ref<AnimalCreatureAI> Owner;
};

// Passes entry, update and arrival on to the creature's wander methods. A move that ended without
// arriving is ignored here, unlike in the animal's wander, which picks a new target either way.
class CreatureWanderState : public AIState {
public:
    CreatureWanderState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<AnimalCreatureAI>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Owner) Owner->StartWander();
    }
    void Update() override {
        if (Owner) Owner->WanderUpdate();
    }
    void OnMoveEnded(bool arrived) override {
        if (arrived && Owner) Owner->OnWanderArrived();
    }
    const Ref<AnimalCreatureAI> Owner;
};


// ---- the animal's own states ------------------------------------------------------------

class AnimalWanderState : public AnimalState {
public:
    using AnimalState::AnimalState;
    // The target is picked before the idle timer starts, so the animal already has somewhere to
    // walk during its first idle period.
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->PickWanderTarget();
        if (Owner) Owner->StartIdle();
    }
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        // A double look keeps the look flag at 1 until EndLook, so no target is sought during it.
        // A single look leaves the flag at 0 and the search goes on.
        if (owner->get_LookFlag() == 0 && owner->FindTarget()) {
            owner->ChangeState(AnimalAI::Watch);
            return;
        }
        // One branch runs per update: the end of an idle period starts a look or a pause, the end
        // of a look starts the next idle period, and otherwise the animal walks. With lookChance
        // 0.3, about three idle periods in ten end in a look.
        if (owner->IdleOver()) {
            if (Random::value() < owner->lookChance) owner->Look();
            else owner->Pause();
        } else if (owner->LookOver()) {
            owner->EndLook();
        } else {
            owner->MoveStep();
        }
    }
    void OnMoveEnded(bool /*arrived*/) override {
        if (Owner) Owner->PickWanderTarget();
    }
};

// Faces the nearest character and counts down to the chase. Leaving by whatever route lowers the
// watch flag in Exit, so the transitions need not do it.
class AnimalWatchState : public AnimalState {
public:
    using AnimalState::AnimalState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopIdle();
        // The target must be chosen before SetWatching, which asks whether that target is ahead to
        // decide on a turn.
        Owner->FindNearestCharacter();
        Owner->SetWatching(true);
    }
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        if (owner->FocusAhead()) owner->SetSpeedScale(0.0f);
        else owner->TurnTowardTargetBehind();
        if (!owner) return;
        // The order is the priority: an attack beats giving up, and giving up beats starting or
        // finishing the countdown. A character inside the core box is therefore attacked even when
        // the watch time has just run out.
        if (owner->ShouldAttack()) owner->ChangeState(AnimalAI::Attack);
        else if (owner->NoCharacterNear()) owner->ChangeState(AnimalAI::Wander);
        else if (owner->CanStartWatch()) owner->StartWatch();
        else if (owner->WatchOver()) {
            owner->StopWatch();
            owner->ChangeState(AnimalAI::Chase);
        }
    }
    void Exit() override {
        AIState::Exit();
        if (Owner) Owner->SetWatching(false);
    }
};

// Waits out the stun started by the variant's HandleObjectEvent, then undoes its hold.
class AnimalStunnedState : public AnimalState {
public:
    using AnimalState::AnimalState;
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner || !owner->StunOver()) return;
        // Recover lifts the think suspension set by SetHold(true). It must come before the chase,
        // which needs a thinking AI.
        owner->Recover();
        owner->StopStun();
        owner->ChangeState(AnimalAI::Chase);
    }
};

// Runs at full speed to the nearest refuge behind the animal, chosen once on entry.
class AnimalFleeState : public AnimalState {
public:
    using AnimalState::AnimalState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->SetSpeedScale(1.0f);
        Owner->SetRouteQueryAllowed(true);
        Owner->FleeToNode();
    }
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        // Out of sight it only thinks; the steps are for an animal someone sees run.
        const Ref<Renderer> body = owner->GetComponentInChildren<Renderer>();
        if (body && !body->isVisible()) owner->Think();
        else owner->MoveStep();
    }
};

// Brings the animal to the body along x. The destination is set anew on each update while the body
// is out of tolerance, so a body that still moves is followed.
class AnimalAlignState : public AnimalState {
public:
    using AnimalState::AnimalState;
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        owner->StepToAlignment();
        if (owner && owner->get_HasDestination()) owner->MoveStep();
    }
};

}  // namespace

// ---- the animal base ------------------------------------------------------------------------

AnimalAI::AnimalAI() = default;

// The territorial animal notices a character within 3 (the creature keeps the base's reach).
AnimalAIVariant::AnimalAIVariant() { DetectionDistance = 3.0f; }

void AnimalAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("territoryCentre", territoryCentre);
    // The core box, centred on the territory, decides whether an attack starts. The reach box
    // further down decides whether the bite still lands when the animation calls for it.
    r.Field("coreHalfWidth", coreHalfWidth);
    r.Field("coreHalfHeight", coreHalfHeight);
    r.Field("biteOnEntering", biteOnEntering);
    // Both tolerances must hold for the waypoint to count as reached. waypointLead then sets how
    // far past the waypoint the move aims.
    r.Field("waypointArrivalX", waypointArrivalX);
    r.Field("waypointArrivalHeight", waypointArrivalHeight);
    r.Field("waypointLead", waypointLead);
    // Distance along x from the home node at which the two side nodes are looked up, varied
    // separately for each side.
    r.Field("neighbourSpread", neighbourSpread);
    r.Field("neighbourSpreadVariation", neighbourSpreadVariation);
    r.Field("wanderSpeed", wanderSpeed);
    r.Field("wanderSpeedVariation", wanderSpeedVariation);
    r.Field("idleTime", idleTime);
    r.Field("idleTimeVariation", idleTimeVariation);
    r.Field("lookChance", lookChance);
    r.Field("lookTwiceChance", lookTwiceChance);
    r.Field("lookTime", lookTime);
    r.Field("lookTimeVariation", lookTimeVariation);
    // Radius around the territory centre, not around the animal, inside which an active character
    // keeps it from calming down.
    r.Field("awarenessRange", awarenessRange);
    r.Field("reachHalfWidth", reachHalfWidth);
    r.Field("reachHalfHeight", reachHalfHeight);
    r.Field("stunTime", stunTime);
    r.Field("watchTime", watchTime);
    // Written to the replacementVelocityScale of a character that seizes the animal while it is
    // not stunned.
    r.Field("hitBodySpeed", hitBodySpeed);
}

// The base must run first, since the controller is read from it. With a controller of another type
// the cast gives null, and CanStartWatch and FollowWaypointStep then return false.
void AnimalAI::Awake() {
    HumanoidNpcAIBase::Awake();
    animalController_ = get_Controller().As<AnimalAnimController>();
    lookFlag_ = 0;
    // The handler captures a handle instead of the raw pointer, so an event that comes after the
    // AI is gone does nothing.
    const Ref<AnimalAI> self(this);
    seizeEvents_.Subscribe({{GameEventId::AttachPointSeized,
                             GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                                 if (self) self->OnSeizeEvent(id, sender, args);
                             })}});
    FindWanderNodes();
}

// Both kinds of subscription are dropped before the base tears itself down, so no event reaches a
// half-destroyed AI.
void AnimalAI::OnDestroy() {
    seizeEvents_.Unsubscribe();
    Unsubscribe();
    HumanoidNpcAIBase::OnDestroy();
}

// Lets through only notices whose sender has a character controller and whose arguments are an
// IntObjectEventArgs. What the notice means is decided in OnSeizeNotice.
void AnimalAI::OnSeizeEvent(GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
    if (!sender) {
        Debug::Log("AnimalAI: attach-point event without a sender");
        return;
    }
    const Ref<CharacterAnimBase> character = sender->GetComponent<CharacterAnimBase>();
    IntObjectEventArgs* seize = dynamic_cast<IntObjectEventArgs*>(args);
    if (character && seize != nullptr) OnSeizeNotice(character.get(), seize);
}

// Lands the bite at the moment the attack animation names, unless biteOnEntering already did so on
// entry. The target must be within the reach box and in the half-space ahead; otherwise the bite
// misses and the chase resumes.
void AnimalAI::OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) {
    const Ref<AnimalAI> alive(this);
    HumanoidNpcAIBase::OnAnimationEvent(sender, args);
    if (!alive || args == nullptr || args->Name != kBiteMessage || biteOnEntering) return;
    const Ref<GameObject> target = GetTargetObject();
    if (!target) return;
    const Vector3 point = TargetPoint();
    const Vector3 to = (point - transform()->position()).normalized();
    if (InReach(point, reachHalfWidth, reachHalfHeight) && Vector3::Dot(transform()->forward(), to) > 0.0f) {
        const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>();
        Bite(marker ? marker->gameObject() : Ref<GameObject>());
    } else {
        ChangeState(Chase);
    }
}

// ---- the shared operations ---------------------------------------------------------------

void AnimalAI::FindWanderNodes() {
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    // A filled first slot means the search is done, so repeated calls cost little. While there is
    // no graph or no nearest node, nothing is stored and the next PickWanderTarget tries again.
    if (!graph || wanderNodes_[0]) return;
    const Vector3 own = transform()->position();
    wanderNodes_[0] = graph->NearestNode(own);
    if (!wanderNodes_[0]) return;
    const Vector3 home = wanderNodes_[0]->transform()->position();
    // Side nodes are looked up from the home node, not from the animal. With home at x = 10 and
    // draws of 4 and 3, they are the nodes nearest x = 14 and x = 7. Either may be null or the
    // home node itself.
    wanderNodes_[1] = graph->NearestNode(home + Vector3(GeometryMath::Vary(neighbourSpread, neighbourSpreadVariation), 0.0f, 0.0f));
    wanderNodes_[2] = graph->NearestNode(home - Vector3(GeometryMath::Vary(neighbourSpread, neighbourSpreadVariation), 0.0f, 0.0f));
    // Starting on a side node makes the first pick the home node.
    currentWanderNode_ = wanderNodes_[1];
}

void AnimalAI::PickWanderTarget() {
    FindWanderNodes();
    if (!get_WaypointNetwork() || !wanderNodes_[0]) return;
    // Alternates: from the home node to one of the two side nodes at random, from a side node back
    // home.
    currentWanderNode_ = currentWanderNode_ == wanderNodes_[0] ? wanderNodes_[Random::Range(1, 3)] : wanderNodes_[0];
    if (!currentWanderNode_) return;
    SetRouteQueryAllowed(true);
    SetWanderSpeed();
    MoveTo(false, currentWanderNode_->transform()->position());
}

void AnimalAI::SetWanderSpeed() { SetSpeedScale(Mathf::Clamp(GeometryMath::Vary(wanderSpeed, wanderSpeedVariation), 0.11f, 1.0f)); }

void AnimalAI::StartIdle() {
    idleDuration_ = GeometryMath::Vary(idleTime, idleTimeVariation);
    idleTimer_.Start();
}

// Does nothing without a controller, and GetAnimalBool then reads false, so callers need no check
// of their own.
void AnimalAI::SetAnimalBool(const char* name, bool value) {
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, name, value);
}

bool AnimalAI::GetAnimalBool(const char* name) const {
    const Ref<CharacterAnimBase> c = get_Controller();
    return c && GetAnimatorBool(*c, name);
}

// A pause is another idle period with its own flag; when it ends, the wander state draws again
// between looking and pausing.
void AnimalAI::Pause() {
    SetAnimalBool(kPauseBool, true);
    StartIdle();
}

// The idle timer is stopped so that only the look can end next; EndLook starts it again. The flag
// for a second look also blocks the search for targets in the wander state.
void AnimalAI::Look() {
    idleTimer_.Stop();
    SetAnimalBool(kLookBool, true);
    if (Random::value() < lookTwiceChance) {
        lookFlag_ = 1;
        SetAnimalBool(kLookAgainBool, true);
    }
    lookDuration_ = GeometryMath::Vary(lookTime, lookTimeVariation);
    lookTimer_.Start();
}

void AnimalAI::EndLook() {
    lookFlag_ = 0;
    lookTimer_.Stop();
    SetAnimalBool(kAlertBool, true);
    StartIdle();
}

void AnimalAI::CalmDown() {
    watchTimer_.Stop();
    SetAnimalBool(kAlertBool, true);
    ChangeState(Chase);
}

// Picks the active candidate nearest to the territory centre, not to the animal. The target is
// overwritten even when none is found, so a failed search also clears the old one. At equal
// distance the earlier candidate stays.
bool AnimalAI::FindNearestCharacter() {
    Ref<GameObject> best;
    if (territoryCentre) {
        const Vector3 c = territoryCentre->position();
        float bestSq = kNoLimit;
        for (const Ref<GameObject>& candidate : Candidates) {
            if (!candidate || !candidate->activeSelf()) continue;
            const float dSq = (candidate->transform()->position() - c).sqrMagnitude();
            if (dSq < bestSq) {
                best = candidate;
                bestSq = dSq;
            }
        }
    }
    targetObject = best;
    if (best) SetAnimalBool(kAlertBool, true);
    return best.IsSet();
}

// Without a territory centre it reports that nobody is near, which sends a watching animal back to
// wandering. The comparison is strict: a character exactly at awarenessRange counts as away.
bool AnimalAI::NoCharacterNear() const {
    if (!territoryCentre) return true;
    const Vector3 c = territoryCentre->position();
    for (const Ref<GameObject>& candidate : Candidates)
        if (candidate && candidate->activeSelf() && Vector3::Distance(candidate->transform()->position(), c) < awarenessRange)
            return false;
    return true;
}

bool AnimalAI::FocusAhead() const {
    const Ref<GameObject> target = GetTargetObject();
    return target && IsInFront(target->transform());
}

// Turning on raises the alert flag and, when the target is not ahead, starts a turn that ClearTurn
// later closes. Turning off only lowers the watch flag.
void AnimalAI::SetWatching(bool on) {
    if (on) {
        SetAnimalBool(kAlertBool, true);
        if (!FocusAhead()) {
            turning_ = true;
            const Ref<AnimalAI> alive(this);
            TurnTowardTargetBehind();
            // The turn may run code that destroys the AI, so the flag below is written only while
            // it still exists.
            if (!alive) return;
        }
    }
    SetAnimalBool(kWatchBool, on);
}

// Only a turn begun by SetWatching is closed here; without one the call has no effect.
void AnimalAI::ClearTurn() {
    if (!turning_) return;
    SetAnimalBool(kWatchBool, true);
    turning_ = false;
}

// The countdown waits for the controller's cue, and a running timer is not restarted, so the watch
// time is counted once.
bool AnimalAI::CanStartWatch() const { return animalController_ && animalController_->get_FlagC() && !watchTimer_.IsRunning(); }

void AnimalAI::Recover() {
    SetHold(false);
    SetAnimalBool(kRecoverBool, true);
}

// Releasing the hold lets the AI think again but does not bring back the move that was stopped.
void AnimalAI::SetHold(bool on) {
    set_ThinkSuspended(on);
    if (on) StopMoving();
}

// Same signal and optional bite as on entry to the attack state, but without stopping the move.
void AnimalAI::StartAttack() {
    OnAttack();
    if (!biteOnEntering) return;
    if (const Ref<GameObject> target = GetTargetObject())
        if (const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>()) Bite(marker->gameObject());
}

void AnimalAI::FleeToNode() { FleeToNodeAwayFrom(transform()->forward()); }

// Chooses the nearest refuge that does not lie ahead. Only the sign of the dot product counts, so
// the vector passed in need not have unit length. Standing at x = 0 with ahead along +x and
// refuges at 5, -3 and -8, it skips 5 and picks -3, as 9 is less than 64.
void AnimalAI::FleeToNodeAwayFrom(const Vector3& ahead) {
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    if (!graph) return;
    // The flight replaces whatever move was under way, even when no refuge is left.
    ResetTargets();
    std::vector<Ref<NavNode>> refuges;
    graph->CollectNodesWithTag(NavNodeGraph::kRefugeTag, refuges);
    const Vector3 own = transform()->position();
    Ref<NavNode> best;
    float bestSq = kNoLimit;
    for (const Ref<NavNode>& node : refuges) {
        if (!node) continue;
        const Vector3 d = node->transform()->position() - own;
        // A refuge exactly sideways gives 0 and is still allowed.
        if (Vector3::Dot(d.normalized(), ahead) > 0.0f) continue;
        // Distance is taken in x and y only; depth does not influence the choice.
        const float sq = d.x * d.x + d.y * d.y;
        if (sq < bestSq) {
            best = node;
            bestSq = sq;
        }
    }
    if (best) MoveTo(false, best->transform()->position());
}

void AnimalAI::StepToAlignment() {
    if (!body_) return;
    // Toward the body, unless it is reached already.
    const Vector3 to = body_->transform()->position();
    // Only x is compared, so a body above or below at the same x counts as reached.
    if (Mathf::Abs(to.x - transform()->position().x) > GetXTolerance()) MoveTo(true, to);
}

// Goes through the remembered controllers instead of Candidates, which may have been rebuilt
// since. The same method must be bound here as in BuildCandidates for the subscription to be
// found.
void AnimalAI::Unsubscribe() {
    for (const Ref<CharacterAnimBase>& c : subscribed_)
        if (c) c->Unsubscribe(&CharacterAnimBase::ReplacementBodySpawned, CharacterAnimHandler03::Bind(this, &AnimalAI::OnTargetEvent));
    subscribed_.clear();
}

void AnimalAI::BuildCandidates() {
    HumanoidNpcAIBase::BuildCandidates();
    // Old subscriptions go before new ones are made, so a character that stays in the list is not
    // subscribed twice.
    Unsubscribe();
    for (const Ref<GameObject>& candidate : Candidates) {
        const Ref<CharacterAnimBase> c = candidate ? candidate->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
        if (!c) continue;
        c->Subscribe(&CharacterAnimBase::ReplacementBodySpawned, CharacterAnimHandler03::Bind(this, &AnimalAI::OnTargetEvent));
        subscribed_.push_back(c);
    }
}

// Remembers the body that replaced the current target, then goes over to carrying. Senders other
// than the target leave body_ as it was.
void AnimalAI::OnTargetEvent(CharacterAnimBase* sender, ReplacementBodyEventArgs* args) {
    const Ref<GameObject> target = GetTargetObject();
    if (!target) return;
    const Ref<CharacterAnimBase> targetController = target->GetComponent<CharacterAnimBase>();
    if (targetController && targetController.get() == sender) {
        // For the fox, as for an event without arguments, no body is kept. The creature's override
        // reads that empty handle as a lost body.
        const bool fox = target.SameHandle(CharacterLookup::GetCharacterObject(CharacterId::Fox));
        body_ = fox || args == nullptr ? Ref<GameObject>() : args->Body;
    }
    ChangeState(Carry);
}

// Returns true once the waypoint is reached and raises the follow flag. Otherwise it returns
// false, so that the carry state goes on with MoveStep.
bool AnimalAI::FollowWaypointStep() {
    if (!animalController_) return false;
    const Vector3 w = animalController_->get_WaypointPosition();
    const Vector3 p = transform()->position();
    // Arrival is only considered once no destination is pending, so the move ends before the
    // follow flag goes up.
    if (!get_HasDestination() && Mathf::Abs(w.x - p.x) < waypointArrivalX && Mathf::Abs(w.y - p.y) < waypointArrivalHeight) {
        ResetTargets();
        StopMoving();
        SetAnimatorBool(*animalController_, kFollowBool, true);
        return true;
    }
    const Vector3 forward = transform()->forward();
    // A zero waypoint stands for none, and one behind the animal starts no move. Facing +x with
    // the waypoint at x = 12 and a lead of 2, the move aims at x = 14, past the point it has to
    // reach.
    if (w != Vector3::zero && Vector3::Dot((w - p).normalized(), forward) > 0.0f) {
        SetRouteQueryAllowed(true);
        MoveTo(false, w + forward * waypointLead);
    }
    SetAnimatorBool(*animalController_, kFollowBool, false);
    return false;
}

// Prefers the target's area marker to its transform. The zero vector it gives without a target
// looks like a real position, so callers check the target first.
Vector3 AnimalAI::TargetPoint() const {
    const Ref<GameObject> target = GetTargetObject();
    if (!target) return Vector3::zero;
    if (const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>()) return marker->get_Position();
    return target->transform()->position();
}

// True for a point between the territory centre and the animal, whatever the distance, or inside
// the box around the centre. With the centre at x = 10 and a half width of 4, x = 13 is inside and
// x = 14 is not.
bool AnimalAI::InReach(const Vector3& point, float halfWidth, float halfHeight) const {
    if (!territoryCentre) return false;
    const Vector3 c = territoryCentre->position();
    if (GeometryMath::IsBetween(point, c, transform()->position())) return true;
    return Mathf::Abs(point.x - c.x) < halfWidth && Mathf::Abs(point.y - c.y) < halfHeight;
}

// Polled by the watch and chase states. The missing centre is handled apart from InReach, which
// would also say no, so that the setup fault gets reported.
bool AnimalAI::ShouldAttack() {
    if (get_Triggered() || !GetTargetObject()) return false;
    if (!territoryCentre) {
        SetupFault::Report(*this, "AnimalAI without a territory centre");
        return false;
    }
    // A character caught mid-air or hidden is left alone; one standing ready, idling or taken
    // off its feet by a state is not. A target without a controller has nothing to hold it back.
    if (const Ref<CharacterAnimBase> c = GetTargetObject()->GetComponent<CharacterAnimBase>())
        if (!c->IsStandingReady() && !c->IsInStateH1() && !c->get_IsMotorOverridden()) return false;
    return InReach(TargetPoint(), coreHalfWidth, coreHalfHeight);
}

void AnimalAI::Bite(const Ref<GameObject>& markerObject) { HurtWithDamageRecord(markerObject); }

// ---- the variant ----------------------------------------------------------------------------

void AnimalAIVariant::Awake() {
    AnimalAI::Awake();
    set_IsActive(true);
    // ChangeState needs the states to be registered, and MakeState can be replaced by a derived
    // class, as the shy animal does.
    AddStates();
    ChangeState(Wander);
}

void AnimalAIVariant::AddStates() {
    // Id 9 has no case in MakeState and so becomes a DirectedMoveState through the default branch.
    // Carry is not among these ids.
    for (const int id : std::initializer_list<int>{Wander, Watch, Stunned, Chase, Attack, Flee, Align, 9})
        AddState(id, MakeState(id));
}

std::unique_ptr<AIState> AnimalAIVariant::MakeState(int id) {
    const Ref<GameObject> owner = gameObject();
    switch (id) {
        case Wander: return std::make_unique<AnimalWanderState>(Wander, owner);
        case Watch: return std::make_unique<AnimalWatchState>(Watch, owner);
        case Stunned: return std::make_unique<AnimalStunnedState>(Stunned, owner);
        case Chase: return std::make_unique<AnimalChaseState>(Chase, owner);
        case Attack: return std::make_unique<AnimalAttackState>(Attack, owner);
        case Flee: return std::make_unique<AnimalFleeState>(Flee, owner);
        case Align: return std::make_unique<AnimalAlignState>(Align, owner);
        default: return std::make_unique<DirectedMoveState>(id, owner);
    }
}

// ---- the shy animal -------------------------------------------------------------------------

namespace {

// A shy animal counts its watch from the moment it sees someone (the territorial one waits for
// its controller's cue).
class ShyAnimalWatchState : public AnimalWatchState {
public:
    using AnimalWatchState::AnimalWatchState;
    void Update() override {
        // Started before the base update, so the countdown begins on the first update without
        // waiting for the controller's cue.
        if (Owner && !Owner->IsWatchRunning()) Owner->StartWatch();
        AnimalWatchState::Update();
    }
};

// The flight of a shy animal: to the refuge behind it, where it waits until no one is near.
class ShyAnimalRefugeState : public AnimalFleeState {
public:
    using AnimalFleeState::AnimalFleeState;
    // Away from the one it watched, whichever way it faces (it may not have turned to them).
    void Enter(int previousId) override {
        // Calls the root Enter and skips that of AnimalFleeState, which would choose a refuge by
        // the animal's own facing.
        AIState::Enter(previousId);
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        owner->SetSpeedScale(1.0f);
        owner->SetRouteQueryAllowed(true);
        const Ref<GameObject> target = owner->GetTargetObject();
        owner->FleeToNodeAwayFrom(target ? target->transform()->position() - owner->transform()->position()
                                         : owner->transform()->forward());
    }
    void Update() override {
        const Ref<AnimalAI> owner = Owner;
        if (!owner) return;
        // No destination means the refuge is reached or none was found; either way it waits here,
        // and wanders again only when no character is near the territory centre.
        if (!owner->get_HasDestination()) {
            if (owner->NoCharacterNear()) owner->ChangeState(AnimalAI::Wander);
            return;
        }
        AnimalFleeState::Update();
    }
};

}  // namespace

// Replaces the states behind three ids. Shared code that changes to Chase, such as the end of the
// watch or of a stun, therefore sends this animal to its refuge.
std::unique_ptr<AIState> ShyAnimalAI::MakeState(int id) {
    const Ref<GameObject> owner = gameObject();
    if (id == Watch) return std::make_unique<ShyAnimalWatchState>(Watch, owner);
    // Where the territorial animal gives chase, this one runs for its refuge.
    if (id == Chase || id == Flee) return std::make_unique<ShyAnimalRefugeState>(id, owner);
    return AnimalAIVariant::MakeState(id);
}

std::vector<std::string> ShyAnimalAI::GetStateNames() const {
    return {"Wander", "Watch", "Idle", "Refuge", "Attack", "Stunned", "Flee", "Align", "Carry", "Directed"};
}

std::vector<std::string> AnimalAIVariant::GetStateNames() const {
    return {"Wander", "Watch", "Idle", "Chase", "Attack", "Stunned", "Flee", "Align", "Carry", "Directed"};
}

// Reacts to a prop that hits this animal's own marker. A hit from the front startles and stuns it;
// one from behind or exactly from the side makes it watch.
void AnimalAIVariant::HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) {
    AnimalAI::HandleObjectEvent(sender, args);
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    if (!marker || args == nullptr || args->kind != WorldEventArgs::kPropHit || !args->other.SameHandle(marker->gameObject()))
        return;
    const Ref<GameObject> source = args->source.As<GameObject>();
    // The direction is taken toward the source where one is given, and toward the point of the
    // event otherwise.
    const Vector3 from = source ? source->transform()->position() : args->get_Position();
    const Vector3 to = (from - transform()->position()).normalized();
    if (Vector3::Dot(transform()->forward(), to) <= 0.0f) {
        if (!IsInState(Watch)) ChangeState(Watch);
        return;
    }
    SetAnimalBool(kStartleBool, true);
    const Ref<AnimalAIVariant> alive(this);
    ChangeState(Stunned);
    if (!alive) return;
    // The hold and the stun timer belong together: AnimalStunnedState waits for the timer and then
    // releases the hold.
    SetHold(true);
    StartStun();
}

// Handles being seized by a character, which becomes the target. A stunned animal counters and
// flees; any other strikes, lines up and hurts the character.
void AnimalAIVariant::OnSeizeNotice(CharacterAnimBase* sender, IntObjectEventArgs* args) {
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    if (sender == nullptr || args == nullptr || args->Value != 2 || !marker || !args->Object.SameHandle(marker->gameObject()))
        return;
    // The sender arrives as a raw pointer. The handle shows after the state change whether the
    // character still exists.
    const Ref<CharacterAnimBase> character(sender);
    targetObject = sender->gameObject();
    if (IsStunned()) {
        SetAnimalBool(kCounterBool, true);
        StopStun();
        ChangeState(Flee);
        return;
    }
    SetAnimalBool(kStrikeBool, true);
    const Ref<AnimalAIVariant> alive(this);
    ChangeState(Align);
    if (!alive || !character) return;
    // Set before the damage, so that a replacement body spawned by it finds the scale in place.
    character->replacementVelocityScale = hitBodySpeed;
    HurtWithDamageRecord(character->gameObject());
}

// ---- the creature ---------------------------------------------------------------------------

void AnimalCreatureAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("biteCooldown", biteCooldown);
    // Ends of the capsule that CheckBite tests; without both of them the creature does not bite.
    r.Field("bitePointA", bitePointA);
    r.Field("bitePointB", bitePointB);
    r.Field("wanderCentre", wanderCentre);
    r.Field("wanderRadius", wanderRadius);
    r.Field("wanderRadiusVariation", wanderRadiusVariation);
    // The chances are compared with Random::value(), so 0.25 passes about one draw in four.
    r.Field("flourishChance", flourishChance);
    r.Field("pauseTime", pauseTime);
    r.Field("pauseTimeVariation", pauseTimeVariation);
    r.Field("idleCueInterval", idleCueInterval);
    r.Field("idleCueIntervalVariation", idleCueIntervalVariation);
    r.Field("altIdleChance", altIdleChance);
    r.Field("pauseChance", pauseChance);
    r.Field("wanderSpeedMin", wanderSpeedMin);
    r.Field("wanderSpeedMax", wanderSpeedMax);
    r.Field("restPoint", restPoint);
    r.Field("restPointChance", restPointChance);
    r.Field("restTime", restTime);
    r.Field("restTimeVariation", restTimeVariation);
}

void AnimalCreatureAI::Awake() {
    AnimalAI::Awake();
    set_IsActive(true);
    controller_ = get_Controller().As<AnimalCreatureAnimController>();
    bitesEnabled_ = true;
    halted_ = false;
    const Ref<GameObject> owner = gameObject();
    AddState(Chase, std::make_unique<AnimalChaseState>(Chase, owner));
    AddState(Attack, std::make_unique<AnimalAttackState>(Attack, owner));
    AddState(Carry, std::make_unique<CreatureCarryState>(Carry, owner));
    AddState(Reaction, std::make_unique<CreatureReactionState>(Reaction, owner));
    AddState(Directed, std::make_unique<DirectedMoveState>(Directed, owner));
    AddState(Wander, std::make_unique<CreatureWanderState>(Wander, owner));
    // Comes last, since the state has to be registered and controller_ set before the chase
    // begins.
    ChangeState(Chase);
}

std::vector<std::string> AnimalCreatureAI::GetStateNames() const {
    return {"Wander", "Watch", "Idle", "Chase", "Attack", "Stunned", "Flee", "Carry", "Reaction", "Directed", "Roam"};
}

void AnimalCreatureAI::SetCreatureBool(const char* name, bool value) {
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, name, value);
}

bool AnimalCreatureAI::GetCreatureBool(const char* name) const {
    const Ref<CharacterAnimBase> c = get_Controller();
    return c && GetAnimatorBool(*c, name);
}

// The controller's facing takes precedence; the transform is asked only when there is no
// controller.
bool AnimalCreatureAI::FacesMinusX() const {
    if (const Ref<CharacterAnimBase> c = get_Controller()) return !c->IsFacingRight();
    return transform()->forward().x < 0.0f;
}

void AnimalCreatureAI::Update() {
    const Ref<AnimalCreatureAI> alive(this);
    AnimalAI::Update();
    if (!alive) return;
    CheckBite();
    if (!alive) return;
    const Ref<AnimalAnimController> head = get_AnimalController();
    // Cleared on each update, so the head lets go of its target as soon as one of the checks below
    // fails: no target, a dead one, or one that is not ahead.
    if (head) head->set_TargetPosition(Vector3::zero);
    const Ref<GameObject> target = GetTargetObject();
    if (!head || !HasCandidates() || !target) return;
    const Ref<CharacterAnimBase> tc = target->GetComponent<CharacterAnimBase>();
    if (!tc) return;
    if (const Ref<Health> health = target->GetComponent<Health>(); health && health->IsDead()) return;
    const Vector3 look = tc->GetFocusPointPosition();
    const Vector3 from = head->HeadPivot ? head->HeadPivot->position() : transform()->position();
    if (Vector3::Dot((look - from).normalized(), transform()->forward()) > 0.0f) head->set_TargetPosition(look);
}

// Hits the target when the capsule between the bite points touches it, or bites it when both hang
// on the same ledge. The capsule hit starts the cooldown, during which neither test is made.
void AnimalCreatureAI::CheckBite() {
    if (biteCooldownTimer_.IsRunning()) {
        if (!biteCooldownTimer_.HasElapsed(biteCooldown)) return;
        biteCooldownTimer_.Stop();
    }
    const Ref<GameObject> target = GetTargetObject();
    if (!bitesEnabled_ || !HasCandidates() || !target || !bitePointA || !bitePointB) return;
    const Ref<CharacterAnimBase> tc = target->GetComponent<CharacterAnimBase>();
    if (!tc) return;
    const Ref<CharacterMotor> motor = get_Motor();
    const float r = motor ? motor->GetCapsuleRadius() : 0.0f;
    const int mask = PhysicsLayerMasks::get_MaskF();
    const Vector3 a = bitePointA->position();
    const Vector3 b = bitePointB->position();
    // The capsule test only says that something in the mask is touched. The sphere around the
    // midpoint then looks for the target's own collider; with a radius of 0.5 it reaches 1 from
    // that midpoint.
    if (Physics::CheckCapsule(b, a, r, mask)) {
        ColliderBuffer hits;
        Physics::OverlapSphereNonAlloc((a + b) * 0.5f, 2.0f * r, hits.items(), mask);
        for (const Ref<Collider>& hit : hits) {
            if (!hit || !hit->gameObject().SameHandle(target)) continue;
            PlayHitReaction(*tc, *transform(), kTargetFrontHitBool, kTargetBackHitBool);
            SetCreatureBool(kHitBool, true);
            biteCooldownTimer_.Start();
            return;
        }
        // Something other than the target was touched, so the ledge test is left out for this
        // update.
        return;
    }
    const Ref<CharacterAnimBase> own = get_Controller();
    const Ref<HeightTargetZoneTrigger> mine = own ? own->get_CurrentLedge() : nullptr;
    const Ref<HeightTargetZoneTrigger> theirs = tc->get_CurrentLedge();
    if (!mine || !theirs) return;
    // Two zones count as one ledge when their grab points are less than 0.1 apart, since 0.01 is
    // the square of that distance.
    const bool same = mine.SameHandle(theirs) ||
                      (mine->GrabPoint && theirs->GrabPoint && (mine->GrabPoint->position() - theirs->GrabPoint->position()).sqrMagnitude() < 0.01f);
    if (!same) return;
    if (const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>()) Bite(marker->gameObject());
}

void AnimalCreatureAI::HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) {
    AnimalAI::HandleObjectEvent(sender, args);
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    const Ref<CharacterAnimBase> c = get_Controller();
    if (!marker || !c || args == nullptr || args->kind != WorldEventArgs::kPropHit || !args->other.SameHandle(marker->gameObject()))
        return;
    const Vector3 dir = (args->get_Position() - c->GetMotorPosition()).normalized();
    // A prop from the front and one from behind raise different flags; exactly sideways counts as
    // behind.
    SetCreatureBool(Vector3::Dot(transform()->forward(), dir) > 0.0f ? kFrontHitBool : kHitBool, true);
}

void AnimalCreatureAI::SignalUnlessTriggered() {
    // Picked before the base signals, so the variant is already chosen when the signal goes out.
    if (controller_) controller_->PickRandomVariant();
    AnimalAI::SignalUnlessTriggered();
}

void AnimalCreatureAI::OnTargetEvent(CharacterAnimBase* sender, ReplacementBodyEventArgs* args) {
    const Ref<AnimalCreatureAI> alive(this);
    AnimalAI::OnTargetEvent(sender, args);
    // An empty body_ after the base handler means that there is nothing to carry.
    if (alive && !body_) bodyLost_ = true;
}

// Follows the waypoint as the base does, but halts when the body is lost and the waypoint is not
// above the object the creature stands on.
bool AnimalCreatureAI::FollowWaypointStep() {
    const Ref<CharacterMotor> motor = get_Motor();
    const Ref<AnimalAnimController> c = get_AnimalController();
    const Ref<Transform> standingOn = motor ? motor->GetAttachedBody() : Ref<Transform>();
    const Vector3 w = c ? c->get_WaypointPosition() : Vector3::zero;
    if (standingOn && w != Vector3::zero) {
        RaycastHitBuffer hits;
        // Casts from the waypoint straight down for 20 units. If the ray meets the object
        // underfoot, the waypoint lies on the same support and can still be followed, even with
        // the body lost.
        Physics::RaycastNonAlloc(w, Vector3::down, hits.items(), 20.0f, PhysicsLayerMasks::get_DefaultCollisionMask());
        for (const RaycastHit& hit : hits)
            if (hit.transform().SameHandle(standingOn)) return AnimalAI::FollowWaypointStep();
    }
    if (!bodyLost_) return AnimalAI::FollowWaypointStep();
    SetCreatureBool(kHitBool, true);
    bodyLost_ = true;
    halted_ = true;
    ResetTargets();
    StopMoving();
    return false;
}

// When enabled again during its wander, the creature may first stand still; WanderUpdate ends that
// pause through WalkOn.
void AnimalCreatureAI::OnEnable() {
    AnimalAI::OnEnable();
    if (!IsInState(Wander) || Random::value() >= pauseChance) return;
    StopMoving();
    pauseTimer_.Start();
}

void AnimalCreatureAI::StartWander() {
    if (!wanderCentre) {
        SetupFault::Report(*this, "AnimalCreatureAI without a wander centre");
        return;
    }
    // Radius and pause are drawn once per entry and kept for the whole wander, while the idle cue
    // interval is drawn again after each cue.
    drawnRadius_ = GeometryMath::Vary(wanderRadius, wanderRadiusVariation);
    drawnPause_ = GeometryMath::Vary(pauseTime, pauseTimeVariation);
    drawnIdleCue_ = GeometryMath::Vary(idleCueInterval, idleCueIntervalVariation);
    PickWanderPoint(false);
    idleCueTimer_.Start();
}

void AnimalCreatureAI::PickWanderPoint(bool fixedSpeed) {
    SetSpeedScale(fixedSpeed ? wanderSpeedMax : Random::Range(wanderSpeedMin, wanderSpeedMax));
    if (!wanderCentre) return;
    // The two ends lie on either side of the centre along x. With the centre at 20 and a drawn
    // radius of 5 they are 25 and, on the second side, 15.
    MoveTo(false, wanderCentre->position() + Vector3::right * drawnRadius_ * (secondSide_ ? -1.0f : 1.0f));
}

// Resumes after a pause with the goal it had before, the rest point or the current end.
void AnimalCreatureAI::WalkOn() {
    if (headingToRest_ && restPoint)
        MoveTo(false, restPoint->position());
    else
        PickWanderPoint(false);
}

void AnimalCreatureAI::WanderUpdate() {
    // Both the facing and the transform must point toward -x, so the resting flag drops as soon as
    // either turns away.
    const bool facingBack = FacesMinusX() && transform()->forward().x <= 0.0f;
    if (!facingBack && GetCreatureBool(kRestingBool)) SetCreatureBool(kRestingBool, false);
    if (pauseTimer_.HasElapsed(drawnPause_)) {
        pauseTimer_.Stop();
        WalkOn();
    }
    if (idleCueTimer_.HasElapsed(drawnIdleCue_)) {
        SetCreatureBool(Random::value() < altIdleChance ? kAltIdleBool : kHitBool, true);
        drawnIdleCue_ = GeometryMath::Vary(idleCueInterval, idleCueIntervalVariation);
        idleCueTimer_.Start();
    }
    if (restTimer_.HasElapsed(drawnRest_)) {
        restTimer_.Stop();
        SetCreatureBool(kRestingBool, false);
    }
    MoveStep();
}

// Flips between the two ends. Arriving at the first end sends it to the second or, by chance, to
// the rest point instead. Arriving there may begin a rest or a flourish, and the first end is next
// again.
void AnimalCreatureAI::OnWanderArrived() {
    bool fixedSpeed = false;
    if (secondSide_) {
        const Ref<CharacterAnimBase> c = get_Controller();
        // Rest begins only when the creature was heading for the rest point, is not busy and faces
        // -x, the facing that WanderUpdate requires to keep the resting flag.
        if (headingToRest_ && !(c && c->get_IsBusy()) && FacesMinusX()) {
            StopMoving();
            SetCreatureBool(kRestingBool, true);
            drawnRest_ = GeometryMath::Vary(restTime, restTimeVariation);
            restTimer_.Start();
            headingToRest_ = false;
        } else if (Random::value() < flourishChance) {
            SetCreatureBool(kFlourishBool, true);
            // A flourish is followed by a leg at wanderSpeedMax instead of a random speed.
            fixedSpeed = true;
        }
        secondSide_ = false;
    } else {
        secondSide_ = true;
        if (restPoint && Random::value() < restPointChance) {
            headingToRest_ = true;
            MoveTo(false, restPoint->position());
            return;
        }
    }
    PickWanderPoint(fixedSpeed);
}

void AnimalCreatureAI::OnDrawGizmos() {
    AnimalAI::OnDrawGizmos();
    const Ref<CharacterMotor> motor = get_Motor();
    if (!motor) return;
    // The circles use the motor's capsule radius, as CheckBite does, so they show the true ends of
    // the bite capsule.
    for (const Ref<Transform>& p : {bitePointA, bitePointB})
        if (p) DebugDraw::DrawCircleC(24, p->position(), motor->GetCapsuleRadius(), Color(1, 0.92f, 0.016f, 1));
}

}  // namespace game
