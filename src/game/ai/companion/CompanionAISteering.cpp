// How the companion moves its character and what it answers its controller: free-mode movement
// with throttled route planning, the per-frame free-mode steering, the down request, turning,
// the meeting and fallback points of the character's point volume, and the input answers.
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/AIRoute.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/input/InputWrapper.h"
#include "game/triggers/CompanionPointTrigger.h"

namespace game {

namespace {

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Ref<CompanionPointTrigger> PointVolumeOf(const Ref<CharacterAnimBase>& c) {
    return c ? c->get_PointVolume() : Ref<CompanionPointTrigger>();
}

// The first nearest live point of the list (squared distance).
Ref<Transform> NearestPoint(const std::vector<Ref<Transform>>& points, const Vector3& from) {
    // Empty until the first live point is taken, which wins whatever its distance. An empty list,
    // or one without live points, returns it still empty, and callers test for that.
    Ref<Transform> best;
    float bestDistance = 0.0f;
    for (const Ref<Transform>& p : points) {
        if (!p) continue;
        const float d = (p->position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// The AI drives its character: its answers reach the controller, with the presses it asked for.
class CompanionInputSource : public AIInputSource {
public:
    explicit CompanionInputSource(const Ref<CompanionAI>& ai) : AIInputSource(ai), companion_(ai) {}
    // With the AI gone or inactive the movement answers are zero, so the character gets no
    // steering from this source.
    float GetMoveX() override { return Driving() ? companion_->AnswerHorizontal() : 0.0f; }
    float GetMoveY() override { return Driving() ? companion_->AnswerVertical() : 0.0f; }
    bool WasJumpPressed() override { return Driving() && companion_->AnswerButton1Pressed(); }
    // A climb it decided on is held for the ledge and leap states while it lasts.
    bool IsJumpHeld() override { return Driving() && companion_->get_LedgeRequested(); }
    bool WasJumpReleased() override { return Take([](CharacterAnimBase& c) -> bool { return TakeFlag(c, &CharacterAnimBase::get_queuedJumpRelease, &CharacterAnimBase::set_queuedJumpRelease); }); }
    bool WasInteractPressed() override {
        return Take([](CharacterAnimBase& c) -> bool {
            const bool v = c.get_queuedInteractPress();
            c.set_queuedInteractPress(false);
            return v;
        });
    }
    bool AcceptsStickInteract() override { return InputWrapper::HasConnectedJoystick(); }
    bool WasInteractReleased(bool consume) override {
        return Take([consume](CharacterAnimBase& c) -> bool {
            // With consume false this is a peek: the flag stays queued for a later reader.
            const bool v = c.get_queuedInteractRelease();
            if (consume) c.set_queuedInteractRelease(false);
            return v;
        });
    }

private:
    template <class F>
    bool Take(F f) {
        const Ref<CharacterAnimBase> c = companion_ ? companion_->get_Controller() : Ref<CharacterAnimBase>();
        // The order of the tests matters. The callback may clear the queued flag, so it must not
        // run while the AI is not driving; a press queued then stays queued.
        return Driving() && c && f(*c);
    }
    static bool TakeFlag(CharacterAnimBase& c, bool (CharacterAnimBase::*get)() const, void (CharacterAnimBase::*set)(bool)) {
        // Read before the clear, so that one queued press or release is answered once.
        const bool v = (c.*get)();
        (c.*set)(false);
        return v;
    }
    bool Driving() const { return companion_ && companion_->get_IsActive(); }
    Ref<CompanionAI> companion_;
};

}  // namespace

std::unique_ptr<IPlayableCharacter> CompanionAI::MakeInputSource() {
    return std::make_unique<CompanionInputSource>(Ref<CompanionAI>(this));
}

// ---- casts ---------------------------------------------------------------------------------

float CompanionAI::OwnRadius() const {
    const Ref<CharacterMotor> motor = get_Motor();
    return motor ? motor->GetCapsuleRadius() : 0.0f;
}

// Decides what the two sphere tests ignore: the companion's own object, the leader's object and a
// missing collider. Counting a missing collider as owned lets the callers walk a hit buffer
// without testing its entries first. Objects are compared by handle, not through their parents.
bool CompanionAI::OwnedCollider(const Ref<Component>& collider) const {
    if (!collider) return true;
    const Ref<GameObject> o = collider->gameObject();
    return o.SameHandle(gameObject()) || (LeaderObject && o.SameHandle(LeaderObject));
}

bool CompanionAI::SphereCastClear(const Vector3& from, const Vector3& to) const {
    const Vector3 delta = to - from;
    const float distance = delta.magnitude();
    // Must come before the division by distance below. Two equal points count as clear.
    if (distance <= 0.0f) return true;
    RaycastHitBuffer hits;
    Physics::SphereCastNonAlloc(from, OwnRadius(), delta / distance, hits.items(), distance,
                                PhysicsLayerMasks::get_DefaultCollisionMask(), QueryTriggerInteraction::Ignore);
    for (const RaycastHit& hit : hits)
        if (!OwnedCollider(hit.collider)) return false;
    return true;
}

// The standing counterpart of SphereCastClear: the same radius, mask and exemptions, but at one
// spot instead of along a line.
bool CompanionAI::SphereTouches(const Vector3& centre) const {
    ColliderBuffer found;
    Physics::OverlapSphereNonAlloc(centre, OwnRadius(), found.items(), PhysicsLayerMasks::get_DefaultCollisionMask(),
                                   QueryTriggerInteraction::Ignore);
    for (const Ref<Collider>& c : found)
        if (!OwnedCollider(c)) return true;
    return false;
}

// Refreshes pathToLeaderClear, which route planning, the upward steering and the down request
// read. Without a leader controller the former value stays. With the leader at x 10 inside an
// obstacle and the companion at x 4 on the same height, the cast ends at x 9.
void CompanionAI::UpdatePathToLeader() {
    if (!leaderController) return;
    const Ref<CharacterAnimBase> own = get_Controller();
    const Vector3 from = own ? own->GetMotorPosition() : transform()->position();
    Vector3 aim = leaderController->GetMotorPosition();
    // An aim inside something moves a unit from the leader toward the companion.
    if (SphereTouches(aim)) aim += (from - aim).normalized();
    pathToLeaderClear = SphereCastClear(from, aim);
}

// ---- free-mode movement ----------------------------------------------------------------------

void CompanionAI::RouteMoveTo(const Vector3& goal) {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own) return;
    const Vector3 p = transform()->position();
    // Arrival is judged on x and y separately, with z left out. With tolerances of 0.5 and 1.0,
    // offsets of 0.4 and 0.9 are close enough, while 0.6 and 0.0 are not. DriveInput ends the move
    // itself, so the destination stays here.
    if (std::fabs(p.x - goal.x) <= GetXTolerance() && std::fabs(p.y - goal.y) <= GetYTolerance()) {
        // Drops the planned goal, so the next goal is not taken for the route that has just been
        // finished.
        lastPlannedGoal = Vector3::zero;
        return;
    }
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    // Without a graph there is nothing to plan on, so the goal is both destination and waypoint.
    // This path does not use up the query permission.
    if (!graph) {
        set_Destination(goal);
        set_Waypoint(goal);
        return;
    }
    if (!get_RouteQueryAllowed()) return;
    // The permission is spent before the sight test, so one grant pays for one sphere cast and at
    // most one route query. Until it is granted again, calls return above and the current waypoint
    // stands.
    SetRouteQueryAllowed(false);
    // In plain sight: straight there.
    if (SphereCastClear(own->GetMotorPosition(), own->GetMotorPosition() + (goal - p))) {
        set_Destination(goal);
        set_Waypoint(goal);
        routeFailed = false;
        return;
    }
    // A leader on foot behind an obstacle forces a new plan even when the goal has hardly moved.
    const bool leaderOnFootBlocked = leaderController && !leaderController->IsFreeMoving() && !pathToLeaderClear;
    const float r = replanDistance;
    // Squares are compared to spare the root. With a replanDistance of 2, a goal that moved 1.5
    // gives 2.25 against 4 and keeps the route, unless the last query failed or the leader is
    // blocked.
    if ((goal - lastPlannedGoal).sqrMagnitude() <= r * r && !leaderOnFootBlocked && !routeFailed) return;
    const Ref<CompanionAI> alive(this);
    // Candidates not gathered yet (a move of the level logic before the route state ran): all
    // the nodes, rather than none, which no route would pass.
    const std::vector<Ref<NavNode>>* starts = get_StartCandidates().empty() ? nullptr : &get_StartCandidates();
    const std::vector<Ref<NavNode>>* goals = get_GoalCandidates().empty() ? nullptr : &get_GoalCandidates();
    const float cost = NavRouteQuery(*graph, *this, true, starts, goals, goal);
    // The query is handed this AI and may end its life, so no member is touched before this test.
    if (!alive) return;
    // A negative cost means no route. The destination and lastPlannedGoal then keep their old
    // values, and routeFailed lets the next permitted call try again.
    if (cost < 0.0f) {
        routeFailed = true;
    } else {
        routeFailed = false;
        set_Destination(goal);
        lastPlannedGoal = goal;
    }
    AdvanceWaypoint();
}

// Chooses the movement by mode: planned routes while the motor is overridden, the ordinary MoveTo
// otherwise. The ordinary way also grants a route query, so a later switch to free mode can plan
// on its first call.
void CompanionAI::MoveToward(const Ref<GameObject>& /*target*/, const Vector3& goal) {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own->get_IsMotorOverridden()) {
        RouteMoveTo(goal);
        return;
    }
    // A point of exactly zero is none.
    if (IsZero(goal)) return;
    SetRouteQueryAllowed(true);
    MoveTo(false, goal);
}

bool CompanionAI::ReadPairedBool() const { return GetBoolIfDeclared(get_Controller(), kPairedBool); }

// Turns the current waypoint into stick values for one frame in free mode. It handles a missing
// destination first, then arrival, and then the direction. OnMoveEnded may destroy the AI, hence
// the test after each call to it.
void CompanionAI::DriveInput() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own) return;
    const Ref<CompanionAI> alive(this);
    const Vector3 p = own->GetMotorPosition();
    if (get_SoloFreeMode() && !own->IsFreeMoving()) set_MoveInputX((get_Waypoint() - p).normalized().x);
    const bool bothPaired = ReadPairedBool() && leaderAI && leaderAI->ReadPairedBool();
    // A destination of zero stands for none. The paired bool stops the steering when it is set on
    // both the companion and its leader; on one of them alone it has no effect.
    if (IsZero(get_Destination()) || bothPaired) {
        // While free following is allowed and there is no vertical control, the move is not ended
        // and the inputs keep their values. Otherwise it ends as not arrived.
        if (!(IsFreeFollowAllowed() && !own->HasVerticalControl())) {
            OnMoveEnded(false);
            if (!alive) return;
            set_MoveInputX(0.0f);
            OnSteeringStopped();
        }
        return;
    }
    const Vector3 w = get_Waypoint();
    const float dx = std::fabs(p.x - w.x);
    const float dy = std::fabs(p.y - w.y);
    if (IsWithinTolerance(dx, dy)) {
        if (IsOnFinalLeg()) {
            // Goal, destination and waypoint are cleared before OnMoveEnded, so a new move started
            // by that handler is not wiped out afterwards.
            lastPlannedGoal = Vector3::zero;
            set_Destination(Vector3::zero);
            set_Waypoint(Vector3::zero);
            OnMoveEnded(true);
            if (!alive) return;
            set_MoveInputX(0.0f);
            set_MoveInputY(0.0f);
            return;
        }
        // An intermediate waypoint was reached. The direction below reads the waypoint again, so
        // the steering already points at the next one in this frame.
        AdvanceWaypoint();
    }
    Vector3 v = get_Waypoint() - p;
    v.z = 0.0f;
    v = v.normalized();
    if (IsOnFinalLeg()) {
        const float r = slowDownDistance;
        // Eases off on the last leg with the square of the distance. With a slowDownDistance of 2,
        // a distance of 1 gives a quarter of the input, and 2 or more gives full input. A
        // slowDownDistance of zero or less turns the easing off and avoids dividing by zero.
        v *= r > 0.0f ? Mathf::Clamp01((get_Destination() - p).sqrMagnitude() / (r * r)) : 1.0f;
    }
    set_MoveInputX(v.x);
    // A freely moving companion without vertical control pushes straight up when the leader is on
    // foot and in clear reach; the waypoint's own height is then ignored.
    const bool rise = !own->HasVerticalControl() && own->IsFreeMoving() && leaderController &&
                      !leaderController->IsFreeMoving() && pathToLeaderClear;
    set_MoveInputY(rise ? 1.0f : v.y);
}

