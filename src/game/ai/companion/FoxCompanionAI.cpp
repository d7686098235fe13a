/*
 * Adds the fox's behaviour to the shared companion: its own follow state, a hunt, and places
 * behind and ahead of the leader. Awake must find the fox controller before the base builds the
 * states, since these read it. Events from the leader switch states, and the active state then
 * sets a goal with MoveTo and advances it with MoveStep. Update runs beside the states: it finds a
 * missing leader, feeds the controller a catch-up speed and a look point, and passes on to the
 * base while the fox is active.
 */
#include "game/ai/companion/FoxCompanionAI.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "game/ai/AIRegistry.h"
#include "game/ai/AISpawner.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"
#include "game/level/LookAtController.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

namespace {

// The arguments of the events that carry nothing of their own.
GameEventArgs& SharedArgs() {
    // One object serves the raises that pass it, so a handler must not store anything in it or
    // keep it as the record of a single event.
    static GameEventArgs holder;
    return holder;
}

float HorizontalDistance(const Vector3& a, const Vector3& b) { return std::fabs(a.x - b.x); }

// The base of the fox's own states: its AI and its controller.
class FoxCompanionAIState : public AIState {
public:
    // Both components are looked up once and may be empty, so the states test them before use.
    FoxCompanionAIState(int id, const Ref<GameObject>& owner)
        : AIState(id, owner),
          fox(owner ? owner->GetComponent<FoxCompanionAI>() : Ref<FoxCompanionAI>()),
          controller(owner ? owner->GetComponent<FoxAnimController>() : Ref<FoxAnimController>()) {}

protected:
    Ref<GameObject> Leader() const { return fox ? fox->get_LeaderObject() : Ref<GameObject>(); }
    // Sets the bool on the fox and on its leader, so that both animators can react together. It
    // can just switch on; clearing is left to others.
    void SetBoth(const char* name) {
        if (controller) CompanionAI::SetBoolIfDeclared(controller, name, true);
        if (const Ref<CharacterAnimBase> leader = fox ? fox->get_LeaderController() : Ref<CharacterAnimBase>())
            CompanionAI::SetBoolIfDeclared(leader, name, true);
    }
    // Without a look target of its own the fox looks at the girl when she leads.
    void LookAtGirlLeader() {
        const Ref<CharacterAnimBase> leader = fox ? fox->get_LeaderController() : Ref<CharacterAnimBase>();
        // The cast limits this to a girl as leader, and an existing target is left alone.
        if (controller && !controller->get_TargetObject() && leader && dynamic_cast<GirlAnimController*>(leader.get()))
            controller->set_TargetObject(leader->transform());
    }
    Ref<FoxCompanionAI> fox;
    Ref<FoxAnimController> controller;
};

class FoxFollowState : public CompanionAI::FollowState {
public:
    FoxFollowState(int id, const Ref<GameObject>& owner)
        : FollowState(id, owner), fox(owner ? owner->GetComponent<FoxCompanionAI>() : Ref<FoxCompanionAI>()) {}
    void Enter(int previousId) override {
        FollowState::Enter(previousId);
        const Ref<FoxAnimController> c = fox ? fox->get_FoxController() : Ref<FoxAnimController>();
        if (!c) return;
        // A controller can be found just through a live fox, so the test above also covers the use
        // of fox in the next statement.
        c->SetTimedFlag(true);
        c->set_StateValueA(fox->followTimedValue);
    }

private:
    Ref<FoxCompanionAI> fox;
};

class FoxHuntState : public FoxCompanionAIState {
public:
    using FoxCompanionAIState::FoxCompanionAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (fox) fox->SetSpeedScale(1.0f);
        EventManager::Raise(GameEventId::FoxHuntStarted, Ref<GameObject>(), &SharedArgs());
    }
    void Update() override {
        if (!fox) return;
        // Looked up again on each update, so prey that has gone is replaced by another in range,
        // or the fox returns to following. The return keeps this state from moving after the
        // change.
        if (!fox->FindPrey()) {
            fox->ChangeState(CompanionAI::kFreeState);
            return;
        }
        // The goal is set again from the prey's present position, so the fox follows prey that
        // moves; MoveStep then carries out the step.
        if (const Ref<GameObject> prey = fox->get_Prey()) fox->MoveTo(false, prey->transform()->position());
        fox->MoveStep();
    }
    void HandleAnimationEvent(const std::string& payload) override {
        if (payload != FoxCompanionAI::kStrikeEventName || !fox) return;
        // Listeners of the strike event may destroy the fox and this state with it. The local Ref
        // can still be tested afterwards, while the member could not.
        const Ref<FoxCompanionAI> alive = fox;
        EventManager::Raise(GameEventId::FoxStruck, Ref<GameObject>(), &SharedArgs());
        if (alive) alive->KillPrey();
    }
};

