// BaseAI's movement: a destination turned into a horizontal move input one frame at a time,
// the arrival tests, route planning over the navigation graph with its one-shot permit, the
// climb and drop decisions against the character's ledge, and the route-crossing test.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/ai/AIRoute.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/DebugTracePort.h"
#include "game/core/GameRoot.h"
#include "game/triggers/HeightTargetZoneTrigger.h"

namespace game {

namespace {

// Exactly zero: the "none" of destinations and waypoints (the engine's == is approximate).
bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool SameExactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

const std::vector<Vector3> kNoRoute;

// A parent chain longer than any graph's is a broken one (a cycle); the route ends there.
constexpr int kMaxRoutePoints = 4096;

constexpr const char* kCandidateTraceText = "Refreshing navigation node candidates";

}  // namespace

bool BaseAI::HasNoTarget() const { return IsZero(destination_) || IsZero(waypoint_); }

bool BaseAI::IsOnFinalLeg() const { return SameExactly(waypoint_, destination_); }

bool BaseAI::get_HasDestination() const { return !IsZero(destination_); }

const std::vector<Vector3>& BaseAI::get_Route() const { return route_ ? *route_ : kNoRoute; }

float BaseAI::ControllerMoveSpeed() const { return controller_ ? controller_->GetMoveSpeed() : 1.0f; }

bool BaseAI::ControllerHasBool(engine::AnimatorParameterId parameter) {
    if (!controller_ || !controller_->EnsureAnimator()) return false;
    const Ref<Animator> animator = controller_->get_Animator();
    const Ref<Object> source = animator->runtimeAnimatorController();
    if (!controllerBoolsSource_.IsSet() || !controllerBoolsSource_.SameHandle(source)) {
        controllerBools_.clear();
        for (const AnimatorControllerParameter& p : animator->parameters())
            if (p.type == AnimatorControllerParameterType::Bool || p.type == AnimatorControllerParameterType::Trigger)
                controllerBools_.push_back(p.name);
        controllerBoolsSource_ = source;
    }
    return std::find(controllerBools_.begin(), controllerBools_.end(), parameter.name) != controllerBools_.end();
}

void BaseAI::MoveTo(bool direct, const Vector3& target) {
    const Vector3 p = transform()->position();
    destination_ = target;
    const bool overridden = controller_ && controller_->IsAlignOrActionActive();
    if (overridden) return;
    if (!direct && Mathf::Abs(p.x - target.x) <= GetXTolerance() && Mathf::Abs(p.y - target.y) <= GetYTolerance()) {
        // The next MoveStep reports the arrival.
        waypoint_ = destination_;
        return;
    }
    if (waypointNetwork_ && routeQueryAllowed_) {
        routeQueryAllowed_ = false;
        // Without a route the route keeps what it held.
        NavRouteQuery(*waypointNetwork_, *this, false, nullptr, nullptr, target);
        AdvanceWaypoint();
        const std::vector<Vector3>& route = get_Route();
        const float nextX = route.empty() ? destination_.x : route.back().x;
        // Already between the first two points: on to the second.
        if ((p.x > waypoint_.x && p.x < nextX) || (p.x < waypoint_.x && p.x > nextX)) AdvanceWaypoint();
    } else if (!waypointNetwork_ || IsZero(waypoint_)) {
        // With a graph but no permit the waypoint and the route stay: the AI walks its earlier
        // route toward the new destination until it is given a permit. Without an earlier
        // route it walks straight at the destination meanwhile (rather than report at once a
        // move without a destination).
        AdvanceWaypoint();
    }
    movingLeft_ = p.x >= waypoint_.x ? 1 : 0;
}

void BaseAI::MoveToNewRoute(const Vector3& target) {
    routeQueryAllowed_ = true;
    MoveTo(false, target);
}

bool BaseAI::MoveStep() {
    if (HasNoTarget()) {
        StopMoving();
        OnMoveEnded(false);
        return true;
    }
    const Vector3 p = transform()->position();
    const float dx = Mathf::Abs(p.x - waypoint_.x);
    const float dy = Mathf::Abs(p.y - waypoint_.y);
    const bool overridden = controller_ && controller_->IsAlignOrActionActive();
    // Inside the tolerance the direction stays, so the AI does not turn back and forth there.
    if (!overridden && dx >= GetXTolerance()) movingLeft_ = p.x >= waypoint_.x ? 1 : 0;
    const float dir = movingLeft_ ? -1.0f : 1.0f;
    UpdateClimbDecision();
    if (IsMoveBlocked() || IsMoveHeld()) {
        moveInputX_ = 0.0f;
        if (controller_) controller_->set_SpeedOverride(-1.0f);
        return CheckArrival(dx, dy);
    }
    if (holdDirection_) {
        moveInputX_ = dir;
        return false;
    }
    if (CheckArrival(dx, dy)) return true;
    const float t = Mathf::Clamp01((destination_ - p).sqrMagnitude() / (slowDownDistance * slowDownDistance));
    // While climbing the character faces the wall: a waypoint below and behind means letting go.
    if (ledgeFromHanging_ && controller_ && controller_->isOnLedge && waypoint_.y < p.y && IsBehind(waypoint_.x))
        dropRequested_ = true;
    float s = controller_ ? controller_->get_SpeedOverride() : -1.0f;
    if (s < 0.0f) s = Mathf::Lerp(kArrivalSpeed, ControllerMoveSpeed(), t);
    moveInputX_ = dir * s;
    return false;
}

bool BaseAI::CheckArrival(float dx, float dy) {
    if (!IsWithinTolerance(dx, dy)) return false;
    if (!IsOnFinalLeg()) {
        AdvanceWaypoint();
        return false;
    }
    OnMoveEnded(true);
    return true;
}

void BaseAI::StopMoving() {
    if (!gameObject()->activeInHierarchy()) return;
    ResetTargets();
    moveInputX_ = moveInputY_ = 0.0f;
    ledgeRequested_ = holdDirection_ = false;
    if (controller_ && !controller_->get_ScriptedTurnPending() && ControllerHasBool(MovingBool()))
        controller_->SetBool(MovingBool(), false);
}

void BaseAI::ResetTargets() {
    if (!route_) return;
    destination_ = waypoint_ = Vector3::zero;
    route_->clear();
}

void BaseAI::AdvanceWaypoint() {
    if (route_ && !route_->empty()) {
        waypoint_ = route_->back();
        route_->pop_back();
    } else {
        waypoint_ = destination_;
    }
}

void BaseAI::ClearClimbFlagsOnAction() {
    if (!controller_) return;
    for (const engine::AnimatorParameterId& name : ActionBools()) {
        if (ControllerHasBool(name) && controller_->GetBool(name)) {
            holdDirection_ = dropRequested_ = false;
            return;
        }
    }
}

void BaseAI::UpdateClimbDecision() {
    dropRequested_ = ledgeRequested_ = false;
    ClearClimbFlagsOnAction();
    if (!controller_) return;
    CharacterAnimBase& c = *controller_;
    const Ref<HeightTargetZoneTrigger> zone = c.get_CurrentLedge();
    // The hang lock that a slide leaves holds until the character next lands. On its feet it
    // does not hold the climb back: a follower that slid to a ramp's foot on level ground would
    // otherwise never climb again, as only the jump its climb asks for would land it.
    const bool hangLocked = c.hangLock && (c.airborneFlag || c.isOnLedge);
    if (zone && zone->GrabPoint && !c.hangBlocked && !hangLocked) {
        const Vector3 p = transform()->position();
        const Vector3 forward = transform()->forward();
        const bool behind = c.isOnLedge && Vector3::Dot((waypoint_ - p).normalized(), forward) < 0.0f;
        const Vector3 l = zone->GrabPoint->position();
        if (behind) {
            ledgeRequested_ = ledgeFromHanging_ = true;
            return;
        }
        if (!c.isOnLedge && Vector3::Dot((l - p).normalized(), forward) > 0.0f && l.y - ledgeMaxHeight < p.y &&
            p.y < l.y - ledgeMinHeight) {
            ledgeRequested_ = true;
            ledgeFromHanging_ = false;
            return;
        }
    }
    if (c.IsInBlockingState()) ledgeRequested_ = false;
    else holdDirection_ = false;
}

// ---- routes --------------------------------------------------------------------------------

void BaseAI::BuildRoute(const Ref<NavNode>& node) {
    if (!route_) return;
    route_->clear();
    if (!node.IsSet()) {
        route_->push_back(transform()->position());
        return;
    }
    Ref<NavNode> at = node;
    for (Ref<NavNode> parent = NavSearchParent(at); parent.IsSet(); parent = NavSearchParent(at)) {
        // A node that is its own parent ends the route with the points so far.
        if (parent.SameHandle(at) || static_cast<int>(route_->size()) >= kMaxRoutePoints) return;
        route_->push_back(at->transform()->position());
        at = parent;
    }
}

void BaseAI::RefreshNodeCandidates(const Vector3& goal) {
    if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>()) tracer->Trace(7, gameObject(), kCandidateTraceText);
    startCandidates_.clear();
    goalCandidates_.clear();
    if (!waypointNetwork_) return;
    CollectNearestNodes(NavGraphNodes(*waypointNetwork_), startCandidates_, transform()->position());
    CollectNearestNodes(NavGraphNodes(*waypointNetwork_), goalCandidates_, goal);
}

