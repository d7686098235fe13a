/*
 * Drives a companion that stays near the girl, turns and looks towards her, glances at her while
 * inactive and reacts to thrown objects that come close. Awake registers one state object per
 * behaviour; the states choose a target point and pass it through KeepNearLeader, MoveBlock or
 * MoveToward, then most push the result out with UpdateMoveInput. The girl's controller events
 * reach the AI through handlers that AcquireLeader attaches and Unbind detaches, and these start
 * timers, set animation bools or change state. Update ties it together: leader first, then the
 * delayed turn, thrown objects and look, and last either the companion update or the idle glance.
 */
#include "game/ai/companion/GirlVariantCompanionAI.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"
#include "game/input/WorldEventArgs.h"
#include "game/level/wind/WindManager.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

namespace {

// The variant controller's settings the AI reads: her spare tuning values.
float ExtraTolerance(const GirlVariantAnimController& c) { return c.tuningB; }
float BehindDistance(const GirlVariantAnimController& c) { return c.aiTuningA; }
float BehindHeight(const GirlVariantAnimController& c) { return c.aiTuningB; }

// A missing controller or input provider counts as not AI controlled, so the waiting bool is set
// only when an AI is positively found.
bool IsAIControlled(const Ref<CharacterAnimBase>& c) {
    IPlayableCharacter* input = c ? c->get_InputProvider() : nullptr;
    return input != nullptr && input->IsAIControlled();
}

// The variant's own states: each holds its AI and her controller.
class VariantState : public CompanionAIState {
public:
    // The AI is looked up once, here, and stays empty without an owner or component; that is why
    // each state tests Variant before using it.
    VariantState(int id, const Ref<GameObject>& owner)
        : CompanionAIState(id, owner),
          Variant(owner ? owner->GetComponent<GirlVariantCompanionAI>() : Ref<GirlVariantCompanionAI>()) {}

    Ref<GirlVariantCompanionAI> Variant;
};

// Keeps beside the girl at the follow distance.
class GirlVariantFollowState : public VariantState {
public:
    using VariantState::VariantState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Variant) Variant->StopMoving();
    }
    // The move input is refreshed even when she has just been told to stop, so that the stop takes
    // effect in the same frame instead of leaving the last input standing.
    void Update() override {
        if (!Variant) return;
        const Ref<GameObject> leader = Variant->get_LeaderObject();
        if (!leader) {
            Variant->StopMoving();
            Variant->UpdateMoveInput();
            return;
        }
        const float a = Variant->GetFollowDistance();
        // The side factor picks which side of the girl to stand on: with a follow distance of 2
        // and a side of -1, a girl at x 10 gives a target at x 8, raised by targetLift.
        const Vector3 t = leader->transform()->position() + Vector3(a * Variant->GetSideOfLeader(), Variant->targetLift, 0.0f);
        if (!Variant->ShouldFollowLeader()) Variant->StopMoving();
        else Variant->KeepNearLeader(t, a);
        // The handle is tested again because it can become empty during the calls above.
        if (Variant) Variant->UpdateMoveInput();
    }
};

// Stands still; the waiting bool mirrors whether an AI drives her.
class GirlVariantWaitAnimState : public VariantState {
public:
    using VariantState::VariantState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Controller) Controller->SetBool(CompanionAI::kWaitExitBool, false);
    }
    // The bool is written each frame, not just on entry, because control of her can pass between
    // an AI and another input while she waits. Exit clears it whatever it was.
    void Update() override {
        if (!Variant) return;
        Variant->StopMoving();
        if (Controller) Controller->SetBool(CompanionAI::kWaitingBool, IsAIControlled(Controller));
    }
    void Exit() override {
        AIState::Exit();
        if (Controller) Controller->SetBool(CompanionAI::kWaitingBool, false);
    }
};

