/*
 * Drives a segmented creature along a closed path and adds a grab state to the states of the
 * turning AI. The weight of the path constraint, a fraction of the path's length, is the shared
 * progress: it selects the speed and range index, bends the body and decides where a grab parks.
 * OnTarget enters the grab state, whose entry attaches the target; that state then advances the
 * weight until MovementStep parks the creature at stopPoint. From there, or from the start when
 * pathFollowing is off, GrabStep steers to approachPoint, hits once and turns to carryPoint.
 */
#include "game/ai/creatures/SteeringAI.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "game/ai/AIStateMachine.h"
#include "game/ai/NpcReactions.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

namespace {

class SteeringGrabState : public AIState {
public:
    SteeringGrabState(int id, const Ref<GameObject>& owner) : AIState(id, owner), Owner(AI.As<SteeringAI>()) {}
    void Enter(int previousId) override {
        AIState::Enter(previousId);
        const Ref<SteeringAI> owner = Owner;
        if (!owner) return;
        if (owner->pathFollowing)
            if (const Ref<PathConstraint> path = owner->get_LookAt()) path->set_Enabled(true);
        owner->StartGrab();
    }
    // On the path this state moves the weight itself; once parked, or with no path to follow,
    // GrabStep moves the creature instead. BlendHeld runs on both routes, so the held character
    // keeps its pose across the switch.
    void Update() override {
        const Ref<SteeringAI> owner = Owner;
        if (!owner) return;
        if (!owner->pathFollowing || owner->get_Parked()) {
            owner->GrabStep();
            return;
        }
        owner->BlendHeld();
        if (const Ref<PathConstraint> path = owner->get_LookAt()) path->AddWeight(owner->PathSpeed() * Time::deltaTime());
    }
    const Ref<SteeringAI> Owner;
};

}  // namespace

void SteeringAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("approachPoint", approachPoint);
    r.Field("carryPoint", carryPoint);
    r.Field("grabBlendTime", grabBlendTime);
    r.Field("pathFollowing", pathFollowing);
    r.Field("bodySegments", bodySegments);
    r.Field("segmentTurnSpeed", segmentTurnSpeed);
    r.Field("straightenSpeed", straightenSpeed);
    r.Field("straightenStagger", straightenStagger);
    r.Field("stopPoint", stopPoint);
    r.Field("head", head);
    r.Field("turnResponseDivisor", turnResponseDivisor);
    r.Field("turnResponseRate", turnResponseRate);
    r.Field("speedSmoothTime", speedSmoothTime);
    r.Field("grabSpeedFactor", grabSpeedFactor);
    r.Field("baseSpeed", baseSpeed);
    r.Field("speedRanges", speedRanges);
    r.Field("markerRanges", markerRanges);
}

void SteeringAI::Awake() {
    TurningNpcAI::Awake();
    hitDone_ = parked_ = carrying_ = false;
    // Starting at baseSpeed keeps the first PathSpeed call from ramping up from another value.
    currentSpeed_ = baseSpeed;
    AddState(kGrabState, std::make_unique<SteeringGrabState>(kGrabState, gameObject()));
}

std::vector<std::string> SteeringAI::GetStateNames() const {
    return {"Still", "Posing", "Observing", "Chasing", "Returning", "Grab"};
}

void SteeringAI::Update() {
    // The base update can end with this object destroyed, so the reference is tested before any
    // member is read again.
    const Ref<SteeringAI> alive(this);
    TurningNpcAI::Update();
    if (alive && pathFollowing && get_IsActive()) MovementStep();
}

float SteeringAI::Weight() const {
    const Ref<PathConstraint> path = get_LookAt();
    return path ? path->get_Weight() : 0.0f;
}

// Each call advances the damping by one frame's deltaTime, so call it once per frame; a second
// call would speed up the easing. Range bounds are exclusive and the first match wins: with
// baseSpeed 2 and a factor of 1.5 the target is 3.
float SteeringAI::PathSpeed() {
    float target = baseSpeed;
    if (IsInState(kGrabState)) {
        target = baseSpeed * grabSpeedFactor;
    } else {
        const float w = Weight();
        for (const SteeringSpeedRange& range : speedRanges)
            if (w > range.from && w < range.to) {
                target = baseSpeed * range.speedFactor;
                break;
            }
    }
    currentSpeed_ = Mathf::SmoothDamp(currentSpeed_, target, speedVelocity_, speedSmoothTime, Mathf::Infinity, Time::deltaTime());
    return currentSpeed_;
}

