/*
 * Paces the NPC between two points in the cycle WaitAtA, Pace, WaitAtB, Pace. The heading flag
 * links the states: leaving a wait flips it, and Pace reads it both to choose its destination and
 * to choose the next wait. WalkToB and Chase stand outside the cycle and do not lead back into it;
 * a chase that arrives ends in Caught. States report progress through animator bools, which
 * RaiseBool sets on the controller.
 */
#include "game/ai/HumanoidNpcVariantAI.h"

#include "engine/object/Reflection.h"
#include "game/ai/NpcReactions.h"
#include "game/characters/girl/HumanoidNpcAnimController.h"

namespace game {

namespace {

using Ai = HumanoidNpcVariantAI;

class PacingState : public AIState {
public:
    PacingState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<Ai>()) {}
    // Empty when the AI is of another type, hence the test before each use.
    const Ref<Ai> Owner;
};

// Waits at one end, then paces to the other (leaving flips the heading).
class WaitState : public PacingState {
public:
    WaitState(int id, const Ref<GameObject>& owner, bool atA) : PacingState(id, owner), atA_(atA) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        // An arrival leaves the last, slow steering in place: waiting means standing.
        Owner->StopMoving();
        Owner->get_WaitTimer().Start();
        Owner->RaiseBool(Ai::kWaitingBool);
    }
    void Update() override {
        if (!Owner || !Owner->WaitElapsed(atA_)) return;
        Owner->get_WaitTimer().Stop();
        Owner->ChangeState(Ai::Pace);
    }
    void Exit() override {
        AIState::Exit();
        // Leaving A sets the heading to B, and leaving B sets it to A. This also happens when the
        // wait is cut short by a switch from outside.
        if (Owner) Owner->SetHeading(!atA_);
    }

private:
    const bool atA_;
};

class PaceState : public PacingState {
public:
    using PacingState::PacingState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        Owner->RaiseBool(Ai::kWalkingBool);
        // Depends on the wait state's Exit having run before this Enter; otherwise the NPC would
        // be sent to the end it is standing at.
        Owner->WalkTo(Owner->CurrentPoint());
    }
    void Update() override {
        if (Owner) Owner->MoveStep();
    }
    // An empty point ends the walk at once (no destination): the cycle goes on all the same.
    void OnMoveEnded(bool) override {
        if (Owner) Owner->ChangeState(Owner->get_HeadingToA() ? Ai::WaitAtA : Ai::WaitAtB);
    }
};

class WalkToBState : public PacingState {
public:
    using PacingState::PacingState;
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        if (!Owner) return;
        // Set explicitly, because leaving the wait at B has just turned the heading to A.
        Owner->SetHeading(false);
        Owner->WalkTo(Owner->pointB);
    }
    void Update() override {
        if (Owner) Owner->MoveStep();
    }
    void OnMoveEnded(bool) override {
        // There is no state change here: the NPC stays in WalkToB until something else switches
        // it.
        if (Owner) Owner->RaiseBool(Ai::kArrivedBool, true);
    }
};

class ChaseState : public HumanoidNpcChaseStateBase {
public:
    ChaseState(int id, const Ref<GameObject>& owner) : HumanoidNpcChaseStateBase(id, owner), Owner(AI.As<Ai>()) {}
    void Enter(int previousId) override {
        HumanoidNpcChaseStateBase::Enter(previousId);
        if (!Owner) return;
        Owner->RaiseBool(Ai::kArrivedBool, false);
        // WalkTo leaves the scale at walkSpeedScale, 0.2 by default, so a chase begun while pacing
        // would crawl without this.
        Owner->SetSpeedScale(1.0f);
    }
    void OnMoveEnded(bool arrived) override {
        HumanoidNpcChaseStateBase::OnMoveEnded(arrived);
        // Only a real arrival counts as a catch; a move that ended otherwise leaves the chase
        // running, and the next Update searches again.
        if (arrived && Owner) Owner->ChangeState(Ai::Caught);
    }
    const Ref<Ai> Owner;
};

class CaughtState : public AIState {
public:
    using AIState::AIState;
    void Update() override {
        if (AI) AI->StopMoving();
    }
};

}  // namespace

void HumanoidNpcVariantAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pointA", pointA);
    r.Field("waitAtA", waitAtA);
    r.Field("pointB", pointB);
    r.Field("waitAtB", waitAtB);
    r.Field("walkSpeedScale", walkSpeedScale);
}

void HumanoidNpcVariantAI::Awake() {
    HumanoidNpcAIBase::Awake();
    // Fetched before the first ChangeState, since entering a wait raises a bool through this
    // controller.
    controller_ = GetComponent<HumanoidNpcVariantAnimController>();
    const Ref<GameObject> owner = gameObject();
    AddState(WaitAtA, std::make_unique<WaitState>(WaitAtA, owner, true));
    AddState(WaitAtB, std::make_unique<WaitState>(WaitAtB, owner, false));
    AddState(Pace, std::make_unique<PaceState>(Pace, owner));
    AddState(WalkToB, std::make_unique<WalkToBState>(WalkToB, owner));
    AddState(Chase, std::make_unique<ChaseState>(Chase, owner));
    AddState(Caught, std::make_unique<CaughtState>(Caught, owner));
    ChangeState(WaitAtA);
}

std::vector<std::string> HumanoidNpcVariantAI::GetStateNames() const {
    return {"WaitAtA", "WaitAtB", "Pace", "WalkToB", "Chase"};
}

void HumanoidNpcVariantAI::SetHeading(bool toA) {
    headingToA_ = toA;
    RaiseBool(kSideBool, toA);
}

void HumanoidNpcVariantAI::RaiseBool(const char* name, bool value) {
    // SetAnimatorBool skips names the animator does not declare, so a controller lacking one of
    // these bools is left alone.
    if (controller_) SetAnimatorBool(*controller_, name, value);
}

void HumanoidNpcVariantAI::WalkTo(const Ref<Transform>& point) {
    // Returns before the speed scale is touched, so an empty point changes nothing.
    if (!point) return;
    SetSpeedScale(walkSpeedScale);
    MoveToNewRoute(point->position());
}

void HumanoidNpcVariantAI::RequestA() { RaiseBool(HumanoidNpcVariantAnimController::kRequestAParameter); }
void HumanoidNpcVariantAI::RequestB() { RaiseBool(HumanoidNpcVariantAnimController::kRequestBParameter); }

}  // namespace game
