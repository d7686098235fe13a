/*
 * Moves, turns and aims objects over time for the effect graph. Init resolves the target and
 * copies the authored numbers that serve as bases for the value inputs. Execute applies those
 * inputs, then either finishes at once or starts a run, which OnUpdate advances each frame. Three
 * effects measure the run with a GameTimer and a duration; the fourth fades a weight on a look-at
 * controller and keeps its own running flag. Where there is an end mode, it decides whether a
 * finished lap fires the node, starts over or turns back.
 */
#include "game/ces/effects/CES2MovementEffects.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/ces/CES2References.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

namespace {

// Active, neither completed nor waiting out the fire delay, with a positive duration.
bool TimedRunUnderWay(const CES2Effect* node, float duration) {
    // The node is tested first because the rest dereferences it. A move driven by speed alone has
    // a duration of 0 and so does not count as a timed run.
    return node && node->get_Fired() && !node->IsCompletedOrDelaying() && duration > 0.0f;
}

// A per-class character field: that character's transform, kept while the character is absent.
void ResolveCharacterTransform(int characterIndex, Ref<Transform>& field) {
    if (const Ref<GameObject> c = CharacterLookup::GetCharacter(characterIndex)) field = c->transform();
}

}  // namespace

// ---- 7 ----

void CES2MoveObjectEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("speed", speed);
    r.Field("destinationCharacter", destinationCharacter);
    r.Field("destination", destination);
    r.Field("direction", direction);
    r.Field("duration", duration);
    r.Field("distance", distance);
    r.Field("useCurve", useCurve);
    r.Field("curve", curve);
    r.Field("mirrorCurveOnReturn", mirrorCurveOnReturn);
    r.Field("endMode", endMode);
    r.Field("local", local);
}

void CES2MoveObjectEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2MoveObjectEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Unit length keeps speed and distance in plain units: a direction of (0, 0, 5) with speed 2
    // moves 2 units per second, not 10.
    direction = direction.normalized();
    timer_ = GameTimer();
    CES2ResolveTarget(node, target_, target);
    // A character number other than 0 takes precedence over the authored destination.
    if (destinationCharacter != 0) ResolveCharacterTransform(destinationCharacter, destination_);
    else destination_ = destination;
    // Remembers that there was a destination, so a reference that dies later can be told from one
    // that was never set.
    hasDestination_ = static_cast<bool>(destination_);
    // Found once here; when present, steps go through the motor instead of being written to the
    // transform.
    motor_ = target_ ? target_->gameObject()->GetComponent<CharacterMotor>() : Ref<CharacterMotor>();
    returning_ = false;
    travelled_ = 0.0f;
    lastProgress_ = 0.0f;
    speed0_ = speed;
    duration0_ = duration;
    distance0_ = distance;
    // The override survives a new begin: a bound destination keeps steering after a restore.
    if (hasDestination_) destination0_ = destinationOverride_ = destination_->position();
}

void CES2MoveObjectEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({kCES2SpeedInput, CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnSpeed)});
    callbacks.push_back({kCES2DurationInput, CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnDuration)});
    callbacks.push_back({"Distance", CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnDistance)});
    callbacks.push_back({"DestinationX", CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnDestinationX)});
    callbacks.push_back({"DestinationY", CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnDestinationY)});
    callbacks.push_back({"DestinationZ", CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnDestinationZ)});
    callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2MoveObjectEffect::OnProgress)});
}

// The first input switches the run from the live transform to the stored point for good.
// Components without an input keep their value from Init: with a destination at (1, 2, 3) and x
// set to 9, the object heads for (9, 2, 3) even if the transform moves on.
void CES2MoveObjectEffect::OnDestination(float& component, float base, float v, CES2ValueOperation op) {
    if (!destination_) return;
    Node->ApplyValue(component, op, base, v);
    destinationOverridden_ = true;
}

// The bound value alone drives the run: the timer stops.
void CES2MoveObjectEffect::OnProgress(float v, CES2ValueOperation op) {
    Node->ApplyValueMapped(ProgressValue, op, v);
    timer_.Stop();
}

// Needs a live target_; the callers test it first.
Vector3 CES2MoveObjectEffect::CurrentPosition() const { return local ? target_->localPosition() : target_->position(); }

void CES2MoveObjectEffect::PlaceAt(const Vector3& p) {
    if (!target_) return;
    if (local) target_->set_localPosition(p);
    else target_->set_position(p);
}

