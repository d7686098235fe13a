#pragma once
// The companion's states besides the follow state (CompanionAI.h): the animated wait (1), the
// locked state (2), the route (3), idle (4), the offset move (5), the wait at a hint volume
// (6), the side point (7) and the scripted move (the subclass's id). Their behaviour:
// CompanionAIStates.cpp and, for the wait and the scripted move, CompanionAIHelp.cpp.
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/CompanionAIState.h"

namespace game {

// Stands; the wait-variant integer shows, the waiting bool follows the AI's control.
class CompanionAI::AnimatedWaitState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void Exit() override;
};

// Parked: stopped and the machine locked on entry; on the ground it only runs the step, moving
// freely it keeps its down request and steering. Leaving it ends the suspension.
class CompanionAI::LockedState : public DirectedMoveState {
public:
    LockedState(int id, const Ref<GameObject>& ownerObject);
    void Enter(int previousId) override;
    void Update() override;
    void Exit() override;

    Ref<CompanionAI> Companion;
};

// Free movement toward the follow spot (or the meeting point), with a fallback when no route.
class CompanionAI::RouteState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
};

class CompanionAI::IdleState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Update() override;
};

// To offsetDistance beside the leader on the chosen side; again once it falls within
// offsetNearDistance of the leader or passes to the leader's other side.
class CompanionAI::OffsetMoveState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void Exit() override;
};

// Waits at the help target: stopped, animated as the volume asks, until it releases it (or is
// gone); then back to the state before the wait.
class CompanionAI::WaitState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void Exit() override;
};

// To sideOffset beside the leader (the nearer side), then the leader's facing.
class CompanionAI::SidePointState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void OnMoveEnded(bool arrived) override;
};

// Walks to the scripted target; a signal (its arrival) returns it to the stored state.
class CompanionAI::ScriptedMoveState : public CompanionAIState {
public:
    using CompanionAIState::CompanionAIState;
    void Enter(int previousId) override;
    void Update() override;
    void OnMoveEnded(bool arrived) override;
};

// The names other files were written with.
using CompanionWaitState = CompanionAI::WaitState;
using CompanionScriptedMoveState = CompanionAI::ScriptedMoveState;

}  // namespace game
