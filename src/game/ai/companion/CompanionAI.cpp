/*
 * Steers a character that follows a leader: character events, animation messages and calls from
 * other code switch it among the state objects built here. Update first settles the solo flag, the
 * signal reply and the planning permits and only then runs the states, so these see the values of
 * the same frame. The follow decision rests on a reference position, kept relative to the
 * platform: a companion asks its leader's AI how far that one has strayed from its own reference,
 * and compares the direction with its own side. State changes and raised events may destroy the
 * AI, so several methods hold a Ref to it and test it before going on.
 */
#include "game/ai/companion/CompanionAI.h"

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/ConsoleVariable.h"

namespace game {

namespace {

// The messages it hands to its leader, by case number.
int MessageCase(const std::string& name) {
    // The table is built once, on the first call. An unknown name answers -1, which the switch in
    // OnAnimationEvent ignores.
    static const std::vector<std::pair<std::string, int>> cases = {{CompanionAI::kLeaderIdleMessage, 0},
                                                                    {CompanionAI::kLeaderClearActionMessage, 1}};
    for (const auto& c : cases)
        if (c.first == name) return c.second;
    return -1;
}

// The on-screen marker of a companion while the debug switch is on.
constexpr const char* kDebugMarkerName = "Companion Debug Marker";
constexpr const char* kStatePrefix = "State: ";
constexpr const char* kLeftReferencePrefix = "Leader left reference: ";
constexpr const char* kUnknownState = "(none)";

}  // namespace

CompanionAI::CompanionAI() = default;
// Destroying the unique_ptr in debugSwitch needs the complete ConsoleVariable type, which is
// included here.
CompanionAI::~CompanionAI() = default;

// ---- parameters the controllers may lack ----------------------------------------------------

namespace {

// The declared type of the parameter, or none (-1).
int ParameterType(const Ref<CharacterAnimBase>& controller, const char* name) {
    // A missing controller or animator is answered like a missing parameter, so the three helpers
    // below quietly do nothing or read false.
    if (!controller || !controller->EnsureAnimator()) return -1;
    const auto type = controller->get_Animator()->ParameterType(std::string_view(name));
    return type ? static_cast<int>(*type) : -1;
}

constexpr int Type(AnimatorControllerParameterType t) { return static_cast<int>(t); }

}  // namespace

// Triggers are accepted besides bools, since both are set through SetBool; reading one back with
// GetBoolIfDeclared answers false, because that accepts bools only.
void CompanionAI::SetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, bool value) {
    const int t = ParameterType(controller, name);
    if (t == Type(AnimatorControllerParameterType::Bool) || t == Type(AnimatorControllerParameterType::Trigger))
        controller->SetBool(name, value);
}

void CompanionAI::SetIntegerIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name, int value) {
    if (ParameterType(controller, name) == Type(AnimatorControllerParameterType::Int)) controller->SetInteger(name, value);
}

bool CompanionAI::GetBoolIfDeclared(const Ref<CharacterAnimBase>& controller, const char* name) {
    return ParameterType(controller, name) == Type(AnimatorControllerParameterType::Bool) && controller->GetBool(name);
}

// ---- lifecycle -------------------------------------------------------------------------------

void CompanionAI::Awake() {
    BaseAI::Awake();
    BuildStates();
    // The states must have been built before the first change to one of them.
    ChangeState(kFreeState);
    ListenToOwn(true);
}

void CompanionAI::Start() {
    BaseAI::Start();
    // Both permits are granted at the start, so the first route does not have to wait for a
    // planning period.
    SetRouteQueryAllowed(true);
    set_CandidateRefreshRequested(true);
    planningTimer.Start();
    // This timer stays off until the planning timer has run out once; Update then starts the two
    // together.
    endpointRefreshTimer.Stop();
    signalTimer.Stop();
    hasTurned = false;
    set_SoloFreeMode(false);
    pendingRequest = false;
    chosenPoint = nullptr;
    fallbackPoint = nullptr;
    // GetFollowDistance puts this value back, so it has to be taken before anything changes the
    // slow-down distance.
    savedSlowDownRadius = slowDownDistance;
    StoreReferencePosition();
    // Awake has done this already; the repetition picks up a controller that appeared in between
    // and cannot subscribe twice, because the old subscriptions are dropped first.
    ListenToOwn(true);
    if (!debugSwitch) debugSwitch = std::make_unique<ConsoleVariable>(kDebugSwitchName, 0);
    // The handlers hold a Ref and test it, so an event that arrives after the AI is gone is
    // ignored.
    const Ref<CompanionAI> self(this);
    platformEvents_.Subscribe({{GameEventId::PlatformEntered,
                                GameEventHandler([self](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                    if (self) self->OnPlatformVolumeEntered(sender, args);
                                })},
                               {GameEventId::PlatformExited,
                                GameEventHandler([self](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                    if (self) self->OnPlatformVolumeExited(sender, args);
                                })}});
}