class FoxBehindLeaderState : public FoxCompanionAIState {
public:
    using FoxCompanionAIState::FoxCompanionAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!fox) return;
        fox->SetSpeedScale(1.0f);
        LookAtGirlLeader();
    }
    void Update() override {
        const Ref<GameObject> leader = Leader();
        if (!fox || !leader) return;
        // A spot behind the leader, found again on each update as the leader moves or turns. With
        // the leader at x 10 facing along positive x and a behindOffset of 2, the goal is x 8.
        fox->MoveTo(false, leader->transform()->position() - leader->transform()->forward() * fox->behindOffset);
        fox->MoveStep();
    }
    // Taken as done whether or not the fox arrived. The state then stays until OnHoldingChanged
    // sees the leader let go.
    void OnMoveEnded(bool /*arrived*/) override { SetBoth(FoxCompanionAI::kBehindLeaderBool); }
};

class FoxAheadOfLeaderState : public FoxCompanionAIState {
public:
    using FoxCompanionAIState::FoxCompanionAIState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!fox) return;
        fox->SetSpeedScale(1.0f);
        if (controller) CompanionAI::SetBoolIfDeclared(controller, FoxCompanionAI::kAheadBool, true);
        LookAtGirlLeader();
    }
    void Update() override {
        const Ref<GameObject> leader = Leader();
        if (!fox || !leader) return;
        // Being within aheadOffset on either side ends the state without a further step. Height is
        // not compared, so a fox on a ledge above the leader counts as close.
        if (HorizontalDistance(fox->transform()->position(), leader->transform()->position()) <= fox->aheadOffset) {
            OnMoveEnded(true);
            return;
        }
        fox->MoveTo(false, leader->transform()->position() + leader->transform()->forward() * fox->aheadOffset);
        fox->MoveStep();
    }
    void OnMoveEnded(bool /*arrived*/) override {
        const Ref<FoxCompanionAI> alive = fox;
        // The bools go first, because ResumeDefaultState leaves this state.
        SetBoth(FoxCompanionAI::kAheadArrivedBool);
        if (alive) alive->ResumeDefaultState();
    }
};

}  // namespace

// The strings are the names the fields are registered under. They are separate from the members,
// so renaming a member here does not rename its entry.
void FoxCompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("preyRange", preyRange);
    r.Field("preyDamage", preyDamage);
    r.Field("behindOffset", behindOffset);
    r.Field("aheadOffset", aheadOffset);
    r.Field("followTimedValue", followTimedValue);
    r.Field("catchUpStart", catchUpStart);
    r.Field("catchUpFull", catchUpFull);
    r.Field("traversalCatchUpStart", traversalCatchUpStart);
    r.Field("traversalCatchUpFull", traversalCatchUpFull);
    r.Field("calmPhaseTime", calmPhaseTime);
    r.Field("phaseVariation", phaseVariation);
    r.Field("activePhaseTime", activePhaseTime);
    r.Field("trackDistance", trackDistance);
    r.Field("trackMargin", trackMargin);
    r.Field("carryBlocked", carryBlocked);
    r.Field("AttachPoint", AttachPoint);
}

