/*
 * Turns pushes from riders into motion along world x and answers questions about the segment's
 * ends. UpdateSpeed changes speed_, and the next Update lets Drift apply friction, the blocked
 * ends and the movement, then eases the sag and passes the drive component's speed to the
 * animator. End triggers set the blocked flags that Drift reads, while platform events keep the
 * rider list that SetLinkedBool walks. Awake subscribes to both sources and OnDestroy
 * unsubscribes.
 */
#include "game/level/water/TraversalSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/VolumeDrivenMover.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/triggers/AutoparentEventTrigger.h"

namespace game {

void TraversalSegment::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("platformTrigger", platformTrigger);
    r.Field("positiveEndPoint", positiveEndPoint);
    r.Field("approachPointA", approachPointA);
    r.Field("negativeEndPoint", negativeEndPoint);
    r.Field("probeHeight", probeHeight);
    r.Field("probeDistance", probeDistance);
    r.Field("groundProbeDistance", groundProbeDistance);
    r.Field("groundProbeReference", groundProbeReference);
    r.Field("endABlocked", endABlocked);
    r.Field("endBBlocked", endBBlocked);
    r.Field("linkedObjects", linkedObjects);
    r.Field("linkedBool", linkedBool);
    r.Field("anchor", anchor);
    r.Field("maxSpeed", maxSpeed);
    r.Field("firstSpeedRate", firstSpeedRate);
    r.Field("secondSpeedRate", secondSpeedRate);
    r.Field("speedCurve", speedCurve);
    r.Field("stopThreshold", stopThreshold);
    r.Field("friction", friction);
    r.Field("frictionCurve", frictionCurve);
    r.Field("animation", animation);
    r.Field("endTriggerA", endTriggerA);
    r.Field("endTriggerB", endTriggerB);
    r.Field("bumpCooldown", bumpCooldown);
    r.Field("sagPerLoad", sagPerLoad);
    r.Field("maximumLoad", maximumLoad);
    r.Field("sagRate", sagRate);
    r.Field("sagTransform", sagTransform);
    r.Field("approachPointB", approachPointB);
}

void TraversalSegment::Awake() {
    drive_ = GetComponent<VolumeDrivenMover>();
    riders_.clear();
    bumpTimer_ = GameTimer();
    ListenToEnds(true);
    ListenToPlatforms(true);
}

void TraversalSegment::OnDestroy() {
    ListenToEnds(false);
    ListenToPlatforms(false);
}

void TraversalSegment::ListenToEnds(bool on) {
    const TriggerEventHandler handler = TriggerEventHandler::Bind(this, &TraversalSegment::OnEndTrigger);
    // Unlike the platform listeners, these have no guard against a second subscription, so calls
    // must come in pairs. The end triggers must also be the same objects at removal, or the old
    // ones keep the handler.
    for (const Ref<TriggerBase>& end : {endTriggerA, endTriggerB}) {
        if (!end) continue;
        if (on) end->Triggered += handler;
        else end->Triggered -= handler;
    }
}

void TraversalSegment::ListenToPlatforms(bool on) {
    if (on == listening_) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    // Without an event manager the flag stays as it was, so a failed subscription is not taken for
    // a working one.
    if (bus == nullptr) return;
    const GameEventHandler handler = GameEventHandler::Bind(this, &TraversalSegment::OnPlatformEvent);
    if (on) {
        bus->AddListener(handler, GameEventId::PlatformEntered);
        bus->AddListener(handler, GameEventId::PlatformExited);
    } else {
        bus->RemoveListener(handler, GameEventId::PlatformEntered);
        bus->RemoveListener(handler, GameEventId::PlatformExited);
    }
    listening_ = on;
}

void TraversalSegment::OnPlatformEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* /*args*/) {
    // Every platform volume's riders are heard, not only this segment's: the riders' bool is a
    // state the level shows on whoever stands on any segment.
    if (!sender) return;
    const Ref<BasicAnimation> rider = sender->GetComponent<BasicAnimation>();
    if (!rider) return;
    const auto it = std::find(riders_.begin(), riders_.end(), rider);
    if (id == GameEventId::PlatformEntered) {
        // A rider is listed once however often it enters, and one exit takes it off.
        if (it == riders_.end()) riders_.push_back(rider);
    } else if (it != riders_.end()) {
        riders_.erase(it);
    }
}