// The directed move, locked while current.
class GirlVariantLockedState : public DirectedMoveState {
public:
    GirlVariantLockedState(int id, const Ref<GameObject>& owner)
        : DirectedMoveState(id, owner),
          Variant(owner ? owner->GetComponent<GirlVariantCompanionAI>() : Ref<GirlVariantCompanionAI>()) {}
    // The lock is taken after the base entry has run. Exit does not release it: ResumeDefaultState
    // does, before it changes state.
    void Enter(int previousId) override {
        DirectedMoveState::Enter(previousId);
        if (Variant) Variant->SetStateLocked(true);
    }
    // Replaces the directed move's own update: only the input is refreshed, and no new target is
    // chosen while the state is locked.
    void Update() override {
        if (Variant) Variant->UpdateMoveInput();
    }
    void Exit() override {
        AIState::Exit();
        if (Variant) Variant->set_Suspended(false);
    }

    Ref<GirlVariantCompanionAI> Variant;
};

// Moves to a point offset to one side of the girl, then waits for her to pass.
class GirlVariantOffsetState : public VariantState {
public:
    using VariantState::VariantState;
    // OffsetReached starts false, so the first update with a leader measures the distance afresh,
    // whatever an earlier use of this state left behind.
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Variant) return;
        Variant->SetSpeedScale(1.0f);
        Variant->SetOffsetActive(true);
        Variant->set_OffsetReached(false);
    }
    void Exit() override {
        AIState::Exit();
        if (Variant) Variant->SetOffsetActive(false);
    }
    // OffsetReached has two thresholds, so she does not start and stop around one distance. With
    // offsetDistance 2 she has arrived at 1.8 from the girl, and leaves again only when the girl
    // comes within offsetNearDistance or passes to her other side.
    void Update() override {
        if (!Variant) return;
        const Ref<GameObject> leader = Variant->get_LeaderObject();
        if (leader) {
            const float side = Variant->get_OffsetPositiveSide() ? 1.0f : -1.0f;
            const Vector3 l = leader->transform()->position();
            const float ownX = Variant->transform()->position().x;
            const Vector3 t = l + Vector3(side * Variant->offsetDistance, Variant->targetLift, 0.0f);
            const float w = std::fabs(ownX - l.x);
            if (Variant->get_OffsetReached()) {
                if (w < Variant->offsetNearDistance || (side > 0.0f && ownX < l.x) || (side < 0.0f && ownX > l.x))
                    Variant->set_OffsetReached(false);
            } else {
                Variant->set_OffsetReached(w >= Variant->offsetDistance * 0.9f);
            }
            // The flag just updated is used here, so losing the offset starts a move in the same
            // frame. She is sent only further outward, or when she has no waypoint. With the girl
            // at x 10, the positive side and offset 2, the target is 12: from 11.5 she moves, as
            // 12 exceeds 11.6.
            if (!Variant->get_OffsetReached() &&
                (Variant->get_Waypoint() == Vector3::zero || (side > 0.0f && t.x > ownX + 0.1f) ||
                 (side < 0.0f && t.x < ownX - 0.1f)))
                Variant->MoveBlock(t);
        }
        if (Variant) Variant->UpdateMoveInput();
    }
};

// Waits for the help target to be ready, then returns to the stored state.
class GirlVariantHelpWaitState : public VariantState {
public:
    using VariantState::VariantState;
    // The state she came from is remembered, so that ReturnToStoredState can take her back to it
    // when the help is over.
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Variant) Variant->set_ReturnState(previousId);
    }
    void Update() override {
        if (!Variant) return;
        Variant->StopMoving();
        // A help target that is gone or was never set ends the wait at once; otherwise she would
        // stand here with nothing to become ready.
        const Ref<CompanionHelpTrigger> help = Variant->get_HelpTarget();
        if (!help) {
            Variant->ReturnToStoredState();
            return;
        }
        if (help->animateHelp && Controller) Controller->SetBool(CompanionAI::kWaitingBool, IsAIControlled(Controller));
        if (help->get_Ready()) {
            // The target is cleared before the state change, so the state she returns to does not
            // find the finished help still set.
            Variant->SetHelpTarget(nullptr);
            Variant->ReturnToStoredState();
        }
    }
    void Exit() override {
        AIState::Exit();
        if (Controller) Controller->SetBool(CompanionAI::kWaitingBool, false);
    }
};

