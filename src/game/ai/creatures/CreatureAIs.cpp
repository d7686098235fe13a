/*
 * Runs two kinds of creature from small state objects: one rests, idles, wanders and runs to
 * refuge nodes, the other watches a character and then moves along a path. The states hold just a
 * reference to their AI; timers, targets and animator bools live in the AI, and the states poll
 * and drive it through its methods. Candidates feeds the detection, which ends in ChangeState.
 * World events and the seize event come in past the states and lead to Flee or, through Suspend,
 * to Caught. Each Awake adds its states before the first ChangeState.
 */
#include "game/ai/creatures/CreatureAIs.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/ai/AIStateMachine.h"
#include "game/ai/NpcReactions.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/SixStateCreatureAnimController.h"
#include "game/characters/fox/TargetCreatureAnimation.h"
#include "game/fx/LightColorTransition.h"
#include "game/level/paths/PathConstraint.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/core/EventManager.h"
#include "game/core/GeometryMath.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

class SixStateCreatureAIState : public AIState {
public:
    // Owner is the base's AI reference cast to the six-state type; it is unset for an AI of
    // another type, which is why the callbacks test it before use.
    SixStateCreatureAIState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<SixStateCreatureAI>()) {}
    const Ref<SixStateCreatureAI> Owner;
};

class RestState : public SixStateCreatureAIState {
public:
    using SixStateCreatureAIState::SixStateCreatureAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->StopMoving();
        Owner->StartRest();
    }
    void Update() override {
        if (!Owner) return;
        // Characters are scanned only while the rest lasts; the update that ends it goes straight
        // to Idle. The false argument leaves out the wary test, so a resting creature can be
        // startled into Flee but not into Wary.
        if (Owner->RestOver()) Owner->ChangeState(NodeSeekerAI::Idle);
        else Owner->ScanCharacters(false);
    }
};

class IdleState : public SixStateCreatureAIState {
public:
    using SixStateCreatureAIState::SixStateCreatureAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->SetCreatureBool(SixStateCreatureAI::kIdleBool, true);
        Owner->StartIdle();
    }
    void Update() override {
        // A local copy of the reference, which stays readable even if a call below ends up
        // destroying this state object along with the creature.
        const Ref<SixStateCreatureAI> owner = Owner;
        if (!owner) return;
        if (!owner->IdleOver()) {
            // With true the scan also tests for Wary. A change made there skips the clearing of
            // the idle bool further down, so the Enter of Wary and of Flee clear it themselves.
            owner->ScanCharacters(true);
            return;
        }
        owner->SetCreatureBool(SixStateCreatureAI::kIdleBool, false);
        // The draw is made once, when the idle time ends. With wanderAfterIdleChance at 0.7, a
        // draw of 0.4 leads to Wander and one of 0.9 back to Rest.
        owner->ChangeState(Random::value() < owner->wanderAfterIdleChance ? NodeSeekerAI::Wander : NodeSeekerAI::Rest);
    }
};

class WaryState : public SixStateCreatureAIState {
public:
    using SixStateCreatureAIState::SixStateCreatureAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->SetCreatureBool(SixStateCreatureAI::kWaryBool, true);
        Owner->SetCreatureBool(SixStateCreatureAI::kIdleBool, false);
        Owner->StartWary();
    }
    void Update() override {
        const Ref<SixStateCreatureAI> owner = Owner;
        if (!owner) return;
        if (!owner->WaryOver()) {
            // The distance scan does not run in this state; until the wary time is over only the
            // signs CheckThreat looks for can turn it into flight.
            owner->CheckThreat();
            return;
        }
        if (owner->NoNode()) {
            // Nowhere to run: it stays on its guard.
            owner->SetCreatureBool(SixStateCreatureAI::kWaryBool, true);
            return;
        }
        owner->SetCreatureBool(SixStateCreatureAI::kWaryBool, false);
        owner->ChangeState(NodeSeekerAI::Rest);
    }
};