// A motor receives the step as an external move, to be combined with its own movement; without one
// the step is added to the position, local or world.
void CES2MoveObjectEffect::ApplyStep(const Vector3& step) {
    if (motor_) motor_->AddExternalMove(step);
    else if (target_) PlaceAt(CurrentPosition() + step);
}

Vector3 CES2MoveObjectEffect::DestinationPoint() const {
    // Without an override the transform is read on every call, so a moving destination is
    // followed.
    return destinationOverridden_ ? destinationOverride_ : destination_->position();
}

// An empty curve counts as no curve: t = 0.25 comes back as 0.25.
float CES2MoveObjectEffect::Shaped(float t) const { return useCurve && curve.length() > 0 ? curve.Evaluate(t) : t; }

void CES2MoveObjectEffect::Execute() {
    if (!target_) return;
    Node->DispatchValues();
    // Kept as the origin of the interpolation and as the place a restarted run returns to.
    startPosition_ = CurrentPosition();
    // A positive duration takes precedence over speed; the timer then paces the run and completion
    // is left to OnUpdate.
    if (duration > 0.0f) {
        timer_.Start();
        return;
    }
    if (speed != 0.0f) return;  // a speed run: the updates move it
    // With neither duration nor speed the object jumps and the node completes at once. A
    // destination that was set but has since gone leaves the object in place; it does not fall
    // back to distance.
    if (hasDestination_ && destination_) PlaceAt(DestinationPoint());
    else if (!hasDestination_ && distance != 0.0f) PlaceAt(CurrentPosition() + direction * distance);
    Node->Fire(true);
}

void CES2MoveObjectEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!target_) return;
    // Must come before DispatchValues: a bound progress input overwrites this clock value, and in
    // the other order the clock would erase the input.
    ProgressValue = timer_.IsRunning() && duration > 0.0f ? timer_.get_Elapsed() / duration : 0.0f;
    Node->DispatchValues();
    // A duration driven to 0 (or below) ends a timed run here: at its end, fired, whatever the
    // end mode (a restart of no length would run again at once, for ever).
    const bool runCut = timer_.IsRunning() && !(duration > 0.0f);
    // Treats a run that has been cut short as complete, so an interpolated move lands on its end
    // point.
    if (runCut) ProgressValue = 1.0f;
    const float dt = Time::deltaTime();
    bool fired = false;
    auto fire = [&] {
        // Recorded so that the closing code below does not complete the node a second time in the
        // same update.
        fired = true;
        Node->Fire(true);
    };

    if (hasDestination_) {
        if (!destination_) return;  // gone since Init
        const Vector3 d = DestinationPoint();
        const Vector3 current = CurrentPosition();
        Vector3 p;
        if (timer_.IsRunning()) {
            const float t = Shaped(ProgressValue);
            // The way back swaps the end points: from 0 to 10 at t = 0.25 the outward run stands
            // at 2.5 and the returning one at 7.5.
            p = returning_ ? Vector3::Lerp(d, startPosition_, t) : Vector3::Lerp(startPosition_, d, t);
        } else {
            // On the way back the heading points away from the destination, and arrival is
            // measured against the start position.
            const Vector3 heading = (returning_ ? current - d : d - current).normalized();
            p = current + heading * speed * dt;
            const Vector3 arrival = returning_ ? startPosition_ : d;
            // A frame's step rarely lands exactly on the point, so coming within kArrivalDistance
            // counts as arrival.
            if (Vector3::Distance(p, arrival) < kArrivalDistance) {
                if (endMode == CES2EndMode::Restart) p = startPosition_;
                else if (endMode == CES2EndMode::Finish) fire();
                else returning_ = !returning_;
            }
        }
        // The motor takes a difference, the transform an absolute position.
        if (motor_) motor_->AddExternalMove(p - current);
        else PlaceAt(p);
    } else if (distance > 0.0f) {
        // A timed run covers the share of the distance by which progress grew: with distance 10,
        // going from 0.2 to 0.25 gives 0.5. A speed run covers speed * dt, so 3 units per second
        // at 0.02 s gives 0.06. A cut run needs its own test because its duration is no longer
        // positive.
        const float step = duration > 0.0f || runCut ? distance * (ProgressValue - lastProgress_) : speed * dt;
        travelled_ += step;
        const Vector3 move = direction * (returning_ ? -step : step);
        lastProgress_ = ProgressValue;
        if (travelled_ >= distance) {
            // Without a progress link the next lap counts from 0. With one the totals stay, so the
            // next step is still the difference from the last linked value.
            if (!HasProgressLink) travelled_ = lastProgress_ = 0.0f;
            if (endMode == CES2EndMode::Reverse) returning_ = !returning_;
            else if (endMode == CES2EndMode::Restart) PlaceAt(CurrentPosition() - direction * distance);
            else if (endMode == CES2EndMode::Finish) fire();
            // An ordinary lap ends here; a cut run goes on to the block below that stops the
            // timer.
            if (!runCut) return;
        } else {
            ApplyStep(move);
        }
    } else {
        // With neither destination nor distance, the object drifts along direction at speed, and
        // the timer, if running, ends the lap.
        float v = speed;
        if (timer_.IsRunning() && useCurve) {
            // Mirroring reads the curve backwards on the way back: progress 0.2 is sampled at 0.8.
            // The sample scales the speed, so 4 with a sample of 0.5 moves at 2, and an empty
            // curve leaves it unchanged.
            const float t = mirrorCurveOnReturn && returning_ ? 1.0f - ProgressValue : ProgressValue;
            v *= curve.length() > 0 ? curve.Evaluate(t) : 1.0f;
        }
        ApplyStep(direction * v * dt);
    }

    // Skips the end modes below, so the timer is not started again with no length.
    if (runCut) {
        timer_.Stop();
        if (!fired) fire();
        return;
    }
    if (!timer_.HasElapsed(duration)) return;
    if (endMode == CES2EndMode::Reverse) {
        returning_ = !returning_;
        // Reversing the vector itself sends the next lap of a plain drift the other way.
        direction = -direction;
        timer_.Start();
    } else if (endMode == CES2EndMode::Finish) {
        timer_.Stop();
        if (!fired) fire();
    } else {
        // Any end mode other than Reverse and Finish starts over from the position noted in
        // Execute.
        PlaceAt(startPosition_);
        timer_.Start();
    }
}