void CompanionAI::UpdateMoveInput() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own->get_IsMotorOverridden()) DriveInput();
    else MoveStep();
}

bool CompanionAI::IsAtDestination() const {
    const Vector3& w = get_Waypoint();
    // A waypoint of zero means there is nowhere to go, which counts as arrived. Height plays no
    // part in this test.
    return IsZero(w) || std::fabs(transform()->position().x - w.x) < GetXTolerance();
}

void CompanionAI::UpdateDownRequest() {
    if (!leaderController) return;
    const Ref<CharacterAnimBase> own = get_Controller();
    const bool ownFree = own && own->IsFreeMoving();
    const bool leaderFree = leaderController->IsFreeMoving();
    // How far the leader is below the water surface. With the surface at 5 and the leader at 2 the
    // depth is 3, which passes a verticalGapThreshold of 2.
    const float depth = leaderController->get_WaterSurfaceHeight() - leaderController->GetMotorPosition().y;
    const bool a = leaderFree && !ownFree && depth > verticalGapThreshold;
    const bool b = !leaderFree && !ownFree && !pathToLeaderClear;
    // Either reason is enough: a freely moving leader deep below while the companion is not moving
    // freely, or neither moving freely with the way between them blocked. A failed route withholds
    // the request in both cases.
    set_DropRequested((a || b) && !routeFailed);
}