// The fox's follow state takes the free state's id, the shared companion states fill the ids from
// 1 up to the one before kHuntState, and the fox's own follow. A new shared state therefore needs
// an id below kHuntState.
void FoxCompanionAI::BuildStates() {
    const Ref<GameObject> owner = gameObject();
    AddState(kFreeState, std::make_unique<FoxFollowState>(kFreeState, owner));
    for (int id = 1; id < kHuntState; ++id) AddCompanionState(id);
    AddState(kHuntState, std::make_unique<FoxHuntState>(kHuntState, owner));
    AddState(kBehindLeaderState, std::make_unique<FoxBehindLeaderState>(kBehindLeaderState, owner));
    AddState(kAheadOfLeaderState, std::make_unique<FoxAheadOfLeaderState>(kAheadOfLeaderState, owner));
    AddScriptedMoveState(kFoxScriptedMoveState);
}

void FoxCompanionAI::Awake() {
    // The states read the fox controller: it is cast before the companion builds them.
    const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>();
    // With another kind of controller the cast gives an empty Ref, and the steps that need a fox
    // controller are skipped.
    foxController = c ? Ref<FoxAnimController>(dynamic_cast<FoxAnimController*>(c.get())) : Ref<FoxAnimController>();
    companionKind = 2;
    calmTimer = GameTimer();
    activeTimer = GameTimer();
    CompanionAI::Awake();
    // Active from the start, without the activation's side effects.
    BaseAI::set_IsActive(true);
}

std::vector<std::string> FoxCompanionAI::GetStateNames() const {
    std::vector<std::string> names = CompanionAI::GetStateNames();
    // Cuts or pads the list to kHuntState entries, so that Hunt lands at index kHuntState. The
    // names after it must keep the order of the ids used in BuildStates.
    names.resize(kHuntState);
    for (const char* own : {"Hunt", "BehindLeader", "AheadOfLeader", "ScriptedMove"}) names.emplace_back(own);
    return names;
}

void FoxCompanionAI::set_IsActive(bool active) {
    CompanionAI::set_IsActive(active);
    // Asks for the resulting state instead of using the argument, since the base decides what
    // takes effect. An inactive fox must not go on looking at its last point.
    if (!get_IsActive() && foxController) foxController->set_TargetPosition(Vector3::zero);
}

Vector3 FoxCompanionAI::GetFacingDirection() const {
    // With the motor overridden the side comes from the controller's sign, not from the transform:
    // a sign of -1 gives (-1, 0, 0).
    if (foxController && foxController->get_IsMotorOverridden()) return Vector3(foxController->GetFacingSign(), 0.0f, 0.0f);
    return transform()->forward();
}

// Moves the subscriptions to the present leader, or just drops them when on is false. The old ones
// go first, so repeated calls do not make a handler run twice.
void FoxCompanionAI::ListenToGirl(bool on) {
    // The girl who was subscribed to is remembered, because LeaderObject may have changed since.
    // Each removal binds the same method as the matching subscription below.
    if (listenedGirl_) {
        listenedGirl_->Unsubscribe(&CharacterAnimBase::ActionLayerInterrupted, CharacterAnimHandler09::Bind(this, &FoxCompanionAI::OnLeaderCalled));
        listenedGirl_->SharedState32Changed -= GirlStateEventHandler::Bind(this, &FoxCompanionAI::OnGirlCue);
        listenedGirl_->SharedState29Exited -= GirlStateEventHandler::Bind(this, &FoxCompanionAI::OnGirlCueEnded);
    }
    listenedGirl_.reset();
    if (!on || !LeaderObject) return;
    const Ref<GirlAnimController> girl = LeaderObject->GetComponent<GirlAnimController>();
    // A leader who is not the girl is not listened to, and listenedGirl_ stays empty.
    if (!girl) return;
    girl->Subscribe(&CharacterAnimBase::ActionLayerInterrupted, CharacterAnimHandler09::Bind(this, &FoxCompanionAI::OnLeaderCalled));
    girl->SharedState32Changed += GirlStateEventHandler::Bind(this, &FoxCompanionAI::OnGirlCue);
    girl->SharedState29Exited += GirlStateEventHandler::Bind(this, &FoxCompanionAI::OnGirlCueEnded);
    listenedGirl_ = girl;
}

void FoxCompanionAI::AcquireLeader() {
    // The girl is preferred as leader, but if there is none the present LeaderObject is kept.
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl)) LeaderObject = girl;
    // Needs LeaderObject, so it comes after the lookup. Update may call this method repeatedly
    // while the leader is incomplete, which ListenToGirl allows for.
    ListenToGirl(true);
    CompanionAI::AcquireLeader();
}