// Keeps a side point behind the girl's movement direction.
class GirlVariantSidePointState : public VariantState {
public:
    using VariantState::VariantState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (Variant) Variant->StopMoving();
    }
    void Update() override {
        if (!Variant) return;
        const Ref<CharacterAnimBase> leaderController = Variant->LeaderController();
        const Ref<GameObject> leader = Variant->get_LeaderObject();
        if (leader) {
            // The offset is opposite to the girl's horizontal movement: moving at x velocity 3
            // with sideOffset 1.5, she puts the point 1.5 to the left of herself. Without a
            // controller a velocity of 0 is used.
            const float s = Mathf::Sign(leaderController ? leaderController->GetBodyVelocity().x : 0.0f);
            const Vector3 t = leader->transform()->position() + Vector3(-Variant->sideOffset * s, Variant->targetLift, 0.0f);
            Variant->KeepNearLeader(t, Variant->sideOffset);
        }
        if (Variant) Variant->UpdateMoveInput();
    }
};

// Goes behind the girl; arriving tells both and resumes the default state.
class GirlVariantBehindLeaderState : public VariantState {
public:
    using VariantState::VariantState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Variant) return;
        Variant->SetSpeedScale(1.0f);
        const Ref<GirlVariantAnimController> variant = Variant->get_VariantController();
        const Ref<CharacterAnimBase> leader = Variant->LeaderController();
        // An object already linked is left alone, and only a leader that really is a
        // GirlAnimController is linked.
        if (variant && !variant->get_LinkedObject() && leader && leader.As<GirlAnimController>())
            variant->set_LinkedObject(leader->gameObject());
    }
    // The point is worked out each frame from the girl's current position and forward axis, so it
    // follows her as she moves or turns. With her at x 10, forward along +x and a distance of 0.8,
    // it lies at x 9.2 plus the height.
    void Update() override {
        if (!Variant) return;
        const Ref<GirlVariantAnimController> variant = Variant->get_VariantController();
        const Ref<GameObject> leader = Variant->get_LeaderObject();
        if (variant && leader) {
            const Ref<Transform> l = leader->transform();
            Variant->MoveToward(l->position() - l->forward() * BehindDistance(*variant) +
                                Vector3(0.0f, BehindHeight(*variant), 0.0f));
        }
        if (Variant) Variant->UpdateMoveInput();
    }
    // The arrived flag goes only to the base call. A move that ends without arriving sets the same
    // bools and returns to following, so a failed approach does not hold her in this state.
    // Resuming comes last because it leaves the state.
    void OnMoveEnded(bool arrived) override {
        AIState::OnMoveEnded(arrived);
        if (!Variant) return;
        if (const Ref<GirlVariantAnimController> variant = Variant->get_VariantController())
            variant->SetBool(GirlVariantCompanionAI::kArrivedBool, true);
        if (const Ref<CharacterAnimBase> leader = Variant->LeaderController())
            leader->SetBool(GirlVariantCompanionAI::kArrivedBool, true);
        if (Variant) Variant->ResumeDefaultState();
    }
};

}  // namespace

void GirlVariantCompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetLift", targetLift);
    r.Field("standStep", standStep);
    r.Field("standRadius", standRadius);
    r.Field("hurryDistance", hurryDistance);
    r.Field("responseTime", responseTime);
    r.Field("turnDelay", turnDelay);
    r.Field("viewAngle", viewAngle);
    r.Field("lookBlendTime", lookBlendTime);
    r.Field("glanceInterval", glanceInterval);
    r.Field("glanceIntervalVariation", glanceIntervalVariation);
    r.Field("glanceTime", glanceTime);
    r.Field("glanceTimeVariation", glanceTimeVariation);
    r.Field("lookBlendCurve", lookBlendCurve);
    r.Field("glanceCurve", glanceCurve);
    r.Field("windLimit", windLimit);
    r.Field("sideOffset", sideOffset);
    r.Field("backtrackDistance", backtrackDistance);
    r.Field("reactRadius", reactRadius);
    r.Field("reactCurve", reactCurve);
}

