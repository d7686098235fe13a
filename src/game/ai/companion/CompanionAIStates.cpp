// The companion's states: follow (0), animated wait (1), locked (2), route (3), idle (4),
// offset move (5) and side point (7). The wait (6) and the scripted move: CompanionAIHelp.cpp.
#include <cmath>

#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"

namespace game {

namespace {

// Decides in each update where the companion should be relative to its leader, and moves, stops or
// turns it accordingly. The states keep little themselves: targets, flags and the leader are read
// from the shared CompanionAI, which also carries out the moves. Direct moves pair MoveTo with
// MoveStep, while the route state sets its goal with RouteMoveTo and finishes with DriveInput.
// Free mode, read from the controller's motor override, changes how following and the locked state
// behave. Handles are tested again after calls that may end the companion.
bool InFreeMode(const Ref<CharacterAnimBase>& c) { return c && c->get_IsMotorOverridden(); }

// The fourteenth answer of the controller's command source: true for the AIs.
bool SourceAnswersAI(const Ref<CharacterAnimBase>& c) {
    IPlayableCharacter* input = c ? c->get_InputProvider() : nullptr;
    return input != nullptr && input->IsAIControlled();
}

}  // namespace

// ---- follow (0) --------------------------------------------------------------------------------

CompanionAI::FollowState::FollowState(int id, const Ref<GameObject>& owner)
    : CompanionAIState(id, owner), companion(Companion) {}

void CompanionAI::FollowState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (companion) companion->SetSpeedScale(1.0f);
}

void CompanionAI::FollowState::Update() {
    const Ref<CompanionAI> c = companion;
    if (!c) return;
    const float d = c->GetFollowDistance();
    const Ref<GameObject> leader = c->get_LeaderObject();
    // The distance is measured along x and must exceed d: with d = 2, a gap of 2 lets the
    // companion stand and 2.1 sets it moving.
    if (leader && c->ShouldFollowLeader() && c->GetLeaderDistanceX() > d) {
        Vector3 goal = leader->transform()->position();
        goal.x += d * c->SignTowardLeader();
        if (!InFreeMode(c->get_Controller())) {
            // On the ground it follows along x, straight at the spot beside the leader (at its
            // own height, so that arriving is an x test); routes are for free movement.
            goal.y = c->transform()->position().y;
            c->ResetTargets();
            c->SetRouteQueryAllowed(false);
        }
        // Remembers that a move was issued, so that StopMoving runs once when following ends and
        // later updates only turn the companion.
        following = true;
        c->MoveTo(false, goal);
        c->MoveStep();
        return;
    }
    if (following) {
        following = false;
        c->StopMoving();
    }
    if (c) c->TurnTowardLeader();
}

void CompanionAI::FollowState::OnMoveEnded(bool arrived) {
    AIState::OnMoveEnded(arrived);
    // While the leader is still moving the targets are kept, as the next Update will most likely
    // need a new goal anyway.
    if (!arrived || !companion || companion->IsLeaderMoving()) return;
    companion->ResetTargets();
    // Only toward something it looks for (a companion without a target object stays as it is).
    if (companion->GetTargetObject()) companion->TurnTowardTargetBehind();
}

// ---- animated wait (1) ---------------------------------------------------------------------------

void CompanionAI::AnimatedWaitState::Enter(int previousId) {
    AIState::Enter(previousId);
    CompanionAI::SetBoolIfDeclared(Controller, kWaitExitBool, false);
}

// Variant and flag are written in each update, so a variant changed in mid-wait reaches the
// controller. Nothing here leaves the state; the change has to come from outside.
void CompanionAI::AnimatedWaitState::Update() {
    if (!Companion) return;
    Companion->StopMoving();
    CompanionAI::SetIntegerIfDeclared(Controller, kWaitAnimationParameter, Companion->get_WaitVariant());
    CompanionAI::SetBoolIfDeclared(Controller, kWaitingBool, SourceAnswersAI(Controller));
}

void CompanionAI::AnimatedWaitState::Exit() {
    AIState::Exit();
    CompanionAI::SetBoolIfDeclared(Controller, kWaitingBool, false);
}

// ---- locked (2) ------------------------------------------------------------------------------------

CompanionAI::LockedState::LockedState(int id, const Ref<GameObject>& ownerObject)
    : DirectedMoveState(id, ownerObject),
      Companion(ownerObject ? ownerObject->GetComponent<CompanionAI>() : Ref<CompanionAI>()) {}

// The lock is set after the base entry has run, so that entry still works with the lock as it
// found it.
void CompanionAI::LockedState::Enter(int previousId) {
    DirectedMoveState::Enter(previousId);
    if (AI) AI->SetStateLocked(true);
}