void CompanionAI::UpdateDownRequestLocked() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own && own->IsFreeMoving()) {
        set_DropRequested(false);
        return;
    }
    // Judged by the destination's height, not by the leader. At height 4 with a gap of 1.5, a
    // destination at 2 asks to go down, since 2 is below 2.5; one at 3 does not.
    set_DropRequested(get_Destination().y < transform()->position().y - verticalGapThreshold);
}

// ---- turning ---------------------------------------------------------------------------------

bool CompanionAI::IsInTurnableState() const {
    const Ref<CharacterAnimBase> own = get_Controller();
    return own && own->IsInLocomotionState();
}

namespace {

// Free to turn: driven by this AI (a turn acts on the controller itself, which must not turn a
// character the player steers), not busy, not in an action, holding nothing, in a turnable state.
bool MayTurn(const CompanionAI& ai, const Ref<CharacterAnimBase>& own) {
    return own && ai.DrivesCharacter() && !own->get_IsBusy() && !own->IsAlignOrActionActive() && !own->get_HeldObject() &&
           ai.IsInTurnableState() && !ai.get_HasTurned();
}

void StartTurn(CompanionAI& ai, const Ref<CharacterAnimBase>& own) {
    // Marks the turn as used, which makes MayTurn refuse another until the mark is cleared.
    ai.set_HasTurned(true);
    own->set_ScriptedTurnPending(true);
    // Must be read before ToggleFacing. The bool tells the side being turned to, so a character
    // that faces left sets it to true.
    CompanionAI::SetBoolIfDeclared(own, CompanionAI::kTurnSideBool, !own->IsFacingRight());
    CompanionAI::SetBoolIfDeclared(own, CharacterAnimBase::kTurnParameter, true);
    own->ToggleFacing();
}

}  // namespace