class WanderState : public SixStateCreatureAIState {
public:
    using SixStateCreatureAIState::SixStateCreatureAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->Wander();
        if (Owner) Owner->SetSpeedScale(0.25f);
    }
    void Update() override {
        const Ref<SixStateCreatureAI> owner = Owner;
        if (!owner) return;
        owner->ScanCharacters(false);
        // The scan may have switched to Flee, whose Enter sets a new destination and full speed,
        // so the wander step is taken only if this state is still the current one.
        if (owner && owner->IsInState(NodeSeekerAI::Wander)) owner->MoveStep();
    }
    void OnMoveEnded(bool /*arrived*/) override {
        // An interrupted move counts like a completed one: both end in Rest, so a blocked creature
        // does not stay in Wander.
        if (Owner) Owner->ChangeState(NodeSeekerAI::Rest);
    }
};

class FleeState : public SixStateCreatureAIState {
public:
    static constexpr const char* kThinkMessage = "FleeThink";
    using SixStateCreatureAIState::SixStateCreatureAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        const Ref<SixStateCreatureAI> owner = Owner;
        if (!owner) return;
        // Idle and Wary can be left in the middle by a scan, a threat or a world event, without
        // their own clearing of these bools, so both are cleared here whichever state came before.
        owner->SetCreatureBool(SixStateCreatureAI::kIdleBool, false);
        owner->SetCreatureBool(SixStateCreatureAI::kWaryBool, false);
        owner->SetRouteQueryAllowed(true);
        // The first search is made at once, below; the timer started here spaces the repeats that
        // Update makes through SeekDue.
        owner->StartSeekTimer();
        owner->SeekNode();
        if (owner) owner->SetSpeedScale(1.0f);
    }
    void Update() override {
        const Ref<SixStateCreatureAI> owner = Owner;
        if (!owner) return;
        // The refuge is chosen again at each interval because the candidates move: a node that was
        // on the clear side may by now lie beyond one of them.
        if (owner->SeekDue()) {
            owner->SetRouteQueryAllowed(true);
            owner->SeekNode();
            if (!owner) return;
        }
        if (owner->NoNode()) {
            owner->ChangeState(NodeSeekerAI::Wary);
            if (!owner) return;
        }
        owner->MoveStep();
    }
    void OnMoveEnded(bool /*arrived*/) override {
        // The end of the run does not leave the state. It only sets the bool on the animator, and
        // Think runs when an animation event with the kThinkMessage payload comes in.
        if (Owner) Owner->SetCreatureBool(SixStateCreatureAI::kFleeBool, true);
    }
    void HandleAnimationEvent(const std::string& payload) override {
        if (payload == kThinkMessage && Owner) Owner->Think();
    }
};

// Adds no behaviour to AIState: it neither scans nor moves, and nothing in it leads to another
// state, so a caught creature stays here until something outside changes the state.
class CaughtState : public SixStateCreatureAIState {
public:
    using SixStateCreatureAIState::SixStateCreatureAIState;
};

class CharacterInteractionAIState : public AIState {
public:
    CharacterInteractionAIState(int id, const Ref<GameObject>& owner)
        : AIState(id, owner), Owner(AI.As<CharacterInteractionAI>()) {}
    const Ref<CharacterInteractionAI> Owner;
};

class InteractionWatchState : public CharacterInteractionAIState {
public:
    using CharacterInteractionAIState::CharacterInteractionAIState;
    void Update() override {
        const Ref<CharacterInteractionAI> owner = Owner;
        if (!owner) return;
        const Ref<GameObject> t = owner->GetTargetObject();
        if (!t) return;
        Vector3 d = t->transform()->position() - owner->transform()->position();
        // The depth axis is dropped, so both ranges are measured in the x-y plane. With
        // engageRange 4, a target 3 across and 2 up gives 13 against 16 and engages, however far
        // off it is in z.
        d.z = 0.0f;
        const float sq = d.sqrMagnitude();
        if (owner->IsAwake()) {
            // Without a TargetCreatureAnimation IsAwake is true but SignalEngage returns at once,
            // so such an object remains in Watch.
            if (sq <= owner->engageRange * owner->engageRange) owner->SignalEngage();
        } else {
            const float range = owner->get_MaxRange();
            // The largest float stands for no limit (its square would not fit).
            if (range >= HumanoidNpcAIBase::kNoLimit || sq <= range * range) owner->SignalNotice();
        }
    }
};