void TraversalSegment::OnEndTrigger(TriggerBase* sender, TriggerEventArgs* args) {
    if (args == nullptr) return;
    const bool isA = endTriggerA && endTriggerA == sender;
    const bool isB = endTriggerB && endTriggerB == sender;
    if (!isA && !isB) return;
    // The blocked flag follows the trigger before the cooldown is looked at, so the cooldown holds
    // back the bump animation and not the blocking.
    const bool entered = args->Entered != 0;
    (isA ? endABlocked : endBBlocked) = entered;
    // Both ends share this timer: a bump at A also silences one at B until Update stops the timer.
    if (!entered || bumpTimer_.IsRunning()) return;
    bumpTimer_.Start();
    // A segment shown without an animator still blocks.
    if (animation && animation->EnsureAnimator()) animation->SetTrigger(isA ? kEndATrigger : kEndBTrigger);
}

void TraversalSegment::Update() {
    if (bumpTimer_.HasElapsed(bumpCooldown)) bumpTimer_.Stop();
    Drift();
    if (sagTransform) {
        // The clamp caps the sag and keeps a negative load from raising the segment. With the
        // default values a load of 7 counts as 5 and gives a target of 0.5.
        const float target = Mathf::Clamp(load_, 0.0f, maximumLoad) * sagPerLoad;
        // Closes a share of the remaining gap per frame: at rate 3 and 1/60 s that is 5 percent,
        // so the first frame toward 0.5 sinks by 0.025.
        currentSag_ = Mathf::Lerp(currentSag_, target, sagRate * Time::deltaTime());
        // Writes the whole local position, so an x, y or z offset set on this child is lost; it
        // has to rest at its parent's origin.
        sagTransform->set_localPosition(Vector3(0.0f, -currentSag_, 0.0f));
    }
    if (animation && drive_ && animation->EnsureAnimator()) {
        // A table too short to hold the divisor leaves the parameter as it is.
        const Ref<GameManager> manager = GameRoot::Find<GameManager>();
        if (manager && manager->speedTable.size() > static_cast<size_t>(kSpeedTableIndex)) {
            const float divisor = manager->speedTable[kSpeedTableIndex];
            // The parameter shows the drive component's speed, not speed_; a zero divisor skips
            // the update.
            if (divisor != 0.0f) animation->SetFloat(kSpeedParameter, drive_->get_Speed() / divisor);
        }
    }
}

void TraversalSegment::Drift() {
    // Set before friction is taken, and not cleared by low speed alone until the check at the end.
    // A segment that has not yet passed the threshold can thus build up speed without being
    // stopped as too slow.
    if (std::fabs(speed_) > stopThreshold) moving_ = true;
    // A NaN speed would spread into the position through Translate.
    if (speed_ == 0.0f || std::isnan(speed_)) return;
    const float progress = maxSpeed > 0.0f ? std::fabs(speed_) / maxSpeed : 0.0f;
    // Friction works against the direction of travel. At speed 1.5 of 3 the curve is read at 0.5;
    // a curve value of 1 leaves 1.465.
    speed_ -= frictionCurve.Evaluate(progress) * friction * (speed_ >= 0.0f ? 1.0f : -1.0f);
    // Speed away from a blocked end passes, so a segment resting against one can still be driven
    // off. The test stands before Translate so that no movement toward the end happens in this
    // frame.
    if ((endABlocked && speed_ > 0.0f) || (endBBlocked && speed_ < 0.0f)) {
        speed_ = 0.0f;
        moving_ = false;
    }
    transform()->Translate(Vector3(speed_ * Time::deltaTime(), 0.0f, 0.0f), Space::World);
    // Friction may carry a small speed past zero; this catches it: 0.02 becomes -0.015 at full
    // friction, which is below 0.075 and ends the motion.
    if (moving_ && std::fabs(speed_) < stopThreshold) {
        speed_ = 0.0f;
        moving_ = false;
    }
}

void TraversalSegment::SetLinkedBool(bool value) {
    // By index on a copy: an animator's state machine may react by changing the list.
    const std::vector<Ref<GameObject>> linked = linkedObjects;
    for (const Ref<GameObject>& object : linked) {
        if (!object) continue;
        const Ref<Animator> animator = object->GetComponent<Animator>();
        if (animator) animator->SetBool(linkedBool, value);
    }
    // Copied as well, since a platform event raised while the bools are being set would change
    // riders_ under the loop.
    const std::vector<Ref<BasicAnimation>> riders = riders_;
    for (const Ref<BasicAnimation>& rider : riders)
        if (rider && rider->EnsureAnimator()) rider->SetBool(linkedBool, value);
}

