/*
 * Ties an AI's state machine to its character controller, its spawner and the event bus. Awake
 * makes the state machine and the route, and the wrappers around the machine do nothing before
 * that. While the AI is active, Update runs the current state, then the response delay, then the
 * lifetime. Animation events and move ends are passed on to the current state as well. State code
 * and listeners may destroy the AI, so a handle to itself is tested after they ran.
 */
#include "game/ai/BaseAI.h"

#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"
#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "game/ai/AISpawner.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/level/LookAtController.h"

namespace game {

namespace {

constexpr const char* kUnknownStateText = "?";
constexpr const char* kWaypointIcon = "AIWaypoint";
constexpr const char* kDestinationIcon = "AIDestination";
constexpr const char* kRoutePointIcon = "AIRoutePoint";

}  // namespace

engine::AnimatorParameterId BaseAI::MovingBool() { return CharacterAnimBase::kTurnParameter; }

const std::vector<engine::AnimatorParameterId>& BaseAI::ActionBools() {
    // Built on the first call and shared by all AIs, so the returned reference stays valid.
    static const std::vector<engine::AnimatorParameterId> bools = {CharacterAnimBase::kActionParameter, CharacterAnimBase::kJumpParameter,
                                                   CharacterAnimBase::kLedgeActionParameter,
                                                   CharacterAnimBase::kClimbUpParameter};
    return bools;
}

// Squared distances rank like true ones without the root: components 3 and 4 units away compare as
// 9 and 16, which gives -1.
int NodeDistanceComparer::Compare(const Ref<Component>& a, const Ref<Component>& b) const {
    const float da = (a->transform()->position() - point_).sqrMagnitude();
    const float db = (b->transform()->position() - point_).sqrMagnitude();
    if (da > db) return 1;
    if (da < db) return -1;
    return 0;
}

void BaseAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("xTolerance", xTolerance);
    r.Field("yTolerance", yTolerance);
    r.Field("slowDownDistance", slowDownDistance);
    r.Field("drawGizmos", drawGizmos);
    r.Field("maxNodeCandidates", maxNodeCandidates);
    r.Field("ledgeMaxHeight", ledgeMaxHeight);
    r.Field("ledgeMinHeight", ledgeMinHeight);
    r.Field("controllerTimerInterval", controllerTimerInterval);
    r.Field("spawnRange", spawnRange);
    r.Field("speedCurve", speedCurve);
    r.Field("lifetime", lifetime);
    r.Field("waypointNetwork", waypointNetwork_);
}

// ---- lifecycle ----------------------------------------------------------------------------

void BaseAI::Awake() {
    stateMachine_ = std::make_unique<AIStateMachine>();
    controller_ = GetComponent<CharacterAnimBase>();
    motor_ = GetComponent<CharacterMotor>();
    lookAt_ = GetComponent<LookAtController>();
    route_ = std::make_unique<std::vector<Vector3>>();
    startCandidates_.clear();
    goalCandidates_.clear();
    // The member's initial value is true, so it is this line that leaves a new AI inactive until
    // set_IsActive(true).
    isActive_ = false;
    holdDirection_ = false;
    if (controller_) {
        controller_->SetAITimerInterval(controllerTimerInterval);
        animationSource_ = controller_;
        controller_->AnimationEvent += BasicAnimationEventHandler::Bind(this, &BaseAI::OnAnimationEvent);
    }
    delayTimer_ = GameTimer();
    lifetimeTimer_ = GameTimer();
    if (lifetime > 0.0f) lifetimeTimer_.Start();
    routeQueryAllowed_ = true;
    speedScale_ = 1.0f;
    lifetimeSuspended_ = false;
    // Already here rather than at Start: a spawner announces its AI right after making it,
    // before the AI's first Start.
    ListenForSpawns();
}

void BaseAI::Start() { ListenForSpawns(); }

void BaseAI::OnDestroy() {
    // Goes through the handle stored when subscribing; it is empty when Awake found no controller.
    if (animationSource_) animationSource_->AnimationEvent -= BasicAnimationEventHandler::Bind(this, &BaseAI::OnAnimationEvent);
    animationSource_.reset();
    spawnEvents_.Unsubscribe();
}

void BaseAI::ListenForSpawns() {
    spawnEvents_.Subscribe({{GameEventId::ObjectSpawned, GameEventHandler::Handler([self = Ref<BaseAI>(this)](
                                                             GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                                 if (self) self->OnSpawned(id, sender, args);
                             })}});
}