class InteractionEngageState : public CharacterInteractionAIState {
public:
    using CharacterInteractionAIState::CharacterInteractionAIState;
    void Update() override {
        const Ref<CharacterInteractionAI> owner = Owner;
        // Entering the state does not start the movement: the path weight stays as it is until the
        // creature's turn flag is set.
        if (!owner || !owner->IsTurnFlagSet()) return;
        owner->AdvanceAlongPath();
        // The object is switched off at the end of the path, not destroyed; Remove is the
        // operation that destroys it.
        if (owner->IsPathComplete()) owner->gameObject()->SetActive(false);
    }
};

}  // namespace

// ---- the node seeker ------------------------------------------------------------------------

NodeSeekerAI::NodeSeekerAI() { ReachDistance = 3.0f; }

void NodeSeekerAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("nodeApproachOffset", nodeApproachOffset);
    r.Field("CarriedLocalPosition", CarriedLocalPosition);
    r.Field("CarriedLocalEuler", CarriedLocalEuler);
    r.Field("seekInterval", seekInterval);
}

void NodeSeekerAI::Awake() {
    HumanoidNpcAIBase::Awake();
    noNode_ = false;
    // Event 31 reaches the base's own listener; the seize (38) needs one of its own.
    const Ref<NodeSeekerAI> self(this);
    seizeEvents_.Subscribe({{GameEventId::AttachPointSeized,
                             GameEventHandler::Handler([self](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                 // The handler holds a reference to the creature and tests it
                                 // first, since the event can arrive when the creature no longer
                                 // exists.
                                 if (!self) return;
                                 if (!sender) {
                                     Debug::Log("NodeSeekerAI: attach-point event without a sender");
                                     return;
                                 }
                                 IntObjectEventArgs* seize = dynamic_cast<IntObjectEventArgs*>(args);
                                 // Only a seize whose sender has a character controller counts;
                                 // other senders and other argument types are ignored without a
                                 // message.
                                 if (seize != nullptr && sender->GetComponent<CharacterAnimBase>()) self->OnSeize(seize);
                             })}});
}

void NodeSeekerAI::OnDestroy() {
    seizeEvents_.Unsubscribe();
    HumanoidNpcAIBase::OnDestroy();
}

void NodeSeekerAI::Despawn() {
    // Dropped here as well as in OnDestroy, so that a despawned creature no longer answers a
    // seize.
    seizeEvents_.Unsubscribe();
    HumanoidNpcAIBase::Despawn();
}

std::vector<std::string> NodeSeekerAI::GetStateNames() const { return {"Rest", "Idle", "Wary", "Wander", "Flee", "Caught"}; }

bool NodeSeekerAI::SeekDue() {
    if (!seekTimer_.HasElapsed(seekInterval)) return false;
    // Restarting the timer makes the answer true once per interval, so a caller that gets true
    // must do the search then; a second call right after it gets false.
    seekTimer_.Start();
    return true;
}