void FoxCompanionAI::OnDestroy() {
    // The handlers are bound to this object, so they must be removed before it goes, or the girl's
    // next event would call into a dead fox.
    ListenToGirl(false);
    CompanionAI::OnDestroy();
}

bool FoxCompanionAI::IsWithinTolerance(float dx, float dy) const {
    if (CompanionAI::IsWithinTolerance(dx, dy)) return true;
    // While following, the last leg also counts as done once the leader is nearer than
    // nearLeaderDistance along x, even if the goal itself is still farther off.
    return get_FollowEnabled() && IsOnFinalLeg() && LeaderObject && GetLeaderDistanceX() < nearLeaderDistance;
}

void FoxCompanionAI::OnHoldingChanged(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    const Ref<FoxCompanionAI> alive(this);
    CompanionAI::OnHoldingChanged(sender, args);
    // The base call may destroy the fox, so that is tested first. Events from characters other
    // than the leader, and those with Flag set, change nothing here.
    if (!alive || args == nullptr || !leaderController || leaderController.get() != sender || args->Flag) return;
    // Picking something up sends the fox behind the leader if it is following or has a point
    // target. Letting go undoes this just while the fox is still in that state, so a hunt or a
    // scripted move is not interrupted.
    if (args->Active && (get_FollowEnabled() || HasPointTarget())) {
        ChangeState(kBehindLeaderState);
    } else if (!args->Active && IsInState(kBehindLeaderState)) {
        if (foxController) CompanionAI::SetBoolIfDeclared(foxController, kBehindLeaderBool, false);
        ResumeDefaultState();
    }
}

bool FoxCompanionAI::IsLeaderHoldingItem() const {
    // Both are needed: the holding flag and an object that still exists.
    return leaderController && leaderController->get_IsHoldingObject() && leaderController->get_HeldObject();
}

bool FoxCompanionAI::get_ControllerFlagA() const { return foxController && foxController->get_FlagA(); }

// Moves at once but also records the move, so that ResumeMoveFor can start it again after an
// interruption.
void FoxCompanionAI::MoveToFor(const Ref<GameObject>& object, const Vector3& position) {
    PrepareMoveFor(object, position);
    MoveTo(false, position);
}

void FoxCompanionAI::PrepareMoveFor(const Ref<GameObject>& object, const Vector3& position) {
    pendingMoveObject = object;
    pendingMovePosition = position;
}

void FoxCompanionAI::ResumeMoveFor(const Ref<GameObject>& object) {
    const Vector3& p = pendingMovePosition;
    const bool none = p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
    // Resumes just for the object the move was recorded for, and a recorded position of zero
    // counts as no move. The record is kept, so another call for the same object starts the move
    // again.
    if (object.SameHandle(pendingMoveObject) && !none) MoveTo(true, p);
}

void FoxCompanionAI::OnPlatformVolumeEntered(Ref<GameObject> sender, GameEventArgs* /*args*/) {
    // The event reports whichever object entered, so the fox reacts to its own entry alone.
    if (!sender || !sender.SameHandle(gameObject())) return;
    // Begins the cycle of calm and active phases that Update continues. The length is varied
    // around calmPhaseTime, so it is not the same on each entry.
    calmDuration = GeometryMath::Vary(calmPhaseTime, phaseVariation);
    calmTimer.Start();
}

void FoxCompanionAI::OnLeaderCalled(CharacterAnimBase* sender, GameEventArgs* /*args*/) {
    if (!leaderController || leaderController.get() != sender) return;
    ChangeState(kAheadOfLeaderState);
}

void FoxCompanionAI::OnLeaderCue(CharacterAnimBase* sender, bool flag) {
    if (!leaderController || leaderController.get() != sender || !foxController) return;
    CompanionAI::SetBoolIfDeclared(foxController, kCueBool, flag);
    // The look target is set for both values of the flag; the flag itself decides just the
    // animator bool.
    foxController->set_TargetObject(leaderController->transform());
}