void CompanionAI::OnDestroy() {
    // Both controllers may outlive this AI, and their events are bound to it, so the subscriptions
    // must go before it does.
    ListenToOwn(false);
    ListenToLeader(false);
    if (debugMarker) Object::Destroy(debugMarker);
    debugMarker = nullptr;
    platformEvents_.Unsubscribe();
    BaseAI::OnDestroy();
}

// Old subscriptions are removed from the remembered controller, not from the present one, so the
// method also copes with a controller that was exchanged and can be called repeatedly. The two
// lists must mirror each other: an event subscribed below without its line above would be handled
// twice after the next call.
void CompanionAI::ListenToOwn(bool on) {
    if (listenedOwn_) {
        CharacterAnimBase& c = *listenedOwn_;
        c.Unsubscribe(&CharacterAnimBase::LedgeEvent, CharacterAnimHandler02::Bind(this, &CompanionAI::OnCharacterEvent02));
        c.Unsubscribe(&CharacterAnimBase::HoldingChanged, CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged));
        c.Unsubscribe(&CharacterAnimBase::ActionChanged, CharacterAnimHandler05::Bind(this, &CompanionAI::OnCharacterEvent05));
        c.Unsubscribe(&CharacterAnimBase::WindBraceChanged, CharacterAnimHandler08::Bind(this, &CompanionAI::OnCharacterEvent08));
        c.Unsubscribe(&CharacterAnimBase::WaterChanged, CharacterAnimHandler06::Bind(this, &CompanionAI::OnModeChanged));
        c.Unsubscribe(&CharacterAnimBase::PlatformChanged, CharacterAnimHandler07::Bind(this, &CompanionAI::OnPlatformChanged));
        c.Unsubscribe(&CharacterAnimBase::WindStaggerChanged, CharacterAnimHandler10::Bind(this, &CompanionAI::OnCharacterEvent10));
        c.Unsubscribe(&CharacterAnimBase::LedgeClimbStarted, CharacterAnimHandler11::Bind(this, &CompanionAI::OnCharacterEvent11));
    }
    // A remembered controller that has been destroyed fails the test above; there is nothing to
    // unsubscribe from and the handle is just dropped.
    listenedOwn_.reset();
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!on || !own) return;
    CharacterAnimBase& c = *own;
    c.Subscribe(&CharacterAnimBase::LedgeEvent, CharacterAnimHandler02::Bind(this, &CompanionAI::OnCharacterEvent02));
    c.Subscribe(&CharacterAnimBase::HoldingChanged, CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged));
    c.Subscribe(&CharacterAnimBase::ActionChanged, CharacterAnimHandler05::Bind(this, &CompanionAI::OnCharacterEvent05));
    c.Subscribe(&CharacterAnimBase::WindBraceChanged, CharacterAnimHandler08::Bind(this, &CompanionAI::OnCharacterEvent08));
    c.Subscribe(&CharacterAnimBase::WaterChanged, CharacterAnimHandler06::Bind(this, &CompanionAI::OnModeChanged));
    c.Subscribe(&CharacterAnimBase::PlatformChanged, CharacterAnimHandler07::Bind(this, &CompanionAI::OnPlatformChanged));
    c.Subscribe(&CharacterAnimBase::WindStaggerChanged, CharacterAnimHandler10::Bind(this, &CompanionAI::OnCharacterEvent10));
    c.Subscribe(&CharacterAnimBase::LedgeClimbStarted, CharacterAnimHandler11::Bind(this, &CompanionAI::OnCharacterEvent11));
    listenedOwn_ = own;
}

void CompanionAI::Update() {
    const Ref<CompanionAI> alive(this);
    // 1. The spawn point's request: the route state after the post-spawn delay.
    if (delayedCallRequested && GameRoot::get_HasInstance()) {
        if (DelayedCallScheduler* scheduler = GameRoot::Find<DelayedCallScheduler>()) {
            // The call comes only after the delay, when the AI may be gone, so it carries a Ref to
            // test.
            scheduler->Schedule(ActionHandler([self = Ref<CompanionAI>(this)] {
                                    if (self) self->EnterRouteState();
                                }),
                                kPostSpawnDelay);
        }
        delayedCallRequested = false;
    }
    // 2. Alone in free movement: the own motor overridden, the leader's not.
    if (leaderController) {
        const Ref<CharacterAnimBase> own = get_Controller();
        // Recomputed each frame while there is a leader controller, so a value set by
        // OnModeChanged lasts only until here. It is true in one case: the own motor is overridden
        // and the leader's is not.
        set_SoloFreeMode(leaderController->get_IsMotorOverridden() ? false : own && own->get_IsMotorOverridden());
        if (!alive) return;
        if (get_SoloFreeMode()) set_DropRequested(false);
    }
    // 3. The leader's signal answered.
    if (signalTimer.HasElapsed(signalDelay)) {
        // The timer was started by RespondToLeaderSignal. Stopping it afterwards makes this one
        // reply for each signal.
        SetBoolIfDeclared(get_Controller(), kSignalReactionBool, true);
        signalTimer.Stop();
    }
    // 4. and 5. The planning throttle: a route permit every planningDelay, the endpoint refresh
    // half a period after.
    if (endpointRefreshTimer.HasElapsed(planningDelay * 0.5f)) {
        // With a planning delay of 1 second, route permits come at about 1, 2 and 3 seconds and
        // refreshes at 1.5 and 2.5. The refresh timer stops itself and is started again by the
        // next permit.
        endpointRefreshTimer.Stop();
        set_CandidateRefreshRequested(true);
    }
    if (planningTimer.HasElapsed(planningDelay)) {
        SetRouteQueryAllowed(true);
        planningTimer.Start();
        endpointRefreshTimer.Start();
        // The periodic decision (BaseAI has no think timer of its own).
        if (get_IsActive() && !get_ThinkSuspended()) Think();
    }
    // 6. The states.
    BaseAI::Update();
    // A state may have destroyed the AI during its update, and the marker code uses its members.
    if (!alive) return;
    // 7. The debug marker follows the switch.
    UpdateDebugMarker();
}