// Picks the refuge with the cheapest path among those no active candidate stands in front of.
// noNode_ is set only when there is no graph or every refuge was dropped; nodes that remain but
// have no usable path leave it false and start no move.
void NodeSeekerAI::SeekNode() {
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    if (!graph) {
        noNode_ = true;
        return;
    }
    std::vector<Ref<NavNode>> nodes;
    graph->CollectNodesWithTag(NavNodeGraph::kRefugeTag, nodes);
    const Vector3 own = transform()->position();
    std::erase_if(nodes, [&](const Ref<NavNode>& node) {
        if (!node) return true;
        const Vector3 at = node->transform()->position();
        for (const Ref<GameObject>& c : Candidates) {
            if (!c || !c->activeInHierarchy()) continue;
            const Vector3 p = c->transform()->position();
            // Drops a node on the far side of a candidate. With the creature at x 0 and a
            // character at x 5, a node at 10 gives directions -1 and +1, a dot of -1, and goes; a
            // node at -8 gives +1 and stays. One such candidate is enough to drop it.
            if (Vector3::Dot((own - p).normalized(), (at - p).normalized()) < 0.0f) return true;
        }
        return false;
    });
    if (nodes.empty()) {
        noNode_ = true;
        return;
    }
    noNode_ = false;
    Ref<NavNode> best;
    float bestCost = HumanoidNpcAIBase::kNoLimit;
    const Ref<BaseAI> self(this);
    for (const Ref<NavNode>& node : nodes) {
        const float cost = graph->QueryPath(self, false, nullptr, nullptr, node->transform()->position());
        // The path query may run code that destroys this creature, so the reference is tested
        // before the loop goes on.
        if (!self) return;
        // A cost of zero or less is not taken as a path, and one equal to kNoLimit never beats the
        // starting value. On equal costs the earlier node wins.
        if (cost > 0.0f && cost < bestCost) {
            best = node;
            bestCost = cost;
        }
    }
    if (!best) return;
    Vector3 goal = best->transform()->position();
    // With a positive offset the goal lies short of the node, on the creature's side. From x 0
    // with an offset of 1, a node at 10 gives 9 and a node at -10 gives -9.
    goal.x += goal.x > own.x ? -nodeApproachOffset : nodeApproachOffset;
    MoveTo(false, goal);
}

void NodeSeekerAI::Suspend() {
    set_ThinkSuspended(true);
    StopMoving();
}

void NodeSeekerAI::HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) {
    HumanoidNpcAIBase::HandleObjectEvent(sender, args);
    if (args == nullptr) return;
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    if (args->kind == WorldEventArgs::kPropHit && marker && args->other.SameHandle(marker->gameObject())) {
        // Set before Suspend, because SixStateCreatureAI's Suspend reads it to choose which caught
        // bool to raise.
        caughtByEvent_ = false;
        Suspend();
        return;
    }
    // Only the distance along x counts, so an event far above or below still alarms. With
    // DetectionDistance 5 and the creature at x 10, an event at 13 starts the flight and one at
    // exactly 15 does not. A creature already fleeing does not enter Flee again.
    if (Mathf::Abs(args->x - transform()->position().x) < DetectionDistance && !IsInState(Flee)) ChangeState(Flee);
}

void NodeSeekerAI::OnSeize(IntObjectEventArgs* args) {
    const Ref<AiAreaMarker> marker = get_AreaMarker();
    if (args == nullptr || args->Value != 2 || !marker || !args->Object.SameHandle(marker->gameObject())) return;
    caughtByEvent_ = true;
    const Ref<NodeSeekerAI> alive(this);
    Suspend();
    // Suspend stops the move and may change state, either of which can end in the creature's
    // destruction, so it is tested before the transform is touched.
    if (!alive) return;
    // These are local values, so the pose is relative to whatever parent the transform has at this
    // moment.
    transform()->set_localPosition(CarriedLocalPosition);
    transform()->set_localEulerAngles(CarriedLocalEuler);
}

// ---- the six-state creature ----------------------------------------------------------------

void SixStateCreatureAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("restTime", restTime);
    r.Field("restTimeVariation", restTimeVariation);
    r.Field("idleTime", idleTime);
    r.Field("idleTimeVariation", idleTimeVariation);
    r.Field("waryTime", waryTime);
    r.Field("waryTimeVariation", waryTimeVariation);
    r.Field("wanderStepMin", wanderStepMin);
    r.Field("wanderStepMax", wanderStepMax);
    r.Field("facingWanderChance", facingWanderChance);
    r.Field("wanderAfterIdleChance", wanderAfterIdleChance);
    r.Field("randomLinkChance", randomLinkChance);
    r.Field("frontRangeFactor", frontRangeFactor);
    r.Field("setting", setting);
}