void SteeringAI::MovementStep() {
    if (IsInState(kGrabState)) {
        const float w = Weight();
        // The weight moves in steps and rarely equals stopPoint, hence the window: a stopPoint of
        // 0.5 parks between 0.475 and 0.525. The constraint is switched off so that it no longer
        // holds the creature while GrabStep moves it.
        if (!parked_ && w > stopPoint - 0.025f && w < stopPoint + 0.025f) {
            parked_ = true;
            if (const Ref<PathConstraint> path = get_LookAt()) path->set_Enabled(false);
            straightenTimer_.Start();
        }
        if (parked_) {
            Straighten();
            return;
        }
    }
    OrientSegments();
}

void SteeringAI::OnTarget(const Ref<GameObject>& object) {
    if (!object || IsInState(kGrabState)) return;
    // The target is stored before the state change because StartGrab reads it back on entry.
    set_TargetObject(object);
    ChangeState(kGrabState);
    hitDone_ = false;
}

// One-based, since 0 means no range: a weight inside the second range only gives 2. Where ranges
// overlap, the earlier one wins.
int SteeringAI::RangeIndex() const {
    const float w = Weight();
    for (size_t i = 0; i < markerRanges.size(); ++i)
        if (markerRanges[i].Contains(w)) return int(i) + 1;
    return 0;
}

float SteeringAI::WrapAngle(float a) {
    if (a < 0.0f) return a + 360.0f;
    if (a > 360.0f) return a - 360.0f;
    return a;
}

float SteeringAI::WrapFraction(float f) {
    if (f < 0.0f) return f + 1.0f;
    if (f >= 1.0f) return f - 1.0f;
    return f;
}

// Angle of the path's direction in the xy plane, in [0, 360): leftward gives 0, down 90, right 180
// and up 270. The cross product's z is minus the tangent's y, so it tells up from down, which
// Angle alone cannot. Without a path or tangent the result is 0.
float SteeringAI::Heading(float fraction, bool forward) const {
    const Ref<PathConstraint> constraint = get_LookAt();
    const Ref<BezierPath> path = constraint ? constraint->get_Path() : Ref<BezierPath>();
    Vector3 t;
    if (!path || !path->TryGetTangentAtDistance(forward, t, fraction)) return 0.0f;
    const float z = Vector3::Cross(t, Vector3::right).z;
    float a = Vector3::Angle(-t, Vector3::right) * (z < 0.0f ? -1.0f : 1.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

void SteeringAI::OrientSegments() {
    const Ref<PathConstraint> constraint = get_LookAt();
    const Ref<BezierPath> path = constraint ? constraint->get_Path() : Ref<BezierPath>();
    if (!path) return;
    const Vector3 own = transform()->position();
    // Measured once, from the pose at the first call that finds a positive path length: straight
    // distances from the creature become fractions of the path. Changing the body or path later
    // does not refresh them.
    if (pathLength_ <= 0.0f) {
        pathLength_ = path->get_Length();
        if (pathLength_ <= 0.0f) return;
        segmentOffsets_.clear();
        for (const Ref<Transform>& s : bodySegments)
            segmentOffsets_.push_back(s ? Vector3::Distance(s->position(), own) / pathLength_ : 0.0f);
        if (head) headOffset_ = Vector3::Distance(head->position(), own) / pathLength_;
    }
    // The path's end is its start.
    const float w = Weight() >= 1.0f ? 0.0f : Weight();
    const bool forward = constraint->fromStart == 1;
    const float a0 = Heading(w, forward);
    float prev = a0;
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < bodySegments.size() && i < segmentOffsets_.size(); ++i) {
        const Ref<Transform>& s = bodySegments[i];
        if (!s) continue;
        // Segments trail the creature: at weight 0.1 an offset of 0.25 samples 0.85, wrapped past
        // the start. The local angle is the difference from the previous heading, so the segments
        // must be parented as a chain.
        const float a = Heading(WrapFraction(w - segmentOffsets_[i]), forward);
        s->set_localEulerAngles(Vector3(0, 0, Mathf::LerpAngle(s->localEulerAngles().z, a - prev, dt * segmentTurnSpeed)));
        prev = a;
    }
    const Ref<CharacterAnimBase> c = get_Controller();
    if (!head || !c || !c->get_Animator()) return;
    float h = Heading(WrapFraction(w + headOffset_), forward) - a0;
    const float v = c->GetFloat(kTurnFloat);
    // A jump above 90 degrees means the headings straddle 0: 5 minus 355 gives -350, which becomes
    // 10, signed like the current turn value.
    if (std::fabs(lastHeadTurn_ - h) > 90.0f) h = (360.0f - std::fabs(h)) * (v < 0.0f ? -1.0f : 1.0f);
    c->SetFloat(kTurnFloat, Mathf::Lerp(v, h / turnResponseDivisor, dt * turnResponseRate));
    lastHeadTurn_ = h;
}

void SteeringAI::Straighten() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < bodySegments.size(); ++i) {
        const Ref<Transform>& s = bodySegments[i];
        // Segments start one after another from the moment of parking: with a stagger of 0.1,
        // segment 3 waits 0.3 seconds.
        if (!s || !straightenTimer_.HasElapsed(float(i) * straightenStagger)) continue;
        s->set_localEulerAngles(Vector3(0, 0, Mathf::LerpAngle(s->localEulerAngles().z, 0.0f, dt * straightenSpeed)));
    }
}