// Awake adds eight states, in the order of this list; Route and Idle are the two names for which
// it adds none.
std::vector<std::string> GirlVariantCompanionAI::GetStateNames() const {
    return {"Follow", "WaitAnim", "Locked", "Route", "Idle", "Offset", "HelpWait", "SidePoint", "BehindLeader",
            "ScriptedMove"};
}

// The timers are replaced by fresh ones after the base start, so a look blend or cue that began
// earlier does not carry over into play.
void GirlVariantCompanionAI::Start() {
    CompanionAI::Start();
    turnTimer = GameTimer();
    responseTimer = GameTimer();
    lookBlendTimer = GameTimer();
    glanceTimer = GameTimer();
    glanceIntervalTimer = GameTimer();
}

void GirlVariantCompanionAI::Awake() {
    // The companion awake, without the companion's state set: hers is her own.
    CompanionAI::Awake();
    // The base setter is called directly because this class's own set_IsActive would also start
    // the look blend.
    BaseAI::set_IsActive(true);
    variantController = GetComponent<GirlVariantAnimController>();
    // Without the variant controller nothing below happens: no states are registered and no event
    // is subscribed. Later methods therefore test variantController themselves.
    if (!variantController) return;
    variantController->set_enabled(true);
    variantController->Ground().SetPlatformAttachDisabled(true);
    turnPending = false;
    trackedObjects.clear();
    // The angle is turned from degrees to a tangent once: 30 degrees gives about 0.577. Changing
    // viewAngle afterwards has no effect on the look until this is computed again.
    lookTangent = std::tan(viewAngle * 0.017453292f);
    const Ref<GameObject> owner = gameObject();
    AddState(kFollowState, std::make_unique<GirlVariantFollowState>(kFollowState, owner));
    AddState(kWaitAnimState, std::make_unique<GirlVariantWaitAnimState>(kWaitAnimState, owner));
    AddState(kLockedState, std::make_unique<GirlVariantLockedState>(kLockedState, owner));
    AddState(kOffsetState, std::make_unique<GirlVariantOffsetState>(kOffsetState, owner));
    AddState(kHelpWaitState, std::make_unique<GirlVariantHelpWaitState>(kHelpWaitState, owner));
    AddState(kSidePointState, std::make_unique<GirlVariantSidePointState>(kSidePointState, owner));
    AddState(kBehindLeaderState, std::make_unique<GirlVariantBehindLeaderState>(kBehindLeaderState, owner));
    AddState(kScriptedMoveState, std::make_unique<CompanionScriptedMoveState>(kScriptedMoveState, owner));
    // The first state is entered only after all of them have been added.
    ChangeState(kFollowState);
    // The handler holds a Ref and tests it, so a notice that arrives after she is gone is ignored.
    const Ref<GirlVariantCompanionAI> self(this);
    events_.Subscribe({{GameEventId::WorldNotice,
                        GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                            if (self) self->OnObjectEvent(id, sender, args);
                        })}});
}

// The event and leader handlers go before the base teardown, so that neither source can call into
// an AI that is being destroyed.
void GirlVariantCompanionAI::OnDestroy() {
    events_.Unsubscribe();
    Unbind();
    CompanionAI::OnDestroy();
}

// Must mirror the three subscriptions in AcquireLeader; one added there and not removed here would
// stay bound to this object. It does nothing when no leader is bound, so it can be called
// repeatedly.
void GirlVariantCompanionAI::Unbind() {
    if (!boundLeader_) return;
    boundLeader_->Unsubscribe(&CharacterAnimBase::ActionLayerInterrupted, CharacterAnimHandler09::Bind(this, &GirlVariantCompanionAI::OnLeaderCalled));
    if (const Ref<GirlAnimController> girl = boundLeader_.As<GirlAnimController>()) {
        girl->SharedState33Entered -= GirlStateEventHandler::Bind(this, &GirlVariantCompanionAI::OnLeaderCue);
        girl->SharedState34Current -= GirlStateEventHandler::Bind(this, &GirlVariantCompanionAI::OnLeaderSummons);
    }
    boundLeader_ = nullptr;
}