void SixStateCreatureAI::Awake() {
    NodeSeekerAI::Awake();
    set_IsActive(true);
    // Unset when the controller is of another type; CheckThreat then returns at once and a wary
    // creature is not alarmed by it.
    sixController_ = get_Controller().As<SixStateCreatureAnimController>();
    const Ref<GameObject> owner = gameObject();
    AddState(Rest, std::make_unique<RestState>(Rest, owner));
    AddState(Idle, std::make_unique<IdleState>(Idle, owner));
    AddState(Wary, std::make_unique<WaryState>(Wary, owner));
    // The id is written with its class because the Wander method of this class hides the
    // enumerator of the same name.
    AddState(NodeSeekerAI::Wander, std::make_unique<WanderState>(NodeSeekerAI::Wander, owner));
    AddState(Flee, std::make_unique<FleeState>(Flee, owner));
    AddState(Caught, std::make_unique<CaughtState>(Caught, owner));
    ChangeState(Rest);
}

void SixStateCreatureAI::Update() {
    // The search is made once, on the first update, and before the base update, so the marker is
    // already hidden when the states first run.
    if (!markerSearched_) {
        markerSearched_ = true;
        for (const Ref<AiAreaMarker>& m : GetComponentsInChildren<AiAreaMarker>(true))
            if (m && m->gameObject() != gameObject()) {
                hiddenMarker_ = m->gameObject();
                hiddenMarker_->SetActive(false);
                break;
            }
    }
    NodeSeekerAI::Update();
}

// Shows the hidden marker again and raises the bool that tells the two causes apart: a seize sets
// caughtByEvent_, a prop hit clears it. The base part comes first, so thinking and movement have
// stopped before Caught is entered.
void SixStateCreatureAI::Suspend() {
    NodeSeekerAI::Suspend();
    if (hiddenMarker_) hiddenMarker_->SetActive(true);
    SetCreatureBool(caughtByEvent_ ? kCaughtByEventBool : kCaughtBool, true);
    ChangeState(Caught);
}

void SixStateCreatureAI::StartRest() {
    // The length is worked out anew at each start, so a changed restTime or variation takes effect
    // from the next rest, not in the running one.
    restDuration_ = GeometryMath::Vary(restTime, restTimeVariation);
    restTimer_.Start();
}

void SixStateCreatureAI::StartIdle() {
    idleDuration_ = GeometryMath::Vary(idleTime, idleTimeVariation);
    idleTimer_.Start();
}

void SixStateCreatureAI::StartWary() {
    waryDuration_ = GeometryMath::Vary(waryTime, waryTimeVariation);
    waryTimer_.Start();
}

void SixStateCreatureAI::SetCreatureBool(const char* name, bool value) {
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, name, value);
}

bool SixStateCreatureAI::GetCreatureBool(const char* name) const {
    const Ref<CharacterAnimBase> c = get_Controller();
    return c && GetAnimatorBool(*c, name);
}

void SixStateCreatureAI::Wander() {
    SetRouteQueryAllowed(true);
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    if (!graph) {
        const Ref<CharacterAnimBase> c = get_Controller();
        const bool facingLeft = c && c->get_FacingLeft() == 1;
        const float s = Random::Range(wanderStepMin, wanderStepMax);
        // The chance applies to +x when the controller faces left, and to -x otherwise or without
        // a controller. With 0.7 and a step of 2, a draw of 0.5 is below 0.7 and gives +2 when
        // facing left, but is not below 0.3 and gives -2 when not.
        const float d = Random::value() < (facingLeft ? facingWanderChance : 1.0f - facingWanderChance) ? 1.0f : -1.0f;
        MoveTo(false, transform()->position() + Vector3(s * d, 0.0f, 0.0f));
        return;
    }
    const Ref<NavNode> node = graph->PickRandomNode(transform(), Random::value() < randomLinkChance, true, true);
    if (node) MoveTo(false, node->transform()->position());
}