// Clears the lap state so that a later run starts outward, then completes the node. Totals under a
// progress link are kept, as at the end of a lap.
void CES2MoveObjectEffect::Abort() {
    if (!HasProgressLink) travelled_ = lastProgress_ = 0.0f;
    returning_ = false;
    timer_.Stop();
    Node->Fire(true);
}

bool CES2MoveObjectEffect::IsRunning() const { return TimedRunUnderWay(Node, duration); }

float CES2MoveObjectEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 56 ----

void CES2RotateEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("axis", axis);
    r.Field("angle", angle);
    r.Field("duration", duration);
    r.Field("endMode", endMode);
    r.Field("local", local);
}

void CES2RotateEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2RotateEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, target_, target);
    // Without a target the timer and bases are left alone; Execute and OnUpdate test the target
    // before using them.
    if (!target_) return;
    timer_ = GameTimer();
    angle0_ = angle;
    duration0_ = duration;
}

void CES2RotateEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"Angle", CES2CallbackHandler::Bind(this, &CES2RotateEffect::OnAngle)});
    callbacks.push_back({kCES2DurationInput, CES2CallbackHandler::Bind(this, &CES2RotateEffect::OnDuration)});
}

// 0, 1 and 2 stand for x, y and z; any other number gives the zero vector.
Vector3 CES2RotateEffect::AxisVector() const {
    switch (axis) {
        case 0: return Vector3(1, 0, 0);
        case 1: return Vector3(0, 1, 0);
        case 2: return Vector3(0, 0, 1);
        default: return Vector3::zero;
    }
}

Quaternion CES2RotateEffect::CurrentRotation() const { return local ? target_->localRotation() : target_->rotation(); }

void CES2RotateEffect::SetRotation(const Quaternion& q) {
    if (local) target_->set_localRotation(q);
    else target_->set_rotation(q);
}

// The same flag that picks local or world rotation for reading and writing picks the space of the
// turn.
void CES2RotateEffect::Turn(float degrees) { target_->Rotate(AxisVector(), degrees, local ? Space::Self : Space::World); }

