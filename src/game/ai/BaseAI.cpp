#include "game/ai/BaseAI.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/data/diagnostics/DebugLog.h"

namespace game {

void BaseAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork_);
    r.Field("arrivalTolerance", arrivalTolerance);
}

void BaseAI::StartCurveDelay() {
    if (const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>()) c->get_queuedJump() = true;
    curveDelayTimer_.Start();
}

void BaseAI::ChangeState(int id) {
    if (stateLocked_ || currentStateId_ == id) return;
    const int left = currentStateId_;
    currentStateId_ = id;
    // A handler may destroy the AI; the entry is told only while it lives.
    const Ref<BaseAI> alive(this);
    if (left >= 0 && StateChanged.IsSet()) {
        AIStateChangedArgs exit(left, false);
        StateChanged(this, &exit);
    }
    if (!alive || !StateChanged.IsSet()) return;
    AIStateChangedArgs entry(id, true);
    StateChanged(this, &entry);
}

void BaseAI::Signal(int kind) {
    ResetTargets();
    if (!Signalled.IsSet()) return;
    AIEventArgs args(kind, transform()->position());
    Signalled(this, &args);
}

std::unique_ptr<IPlayableCharacter> BaseAI::MakeInputSource() {
    return std::make_unique<AIInputSource>(Ref<MonoBehaviour>(this));
}

void BaseAI::set_SignalFlag(bool value) {
    signalFlag_ = value;
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = EventManager::Get()) {
        AIStateEventArgs args(value ? 1 : 0);
        bus->Dispatch(GameEventId(kSignalFlagEvent), gameObject(), &args);
    }
}

void BaseAI::SetPlannedRoute(std::vector<Vector3> points, const Vector3& destination) {
    routePoints_ = std::move(points);
    destination_ = destination;
    hasDestination_ = true;
}

int BaseAI::ObstacleMask() const {
    const Ref<CharacterMotor> motor = GetComponent<CharacterMotor>();
    return motor ? motor->get_CollisionMask() : -1;
}

void BaseAI::SetRoute(const Ref<NavNode>& node) {
    routePoints_.clear();
    if (!node) {
        routePoints_.push_back(GetPosition());
        return;
    }
    for (Ref<NavNode> at = node; at && at->parent; at = at->parent) {
        if (at->parent.SameHandle(at)) {
            DebugLog::Log(std::string(kSelfParentLog) + at->gameObject()->name());
            break;
        }
        routePoints_.push_back(at->transform()->position());
        // A longer walk than there are search steps means the parents run in a circle.
        if (routePoints_.size() > kMaxRoutePoints) {
            DebugLog::Log(std::string(kSelfParentLog) + at->gameObject()->name());
            break;
        }
    }
    std::reverse(routePoints_.begin(), routePoints_.end());
}

void BaseAI::ClearPlannedRoute() {
    routePoints_.clear();
    hasDestination_ = false;
}

void BaseAI::GoToPosition(CauseAndEffectSystem* /*system*/, const Vector3& position) {
    set_enabled(true);
    MoveTo(position, arrivalTolerance);
}

void BaseAI::MoveTo(const Vector3& position, float tolerance) {
    routePoints_.clear();
    destination_ = position;
    destinationTolerance_ = tolerance;
    hasDestination_ = true;
    lastPosition_ = transform()->position();
    hasLastPosition_ = true;
    isMoving_ = true;
}

void BaseAI::StopMoving() {
    if (!gameObject()->activeInHierarchy()) return;
    ClearPlannedRoute();
    moveCommand_ = Vector3();
    isMoving_ = false;
    isRunning_ = false;
}

void BaseAI::SetPaused(bool paused) {
    set_IsActive(!paused);
    if (paused) StopMoving();
}

void BaseAI::ResetTargets() {
    ClearPlannedRoute();
    hasLastPosition_ = false;
}

namespace {

// Whether the segment from a to b meets the box (a slab test clipped to the segment).
bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const Bounds& box) {
    const Vector3 d = b - a;
    const Vector3 lo = box.min(), hi = box.max();
    float t0 = 0.0f, t1 = 1.0f;
    const float start[3] = {a.x, a.y, a.z}, dir[3] = {d.x, d.y, d.z};
    const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-7f) {
            if (start[i] < mins[i] || start[i] > maxs[i]) return false;
            continue;
        }
        float ta = (mins[i] - start[i]) / dir[i], tb = (maxs[i] - start[i]) / dir[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool BaseAI::RouteIntersects(const Ref<Transform>& object, bool /*flag*/) const {
    if (!object || !hasDestination_) return false;
    std::vector<Bounds> boxes;
    for (const Ref<Collider>& c : object->gameObject()->GetComponentsInChildren<Collider>())
        if (c && c->enabled()) boxes.push_back(c->bounds());
    if (boxes.empty()) {
        const float size = 2.0f * kRouteHitRadius;
        boxes.push_back(Bounds(object->position(), Vector3(size, size, size)));
    }
    Vector3 from = transform()->position();
    std::vector<Vector3> stops = routePoints_;
    stops.push_back(destination_);
    for (const Vector3& to : stops) {
        for (const Bounds& box : boxes)
            if (SegmentMeetsBox(from, to, box)) return true;
        from = to;
    }
    return false;
}

}  // namespace game
