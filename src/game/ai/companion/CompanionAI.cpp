#include "game/ai/companion/CompanionAI.h"

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"

namespace game {

void CompanionAI::Suspend(bool value, bool lock) {
    wasInControlAtSuspend_ = get_IsActive();
    suspended_ = value;
    const Ref<CompanionAI> alive(this);
    if (EventManager* bus = GameRoot::get_HasInstance() ? EventManager::Get() : nullptr)
        bus->Dispatch(static_cast<GameEventId>(80), gameObject(), nullptr);
    // A listener may have destroyed the AI.
    if (!alive) return;
    ChangeState(kLockedState);
    SetStateLocked(lock);
}

namespace {

// While current, the state machine refuses changes: the AI stays parked until it is resumed.
class CompanionLockedState : public AIState {
public:
    using AIState::AIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (AI) AI->SetStateLocked(true);
    }
    void Exit() override {
        AIState::Exit();
        if (AI) AI->SetStateLocked(false);
    }
};

// Stands while current.
class CompanionIdleState : public AIState {
public:
    using AIState::AIState;
    void Update() override {
        if (AI) AI->StopMoving();
    }
};

// The AI's move input is the stick; a climb it decided on is the jump button, and so is the
// press the controller queues when its ledge code sends the AI up.
class CompanionInputSource : public AIInputSource {
public:
    explicit CompanionInputSource(const Ref<CompanionAI>& ai) : AIInputSource(ai), companion_(ai) {}
    float GetMoveX() override { return Driving() ? companion_->get_MoveInputX() : 0.0f; }
    float GetMoveY() override { return Driving() ? companion_->get_MoveInputY() : 0.0f; }
    bool WasJumpPressed() override {
        const bool held = IsJumpHeld();
        const bool pressed = held && !wasHeld_;
        wasHeld_ = held;
        return TakeQueuedJump() || pressed;
    }
    bool IsJumpHeld() override { return Driving() && companion_->get_LedgeRequested(); }

private:
    bool Driving() const { return companion_ && companion_->get_IsActive(); }
    bool TakeQueuedJump() {
        const Ref<CharacterAnimBase> c = Driving() ? companion_->get_Controller() : Ref<CharacterAnimBase>();
        if (!c || !c->get_queuedJump()) return false;
        c->get_queuedJump() = false;
        return true;
    }
    Ref<CompanionAI> companion_;
    bool wasHeld_ = false;
};

}  // namespace

void CompanionAI::SetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, bool value) {
    if (!controller || !controller->EnsureAnimator()) return;
    for (const AnimatorControllerParameter& p : controller->get_Animator()->parameters()) {
        if (p.name != name) continue;
        if (p.type == AnimatorControllerParameterType::Bool || p.type == AnimatorControllerParameterType::Trigger)
            controller->SetBool(name, value);
        return;
    }
}

std::unique_ptr<IPlayableCharacter> CompanionAI::MakeInputSource() {
    return std::make_unique<CompanionInputSource>(Ref<CompanionAI>(this));
}

void CompanionAI::AddCompanionState(int id) {
    const Ref<GameObject> owner = gameObject();
    switch (id) {
        case kFreeState: AddState(id, std::make_unique<FollowState>(id, owner)); break;
        case kLockedState: AddState(id, std::make_unique<CompanionLockedState>(id, owner)); break;
        case kRouteState: AddState(id, std::make_unique<FollowState>(id, owner)); break;
        case kIdleState: AddState(id, std::make_unique<CompanionIdleState>(id, owner)); break;
        case kWaitState: AddState(id, std::make_unique<CompanionWaitState>(id, owner)); break;
        default: AddState(id, std::make_unique<AIState>(id, owner)); break;
    }
}

void CompanionAI::set_IsActive(bool active) {
    const Ref<CompanionAI> alive(this);
    BaseAI::set_IsActive(active);
    if (!alive || !active) return;
    set_MoveInputX(0.0f);
    set_MoveInputY(0.0f);
    StoreReferencePosition();
    // The help volumes it already stands in claim it again.
    NotifyHintTriggers();
}

void CompanionAI::AddScriptedMoveState(int id) {
    AddState(id, std::make_unique<CompanionScriptedMoveState>(id, gameObject()));
}

void CompanionAI::BuildStates() {
    for (int id = 0; id < kScriptedMoveState; ++id) AddCompanionState(id);
    AddScriptedMoveState(kScriptedMoveState);
}