void CompanionAI::LockedState::Update() {
    // A missing controller counts as not free, so the directed move of the base class runs then
    // too. In free mode that move is bypassed and only the down request and the input are served.
    if (!InFreeMode(Controller)) {
        DirectedMoveState::Update();
        return;
    }
    if (!Companion) return;
    Companion->UpdateDownRequestLocked();
    Companion->DriveInput();
}

void CompanionAI::LockedState::Exit() {
    DirectedMoveState::Exit();
    // Leaving the state lifts a suspension, whoever set it.
    if (Companion) Companion->set_Suspended(false);
}

// ---- route (3) -------------------------------------------------------------------------------------

void CompanionAI::RouteState::Enter(int previousId) {
    AIState::Enter(previousId);
    // Ends the move of the previous state, so the first Update starts from its own goal.
    if (Companion) Companion->StopMoving();
}

// The path to the leader is refreshed before the tests for standing still, so it is kept up while
// the companion waits. The branches that stop also call DriveInput, so the controller is served on
// those updates as well.
void CompanionAI::RouteState::Update() {
    const Ref<CompanionAI> c = Companion;
    if (!c) return;
    c->UpdatePathToLeader();
    if (!c->get_SoloFreeMode()) c->UpdateDownRequest();
    const float d = c->GetFollowDistance();
    // The distance counts only without free follow: with d = 1.5, a companion 1.2 away stops, but
    // with free follow allowed it carries on for as long as ShouldFollowLeader holds.
    if (!c->ShouldFollowLeader() || (!c->IsFreeFollowAllowed() && c->GetLeaderDistance() <= d)) {
        c->StopMoving();
        c->DriveInput();
        return;
    }
    const Ref<CharacterAnimBase> leader = c->get_LeaderController();
    Vector3 goal;
    // Outside solo free mode, or when no point is chosen, the goal falls through to the spot
    // beside the leader.
    const Ref<Transform> meeting = c->get_SoloFreeMode() ? c->GetPointNearLeaderChoice() : Ref<Transform>();
    if (meeting) {
        goal = meeting->position();
    } else if (leader) {
        const Vector3 l = leader->GetMotorPosition();
        const Vector3 dir = c->GetFollowDirection();
        // With the leader at (10, 2), a direction of (-1, 0) and d = 1.5, the goal is (8.5, 2).
        goal = l + dir * d;
        if (c->IsFreeFollowAllowed() && Controller) {
            // The water's surface height, taken from the leader when its own is not known.
            if (!std::isfinite(Controller->get_WaterSurfaceHeight()))
                Controller->SetSurfaceHeight(leader->get_WaterSurfaceHeight());
            // Replaces the height that came from the direction, so the spot lies at the water
            // surface.
            goal.y = Controller->get_WaterSurfaceHeight();
        }
        const Ref<CharacterMotor> motor = c->get_Motor();
        // Without a motor the overlap test shrinks to a point. If the spot at x = 8.5 from a
        // leader at 10 is blocked, the goal moves to x = 11.5; its height stays.
        const float radius = motor ? motor->GetCapsuleRadius() : 0.0f;
        // A follow spot inside something: the spot on the leader's other side.
        if (!Physics::OverlapSphere(goal, radius, PhysicsLayerMasks::get_DefaultCollisionMask(), QueryTriggerInteraction::Ignore)
                 .empty())
            goal.x = l.x - dir.x * d;
    } else {
        c->StopMoving();
        c->DriveInput();
        return;
    }
    // The request is used up here, once the goal is final; an update that stopped earlier leaves
    // it pending.
    if (c->get_CandidateRefreshRequested()) {
        c->RefreshNodeCandidates(goal);
        c->set_CandidateRefreshRequested(false);
    }
    // Cleared before each attempt, so it is true only if this update ends up heading for the
    // fallback point.
    c->set_HeadingToFallback(false);
    const Ref<CompanionAI> alive = c;
    c->RouteMoveTo(goal);
    if (!alive) return;
    // The result belongs to the RouteMoveTo just made. Queries are allowed again before the second
    // call, so that it may look for a route to the fallback within the same update.
    if (c->get_RouteFailed()) {
        c->ChooseFallbackPoint();
        if (const Ref<Transform> fallback = c->get_FallbackPoint()) {
            c->SetRouteQueryAllowed(true);
            c->RouteMoveTo(fallback->position());
            if (!alive) return;
            c->set_HeadingToFallback(true);
        }
    }
    c->DriveInput();
}

// ---- idle (4) ---------------------------------------------------------------------------------------