void BaseAI::Update() {
    // The lifetime test lies behind this one too, so an inactive AI does not despawn itself,
    // however long it waits.
    if (!isActive_) return;
    const Ref<BaseAI> alive(this);
    if (stateMachine_) stateMachine_->Update();
    // A state may have destroyed the AI or taken its object away.
    if (!alive) return;
    // The ready flag is a pulse: raised below in the update where the delay has elapsed, and
    // lowered here in the next active one, because the timer has been stopped by then.
    if (controller_ && !delayTimer_.IsRunning()) controller_->set_ResponseReady(false);
    if (delayTimer_.HasElapsed(responseDelay_)) {
        if (controller_) {
            controller_->set_ResponseReady(true);
            // A negative override is outside the range StartResponseDelay accepts, so the value
            // just used up cannot start a second delay.
            controller_->set_SecondarySpeedOverride(-1.0f);
        }
        responseDelay_ = 0.0f;
        delayTimer_.Stop();
    }
    if (!lifetimeSuspended_ && lifetimeTimer_.HasElapsed(lifetime)) Despawn();
}

void BaseAI::set_IsActive(bool active) {
    isActive_ = active;
    if (active && controller_) controller_->SetAITimerInterval(controllerTimerInterval);
}

void BaseAI::SetAlerted(bool alerted) {
    isAlerted_ = alerted;
    // The arguments live on the stack for the length of this call, so a listener must copy the
    // value and not keep the pointer.
    AIStateEventArgs args(alerted ? 1 : 0);
    EventManager::Raise(GameEventId::AIStateChanged, gameObject(), &args);
}

// The marker registry and the spawner are told first, while the object still exists to be named;
// the destruction comes last. After SuspendLifetime there is no spawner left to tell.
void BaseAI::Despawn() {
    AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get();
    const Ref<AiAreaMarker> marker = GetComponent<AiAreaMarker>();
    if (registry != nullptr && marker) registry->Remove(marker);
    if (spawner_) spawner_->RemoveSpawned(gameObject());
    Object::Destroy(gameObject());
}

void BaseAI::OnAnimationEvent(BasicAnimation* /*sender*/, BasicAnimationEventArgs* args) {
    if (args != nullptr && stateMachine_) stateMachine_->HandleAnimationEvent(args->Name);
}

void BaseAI::OnMoveEnded(bool arrived) {
    // Cleared before anyone is told, so that a listener or state can start the next move from its
    // callback. Cleared afterwards, the new destination would be wiped out.
    ResetTargets();
    if (AIEvent.IsSet()) {
        const Ref<BaseAI> alive(this);
        BaseAIEventArgs args(transform()->position(), arrived);
        AIEvent(this, &args);
        // A listener may have destroyed the AI.
        if (!alive) return;
    }
    // Whichever state is current by now gets the call: if a listener of AIEvent switched states,
    // that is the new one.
    if (stateMachine_) stateMachine_->NotifyMoveEnded(arrived);
}

Vector3 BaseAI::GetPathPosition() const { return transform()->position(); }

Vector3 BaseAI::GetFacingDirection() const { return transform()->forward(); }

// ---- debugging ----------------------------------------------------------------------------

void BaseAI::DebugInspect(DebugWatchFields& panel) {
    panel.AddVector("AI position", transform()->position(), 2);
    panel.AddBool("AI active", isActive_);
    const std::vector<std::string> names = GetStateNames();
    const int id = stateMachine_ ? stateMachine_->CurrentStateId() : -1;
    // Covers both ends: -1 before any state was entered, and ids past the list. With three names,
    // ids 0 to 2 are shown by name and 3 as the fallback text.
    const std::string state = id >= 0 && id < static_cast<int>(names.size()) ? names[size_t(id)] : kUnknownStateText;
    panel.AddStringColored("AI state", state, true, Color(0.0f, 1.0f, 1.0f, 1.0f));
    panel.AddVector("AI destination", destination_, 2);
}

void BaseAI::OnDrawGizmos() {
    Gizmos::set_matrix(Matrix4x4::identity);
    Gizmos::set_color(Color(1.0f, 0.0f, 0.0f, 1.0f));
    if (!drawGizmos) return;
    if (!HasNoTarget()) {
        Gizmos::DrawIcon(waypoint_, kWaypointIcon, false);
        Gizmos::DrawIcon(destination_, kDestinationIcon, false);
    }
    for (const Vector3& point : get_Route()) Gizmos::DrawIcon(point, kRoutePointIcon, false);
}

// ---- the state machine --------------------------------------------------------------------

void BaseAI::AddState(int id, std::unique_ptr<AIState> state) {
    // Ownership passes in with the argument, so before Awake the state is destroyed on return and
    // not kept; add states after the machine exists.
    if (stateMachine_) stateMachine_->AddState(id, std::move(state));
}

void BaseAI::ChangeState(int id) {
    // A request made while the machine is locked is dropped, not remembered for the unlock.
    if (stateMachine_) stateMachine_->ChangeState(id);
}

int BaseAI::CurrentStateId() const {
    const int id = stateMachine_ ? stateMachine_->CurrentStateId() : -1;
    // Folding -1 into 0 makes "no state yet" look like state 0. IsInState(0) tells them apart,
    // being false until a state was entered.
    return id < 0 ? 0 : id;
}

void BaseAI::SetStateLocked(bool locked) {
    if (stateMachine_) stateMachine_->set_Locked(locked);
}

// ---- targets and facing -------------------------------------------------------------------