void CompanionAI::Awake() {
    BaseAI::Awake();
    BuildStates();
    ChangeState(kFreeState);
    planningTimer_ = GameTimer();
    planningTimer_.Start();
    if (const Ref<CharacterAnimBase> own = get_Controller()) {
        own->HoldingChanged += CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged);
        listenedOwn_ = own;
    }
}

void CompanionAI::Start() {
    BaseAI::Start();
    StoreReferencePosition();
    ListenToPlatforms(true);
}

void CompanionAI::OnDestroy() {
    if (listenedOwn_) listenedOwn_->HoldingChanged -= CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged);
    listenedOwn_.reset();
    ListenToLeader(false);
    ListenToPlatforms(false);
    BaseAI::OnDestroy();
}

void CompanionAI::ListenToPlatforms(bool on) {
    if (on == listeningToPlatforms_ || !GameRoot::get_HasInstance()) return;
    EventManager* bus = EventManager::Get();
    if (bus == nullptr) return;
    if (on) {
        platformEnteredListener_ = GameEventHandler([self = Ref<CompanionAI>(this)](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
            if (self) self->OnPlatformVolumeEntered(sender, args);
        });
        platformExitedListener_ = GameEventHandler([self = Ref<CompanionAI>(this)](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
            if (self) self->OnPlatformVolumeExited(sender, args);
        });
        bus->AddListener(platformEnteredListener_, GameEventId(kPlatformEnteredEvent));
        bus->AddListener(platformExitedListener_, GameEventId(kPlatformExitedEvent));
    } else {
        bus->RemoveListener(platformEnteredListener_, GameEventId(kPlatformEnteredEvent));
        bus->RemoveListener(platformExitedListener_, GameEventId(kPlatformExitedEvent));
    }
    listeningToPlatforms_ = on;
}

void CompanionAI::Update() {
    // Once per planning period the follow may ask for a new route.
    if (planningTimer_.HasElapsed(planningDelay)) {
        SetRouteQueryAllowed(true);
        planningTimer_.Start();
    }
    BaseAI::Update();
}

// ---- the leader ----------------------------------------------------------------------------

void CompanionAI::ListenToLeader(bool on) {
    if (listenedLeader_) listenedLeader_->HoldingChanged -= CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged);
    listenedLeader_.reset();
    if (!on || !leaderController || leaderController.SameHandle(get_Controller())) return;
    leaderController->HoldingChanged += CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged);
    listenedLeader_ = leaderController;
}

void CompanionAI::AcquireLeader() {
    if (!LeaderObject) return;
    leaderAI = LeaderObject->GetComponent<CompanionAI>();
    leaderController = LeaderObject->GetComponent<CharacterAnimBase>();
    ListenToLeader(true);
}

void CompanionAI::OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    if (args == nullptr || sender == nullptr) return;
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own.get() == sender && args->Active) StoreReferencePosition();
}

float CompanionAI::GetLeaderDistanceX() const {
    if (!LeaderObject) return 0.0f;
    return std::fabs(transform()->position().x - LeaderObject->transform()->position().x);
}

bool CompanionAI::IsRightOfLeader() const {
    return LeaderObject && transform()->position().x > LeaderObject->transform()->position().x;
}

float CompanionAI::SignTowardLeader() const { return !LeaderObject || IsRightOfLeader() ? 1.0f : -1.0f; }

float CompanionAI::GetLeaderMoveMagnitude() const {
    return leaderController ? leaderController->get_MoveMagnitude() : 0.0f;
}

float CompanionAI::GetFollowDistance() const {
    if (!leaderController) return 0.0f;
    const Ref<CharacterMotor> motor = leaderController->get_Motor();
    if (!motor) return 0.0f;
    const float d = Mathf::Lerp(followDistanceIdle, followDistanceMoving, GetLeaderMoveMagnitude());
    return d * std::cos(motor->GetGroundSlopeAngle() * Mathf::Deg2Rad);
}

bool CompanionAI::LeaderHasLeftReference() const { return leaderAI && leaderAI->HasLeftReferencePosition(); }

bool CompanionAI::IsOtherPastReferencePosition() const { return leaderAI && leaderAI->IsPastReferencePosition(); }

bool CompanionAI::LeaderMovedAway() const { return IsOtherPastReferencePosition() != IsRightOfLeader(); }

bool CompanionAI::ShouldFollowLeader() const {
    if (!LeaderObject) return false;
    const Ref<CharacterAnimBase> own = get_Controller();
    if ((own && own->IsInStateH7OrH8()) || (leaderController && leaderController->IsInStateH7OrH8())) return true;
    if ((own && own->get_IsMotorOverridden()) || (leaderController && leaderController->get_IsMotorOverridden())) return true;
    return LeaderHasLeftReference() && LeaderMovedAway();
}