void FoxCompanionAI::OnLeaderCueEnded(CharacterAnimBase* sender) {
    if (!leaderController || leaderController.get() != sender) return;
    // Limited to the state that the call started, so a cue that ends later does not pull the fox
    // out of another state.
    if (IsInState(kAheadOfLeaderState)) ResumeDefaultState();
}

void FoxCompanionAI::OnGirlCue(GirlAnimController* sender, GameEventArgs* args) {
    const auto* cue = dynamic_cast<BehaviorEventArgs*>(args);
    // Arguments that are missing or of another type count as an inactive cue.
    OnLeaderCue(sender, cue != nullptr && cue->Active);
}

void FoxCompanionAI::OnGirlCueEnded(GirlAnimController* sender, GameEventArgs* /*args*/) { OnLeaderCueEnded(sender); }

void FoxCompanionAI::SetCarried(bool value) {
    isCarried = value;
    const Ref<LookAtController> look = GetComponent<LookAtController>();
    if (!look) return;
    if (value) {
        // The previous link is kept here for the way back. Calls should alternate, because a
        // second call with true would save the girl's link over the earlier one.
        savedLookTarget = look->get_PathLink();
        look->set_PathLink(CharacterLookup::GetCharacterComponent<BezierPathLink>(CharacterId::Girl));
    } else {
        look->set_PathLink(savedLookTarget);
    }
}

void FoxCompanionAI::EndCarry() {
    // Works from the girl's side by ending her lift; isCarried is not touched here.
    if (const Ref<LiftCarryBehavior> carry = CharacterLookup::GetCharacterComponent<LiftCarryBehavior>(CharacterId::Girl))
        carry->ReleaseNow();
}

bool FoxCompanionAI::FindPrey() {
    AIRegistry* registry = AIRegistry::Instance();
    if (registry == nullptr) return false;
    // Prey that still exists is kept even if it has left the range or a nearer one appeared, so
    // the fox does not switch targets during a chase.
    if (prey) return true;
    float best = 1000.0f;
    const float x = transform()->position().x;
    // A snapshot: the registry may grow while the spawners are walked.
    const std::vector<Ref<AISpawner>> spawners = registry->get_Spawners();
    for (const Ref<AISpawner>& spawner : spawners) {
        if (!spawner || !spawner->get_HasSpawned()) continue;
        for (const Ref<GameObject>& object : spawner->get_Spawned()) {
            if (!object) continue;
            const float d = std::fabs(object->transform()->position().x - x);
            // Just the distance along x counts. With a preyRange of 8 and objects at 9, 6 and 5,
            // the first is out of range, 6 is taken and 5 replaces it. On equal distances the
            // earlier one stays. The starting value of best caps the reach below 1000, whatever
            // preyRange says.
            if (d < best && d <= preyRange) {
                prey = object;
                best = d;
            }
        }
    }
    return static_cast<bool>(prey);
}

void FoxCompanionAI::KillPrey() {
    if (!prey) return;
    const Ref<Health> health = prey->GetComponent<Health>();
    if (!health) return;
    // Keeps its own hold on the target, since the damage or the event below may change the prey
    // member.
    const Ref<GameObject> target = prey;
    const Ref<FoxCompanionAI> alive(this);
    health->Damage(preyDamage);
    // The damage may already have removed the prey and its Health. Prey that survives stays the
    // target, so a later strike can hit it again.
    if (!health || !health->IsDead()) return;
    // Raised before the destruction, so that listeners run first. The sender is empty if the fox
    // itself did not outlive the blow.
    EventManager::Raise(GameEventId::FoxPreyKilled, alive ? gameObject() : Ref<GameObject>(), &SharedArgs());
    if (target) Object::Destroy(target);
}

float FoxCompanionAI::ComputeCatchUp(float start, float full) const {
    if (!LeaderObject) return 0.0f;
    const Vector3 own = transform()->position();
    const Vector3 toLeader = LeaderObject->transform()->position() - own;
    const float d = std::fabs(toLeader.x);
    // Rises evenly from start to full: with 3 and 7, a distance of 5 gives 0.5 and 7 gives 1. It
    // goes on past 1 beyond full, as no cap is applied here. Equal bounds are excluded because
    // they would divide by zero.
    if (Vector3::Dot(transform()->forward(), toLeader.normalized()) < 0.0f && d > start && full != start)
        return (d - start) / (full - start);
    return 0.0f;
}