// Turns the companion around when the leader is behind it and farther away than autoTurnDistance
// along x. A distance of exactly that value does not turn it.
void CompanionAI::TurnTowardLeader() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!autoTurnEnabled || IsInState(kOffsetMoveState) || !MayTurn(*this, own) || IsFacingLeader() ||
        GetLeaderDistanceX() <= autoTurnDistance)
        return;
    StartTurn(*this, own);
}

// Unlike TurnTowardLeader this looks at neither the distance nor autoTurnEnabled, just at whether
// the two face different ways.
void CompanionAI::MatchLeaderFacing() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!leaderController || !MayTurn(*this, own) || own->IsFacingRight() == leaderController->IsFacingRight()) return;
    StartTurn(*this, own);
}

// ---- point choices -----------------------------------------------------------------------------

void CompanionAI::SetChosenPoint(const Ref<Transform>& point) {
    const Ref<CharacterAnimBase> own = get_Controller();
    // While the motor is overridden a chosen point is dropped, even if the caller passes a live
    // one, so callers must read the choice back rather than assume it was taken.
    chosenPoint = own && own->get_IsMotorOverridden() ? Ref<Transform>() : point;
}

void CompanionAI::ChooseNearestPoint(bool /*force*/) {
    // Forced or not, without a volume there is nothing to choose from.
    const Ref<CompanionPointTrigger> volume = PointVolumeOf(get_Controller());
    if (!volume) return;
    if (const Ref<Transform> nearest = NearestPoint(volume->meetingPoints, transform()->position())) SetChosenPoint(nearest);
}