void SixStateCreatureAI::ScanCharacters(bool near) {
    const Vector3 own = transform()->position();
    const Vector3 forward = transform()->forward();
    // A snapshot: a state change may rebuild the list.
    const std::vector<Ref<GameObject>> candidates = Candidates;
    for (const Ref<GameObject>& c : candidates) {
        if (!c || !c->activeInHierarchy()) continue;
        const Vector3 v = c->transform()->position() - own;
        // The factor scales the ranges for characters ahead only. With DetectionDistance 4 and a
        // factor of 1.5, one ahead is noticed within 6 and one behind within 4; exactly beside,
        // the dot is 0 and the plain range holds.
        const float factor = Vector3::Dot(forward, v.normalized()) > 0.0f ? frontRangeFactor : 1.0f;
        const float distance = v.magnitude();
        if (near && distance < DetectionDistance * factor) {
            targetObject = c;
            ChangeState(Wary);
            // One that made the creature wary is not tested for flight as well. Concealment plays
            // no part in this first test; it only guards against the flight test below.
            continue;
        }
        const Ref<CharacterAnimBase> controller = c->GetComponent<CharacterAnimBase>();
        if (distance < BehindReachDistance * factor && !(controller && controller->IsConcealed())) {
            targetObject = c;
            ChangeState(Flee);
        }
    }
}

void SixStateCreatureAI::CheckThreat() {
    // The signs of threat count only while the controller's flag is up; until then the candidates
    // are not even looked at.
    if (!sixController_ || !sixController_->get_Flag()) return;
    // A snapshot: the change to fleeing may rebuild the list.
    const std::vector<Ref<GameObject>> candidates = Candidates;
    for (const Ref<GameObject>& c : candidates) {
        if (!c || !c->activeInHierarchy()) continue;
        // A light held in its override, or a character out of its stand-still mode, alarms it.
        const Ref<LightColorTransition> light = c->GetComponent<LightColorTransition>();
        const Ref<CharacterAnimBase> controller = c->GetComponent<CharacterAnimBase>();
        if ((light && light->get_IsOverridden()) || (controller && controller->GetModeValue() != 1)) {
            targetObject = c;
            ChangeState(Flee);
        }
    }
}

}  // namespace game

namespace game {

// ---- the character interaction AI -----------------------------------------------------------

CharacterInteractionAI::CharacterInteractionAI() { ReachDistance = 3.0f; }

void CharacterInteractionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("engageRange", engageRange);
    r.Field("farRangeColor", farRangeColor);
    r.Field("engageRangeColor", engageRangeColor);
    r.Field("pathSpeedTarget", pathSpeedTarget);
    r.Field("turnAngle", turnAngle);
    r.Field("turnRate", turnRate);
}

void CharacterInteractionAI::Awake() {
    HumanoidNpcAIBase::Awake();
    creature_ = GetComponent<TargetCreatureAnimation>();
    startPosition_ = transform()->position();
    const Ref<GameObject> owner = gameObject();
    AddState(Watch, std::make_unique<InteractionWatchState>(Watch, owner));
    AddState(Engage, std::make_unique<InteractionEngageState>(Engage, owner));
    ChangeState(Watch);
}

void CharacterInteractionAI::Update() {
    const Ref<CharacterInteractionAI> alive(this);
    HumanoidNpcAIBase::Update();
    // The base update can destroy or switch off the object, as the Engage state does at the end of
    // its path, so both are checked before turning it.
    if (!alive || !creature_ || !gameObject()->activeInHierarchy()) return;
    const float target = IsTurnFlagSet() ? (creature_->get_FacingLeft() == 0 ? -turnAngle : turnAngle) : 0.0f;
    // Each update covers a share of the remaining angle. With turnRate 5 and a step of 0.02 s the
    // share is 0.1, so from 0 toward 90 the yaw goes to 9 and then 17.1; the clamp keeps a long
    // frame from overshooting. The value is kept in yaw_ so that a negative angle eases straight
    // back to 0 however the transform reports it.
    yaw_ = Mathf::Lerp(yaw_, target, Mathf::Clamp01(Time::deltaTime() * turnRate));
    const Vector3 e = transform()->eulerAngles();
    transform()->set_eulerAngles(Vector3(e.x, yaw_, e.z));
}