void CES2RotateEffect::Execute() {
    if (!target_) return;
    Node->DispatchValues();
    // Both poses are noted before any turning, because the laps in OnUpdate return to them.
    startRotation_ = CurrentRotation();
    endRotation_ = startRotation_ * Quaternion::AngleAxis(angle, AxisVector());
    if (duration > 0.0f) {
        timer_.Start();
        return;
    }
    Turn(angle);
    Node->Fire(true);
}

void CES2RotateEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!target_) return;
    Node->DispatchValues();
    // Degrees per second: 90 degrees over 2 seconds gives 45, so a frame of 0.02 s turns 0.9. A
    // duration of 0 gives a rate of 0 instead of a division by zero.
    const float rate = duration > 0.0f ? angle / duration : 0.0f;
    Turn((reversing_ ? -rate : rate) * Time::deltaTime());
    if (!timer_.HasElapsed(duration)) return;
    if (endMode == CES2EndMode::Reverse) {
        // The flag flips the sign of the rate, so the next lap turns back by the same amount.
        reversing_ = !reversing_;
        timer_.Start();
    } else if (endMode == CES2EndMode::Finish) {
        // Writes the stored end pose over the sum of the frame steps.
        SetRotation(endRotation_);
        timer_.Stop();
        Node->Fire(true);
    } else {
        SetRotation(startRotation_);
        timer_.Start();
    }
}

// Also without a target (its Execute never ran): the stop still completes the node.
void CES2RotateEffect::Abort() {
    timer_.Stop();
    Node->Fire(true);
}

bool CES2RotateEffect::IsRunning() const { return TimedRunUnderWay(Node, duration); }

float CES2RotateEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 17 ----

void CES2LookAtEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("lookCharacter", lookCharacter);
    r.Field("lookTarget", lookTarget);
    r.Field("point", point);
    r.Field("offset", offset);
    r.Field("duration", duration);
}

void CES2LookAtEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "lookTarget", lookTarget);
}

void CES2LookAtEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    CES2ResolveTarget(node, target_, target);
    if (lookCharacter != 0) ResolveCharacterTransform(lookCharacter, lookTarget_);
    else lookTarget_ = lookTarget;
    // Base for the point inputs, which write to point itself.
    point0_ = point;
}

void CES2LookAtEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"PointX", CES2CallbackHandler::Bind(this, &CES2LookAtEffect::OnPointX)});
    callbacks.push_back({"PointY", CES2CallbackHandler::Bind(this, &CES2LookAtEffect::OnPointY)});
    callbacks.push_back({"PointZ", CES2CallbackHandler::Bind(this, &CES2LookAtEffect::OnPointZ)});
}

// A point other than zero comes first, then the look target; a zero point counts as not set. With
// no point, a look target at (2, 0, 0) and an offset of (0, 1, 0) the aim is (2, 1, 0). When it
// returns false, p is left as it was.
bool CES2LookAtEffect::AimPoint(Vector3& p) const {
    if (point != Vector3::zero) p = point;
    else if (lookTarget_) p = lookTarget_->position();
    else return false;
    p += offset;
    return true;
}

void CES2LookAtEffect::Aim() {
    Vector3 p;
    if (target_ && AimPoint(p)) target_->LookAt(p);
}

void CES2LookAtEffect::Execute() {
    if (!target_) return;
    Node->DispatchValues();
    Vector3 p;
    // Nothing to look at (no point, no look target): like a missing target, nothing happens.
    if (!AimPoint(p)) return;
    Vector3 d = p - target_->position();
    // Dropping the height leaves a pure turn around the vertical axis; Aim adds any tilt at the
    // end.
    d.y = 0.0f;
    d = d.normalized();
    const Vector3 forward = target_->forward();
    turnAngle_ = Vector3::Angle(forward, d);
    // Angle has no sign, so the cross product supplies the side. Facing (0, 0, 1), an aim along
    // (1, 0, 0) has a cross product pointing up and gives +90; along (-1, 0, 0) it points down and
    // gives -90.
    if (Mathf::Sign(Vector3::Dot(Vector3::Cross(forward, d), Vector3::up)) < 0.0f) turnAngle_ = -turnAngle_;
    if (duration <= 0.0f) {
        Aim();
        Node->Fire(true);
        return;
    }
    timer_.Start();
}