void CompanionAI::ChooseFallbackPoint() {
    // Cleared first, so an empty fallbackPoint afterwards means that no point could be reached, or
    // that the volume or the graph is missing.
    fallbackPoint = nullptr;
    const Ref<CompanionPointTrigger> volume = PointVolumeOf(get_Controller());
    const Ref<NavNodeGraph> graph = get_WaypointNetwork();
    if (!volume || !graph) return;
    std::vector<Ref<Transform>> points;
    // Empty entries go before the sort, because the comparison reads both positions.
    for (const Ref<Transform>& p : volume->fallbackPoints)
        if (p) points.push_back(p);
    const Vector3 own = transform()->position();
    std::stable_sort(points.begin(), points.end(), [&](const Ref<Transform>& a, const Ref<Transform>& b) {
        return (a->position() - own).sqrMagnitude() < (b->position() - own).sqrMagnitude();
    });
    const Ref<CompanionAI> alive(this);
    // Nearest first, stopping at the first point with a route, so queries are spent on farther
    // points just when nearer ones fail. A cost of zero still counts as a route.
    for (const Ref<Transform>& p : points) {
        // Tested again, because an earlier query in this loop may have outlived a point.
        if (!p) continue;
        const float cost = NavRouteQuery(*graph, *this, true, nullptr, nullptr, p->position());
        if (!alive) return;
        if (cost >= 0.0f) {
            fallbackPoint = p;
            return;
        }
    }
}

Ref<Transform> CompanionAI::GetPointNearLeaderChoice() {
    if (!leaderAI) return nullptr;
    // Makes the leader's AI choose now if it has not. The choice can still come back empty, for
    // instance without a volume or while its motor is overridden.
    if (!leaderAI->get_ChosenPoint()) leaderAI->ChooseNearestPoint(true);
    const Ref<Transform> leaderPoint = leaderAI->get_ChosenPoint();
    if (!leaderPoint) return nullptr;
    const Ref<CompanionPointTrigger> volume = PointVolumeOf(get_Controller());
    if (!volume) return leaderPoint;
    const std::vector<Ref<Transform>>& own = volume->meetingPoints;
    // The leader's point is shared if the companion's own volume lists it too. Otherwise the
    // companion takes its own point nearest to the leader, or none if its list has no live points.
    if (std::find(own.begin(), own.end(), leaderPoint) == own.end())
        return NearestPoint(own, leaderAI->transform()->position());
    return leaderPoint;
}