void FoxCompanionAI::SetCatchUp(float start, float full) {
    if (foxController) foxController->SmoothSpeedParameter(ComputeCatchUp(start, full));
}

Vector3 FoxCompanionAI::GetLeaderFocusPoint() const {
    if (!LeaderObject) return Vector3::zero;
    const Vector3 focus = leaderController ? leaderController->GetFocusPointPosition() : Vector3::zero;
    const bool none = focus.x == 0.0f && focus.y == 0.0f && focus.z == 0.0f;
    // A focus point of zero stands for none, and the leader's position is used instead. Without a
    // leader the result is zero, which callers read as no point.
    return none ? LeaderObject->transform()->position() : focus;
}

bool FoxCompanionAI::ShouldTrackLeader() const {
    if (!foxController) return false;
    FoxAnimController& c = *foxController;
    // One of these three conditions is enough to let the fox look; a running traversal rules it
    // out below in any case.
    if (!c.IsInLocomotionState() && !c.get_FlagA() && !c.IsInStateH1()) return false;
    if (c.HasCurrentTraversal() || !LeaderObject) return false;
    if (Vector3::Distance(transform()->position(), LeaderObject->transform()->position()) > trackDistance) return false;
    const float m = c.get_FlagD() ? trackMargin * 0.5f : trackMargin;
    const float focusX = GetLeaderFocusPoint().x;
    const float frontX = c.GetFrontProbePoint().x;
    // The focus must lie in front of the fox's front probe by more than the margin. Facing right
    // with the probe at x 4 and a margin of 1, it must be past 5; with the halved margin, past
    // 4.5.
    return c.IsFacingRight() ? focusX > frontX + m : focusX < frontX - m;
}

void FoxCompanionAI::Update() {
    const Ref<FoxCompanionAI> alive(this);
    if (!LeaderObject || !leaderController) AcquireLeader();
    // Worked out after AcquireLeader, so a leader found in this frame already counts.
    const bool leading = static_cast<bool>(LeaderObject) && get_IsActive();
    if (foxController) {
        if (leading && foxController->get_FlagA()) SetCatchUp(catchUpStart, catchUpFull);
        else foxController->SmoothSpeedParameter(0.0f);
        // On a traversal the calm and active phases take turns, each starting the other with a
        // newly varied length. These calls come after the one above, so the phase has the last
        // word on the speed for this frame.
        if (leading && foxController->HasCurrentTraversal()) {
            if (calmTimer.HasElapsed(calmDuration)) {
                calmTimer.Stop();
                activeTimer.Start();
                activeDuration = GeometryMath::Vary(activePhaseTime, phaseVariation);
            } else if (activeTimer.HasElapsed(activeDuration)) {
                activeTimer.Stop();
                calmTimer.Start();
                calmDuration = GeometryMath::Vary(calmPhaseTime, phaseVariation);
            }
            // The calm phase asks for no extra speed, while the active one uses the traversal's
            // own bounds. With neither timer running, the value set above stands.
            if (calmTimer.IsRunning()) foxController->SmoothSpeedParameter(0.0f);
            else if (activeTimer.IsRunning()) SetCatchUp(traversalCatchUpStart, traversalCatchUpFull);
        }
    }
    // The leader search and the controller calls may have destroyed the fox, so this comes before
    // the next use of a member.
    if (!alive) return;
    if (!get_IsActive()) {
        // The bool is cleared on each inactive frame, and the return skips the base update, so the
        // states do not run from here.
        if (foxController) CompanionAI::SetBoolIfDeclared(foxController, kCompanionActiveBool, false);
        return;
    }
    // Zero tells the controller there is no point to look at. It is set before the base update, so
    // the states run with this frame's value.
    if (foxController) foxController->set_TargetPosition(ShouldTrackLeader() ? GetLeaderFocusPoint() : Vector3::zero);
    CompanionAI::Update();
}

}  // namespace game