void CES2LookAtEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!timer_.IsRunning() || !target_) return;
    Node->DispatchValues();
    // Spreads the angle measured in Execute evenly over the duration: 90 degrees over 2 seconds
    // turns 45 per second.
    if (duration > 0.0f) target_->Rotate(Vector3::up, turnAngle_ * Time::deltaTime() / duration, Space::Self);
    if (!timer_.HasElapsed(duration)) return;
    // The turn used an angle fixed at the start, so this last aim accounts for a look target that
    // has moved since and for rounding in the steps.
    Aim();
    timer_.Stop();
    Node->Fire(true);
}

void CES2LookAtEffect::Abort() { timer_.Stop(); }

bool CES2LookAtEffect::IsRunning() const { return TimedRunUnderWay(Node, duration); }

float CES2LookAtEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 41 ----

CES2LookAtControllerEffect::CES2LookAtControllerEffect() : curve({Keyframe{0.0f, 1.0f}, Keyframe{1.0f, 1.0f}}) {}

void CES2LookAtControllerEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("controller", controller);
    r.Field("path", path);
    r.Field("speed", speed);
    r.Field("curve", curve);
    r.Field("endMode", endMode);
    r.Field("fadeOut", fadeOut);
    r.Field("keepCurrentWeight", keepCurrentWeight);
}

void CES2LookAtControllerEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "controller", controller);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "path", path);
}

void CES2LookAtControllerEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, controller);
    if (controller_) {
        // The same flag sets the fade's direction and the weight it starts from.
        decreasing_ = fadeOut;
        controller_->SetWeightOn(fadeOut);
    }
    speed0_ = speed;
}

void CES2LookAtControllerEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kCES2SpeedInput, CES2CallbackHandler::Bind(this, &CES2LookAtControllerEffect::OnSpeed)});
    RegisterProgressCallback();
}

void CES2LookAtControllerEffect::Execute() {
    // Without a controller or a path the run never starts and the node does not fire.
    if (!controller_ || !path) return;
    Node->DispatchValues();
    if (Node->CharacterId != 0) {
        // OnUpdate recognises an end only in this path mode, so a character's controller is
        // switched to it before the run.
        controller_->set_PathMode(kWeightPathMode);
        controller_->keepX = controller_->keepY = controller_->keepZ = false;
    }
    controller_->set_PathLink(path);
    // With keepCurrentWeight the fade goes on from the present weight: starting at 0.4 and rising,
    // only 0.6 remains.
    if (!keepCurrentWeight) controller_->SetWeightOn(decreasing_);
    running_ = true;
}

void CES2LookAtControllerEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!running_) return;
    Node->DispatchValues();
    if (!controller_) return;
    // A linked progress sets the weight directly, limited to 0 to 1, and skips the end modes; the
    // run then stays open until Abort.
    if (HasProgressLink) {
        controller_->set_Weight(Mathf::Clamp01(ProgressValue));
        return;
    }
    // The curve is sampled at the current weight, not at elapsed time. With a sample of 1, speed
    // 0.5 and a frame of 0.02 s the weight changes by 0.01; a sample of 0 would hold it there.
    const float step = curve.Evaluate(controller_->get_Weight()) * speed * Time::deltaTime();
    controller_->AddWeight(decreasing_ ? -step : step);
    const float w = controller_->get_Weight();
    // The end depends on the direction, so the weight of 0 at the start of a rising fade is not
    // taken for its end.
    const bool atEnd = decreasing_ ? w <= 0.0f : w >= 1.0f;
    if (!atEnd || controller_->get_PathMode() != kWeightPathMode) return;
    if (endMode == CES2EndMode::Finish) {
        // Cleared before firing, so later updates return early and the node is not fired again.
        running_ = false;
        Node->Fire(true);
    } else if (endMode == CES2EndMode::Restart) {
        controller_->SetWeightOn(decreasing_);
    } else if (endMode == CES2EndMode::Reverse) {
        // Only the direction changes; the next update starts back from the end just reached.
        decreasing_ = !decreasing_;
    }
}

void CES2LookAtControllerEffect::Abort() {
    running_ = false;
    Node->Fire(true);
}

}  // namespace game

namespace game {
namespace {
// Evaluated during static initialisation for its side effect; a new movement effect has to be
// added to this list.
const bool registered =
    CES2RegisterClasses<CES2MoveObjectEffect, CES2RotateEffect, CES2LookAtEffect, CES2LookAtControllerEffect>(CES2Family::Effect);
}  // namespace
}  // namespace game