void BaseAI::CollectNearestNodes(const std::vector<Ref<NavNode>>& nodes, std::vector<Ref<NavNode>>& output,
                                 const Vector3& point) const {
    const float radius = waypointNetwork_ ? NavNodeRadius(*waypointNetwork_) : 0.0f;
    nearNodes_.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // A destroyed node is as good as far away.
        if (!nodes[i]) continue;
        const float d = (nodes[i]->transform()->position() - point).sqrMagnitude();
        if (d <= radius * radius) nearNodes_.emplace_back(d, i);
    }
    // Nearest first; equally near ones keep the graph's order.
    const size_t count = std::min(nearNodes_.size(), static_cast<size_t>(std::max(maxNodeCandidates, 0)));
    std::partial_sort(nearNodes_.begin(), nearNodes_.begin() + static_cast<std::ptrdiff_t>(count), nearNodes_.end());
    for (size_t i = 0; i < count; ++i) output.push_back(nodes[nearNodes_[i].second]);
}

bool BaseAI::RouteIntersects(const Ref<Transform>& object, int layerMask) const {
    // No destination, no route to lie across (rather than a ray toward the world's origin).
    if (IsZero(destination_)) return false;
    Vector3 from = transform()->position();
    const std::vector<Vector3>& route = get_Route();
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        if (SegmentHits(object, layerMask, from, *it)) return true;
        from = *it;
    }
    return SegmentHits(object, layerMask, from, destination_);
}

bool BaseAI::SegmentHits(const Ref<Transform>& object, int layerMask, const Vector3& from, const Vector3& to) const {
    const Vector3 delta = to - from;
    const float distance = delta.magnitude();
    if (distance <= 0.0f) return false;
    const Ray ray(from, delta / distance);
    RaycastHitBuffer hits;
    if (layerMask == 0) Physics::RaycastNonAlloc(ray, hits.items(), distance);
    else Physics::RaycastNonAlloc(ray, hits.items(), distance, layerMask);
    if (!object.IsSet()) return !hits.empty();
    for (const RaycastHit& hit : hits)
        if (hit.transform().SameHandle(object)) return true;
    return false;
}

int BaseAI::GetCollisionMask() const { return motor_ ? motor_->get_CollisionMask() : -1; }

}  // namespace game