bool TraversalSegment::IsInCentralBand(const Ref<Transform>& t) const {
    return platformTrigger && platformTrigger->IsTransformInCentralBand(t);
}

bool TraversalSegment::IsInCentralBandAt(float x) const { return platformTrigger && platformTrigger->IsInCentralBand(x); }

float TraversalSegment::GetCentralBandWeight(const Ref<Transform>& t) const {
    return platformTrigger ? platformTrigger->GetCentralBandWeight(t) : 0.0f;
}

Ref<Transform> TraversalSegment::GetEndNear(const Ref<Transform>& t) const {
    const float p = platformTrigger && t ? platformTrigger->GetProgress(t->position().x) : 0.0f;
    // Exactly the middle counts as the negative end, and so does a missing transform or platform
    // volume. The chosen end point may itself be unset, so callers have to test the result.
    return p > 0.5f ? positiveEndPoint : negativeEndPoint;
}

void TraversalSegment::ParentToSegment(const Ref<Transform>& t) const {
    if (t && platformTrigger) t->SetParent(platformTrigger->Target(), true);
}

bool TraversalSegment::IsFacingAlong(const Ref<Transform>& t) const {
    if (!t || !approachPointA) return false;
    // True within 90 degrees of the direction to the point, height difference included; at 60
    // degrees the dot product is 0.5.
    return Vector3::Dot(t->forward(), (approachPointA->position() - t->position()).normalized()) > 0.0f;
}

bool TraversalSegment::IsPathClear(const Ref<Transform>& t) const {
    const Ref<Transform> end = GetEndNear(t);
    if (!end) return false;
    // The way off the segment points outward from the chosen end, along world x.
    const Vector3 d = end.SameHandle(positiveEndPoint) ? Vector3::right : Vector3::left;
    const Vector3 origin = end->position() + Vector3::up * probeHeight;
    // With the default distances and an end at (10, 0, 0), this ray runs from (10, 1, 0) to (12,
    // 1, 0), and the one below drops from there to (12, -1, 0). Ground is therefore accepted up to
    // probeHeight above or below the end point.
    if (Physics::Raycast(origin, d, probeDistance, PhysicsLayerMasks::get_AllButLayer22Mask())) return false;
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(origin + d * probeDistance, Vector3::down, 2.0f * probeHeight, Physics::DefaultRaycastLayers);
    // The loop takes the first hit that counts as the ground, so the hits must be ordered from the
    // top down.
    std::sort(hits.begin(), hits.end(), RaycastHitDistanceComparer());
    for (const RaycastHit& hit : hits) {
        const Ref<Transform> ht = hit.transform();
        if (!ht) continue;
        // Characters, volumes and the segments themselves are looked through.
        if (ht->GetComponent<CharacterMotor>() || ht->GetComponent<TriggerBase>() || ht->GetComponent<TraversalSegment>())
            continue;
        // The topmost remaining hit decides: other ground lying over a landing makes the path
        // unclear. The landing component has to sit on the hit object itself.
        return static_cast<bool>(ht->GetComponent<TraversalLanding>());
    }
    return false;
}

bool TraversalSegment::IsClearAt(const Ref<Transform>& t) const {
    if (!t) return false;
    const Vector3 p = t->position();
    const float y = groundProbeReference ? groundProbeReference->position().y : transform()->position().y;
    // The column is taken at the transform's x and z, but its own height plays no part. From a
    // reference at y 5 with distance 2, the ray covers y 5 down to 3.
    return !Physics::Raycast(Vector3(p.x, y, p.z), Vector3::down, groundProbeDistance,
                             PhysicsLayerMasks::get_DefaultCollisionMask());
}

void TraversalSegment::UpdateSpeed(bool positive, float rate, float scale) {
    // A maxSpeed of 0 reads the curve at 0 instead of dividing by zero, and the clamp below then
    // holds the speed at 0.
    const float progress = maxSpeed > 0.0f ? std::fabs(speed_) / maxSpeed : 0.0f;
    // The curve is read at the absolute speed, so pushing against the motion is shaped like
    // pushing along it. At speed 1.5 with rate 6, curve 1, scale 0.5 and 1/60 s the speed becomes
    // 1.55. Blocked ends are not checked here; Drift cancels such a push.
    speed_ += Time::deltaTime() * (positive ? 1.0f : -1.0f) * rate * speedCurve.Evaluate(progress) * scale;
    speed_ = Mathf::Clamp(speed_, -maxSpeed, maxSpeed);
}

}  // namespace game