void CompanionAI::UpdateDebugMarker() {
    const int value = debugSwitch ? debugSwitch->get_IntValue() : 0;
    // Called every frame, so it acts only when the switch and the existence of the marker
    // disagree.
    if (value >= 1 && !debugMarker) {
        debugMarker = GameObject::Create(kDebugMarkerName);
        debugMarker->transform()->SetParent(transform(), false);
    } else if (value < 1 && debugMarker) {
        Object::Destroy(debugMarker);
        debugMarker = nullptr;
    }
}

void CompanionAI::OnGUI() {
    if (!debugSwitch || debugSwitch->get_IntValue() < 1 || !get_IsActive()) return;
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<Camera> camera = avatars != nullptr ? avatars->ActiveCamera() : Ref<Camera>();
    if (!camera) return;
    const Vector3 p = camera->WorldToScreenPoint(transform()->position());
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // Nothing is drawn for a companion whose screen point lies outside the picture.
    if (p.x < 0.0f || p.y < 0.0f || p.x > width || p.y > height) return;
    GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Screen points count y from the bottom and the GUI from the top. On a screen 1080 high, p.y =
    // 300 gives a top edge of 740; the box reaches down to 820 and its middle, 780, is the
    // companion's point.
    const Rect box(p.x - 90.0f, height - (p.y + 40.0f), 180.0f, 80.0f);
    GUI::Box(box, GUIContent(gameObject()->name()));
    const std::vector<std::string> names = GetStateNames();
    const int id = CurrentStateId();
    // An id outside the list, such as a negative one when no state is current, shows the
    // placeholder instead of indexing past the end.
    const std::string state = id >= 0 && id < static_cast<int>(names.size()) ? names[size_t(id)] : kUnknownState;
    GUI::Label(Rect(box.x + 2.0f, box.y + 30.0f, box.width - 4.0f, 20.0f), GUIContent(kStatePrefix + state));
    GUI::Label(Rect(box.x + 2.0f, box.y + 50.0f, box.width - 4.0f, 20.0f),
               GUIContent(std::string(kLeftReferencePrefix) + (LeaderHasLeftReference() ? "true" : "false")));
}

void CompanionAI::DebugInspect(DebugWatchFields& panel) {
    BaseAI::DebugInspect(panel);
    panel.AddBool("Should follow leader", ShouldFollowLeader());
    const Ref<CharacterAnimBase> own = get_Controller();
    // The remaining fields concern free movement and are shown only while the own motor is
    // overridden.
    if (!own || !own->get_IsMotorOverridden()) return;
    panel.AddBool("Solo free mode", get_SoloFreeMode());
    panel.AddBool("Meeting point near leader", get_SoloFreeMode() && GetPointNearLeaderChoice());
    panel.AddBool("Free follow allowed", IsFreeFollowAllowed());
}

std::vector<std::string> CompanionAI::GetStateNames() const {
    // The position in this list is the state id: OnGUI uses the id as an index, so the order must
    // follow the constants used in AddCompanionState.
    return {"Follow", "AnimatedWait", "Locked", "Route", "Idle", "OffsetMove", "Wait", "SidePoint", "ScriptedMove"};
}

void CompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("followDistanceMoving", followDistanceMoving);
    r.Field("followDistanceIdle", followDistanceIdle);
    r.Field("freeFollowDistance", freeFollowDistance);
    r.Field("referenceToleranceGround", referenceToleranceGround);
    r.Field("referenceToleranceFree", referenceToleranceFree);
    r.Field("autoTurnEnabled", autoTurnEnabled);
    r.Field("autoTurnDistance", autoTurnDistance);
    r.Field("followStartDistance", followStartDistance);
    r.Field("replanDistance", replanDistance);
    r.Field("verticalGapThreshold", verticalGapThreshold);
    r.Field("routeArriveTolerance", routeArriveTolerance);
    r.Field("fallbackArriveTolerance", fallbackArriveTolerance);
    r.Field("offsetDistance", offsetDistance);
    r.Field("offsetNearDistance", offsetNearDistance);
    r.Field("signalDistance", signalDistance);
    r.Field("signalDelay", signalDelay);
    r.Field("sideTolerance", sideTolerance);
    r.Field("sideOffset", sideOffset);
    r.Field("planningDelay", planningDelay);
    r.Field("nearLeaderDistance", nearLeaderDistance);
    r.Field("maxClimbHeight", maxClimbHeight);
}

// ---- states ----------------------------------------------------------------------------------

void CompanionAI::AddCompanionState(int id) {
    const Ref<GameObject> owner = gameObject();
    switch (id) {
        case kFreeState: AddState(id, std::make_unique<FollowState>(id, owner)); break;
        case kAnimatedWaitState: AddState(id, std::make_unique<AnimatedWaitState>(id, owner)); break;
        case kLockedState: AddState(id, std::make_unique<LockedState>(id, owner)); break;
        case kRouteState: AddState(id, std::make_unique<RouteState>(id, owner)); break;
        case kIdleState: AddState(id, std::make_unique<IdleState>(id, owner)); break;
        case kOffsetMoveState: AddState(id, std::make_unique<OffsetMoveState>(id, owner)); break;
        case kWaitState: AddState(id, std::make_unique<WaitState>(id, owner)); break;
        case kSidePointState: AddState(id, std::make_unique<SidePointState>(id, owner)); break;
        // An id without a class of its own still gets a plain state, so the ids stay without gaps.
        default: AddState(id, std::make_unique<AIState>(id, owner)); break;
    }
}

void CompanionAI::AddScriptedMoveState(int id) {
    AddState(id, std::make_unique<ScriptedMoveState>(id, gameObject()));
}

void CompanionAI::BuildStates() {
    // Ids are taken as running from 0 up to the scripted move, which is the last. A new state
    // needs an id below that one to be built by this loop, and a name at the same place in
    // GetStateNames.
    for (int id = 0; id < kScriptedMoveState; ++id) AddCompanionState(id);
    AddScriptedMoveState(kScriptedMoveState);
}

// ---- control -----------------------------------------------------------------------------------

void CompanionAI::set_IsActive(bool active) {
    const Ref<CompanionAI> alive(this);
    BaseAI::set_IsActive(active);
    // The rest is for taking control only; giving it up is left entirely to the base class.
    if (!alive || !active) return;
    // Input left over from before must not move the character in its first frame under the AI.
    set_MoveInputX(0.0f);
    set_MoveInputY(0.0f);
    // Takes back the flag that a wind brace may have set on the leader's AI through
    // OnCharacterEvent08.
    if (leaderAI) SetLinkedAnimatorFlag(false);
    StoreReferencePosition();
    // The hint volumes it already stands in claim it again.
    NotifyHintTriggers();
}

float CompanionAI::GetXTolerance() const { return IsInState(kSidePointState) ? sideTolerance : BaseAI::GetXTolerance(); }

bool CompanionAI::IsWithinTolerance(float dx, float dy) const {
    // On a route in solo mode or toward the fallback point only the x distance counts and dy is
    // ignored. The fallback tolerance takes precedence when both conditions hold.
    if (IsInState(kRouteState) && (get_SoloFreeMode() || headingToFallback))
        return dx <= (headingToFallback ? fallbackArriveTolerance : routeArriveTolerance);
    return BaseAI::IsWithinTolerance(dx, dy);
}

Vector3 CompanionAI::GetPathPosition() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    const Ref<CharacterMotor> motor = get_Motor();
    // With an overridden motor, paths start from the upper end of the capsule instead of the base
    // class's point.
    if (own && motor && own->get_IsMotorOverridden()) {
        Vector3 lower, upper;
        motor->GetCapsuleEnds(lower, upper);
        return upper;
    }
    return BaseAI::GetPathPosition();
}

// Being active is not enough: the controller's input must also come from an AI source, otherwise
// the commands would not be the companion's.
bool CompanionAI::DrivesCharacter() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    IPlayableCharacter* source = own ? own->get_InputProvider() : nullptr;
    return get_IsActive() && source != nullptr && source->IsAIControlled();
}

void CompanionAI::Think() {
    const Ref<CharacterAnimBase> own = get_Controller();
    // Runs at the pace of the planning timer, since Update calls it there. The controller needs no
    // test of its own, because DrivesCharacter is true only when there is one; it must therefore
    // stay first in the condition.
    if (DrivesCharacter() && IsInState(kRouteState) && !ReadPairedBool()) own->set_queuedJump(true);
}