// Old handlers are removed first, so acquiring again does not make one event arrive twice. If the
// girl is not found, LeaderObject stays empty and Update tries again on the next frame.
// LeaderObject is set before the base call, which can then rely on it.
void GirlVariantCompanionAI::AcquireLeader() {
    Unbind();
    LeaderObject = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    if (LeaderObject)
        if (const Ref<GirlAnimController> girl = LeaderObject->GetComponent<GirlAnimController>()) {
            girl->SharedState33Entered += GirlStateEventHandler::Bind(this, &GirlVariantCompanionAI::OnLeaderCue);
            girl->Subscribe(&CharacterAnimBase::ActionLayerInterrupted, CharacterAnimHandler09::Bind(this, &GirlVariantCompanionAI::OnLeaderCalled));
            girl->SharedState34Current += GirlStateEventHandler::Bind(this, &GirlVariantCompanionAI::OnLeaderSummons);
            boundLeader_ = girl;
        }
    CompanionAI::AcquireLeader();
}

Ref<CharacterAnimBase> GirlVariantCompanionAI::LeaderController() const { return get_OtherCharacter(); }

// The blend timer starts on every call, even if the value is unchanged; UpdateActiveLook reads it
// to ease the look in.
void GirlVariantCompanionAI::set_IsActive(bool active) {
    CompanionAI::set_IsActive(active);
    lookBlendTimer.Start();
}

float GirlVariantCompanionAI::GetXTolerance() const {
    const float base = CompanionAI::GetXTolerance();
    if (variantController && variantController->IsLocomotionFree()) return base + ExtraTolerance(*variantController);
    return base;
}

// The requested state is ignored: she is always put into the waiting state and locked there. The
// lock follows the change, the reverse of ResumeDefaultState, which unlocks first.
void GirlVariantCompanionAI::ForceState(int /*stateId*/) {
    if (!variantController) return;
    ChangeState(kWaitAnimState);
    SetStateLocked(true);
}

void GirlVariantCompanionAI::ResumeDefaultState() {
    if (!variantController) return;
    SetStateLocked(false);
    ChangeState(kFollowState);
}

// Events from anyone but the bound leader are dropped. Without variant flags a call only cancels
// an approach from behind; with them it sets the called bool and leaves the state alone.
void GirlVariantCompanionAI::OnLeaderCalled(CharacterAnimBase* sender, GameEventArgs*) {
    if (!variantController || sender == nullptr || !boundLeader_ || sender != boundLeader_.get()) return;
    if (!variantController->get_VariantFlags()) {
        if (IsInState(kBehindLeaderState)) ResumeDefaultState();
    } else {
        variantController->SetBool(kCalledBool, true);
    }
}

// Only starts the delay. Update calls TurnToLeader once turnDelay has passed.
void GirlVariantCompanionAI::OnLeaderCue(GirlAnimController* sender, GameEventArgs*) {
    if (sender == nullptr || !boundLeader_ || sender != boundLeader_.get()) return;
    turnTimer.Start();
}

void GirlVariantCompanionAI::OnLeaderSummons(GirlAnimController* sender, GameEventArgs*) {
    if (sender == nullptr || !boundLeader_ || sender != boundLeader_.get()) return;
    ChangeState(kBehindLeaderState);
}

// Applies only while she is active and following, at a side point or at an offset, and not in a
// companion wait. The running timer makes ShouldHurry answer false, so MoveBlock does not begin a
// new response each frame; Update ends it after responseTime.
void GirlVariantCompanionAI::BeginResponse() {
    if (!get_IsActive() || !variantController) return;
    if (!(get_FollowEnabled() || IsInState(kSidePointState) || IsInState(kOffsetState))) return;
    if (get_CompanionWaitBool()) return;
    variantController->set_AwaitingResponse(true);
    responseTimer.Start();
}

void GirlVariantCompanionAI::EndResponse() {
    if (!get_IsActive() || !variantController) return;
    variantController->set_AwaitingResponse(false);
}