void CharacterInteractionAI::OnDrawGizmos() { HumanoidNpcAIBase::OnDrawGizmos(); }

Ref<GameObject> CharacterInteractionAI::GetTargetObject() const {
    if (Candidates.empty()) return Ref<GameObject>();
    if (Candidates.size() == 1) {
        // The sole candidate is also remembered in targetObject, although the method is const;
        // this is what the case of two candidates with one missing can fall back on.
        const_cast<CharacterInteractionAI*>(this)->targetObject = Candidates[0];
        return Candidates[0];
    }
    const Ref<GameObject>& a = Candidates[0];
    const Ref<GameObject>& b = Candidates[1];
    if (!a || !b) return targetObject;
    const Vector3 p = transform()->position();
    // Only the first two candidates are compared, with z included, and a tie goes to the second.
    // The winner is not stored in targetObject.
    return Vector3::Distance(a->transform()->position(), p) < Vector3::Distance(b->transform()->position(), p) ? a : b;
}

// Without a creature animation this and the next three tests answer true, so callers that need the
// creature must test creature_ themselves, as the signals below do.
bool CharacterInteractionAI::IsTurnFlagSet() const { return !creature_ || creature_->get_FlagC(); }
bool CharacterInteractionAI::IsAwake() const { return !creature_ || creature_->get_StateValue(); }
bool CharacterInteractionAI::IsFlagA() const { return !creature_ || creature_->get_FlagA(); }
bool CharacterInteractionAI::IsFlagB() const { return !creature_ || creature_->get_FlagB(); }

bool CharacterInteractionAI::IsBelowCachedPosition() const {
    return creature_ && transform()->position().y < creature_->get_LastPosition().y;
}

void CharacterInteractionAI::SignalNotice() {
    if (creature_) SetAnimatorBool(*creature_, kNoticeBool, true);
}

void CharacterInteractionAI::SignalEngage() {
    if (!creature_ || !IsAwake()) return;
    SetAnimatorBool(*creature_, kEngageBool, true);
    // The state changes along with the animator bool, so Watch stops polling and the signal is not
    // repeated every update.
    ChangeState(Engage);
}

void CharacterInteractionAI::SignalReady() {
    if (creature_ && IsAwake()) SetAnimatorBool(*creature_, kReadyBool, true);
}

void CharacterInteractionAI::SignalRelease() {
    if (!creature_ || !IsAwake()) return;
    if (const Ref<PathConstraint> path = get_LookAt()) path->SetWeightOn(false);
    SetAnimatorBool(*creature_, kReleaseBool, true);
}

void CharacterInteractionAI::AdvanceAlongPath() {
    // The speed eases in from its last value by a share equal to the frame time. With a target of
    // 0.5 and a step of 0.02 s, the first update gives a speed of 0.01 and adds 0.0002 to the
    // weight.
    pathSpeed_ = Mathf::Lerp(pathSpeed_, pathSpeedTarget, Mathf::Clamp01(Time::deltaTime()));
    if (const Ref<PathConstraint> path = get_LookAt()) path->AddWeight(pathSpeed_ * Time::deltaTime());
}

bool CharacterInteractionAI::IsPathComplete() const {
    const Ref<PathConstraint> path = get_LookAt();
    // Without a path this is false, so an engaged creature that has none is not switched off.
    return path && path->get_Weight() >= 1.0f;
}

void CharacterInteractionAI::Remove() {
    StopMoving();
    Object::Destroy(gameObject());
}

}  // namespace game