void CompanionAI::OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) {
    const Ref<CompanionAI> alive(this);
    BaseAI::OnAnimationEvent(sender, args);
    if (!alive || args == nullptr || !leaderAI) return;
    // The messages come from this character's animation but act on the leader's AI; without one
    // they are dropped above.
    switch (MessageCase(args->Name)) {
        case 0: leaderAI->GoIdle(); break;
        case 1: leaderAI->ClearActionRequest(); break;
        default: break;
    }
}

void CompanionAI::OnActionStateReset() {
    // What follows is measured from where the character now stands, and the turn made earlier no
    // longer counts.
    StoreReferencePosition();
    hasTurned = false;
    NotifyHintTriggers();
}

void CompanionAI::OnControllerNotice() { StoreReferencePosition(); }

void CompanionAI::HoldStill(bool flag) {
    // A point target has priority, so neither holding nor releasing interferes with a move toward
    // it.
    if (HasPointTarget()) return;
    if (flag) ChangeState(kIdleState);
    else Resume();
}

// After a failed route the vertical input is left at 1 instead of being cleared.
void CompanionAI::OnSteeringStopped() { set_MoveInputY(routeFailed ? 1.0f : 0.0f); }

void CompanionAI::ClearActionRequest() {
    if (!get_IsActive()) return;
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own) return;
    // Takes back a jump that Think may have queued. This runs on the AI that receives the message,
    // and only while that AI is active.
    own->set_queuedJump(false);
    SetBoolIfDeclared(own, kActionCancelBool, false);
}

// ---- the leader ----------------------------------------------------------------------------

void CompanionAI::ListenToLeader(bool on) {
    // As with the own controller, the old subscriptions come off the remembered leader first, so a
    // change of leader leaves none behind.
    if (listenedLeader_) {
        listenedLeader_->Unsubscribe(&CharacterAnimBase::HoldingChanged, CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged));
        listenedLeader_->Unsubscribe(&CharacterAnimBase::WaterChanged, CharacterAnimHandler06::Bind(this, &CompanionAI::OnModeChanged));
    }
    listenedLeader_.reset();
    // A character that is its own leader is already covered by ListenToOwn; subscribing here too
    // would run the handlers twice for one event.
    if (!on || !leaderController || leaderController.SameHandle(get_Controller())) return;
    leaderController->Subscribe(&CharacterAnimBase::HoldingChanged, CharacterAnimHandler04::Bind(this, &CompanionAI::OnHoldingChanged));
    leaderController->Subscribe(&CharacterAnimBase::WaterChanged, CharacterAnimHandler06::Bind(this, &CompanionAI::OnModeChanged));
    listenedLeader_ = leaderController;
}

void CompanionAI::AcquireLeader() {
    // LeaderObject has to be set before this call; without it nothing is changed.
    if (!LeaderObject) return;
    // Either component may be missing. A leader without an AI can still be located and listened
    // to, but LeaderHasLeftReference then stays false.
    leaderAI = LeaderObject->GetComponent<CompanionAI>();
    leaderController = LeaderObject->GetComponent<CharacterAnimBase>();
    ListenToLeader(true);
}

Ref<CharacterAnimBase> CompanionAI::get_OtherCharacter() const {
    if (leaderController) return leaderController;
    // Covers the time before AcquireLeader has filled the controller.
    return LeaderObject ? LeaderObject->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

void CompanionAI::SetPositionTolerance(float value) {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own) return;
    // The present movement mode decides which distance is replaced; the idle follow distance is
    // never touched here.
    if (own->get_IsMotorOverridden()) freeFollowDistance = value;
    else followDistanceMoving = value;
}

// ---- character events ------------------------------------------------------------------------

void CompanionAI::OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    if (args == nullptr || sender == nullptr) return;
    const Ref<CharacterAnimBase> own = get_Controller();
    // The handler is subscribed to both characters, but only the own one's start of holding moves
    // the reference.
    if (own && own.get() == sender && args->Active) StoreReferencePosition();
}

void CompanionAI::OnCharacterEvent02(CharacterAnimBase* sender, LedgeEventArgs* args) {
    if (args == nullptr || sender != get_Controller().get()) return;
    // Without the flag, a kind of 0 counts only if the leader's AI reports that it faces its own
    // leader.
    if (args->Flag || (args->Kind == 0 && leaderAI && leaderAI->IsFacingLeader())) StoreReferencePosition();
}

void CompanionAI::OnCharacterEvent11(CharacterAnimBase* sender, LedgeEventArgs* args) {
    if (args != nullptr && sender == get_Controller().get() && args->Kind == 4) StoreReferencePosition();
}

void CompanionAI::OnCharacterEvent10(CharacterAnimBase* sender, StaggerStateEventArgs* args) {
    if (args != nullptr && sender == get_Controller().get() && !args->Variant) StoreReferencePosition();
}