// Without a leader AI the answer is no. At a side point the test is horizontal: with sideOffset
// 1.5 and a reference of 10, the leader has moved at x 11.6 but not at 11.5. In other states the
// leader AI judges for itself.
bool GirlVariantCompanionAI::LeaderHasMoved() const {
    const Ref<CompanionAI> leader = get_LeaderAI();
    if (!leader) return false;
    if (IsInState(kSidePointState)) {
        // Moved off its reference by more than the side offset.
        return std::fabs(leader->transform()->position().x - leader->get_ReferenceX()) > sideOffset;
    }
    return leader->HasLeftReferencePosition();
}

void GirlVariantCompanionAI::MoveToPoint(const Vector3& position) {
    SetRouteQueryAllowed(true);
    MoveToward(position);
}

void GirlVariantCompanionAI::TurnToLeader() {
    if (!variantController) return;
    const Ref<CharacterAnimBase> leader = LeaderController();
    variantController->SetBool(kTurnBool, true);
    turnPending = true;
    if (!leader) return;
    Vector3 d = leader->GetFocusPointPosition() - variantController->GetMotorPosition();
    d.z = 0.0f;
    d = d.normalized();
    const bool leaderRight = leader->transform()->position().x > variantController->transform()->position().x;
    // Gives the direction perpendicular to the line to the girl's focus point, upward for either
    // side. A girl straight to the right, (1,0,0) crossed with (0,0,-1), gives (0,1,0); straight
    // to the left, (-1,0,0) crossed with (0,0,1), gives (0,1,0) too. Without the sign switch one
    // side would point down.
    turnDirection = Vector3::Cross(d, Vector3(0.0f, 0.0f, leaderRight ? -1.0f : 1.0f));
}

// Returns the first unobstructed place among the point, then below, left, above and right of it.
// With p at (3,1) and a step of 0.5 these are (3,1), (3,0.5), (2.5,1), (3,1.5) and (3.5,1). If all
// are blocked it falls back to the girl's motor position, unchecked, or to zero without a leader,
// which KeepNearLeader takes as no place.
Vector3 GirlVariantCompanionAI::FindStandPoint(const Vector3& p) const {
    const int mask = PhysicsLayerMasks::get_GroundCheckMask();
    const auto free = [&](const Vector3& c) { return !Physics::CheckSphere(c, standRadius, mask); };
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 right(1.0f, 0.0f, 0.0f);
    for (const Vector3& c : {p, p - up * standStep, p - right * standStep, p + up * standStep, p + right * standStep})
        if (free(c)) return c;
    const Ref<CharacterAnimBase> leader = LeaderController();
    return leader ? leader->GetMotorPosition() : Vector3::zero;
}

// True only beyond hurryDistance and with the target in front of her. Squared lengths avoid a
// root: at a distance of 3, an offset of exactly 3 gives 9 against 9 and does not count. A target
// straight to the side has a dot product of 0 and does not count either.
bool GirlVariantCompanionAI::ShouldHurry(const Vector3& target) const {
    if (!variantController || variantController->get_HurryBlocked() || responseTimer.IsRunning()) return false;
    const Vector3 motor = variantController->GetMotorPosition();
    if ((target - motor).sqrMagnitude() <= hurryDistance * hurryDistance) return false;
    return Vector3::Dot(variantController->GetFacing(), (target - motor).normalized()) > 0.0f;
}

// Nearness is measured to the girl, not to the target t, and both axes must fit: with reach 2 and
// lift 0.5, being 1.5 away and 0.8 above still moves her. Without a leader her own position stands
// in, so both differences are 0 and she stops.
void GirlVariantCompanionAI::KeepNearLeader(const Vector3& t, float reach) {
    const Vector3 own = transform()->position();
    const Vector3 l = LeaderObject ? LeaderObject->transform()->position() : own;
    if (std::fabs(own.x - l.x) <= reach && std::fabs(own.y - l.y) <= targetLift) {
        StopMoving();
        return;
    }
    const Vector3 s = FindStandPoint(t);
    if (s == Vector3::zero) StopMoving();
    else MoveBlock(s);
}

void GirlVariantCompanionAI::MoveBlock(const Vector3& t) {
    // The candidates are refreshed for the new target before the move uses them, and the request
    // is cleared so that one request costs one refresh.
    if (get_CandidateRefreshRequested()) {
        RefreshNodeCandidates(t);
        set_CandidateRefreshRequested(false);
    }
    MoveToward(t);
    if (ShouldHurry(t)) BeginResponse();
}