bool BaseAI::FacesPositiveX() const {
    if (controller_) return controller_->IsFacingRight();
    return transform()->forward().x >= 0.0f;
}

Vector3 BaseAI::TargetPosition() const {
    if (HasPointTarget()) return waypoint_;
    const Ref<GameObject> target = GetTargetObject();
    // The helpers below measure against this point, so without a target they work with the origin.
    return target ? target->transform()->position() : Vector3::zero;
}

bool BaseAI::IsBehind(float x) const {
    const float own = transform()->position().x;
    // Strict on both sides, as in IsTargetAhead: facing right at x = 5, a point at 4 is behind,
    // one at 6 is ahead, and one at 5 is neither.
    return FacesPositiveX() ? x < own : x > own;
}

bool BaseAI::IsTargetAhead() const {
    const float own = transform()->position().x;
    const float target = TargetPosition().x;
    return FacesPositiveX() ? target > own : target < own;
}

bool BaseAI::IsTargetAbove() const { return transform()->position().y < TargetPosition().y; }

float BaseAI::DistanceToTarget() const { return Vector3::Distance(transform()->position(), TargetPosition()); }

Vector3 BaseAI::DirectionToTarget() const { return (TargetPosition() - transform()->position()).normalized(); }

bool BaseAI::TurnTowardTargetBehind() {
    if (IsTargetAhead()) return true;
    const float s = ControllerMoveSpeed();
    // Facing right, the input must point left, hence the minus: a move speed of 1 gives -0.15. A
    // target at exactly the same x also ends up here, since it does not count as ahead. When the
    // target is ahead, the input is left as it was.
    moveInputX_ = (FacesPositiveX() ? -s : s) * kTurnInputFactor;
    return false;
}

// ---- lifecycle, spawn and time ------------------------------------------------------------

void BaseAI::OnSpawned(GameEventId /*id*/, Ref<GameObject> /*sender*/, GameEventArgs* args) {
    auto* spawn = dynamic_cast<SpawnEventArgs*>(args);
    // The bus event is not addressed to one AI, so each picks out the spawn whose subject is its
    // own object. The cast also yields null for missing arguments or those of another type.
    if (spawn == nullptr || !spawn->Subject.SameHandle(Ref<GameObject>(gameObject()))) return;
    // Only an AI spawner is taken; another kind of spawner does not ration this AI's queries.
    if (const Ref<AISpawner> spawner = spawn->Source.As<AISpawner>()) spawner_ = spawner;
    // The graph is replaced in any case, so an announcement without one clears a graph set in the
    // scene. The spawner and the range keep their values when the event brings nothing usable.
    waypointNetwork_ = spawn->Other ? spawn->Other->GetComponent<NavNodeGraph>() : Ref<NavNodeGraph>();
    if (spawn->Value > 0.0f) spawnRange = spawn->Value;
}

void BaseAI::SuspendLifetime() {
    // Update tests this flag before the timer, so the lifetime cannot trigger a despawn while it
    // is set.
    lifetimeSuspended_ = true;
    if (lifetimeTimer_.IsRunning()) lifetimeTimer_.Stop();
    if (spawner_) {
        // Removal needs the spawner's handle, so the handle is dropped only afterwards; from then
        // on get_HasSpawner answers false.
        spawner_->RemoveSpawned(gameObject());
        spawner_.reset();
    }
}

bool BaseAI::get_HasSpawner() const { return static_cast<bool>(spawner_); }

void BaseAI::SetPaused(bool paused) {
    set_IsActive(!paused);
    // Update does nothing once the AI is inactive, so input left over from a move has to be
    // cleared here.
    if (paused) StopMoving();
}

void BaseAI::StartResponseDelay() {
    if (!controller_) return;
    // Set before the override is checked: the controller awaits its response even when no delay is
    // started here.
    controller_->set_AwaitingResponse(true);
    const float v = controller_->get_SecondarySpeedOverride();
    if (v <= 0.0f || v > 1.0f) return;
    // A response time of 2 s with an override of 0.25 gives a delay of 0.5 s, which Update then
    // waits out.
    responseDelay_ = controller_->ResponseTime * Mathf::Clamp01(v);
    delayTimer_.Start();
}

float BaseAI::EvaluateSpeedCurve(float x) const {
    // A curve without keys scales nothing.
    if (x < 0.0f || speedCurve.length() == 0) return 1.0f;
    return speedCurve.Evaluate(x);
}

// ---- what the level logic orders ------------------------------------------------------------

void BaseAI::GoToPosition(CauseAndEffectSystem* /*system*/, const Vector3& position) {
    // Enabling the component does not make the AI active; isActive_ keeps its value and still
    // decides whether Update does anything.
    set_enabled(true);
    MoveTo(false, position);
}

std::unique_ptr<IPlayableCharacter> BaseAI::MakeInputSource() {
    // The caller owns the source, which holds a handle to this AI.
    return std::make_unique<AIInputSource>(Ref<MonoBehaviour>(this));
}

}  // namespace game