void CompanionAI::OnCharacterEvent05(CharacterAnimBase* sender, BehaviorEventArgs* args) {
    // The reference is taken when an action begins; its end is ignored.
    if (args != nullptr && sender == get_Controller().get() && args->Active) StoreReferencePosition();
}

void CompanionAI::OnCharacterEvent08(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    if (args == nullptr || sender != get_Controller().get()) return;
    // Passes the start and end of the own wind brace on to the leader's AI, though only while that
    // one is active.
    if (leaderAI && leaderAI->get_IsActive()) leaderAI->SetLinkedAnimatorFlag(args->Active);
}

void CompanionAI::OnModeChanged(CharacterAnimBase* sender, WaterEventArgs* args) {
    if (args == nullptr || sender == nullptr) return;
    const Ref<CompanionAI> alive(this);
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && sender == own.get()) {
        // The own character goes to the route state on entering water and to free following on
        // leaving it.
        ChangeState(args->Entering ? kRouteState : kFreeState);
        if (!alive) return;
        // Set at once, without waiting for the next Update. If the companion enters while the
        // leader's motor is not overridden, it is alone in free movement.
        set_SoloFreeMode(args->Entering && leaderController && !leaderController->get_IsMotorOverridden());
        ChooseNearestPoint(false);
    } else if (leaderController && sender == leaderController.get()) {
        // The leader's change works the other way round: its leaving makes a companion with an
        // overridden motor solo, its entering ends the solo mode.
        set_SoloFreeMode(!args->Entering && own && own->get_IsMotorOverridden());
    }
}

// ---- the reference position --------------------------------------------------------------------

bool CompanionAI::IsOnMovingPlatform() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    const Ref<AutoparentCharacter> platform = own ? own->get_CurrentPlatform() : Ref<AutoparentCharacter>();
    // A true answer also guarantees a controller, a platform and a target, which GetRelativeX and
    // GetRelativeY then use without testing.
    return platform && platform->HasTarget();
}

// On a platform the stored values are offsets from it, so being carried along is not taken for
// walking. At x = 12 on a platform at 10 the reference is 2; when both have moved by 5 the offset
// is still 2 and the displacement 0.
void CompanionAI::StoreReferencePosition() {
    referenceX = GetRelativeX();
    referenceY = GetRelativeY();
}

float CompanionAI::GetRelativeX() const {
    float x = transform()->position().x;
    if (IsOnMovingPlatform()) x -= get_Controller()->get_CurrentPlatform()->Target()->position().x;
    return x;
}

float CompanionAI::GetRelativeY() const {
    float y = transform()->position().y;
    if (IsOnMovingPlatform()) y -= get_Controller()->get_CurrentPlatform()->Target()->position().y;
    return y;
}

float CompanionAI::GetReferenceTolerance() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    return own && own->get_IsMotorOverridden() ? referenceToleranceFree : referenceToleranceGround;
}

namespace {

bool PlatformMovesFast(const Ref<CharacterAnimBase>& own) {
    const Ref<AutoparentCharacter> platform = own ? own->get_CurrentPlatform() : Ref<AutoparentCharacter>();
    // Squared lengths are compared, which spares a root.
    return platform && platform->HasTarget() &&
           platform->PlatformVelocity().sqrMagnitude() > CompanionAI::kPlatformMoveSpeed * CompanionAI::kPlatformMoveSpeed;
}

}  // namespace

bool CompanionAI::HasLeftReferencePosition() const {
    // A fast platform counts as having left, even if the character stands still on it. Otherwise
    // only x matters, so a jump straight up does not.
    if (PlatformMovesFast(get_Controller())) return true;
    return std::fabs(GetRelativeX() - referenceX) > GetReferenceTolerance();
}

// Unlike the test above this one also looks at y, and exceeding the tolerance on either axis is
// enough.
bool CompanionAI::HasLeftReferencePositionBy(float tolerance) const {
    if (PlatformMovesFast(get_Controller())) return true;
    return std::fabs(GetRelativeX() - referenceX) > tolerance || std::fabs(GetRelativeY() - referenceY) > tolerance;
}

// Says on which side of the reference the character is: true on the side of larger x, false at the
// reference itself.
bool CompanionAI::IsPastReferencePosition() const { return GetRelativeX() > referenceX; }

bool CompanionAI::IsOtherPastReferencePosition() const { return leaderAI && leaderAI->IsPastReferencePosition(); }

void CompanionAI::OnPlatformChanged(AutoparentCharacter* platform, AutoparentEventArgs* args) {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (args == nullptr || !own) return;
    const Ref<AutoparentCharacter> current = own->get_CurrentPlatform();
    if (platform != nullptr && current && current.get() == platform) return;
    // Back to world space from the platform it stands on, then onto the new one.
    if (current && current->HasTarget()) {
        // The controller is expected to report the old platform still when this event arrives. A
        // reference of 2 on a platform at x = 10 becomes 12 in world space, and moving to a
        // platform at 7 below makes it 5.
        const Vector3 t = current->Target()->position();
        referenceX += t.x;
        referenceY += t.y;
    }
    if (args->Attached != 0 && platform != nullptr && platform->HasTarget()) {
        const Vector3 t = platform->Target()->position();
        referenceX -= t.x;
        referenceY -= t.y;
    }
}