void SteeringAI::StartGrab() {
    const Ref<GameObject> target = GetTargetObject();
    // Refuses other steering creatures, and also a character already parented under this one.
    if (!target || target->GetComponentInParent<SteeringAI>()) return;
    if (const Ref<CharacterAnimBase> c = get_Controller()) SetAnimatorBool(*c, kGrabBool, true);
    grabTimer_.Start();
    held_ = target->GetComponent<CharacterAnimBase>();
    if (!held_) return;
    const Ref<Transform> t = held_->transform();
    t->SetParent(transform(), true);
    // Read after reparenting, so the blend's start and end are both in this creature's space.
    savedLocalPosition_ = t->localPosition();
    savedLocalRotation_ = t->localRotation();
    held_->set_IsMotorOverridden(true);
    const Ref<CharacterMotor> motor = held_->get_Motor();
    // Lowers the character by its collider centre, so a centre at height 0.9 gives a local y of
    // -0.9.
    targetLocalPosition_ = Vector3(0, motor ? -motor->GetColliderCenter().y : 0.0f, 0);
    targetLocalRotation_ = Quaternion::Euler(0, held_->get_FacingLeft() == 0 ? 270.0f : 90.0f, 0);
    if (motor) {
        motor->SetActiveMode(true);
        motor->set_GravityActive(false);
    }
    if (const Ref<PathConstraint> look = held_->GetComponent<PathConstraint>()) {
        look->set_Enabled(false);
        look->SetLookActive(false);
    }
    if (held_->get_Animator()) held_->get_Animator()->set_speed(1.0f);
    SetAnimatorBool(*held_, kHeldBool, true);
}

void SteeringAI::BlendHeld() {
    if (!held_) return;
    const Ref<Transform> t = held_->transform();
    if (grabTimer_.IsRunning()) {
        // A blend time of zero or less snaps at once and avoids the division; 0.2 seconds into a
        // 0.5 second blend gives a share of 0.4. After the blend the target pose is rewritten on
        // every call.
        const float share = grabBlendTime > 0.0f ? Mathf::Clamp01(grabTimer_.get_Elapsed() / grabBlendTime) : 1.0f;
        t->set_localPosition(Vector3::Lerp(savedLocalPosition_, targetLocalPosition_, share));
        t->set_localRotation(Quaternion::Slerp(savedLocalRotation_, targetLocalRotation_, share));
        if (share >= 1.0f) grabTimer_.Stop();
        return;
    }
    t->set_localPosition(targetLocalPosition_);
    t->set_localRotation(targetLocalRotation_);
}

void SteeringAI::GrabStep() {
    if (!approachPoint || !carryPoint) return;
    BlendHeld();
    if (mode > 1) {
        const Vector3 to = (carrying_ ? carryPoint : approachPoint)->position();
        TurnAndMove(to.x, to.y, to.z);
    }
    const Vector3 d = approachPoint->position() - transform()->position();
    // Only x and y count, so a difference in depth does not prevent the hit.
    if (!hitDone_ && IsWithinTolerance(std::fabs(d.x), std::fabs(d.y))) HitHeld();
}

void SteeringAI::HitHeld() {
    // Set before the damage is dealt, so anything that leads back into GrabStep cannot hit twice.
    // The damage may also destroy this creature, hence the check before moving on.
    hitDone_ = true;
    const Ref<SteeringAI> alive(this);
    if (const Ref<GameObject> target = GetTargetObject()) HurtWithDamageRecord(target);
    if (!alive) return;
    if (carryPoint) {
        const Vector3 to = carryPoint->position();
        TurnAndMove(to.x, to.y, to.z);
    }
    carrying_ = true;
}

}  // namespace game