// Strong wind in either direction turns the look off. The weight is stored even when no look can
// be applied, and the zero tangent is refused because it divides the depth offset below.
void GirlVariantCompanionAI::SetLookWeight(float w) {
    lookWeight = std::fabs(WindManager::get_GlobalWindScalar()) > windLimit ? 0.0f : w;
    if (!variantController) return;
    const Ref<CharacterAnimBase> leader = LeaderController();
    if (!leader || lookTangent == 0.0f) return;
    // The look point lies back in depth, so that the line of sight stays within the cone of the
    // screen plane.
    Vector3 point = leader->GetFocusPointPosition();
    const float head = variantController->GetFocusPointPosition().y;
    // The greater the height difference, the further the point is moved in depth: 0.5 of height
    // with a tangent of 0.5 moves it by 1.
    point.z -= std::fabs(head - point.y) / lookTangent;
    variantController->UpdateLookAt(point.x, point.y, point.z, lookWeight);
}

void GirlVariantCompanionAI::UpdateActiveLook() {
    if (!variantController) return;
    // A pending request or target point cancels the blend and any glance, and this method then
    // leaves UpdateLookAt uncalled.
    if (get_PendingRequest() || variantController->get_HasTargetPoint()) {
        lookBlendTimer.Stop();
        glanceTimer.Stop();
        glanceIntervalTimer.Start();
        lookWeight = 0.0f;
        return;
    }
    if (variantController->get_IsParameterDriven() || !variantController->IsLocomotionFree()) {
        SetLookWeight(0.0f);
        return;
    }
    if (!get_IsActive() && !lookBlendTimer.IsRunning()) {
        SetLookWeight(0.0f);
        return;
    }
    if (!LeaderController() || lookTangent == 0.0f) {
        SetLookWeight(0.0f);
        return;
    }
    float w = 1.0f;
    if (lookBlendTimer.IsRunning()) {
        const float b = lookBlendCurve.Evaluate(lookBlendTimer.Ratio(lookBlendTime));
        w = get_IsActive() ? b : 1.0f - b;
        // The curve is read before the timer stops, so the last blend frame still uses it; from
        // the next frame an active AI gets the full weight of 1.
        if (lookBlendTimer.HasElapsed(lookBlendTime)) lookBlendTimer.Stop();
    }
    SetLookWeight(w);
}

// Alternates a pause and a glance, each with a newly varied length. A glance follows glanceCurve,
// and when it ends the next pause starts in the same frame. Outside a glance, or when something
// else governs her, the weight is 0.
void GirlVariantCompanionAI::UpdateIdleGlance() {
    if (!variantController) return;
    if (get_PendingRequest() || variantController->get_IsParameterDriven() || variantController->get_HasTargetPoint() ||
        !variantController->IsLocomotionFree()) {
        SetLookWeight(0.0f);
        return;
    }
    if (lookBlendTimer.IsRunning()) {
        SetLookWeight(0.0f);
        return;
    }
    const auto nextInterval = [&] {
        currentGlanceInterval = GeometryMath::Vary(glanceInterval, glanceIntervalVariation);
        glanceIntervalTimer.Start();
    };
    // Neither timer runs on the first call, so the cycle is started here.
    if (!glanceIntervalTimer.IsRunning() && !glanceTimer.IsRunning()) nextInterval();
    if (glanceIntervalTimer.HasElapsed(currentGlanceInterval)) {
        glanceIntervalTimer.Stop();
        currentGlanceTime = GeometryMath::Vary(glanceTime, glanceTimeVariation);
        glanceTimer.Start();
    }
    if (!glanceTimer.IsRunning()) {
        SetLookWeight(0.0f);
        return;
    }
    const float w = glanceCurve.Evaluate(glanceTimer.Ratio(currentGlanceTime));
    if (glanceTimer.HasElapsed(currentGlanceTime)) {
        glanceTimer.Stop();
        nextInterval();
    }
    SetLookWeight(w);
}