// ---- the leader's geometry ---------------------------------------------------------------------

float CompanionAI::GetLeaderDistanceX() const {
    // No leader counts as distance 0, so the checks that ask for at least some positive distance,
    // as in ShouldFollow, fail.
    if (!LeaderObject) return 0.0f;
    return std::fabs(transform()->position().x - LeaderObject->transform()->position().x);
}

float CompanionAI::GetLeaderDistanceY() const {
    if (!LeaderObject) return 0.0f;
    return std::fabs(transform()->position().y - LeaderObject->transform()->position().y);
}

float CompanionAI::GetLeaderDistance2D() const {
    if (!LeaderObject) return 0.0f;
    Vector3 d = transform()->position() - LeaderObject->transform()->position();
    // Depth is dropped, because the distance is meant within the x-y plane.
    d.z = 0.0f;
    return d.magnitude();
}

float CompanionAI::GetLeaderDistance() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    // Height counts only in free movement. On the ground, a leader straight above is at distance
    // 0.
    return own && own->IsFreeMoving() ? GetLeaderDistance2D() : GetLeaderDistanceX();
}

bool CompanionAI::IsRightOfLeader() const {
    // Equal x is not to the right, and neither is a missing leader.
    return LeaderObject && transform()->position().x > LeaderObject->transform()->position().x;
}

bool CompanionAI::IsOnLeaderFacingSide() const {
    if (!leaderController) return false;
    const bool facesMinusX = !leaderController->IsFacingRight();
    // The two flags differ exactly when the companion is on the side the leader looks to. Leader
    // facing right with the companion on its right gives false != true; facing left with the
    // companion on its left gives true != false.
    return facesMinusX != IsRightOfLeader();
}

bool CompanionAI::IsFacingLeader() const {
    if (!LeaderObject) return false;
    const Ref<CharacterAnimBase> own = get_Controller();
    // Two characters linked to the same object count as facing each other, whichever way they
    // look. The own link must exist, so two empty links do not match.
    if (own && own->get_LinkedObject() && leaderController &&
        own->get_LinkedObject().SameHandle(leaderController->get_LinkedObject()))
        return true;
    const Vector3 d = (LeaderObject->transform()->position() - transform()->position()).normalized();
    const Vector3 forward = own ? own->GetFacing() : transform()->forward();
    // Anything up to 90 degrees off the facing direction is accepted. Looking along +x at a leader
    // 3 to the right and 1 up gives a product of about 0.95; a leader behind gives a negative one.
    return Vector3::Dot(forward, d) >= 0.0f;
}

float CompanionAI::GetLeaderMoveMagnitude() const {
    return leaderController ? leaderController->get_MoveMagnitude() : 0.0f;
}

float CompanionAI::SignTowardLeader() const { return !LeaderObject || IsRightOfLeader() ? 1.0f : -1.0f; }

Vector3 CompanionAI::GetFollowDirection() const {
    if (!leaderController) return Vector3::zero;
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own->IsFreeMoving()) {
        // Points from the leader to the companion, so a free-moving companion keeps to the side it
        // is already on. With the leader at (0, 0) and the companion at (3, 4) the result is (0.6,
        // 0.8).
        Vector3 d = own->GetMotorPosition() - leaderController->GetMotorPosition();
        d.z = 0.0f;
        return d.normalized();
    }
    // Behind the leader, against its last direction of travel.
    return leaderController->IsFacingRight() ? Vector3(-1.0f, 0.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
}

float CompanionAI::GetFollowDistance() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own->get_IsMotorOverridden()) {
        // Vertical control is tested first and keeps the full free distance, even when the paired
        // bool or the solo mode would ask for 0.
        if (own->HasVerticalControl()) return freeFollowDistance;
        if (leaderAI && leaderAI->ReadPairedBool()) return 0.0f;
        if (get_SoloFreeMode()) return 0.0f;
        return freeFollowDistance;
    }
    if (!leaderController) return 0.0f;
    const Ref<CharacterMotor> motor = leaderController->get_Motor();
    if (!motor) return 0.0f;
    // Blends from the idle to the moving distance by how strongly the leader moves. With 2 and 4
    // and a magnitude of 0.5 this gives 3.
    const float d = Mathf::Lerp(followDistanceIdle, followDistanceMoving, Mathf::Clamp01(GetLeaderMoveMagnitude()));
    // The slow-down radius may have been changed by a move of the level logic.
    const_cast<CompanionAI*>(this)->slowDownDistance = savedSlowDownRadius;
    // The distance is meant along the slope and is turned into its horizontal part: 3 on a slope
    // of 60 degrees becomes 1.5.
    return d * std::cos(motor->GetGroundSlopeAngle() * Mathf::Deg2Rad);
}