// ---- the command-source answers --------------------------------------------------------------

float CompanionAI::QuantiseHorizontal(float steering, float speedScale) {
    const float k = std::max(speedScale, 0.0f);
    // Limits the steering to the speed scale on the side it points to: 0.87 with a scale of 0.6
    // becomes 0.6, and a negative scale counts as zero.
    const float c = steering >= 0.0f ? std::clamp(steering, 0.0f, k) : std::clamp(steering, -k, 0.0f);
    // To the nearest hundredth (halves to even), then down to a multiple of five, toward zero.
    const int previous = std::fegetround();
    // lrint follows the thread's rounding mode, so the mode is set for this one call and put back
    // for the code that runs after it.
    std::fesetround(FE_TONEAREST);
    const long n = std::lrint(c * 100.0f);
    std::fesetround(previous);
    // Integer division drops toward zero on both sides: 0.87 becomes 87, then 17, and answers
    // 0.85; -0.37 becomes -37, then -7, and answers -0.35. Inputs below about 0.05 vanish.
    const long q = n / 5;
    // This step has a value of its own: 0.13 becomes 13, then 2, and answers 0.11 where the plain
    // division would give 0.10.
    if (q == 2) return 0.11f;
    return static_cast<float>(q) / 20.0f;
}

float CompanionAI::AnswerHorizontal() const { return QuantiseHorizontal(get_MoveInputX(), get_SpeedScale()); }

// The first matching case wins, so the order is the priority: a climb beats the upward cases of
// the hang, the water and the linked object, these beat the down request, and the steering value
// comes last.
float CompanionAI::AnswerVertical() const {
    if (get_LedgeRequested()) return 1.0f;
    const Ref<CharacterAnimBase> own = get_Controller();
    if (own) {
        // Up while the shared hang states run, and just in the water, before it swims: to the surface.
        if (own->IsInStateH16() || own->IsInStateH17() || own->Water().waterEntered) return 1.0f;
        if (own->get_IsMotorOverridden() && own->get_LinkedObject() && !routeFailed) return 1.0f;
    }
    if (get_DropRequested()) return -1.0f;
    return get_MoveInputY();
}

// Asking consumes the queued jump, so a second call in the same frame may answer differently. A
// queued jump or a climb wanted from the ground outranks the direction test that holds back the
// hang's own press.
bool CompanionAI::AnswerButton1Pressed() {
    const Ref<CharacterAnimBase> own = get_Controller();
    if (!own) return false;
    bool r = false;
    if (own->IsInStateH17() && LeaderHasLeftReference()) {
        // In this hang, facing the leader sets the input upward without a press; facing away
        // clears it and asks for the press.
        if (IsFacingLeader()) {
            own->set_InputY(1.0f);
        } else {
            own->set_InputY(0.0f);
            r = true;
        }
    }
    // A climb it decided on presses from the ground, for as long as it is wanted (it stays held
    // while it lasts): a jump that fell short, or a second face above the first, goes again.
    // Never in the air, where a press glides, nor in a hang.
    const bool onFeet = !own->airborneFlag && !own->isOnLedge && !own->IsInStateH5();
    if (own->get_queuedJump() || (get_LedgeRequested() && onFeet)) r = true;
    // Its own press in the hang is held back while its input points a way.
    else if (own->HasInputDirection()) r = false;
    own->set_queuedJump(false);
    return r;
}

void CompanionAI::SetLinkedAnimatorFlag(bool flag) {
    const Ref<CharacterAnimBase> own = get_Controller();
    SetBoolIfDeclared(own, kMirrorBool, flag);
    // When the flag goes off while the companion is steering by more than 0.1 either way, the
    // linked move ends too. With weaker steering it is left alone.
    if (!flag && own && std::fabs(get_MoveInputX()) > 0.1f) own->set_LinkedMoveFlag(false);
}

}  // namespace game