// ---- the follow state ------------------------------------------------------------------------

CompanionAI::FollowState::FollowState(int id, const Ref<GameObject>& owner)
    : AIState(id, owner), companion(owner ? owner->GetComponent<CompanionAI>() : Ref<CompanionAI>()) {}

void CompanionAI::FollowState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (companion) companion->SetSpeedScale(1.0f);
}

void CompanionAI::FollowState::Update() {
    const Ref<CompanionAI> c = companion;
    if (!c) return;
    const float d = c->GetFollowDistance();
    const Ref<GameObject> leader = c->get_LeaderObject();
    if (leader && c->ShouldFollowLeader() && c->GetLeaderDistanceX() > d) {
        Vector3 goal = leader->transform()->position();
        goal.x += d * c->SignTowardLeader();
        const Ref<CharacterAnimBase> own = c->get_Controller();
        if (!own || !own->get_IsMotorOverridden()) {
            // On the ground it follows along x, straight at the spot beside the leader (at its
            // own height, so that arriving is an x test); routes are for free movement.
            goal.y = c->transform()->position().y;
            c->ResetTargets();
            c->SetRouteQueryAllowed(false);
        }
        following = true;
        c->MoveTo(false, goal);
        c->MoveStep();
    } else if (following) {
        following = false;
        c->StopMoving();
    }
}

std::vector<std::string> CompanionAI::GetStateNames() const {
    return {"Follow", "AnimatedWait", "Locked", "Route", "Idle", "OffsetMove", "Wait", "SidePoint", "ScriptedMove"};
}

void CompanionAI::ForceState(int value) {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (!character || character->get_IsMotorOverridden()) return;
    animatedWaitValue_ = value;
    StopMoving();
    ChangeState(kAnimatedWaitState);
    SetStateLocked(true);
}

void CompanionAI::ResumeDefaultState() {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (!character) return;
    SetStateLocked(false);
    ChangeState(character->get_IsMotorOverridden() ? kOverriddenMotorState : kFreeState);
}

void CompanionAI::SetModeAndEnterState5(bool positiveSide) {
    sideFlag_ = positiveSide;
    ChangeState(kSideOffsetState);
    if (IsInState(kSideOffsetState)) MoveTo(false, GetSideOffsetPoint());
}

Vector3 CompanionAI::GetSideOffsetPoint() const {
    // Until the follow states name a leader, the other playable character leads.
    const Ref<GameObject> leader = LeaderObject ? LeaderObject : CharacterLookup::GetOtherCharacter(gameObject());
    if (!leader) return transform()->position();
    Vector3 point = leader->transform()->position();
    point.x += sideFlag_ ? sideDistance : -sideDistance;
    return point;
}

void CompanionAI::SetPositionTolerance(float value) {
    const Ref<CharacterAnimBase> character = GetComponent<CharacterAnimBase>();
    if (character && character->get_IsMotorOverridden()) overriddenTolerance = value;
    else referenceTolerance = value;
}

void CompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maxClimbHeight", maxClimbHeight);
    r.Field("referenceTolerance", referenceTolerance);
    r.Field("sideDistance", sideDistance);
    r.Field("overriddenTolerance", overriddenTolerance);
    r.Field("toleranceB", toleranceB);
    r.Field("followDistanceMoving", followDistanceMoving);
    r.Field("followDistanceIdle", followDistanceIdle);
    r.Field("nearLeaderDistance", nearLeaderDistance);
    r.Field("planningDelay", planningDelay);
}

bool CompanionAI::ShouldFollow() {
    if (forceFollow_) return true;
    if (IsInState(kWaitState)) return false;
    return IsInState(kFollowState);
}

Ref<CharacterAnimBase> CompanionAI::get_OtherCharacter() const {
    return LeaderObject ? LeaderObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

void CompanionAI::StoreReferencePosition() {
    const Vector3 p = transform()->position();
    referenceX_ = p.x;
    referenceY_ = p.y;
}

bool CompanionAI::IsPastReferencePosition() const { return transform()->position().x > referenceX_; }

bool CompanionAI::HasLeftReferencePosition() const {
    if (const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>()) {
        const Ref<AutoparentCharacter> platform = c->get_CurrentPlatform();
        if (platform && platform->PlatformVelocity().sqrMagnitude() > kPlatformMoveSpeed * kPlatformMoveSpeed) return true;
    }
    return std::fabs(transform()->position().x - referenceX_) > referenceTolerance;
}

}  // namespace game