// ---- the follow decisions ----------------------------------------------------------------------

bool CompanionAI::LeaderHasLeftReference() const { return leaderAI && leaderAI->HasLeftReferencePosition(); }

// Compares the leader's direction with the companion's side. A leader that went right while the
// companion is on its left gives true != false, so it moved away; with the companion on its right
// the two are equal and the leader came toward it.
bool CompanionAI::LeaderMovedAway() const { return IsOtherPastReferencePosition() != IsRightOfLeader(); }

bool CompanionAI::ShouldFollowLeader() const {
    if (!LeaderObject) return false;
    const Ref<CharacterAnimBase> own = get_Controller();
    // These cases follow without looking at the reference position; only a leader on the ground,
    // outside such states, is judged by how far it has strayed.
    if ((own && own->IsInStateH7OrH8()) || (leaderController && leaderController->IsInStateH7OrH8())) return true;
    if ((own && own->get_IsMotorOverridden()) || (leaderController && leaderController->get_IsMotorOverridden())) {
        if ((own && own->IsFreeMoving()) || (leaderController && leaderController->IsFreeMoving())) return true;
        if (get_SoloFreeMode()) return true;
    }
    if (!LeaderHasLeftReference()) return false;
    return LeaderMovedAway();
}

// The order sets the priorities: a forced follow beats the wait state, and the wait state beats
// every reason below it.
bool CompanionAI::ShouldFollow() {
    if (forceFollow) return true;
    if (IsInState(kWaitState)) return false;
    if (offsetMoveActive || HasPointTarget() || IsInState(kSidePointState)) return true;
    if (LeaderObject) {
        const Ref<PushPullBehavior> push = LeaderObject->GetComponent<PushPullBehavior>();
        // A leader pushing something is followed at once, regardless of distance and facing.
        if (push && push->get_IsActive() && push->get_IsPushing()) return true;
    }
    const Ref<CharacterAnimBase> own = get_Controller();
    if ((own && own->IsInStateH7OrH8()) || (leaderController && leaderController->IsInStateH7OrH8())) return true;
    if (!IsFacingLeader() || !ShouldFollowLeader()) return false;
    // The ordinary case needs all three: facing the leader, a leader that moved away and a gap of
    // at least the starting distance, which keeps small steps from setting the companion off.
    return GetLeaderDistanceX() >= followStartDistance;
}

bool CompanionAI::IsFreeFollowAllowed() const {
    if (!leaderController) return false;
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own || !own->IsFreeMoving()) return false;
    // Solo mode allows it outright. Otherwise a leader that also moves freely rules it out, and
    // for any other leader the clear path decides.
    if (get_SoloFreeMode()) return true;
    if (leaderController->IsFreeMoving()) return false;
    return pathToLeaderClear;
}

// ---- the leader's signal -------------------------------------------------------------------------

void CompanionAI::RespondToLeaderSignal() {
    // Only starts the delay; Update plays the reply once it has run out. A waiting companion
    // responds even when CanRespondToSignal says no.
    if ((CanRespondToSignal() || IsInState(kWaitState)) && GetLeaderDistanceX() >= signalDistance) signalTimer.Start();
}

// ---- entering states -----------------------------------------------------------------------------

void CompanionAI::Suspend(bool value, bool lock) {
    // Noted before the event, because its listeners may change who is in control.
    wasInControlAtSuspend = get_IsActive();
    suspended = value;
    const Ref<CompanionAI> alive(this);
    EventManager::Raise(GameEventId::CompanionControlChanged, gameObject());
    // A listener may have destroyed the AI.
    if (!alive) return;
    ChangeState(kLockedState);
    if (!alive) return;
    // The lock comes last, after the state has been entered; Resume goes the other way and unlocks
    // before it changes the state.
    SetStateLocked(lock);
}

void CompanionAI::Resume() {
    const Ref<CharacterAnimBase> own = get_Controller();
    // Without a controller the movement mode is unknown, so both the state and its lock stay as
    // they are.
    if (!own) return;
    SetStateLocked(false);
    // An overridden motor leads back to the route state, the same one that OnModeChanged enters in
    // water.
    ChangeState(own->get_IsMotorOverridden() ? kRouteState : kFreeState);
}

void CompanionAI::PlayWaitAnimation(int variant) {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own || own->get_IsMotorOverridden()) return;
    // Stored before the state change, so the variant is already in place when the state is
    // entered.
    waitVariant = variant;
    const Ref<CompanionAI> alive(this);
    ChangeState(kAnimatedWaitState);
    // The wait stays locked until something releases it, as Resume does.
    if (alive) SetStateLocked(true);
}

void CompanionAI::SetModeAndEnterState5(bool toTheRight) {
    // The side must be known before the state is entered.
    offsetToRight = toTheRight;
    ChangeState(kOffsetMoveState);
}

}  // namespace game