void GirlVariantCompanionAI::OnObjectEvent(GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
    const auto* world = dynamic_cast<WorldEventArgs*>(args);
    if (world == nullptr || !sender) return;
    const Ref<ThrownProjectile> thrown = sender->GetComponent<ThrownProjectile>();
    if (!thrown) return;
    if (world->kind == WorldEventArgs::kLightThrown) {
        trackedObjects.push_back(thrown);
    } else if (world->kind == WorldEventArgs::kPropHit || world->kind == WorldEventArgs::kPropEvent) {
        // All entries for the object are removed, so one that was announced twice does not linger
        // after its hit.
        trackedObjects.erase(std::remove_if(trackedObjects.begin(), trackedObjects.end(),
                                            [&](const Ref<ThrownProjectile>& t) { return t.SameHandle(thrown); }),
                             trackedObjects.end());
    }
}

void GirlVariantCompanionAI::UpdateThrownObjects() {
    // The ones that have gone are forgotten.
    trackedObjects.erase(std::remove_if(trackedObjects.begin(), trackedObjects.end(),
                                        [](const Ref<ThrownProjectile>& t) { return !t; }),
                         trackedObjects.end());
    if (!variantController) return;
    const Vector3 motor = variantController->GetMotorPosition();
    const float r2 = reactRadius * reactRadius;
    const auto near = std::find_if(trackedObjects.begin(), trackedObjects.end(), [&](const Ref<ThrownProjectile>& t) {
        return (t->transform()->position() - motor).sqrMagnitude() < r2;
    });
    if (near == trackedObjects.end()) return;
    const Ref<ThrownProjectile> thrown = *near;
    // The handle was copied first because erasing invalidates the iterator. The object is
    // forgotten before the tests below, so each listed throw gets one chance at a reaction, even
    // if she is too busy to use it.
    trackedObjects.erase(near);
    const Ref<Rigidbody> body = thrown->GetComponent<Rigidbody>();
    if (!body) return;
    if (!(get_FollowEnabled() || IsInState(kSidePointState))) return;
    if (!variantController->IsLocomotionFree() || variantController->IsActionRunning() ||
        variantController->get_VariantFlag())
        return;
    const Vector3 v = body->velocity();
    const Vector3 f = variantController->GetFacing();
    const float a = Vector3::Angle(f, v.normalized());
    // The angle only spans 0 to 180, so the sign of the velocity's x unfolds it to a full turn: 90
    // degrees gives 0.25 for a throw moving right and 0.75 for one moving left.
    float p = reactCurve.Evaluate((v.x < 0.0f ? 360.0f - a : a) / 360.0f);
    if (f.y < kDownwardFacing) p = -p;
    // The value is set before the bool, so the reaction does not start on an old parameter.
    variantController->SetFloat(kReactParameter, p);
    variantController->SetBool(kReactBool, true);
}

void GirlVariantCompanionAI::Update() {
    // Calls made below can destroy her, so this handle is tested before members are used again.
    const Ref<GirlVariantCompanionAI> alive(this);
    if (!LeaderObject) AcquireLeader();
    if (!alive) return;
    // Reset each frame before the companion update, so a speed override lasts only if it is set
    // again.
    if (variantController) variantController->set_SpeedOverride(-1.0f);
    if (turnTimer.HasElapsed(turnDelay)) {
        TurnToLeader();
        turnTimer.Stop();
    }
    // The turn is repeated each frame until UpdateLookDirection reports it done; without variant
    // flags it stays pending.
    if (LeaderObject && variantController && variantController->get_VariantFlags() && turnPending &&
        variantController->UpdateLookDirection(turnDirection))
        turnPending = false;
    UpdateThrownObjects();
    UpdateActiveLook();
    if (!alive) return;
    if (get_IsActive()) {
        // An expired response ends before the companion update, so ShouldHurry already sees the
        // timer stopped and may allow a new one in this frame.
        if (responseTimer.HasElapsed(responseTime)) {
            EndResponse();
            responseTimer.Stop();
        }
        CompanionAI::Update();
    } else {
        UpdateIdleGlance();
    }
}

}  // namespace game