void CompanionAI::IdleState::Update() {
    // Repeated in each update, so a move begun elsewhere during idling is stopped too.
    if (Companion) Companion->StopMoving();
}

// ---- offset move (5) --------------------------------------------------------------------------------

void CompanionAI::OffsetMoveState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (!Companion) return;
    Companion->SetSpeedScale(1.0f);
    Companion->SetOffsetActive(true);
    // Makes the first Update measure the distance rather than rely on the result of an earlier
    // stay in this state.
    Companion->set_OffsetReached(false);
}

void CompanionAI::OffsetMoveState::Update() {
    const Ref<CompanionAI> c = Companion;
    if (!c) return;
    const Ref<GameObject> leader = c->get_LeaderObject();
    if (!leader) {
        c->StopMoving();
        return;
    }
    const bool right = c->get_OffsetPositiveSide();
    const float dir = right ? 1.0f : -1.0f;
    const Vector3 own = c->transform()->position();
    const Vector3 l = leader->transform()->position();
    Vector3 point = l;
    // With the leader at x = 10 and offsetDistance 4, the point is 14 on the positive side and 6
    // on the other.
    point.x += dir * c->offsetDistance;
    const float m = std::fabs(own.x - l.x);
    // Two thresholds keep the companion from restarting at small changes: with offsetDistance 4
    // and offsetNearDistance 2, the spot counts as reached from 3.6 and is given up below 2. As m
    // has no sign, crossing to the wrong side is tested separately.
    if (c->get_OffsetReached()) {
        const bool wrongSide = right ? own.x < l.x : own.x > l.x;
        if (m < c->offsetNearDistance || wrongSide) c->set_OffsetReached(false);
    } else {
        c->set_OffsetReached(m >= c->offsetDistance * 0.9f);
    }
    bool moved = false;
    if (!c->get_OffsetReached()) {
        // A point level with the companion or behind it sets no new goal: on the positive side
        // with the point at 14, x = 13.8 is sent on and x = 13.95 is not.
        const bool ahead = right ? point.x > own.x + 0.1f : point.x < own.x - 0.1f;
        const Vector3& w = c->get_Waypoint();
        // An all-zero waypoint is read as no waypoint set, which forces a goal even if the point
        // is not ahead.
        const bool none = w.x == 0.0f && w.y == 0.0f && w.z == 0.0f;
        if (none || ahead) {
            c->MoveTo(false, point);
            moved = true;
        }
    }
    // With no new goal, an active align or action gets one 0.1 ahead of the companion, in place of
    // the older, farther one.
    if (!moved && Controller && Controller->IsAlignOrActionActive())
        c->MoveTo(false, own + c->transform()->forward() * 0.1f);
    if (c->IsAtDestination()) c->StopMoving();
    else c->MoveStep();
}

// Undoes the flag set on entry, so the offset does not stay active in the next state.
void CompanionAI::OffsetMoveState::Exit() {
    AIState::Exit();
    if (Companion) Companion->SetOffsetActive(false);
}

// ---- side point (7) ----------------------------------------------------------------------------------

void CompanionAI::SidePointState::Enter(int previousId) {
    AIState::Enter(previousId);
    if (Companion) Companion->SetSpeedScale(1.0f);
}

void CompanionAI::SidePointState::Update() {
    const Ref<CompanionAI> c = Companion;
    if (!c) return;
    const Ref<GameObject> leader = c->get_LeaderObject();
    if (!leader) return;
    const float a = c->sideOffset;
    const Vector3 l = leader->transform()->position();
    const float x = c->transform()->position().x;
    // Both ends belong to the band: with the leader at 10 and sideOffset 2, any x from 8 to 12
    // only turns the companion.
    if (l.x - a <= x && x <= l.x + a) {
        c->MatchLeaderFacing();
        return;
    }
    // The nearer side point; the minus side wins a tie.
    Vector3 point = l;
    // From x = 13 the distances are 1 to 12 and 5 to 8, so it goes to 12; from x = 6 it goes to 8.
    point.x += std::fabs(x - (l.x + a)) < std::fabs(x - (l.x - a)) ? a : -a;
    const Ref<CompanionAI> alive = c;
    c->MoveTo(false, point);
    // When the step returns true the facing is matched in the same update, without waiting for the
    // band test of the next one.
    if (c->MoveStep() && alive) c->MatchLeaderFacing();
}

void CompanionAI::SidePointState::OnMoveEnded(bool arrived) {
    AIState::OnMoveEnded(arrived);
    // A signal of the level logic (kind not 0) stops it where it is.
    if (arrived && Companion) Companion->StopMoving();
}

}  // namespace game
