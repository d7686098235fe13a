/*
 * Keeps a flock of prefab copies flying between random points around a controller that can itself
 * roam about its starting place. The controller spawns members, hands each one a reference to
 * itself and adjusts their number in Tick. Members read their settings from the controller, steer
 * toward target in their own Tick, and pick the next leg in ChooseLeg, reached through a coroutine
 * that waits at least a frame. Roam moves the centre that PointAround uses, so later legs lead to
 * the new place.
 */
#include "game/level/props/Flock.h"

#include "engine/animation/Animation.h"
#include "engine/math/Random.h"
#include "engine/object/Exception.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"

namespace game {

// ---- FlockController -------------------------------------------------------------------

void FlockController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("memberPrefab", memberPrefab);
    r.Field("memberCount", memberCount);
    r.Field("spawnRadius", spawnRadius);
    r.Field("heightSpread", heightSpread);
    r.Field("minSpeed", minSpeed);
    r.Field("maxSpeed", maxSpeed);
    r.Field("minScale", minScale);
    r.Field("maxScale", maxScale);
    r.Field("alternateClipChance", alternateClipChance);
    r.Field("alternateClip", alternateClip);
    r.Field("flightClip", flightClip);
    r.Field("descentDepth", descentDepth);
    r.Field("descentChance", descentChance);
    r.Field("minTurnRate", minTurnRate);
    r.Field("maxTurnRate", maxTurnRate);
    r.Field("arrivalRadius", arrivalRadius);
    r.Field("minFlapSpeed", minFlapSpeed);
    r.Field("maxFlapSpeed", maxFlapSpeed);
    r.Field("roamInterval", roamInterval);
    r.Field("roamRadius", roamRadius);
    r.Field("roamHeight", roamHeight);
    r.Field("followMembers", followMembers);
    r.Field("scatterOnRoam", scatterOnRoam);
    r.Field("scatterDelay", scatterDelay);
    r.Field("pitchInFlightClip", pitchInFlightClip);
    r.Field("pitchInAlternateClip", pitchInAlternateClip);
}

Ref<FlockMember> FlockController::SpawnMember() {
    if (!memberPrefab) throw engine::NullReferenceException("the flock has no member prefab");
    const Ref<GameObject> copy = Object::Instantiate(memberPrefab).As<GameObject>();
    const Ref<FlockMember> member = copy ? copy->GetComponent<FlockMember>() : Ref<FlockMember>();
    if (!member) {
        // Removes the unusable copy before throwing, so that a wrong prefab leaves no stray object
        // in the scene.
        if (copy) Object::Destroy(copy);
        throw engine::InvalidCastException("the flock's member prefab carries no FlockMember");
    }
    // Must be set before the member's Start, which throws without a controller.
    member->set_Controller(Ref<FlockController>(this));
    members_.push_back(member);
    return member;
}

void FlockController::Start() {
    home_ = transform()->position();
    const Ref<Transform> parent = transform()->parent();
    // Members become siblings of the controller rather than children, so a roam does not drag them
    // along.
    for (int i = 0; i < memberCount; ++i) SpawnMember()->transform()->SetParent(parent);
}

void FlockController::Tick() {
    // Changes the flock by one member per call: raising the count from 7 to 10 takes three calls.
    // A negative count leaves the flock as it is.
    if (memberCount >= 0 && memberCount < static_cast<int>(members_.size())) {
        const Ref<FlockMember> last = members_.back();
        members_.pop_back();
        if (last) Object::Destroy(last->gameObject());
    } else if (memberCount > static_cast<int>(members_.size())) {
        SpawnMember();
    }
    if (roamInterval > 0.0f) {
        if (roamTimer_ >= roamInterval) Roam();
        else roamTimer_ += Time::deltaTime();
    }
}

void FlockController::Roam() {
    // Reset here so that a roam set off by a member also restarts the timed wait.
    roamTimer_ = 0.0f;
    // Measured from home_ rather than the current position, so repeated roams do not drift away.
    Vector3 p = home_ + Random::insideUnitSphere() * static_cast<float>(roamRadius);
    p.y = home_.y + static_cast<float>(Random::Range(-roamHeight, roamHeight));
    transform()->set_position(p);
    if (!scatterOnRoam) return;
    // A copy: a retarget never changes the list, but game code may destroy members meanwhile.
    const std::vector<Ref<FlockMember>> members = members_;
    for (const Ref<FlockMember>& m : members)
        if (m) StartCoroutine(m->Retarget(Random::value() * scatterDelay));
}

Vector3 FlockController::PointAround() const {
    const Vector3 centre = transform()->position();
    Vector3 p = centre + Random::insideUnitSphere() * spawnRadius;
    p.y = centre.y + Random::Range(-heightSpread, heightSpread);
    return p;
}

// ---- FlockMember -----------------------------------------------------------------------

Ref<Animation> FlockMember::ModelAnimation() const {
    const Ref<Transform> model = transform()->Find(kModelChild);
    if (!model) throw engine::NullReferenceException("the flock member has no model child");
    const Ref<Animation> animation = model->GetComponent<Animation>();
    if (!animation) throw engine::NullReferenceException("the flock member's model has no animation");
    return animation;
}

void FlockMember::Start() {
    if (!controller_) throw engine::NullReferenceException("a flock member without a flock");
    // ChooseLeg runs a frame later at the earliest, by which time the position set below is in
    // place.
    StartCoroutine(Retarget(0.0f));
    const FlockController& c = *controller_;
    const float s = Random::Range(c.minScale, c.maxScale);
    transform()->set_localScale(Vector3(s, s, s));
    transform()->set_position(c.PointAround());
    // A phase of its own for every member, so the wings do not beat in step.
    for (const Ref<AnimationState>& state : ModelAnimation()->states()) state->set_time(Random::value() * state->length());
}

void FlockMember::Tick() {
    // A member outliving its flock stays where it is.
    if (!controller_) return;
    const float dt = Time::deltaTime();
    const Ref<Transform> t = transform();
    const FlockController& c = *controller_;
    // The accepted distance grows by one unit per second of flight, so a member that keeps
    // circling its target still finishes the leg: with arrivalRadius 2, after 5 seconds 7 units is
    // near enough.
    if (Vector3::Distance(t->position(), target) < c.arrivalRadius + retargetTimer) {
        StartCoroutine(Retarget(0.0f));
        retargetTimer = 0.0f;
    } else {
        retargetTimer += dt;
    }
    const Vector3 toTarget = target - t->position();
    // A zero vector has no direction for LookRotation.
    if (toTarget.sqrMagnitude() > 0.0f)
        t->set_rotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(toTarget), dt * turnRate));
    if (c.followMembers && Vector3::Distance(t->position(), c.transform()->position()) < FlockController::kFollowDistance)
        controller_->Roam();
    // Moves along its own forward direction, not straight at the target, so turnRate sets how wide
    // the curves are.
    t->set_position(t->position() + t->forward() * (static_cast<float>(speed) * dt));

    if (t->childCount() == 0) throw engine::NullReferenceException("the flock member has no child to pitch");
    const Ref<Transform> child = t->GetChild(0);
    const bool pitching = (alternateClipActive && c.pitchInAlternateClip) || (!alternateClipActive && c.pitchInFlightClip);
    Vector3 angles = child->localEulerAngles();
    // While climbing, the child cancels the body's pitch: a body angle of 330 gives a goal of
    // -330, which LerpAngle treats as 30. Otherwise the goal is 0 and the child tilts with the
    // body.
    const float goal = pitching && target.y > t->position().y ? -t->localEulerAngles().x : 0.0f;
    angles.x = Mathf::LerpAngle(angles.x, goal, dt * 4.0f);
    child->set_localEulerAngles(angles);
}

// Passes a reference by value, so the coroutine holds its own and can test it after the wait.
Coroutine FlockMember::Retarget(float delay) { return RetargetAfter(Ref<FlockMember>(this), delay); }

Coroutine FlockMember::RetargetAfter(Ref<FlockMember> self, float delay) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    else co_await NextFrame{};
    // The member, or its flock, may be gone by now.
    if (!self || !self->controller_) co_return;
    self->ChooseLeg();
}

// Picks one of three legs: alternate clip, descent or normal flight. With an alternate clip set,
// its chance at 0.2 and descentChance at 0.5, they come up 20, 40 and 40 percent of the time.
// While descending is set both chances are skipped, so a descent is followed by normal flight.
void FlockMember::ChooseLeg() {
    const FlockController& c = *controller_;
    const Ref<Animation> animation = ModelAnimation();
    turnRate = Random::Range(c.minTurnRate, c.maxTurnRate);
    // The cast drops the fraction: a draw of 4.8 flies at 4 units per second.
    speed = static_cast<int>(Random::Range(c.minSpeed, c.maxSpeed));
    if (!c.alternateClip.empty() && !descending && Random::value() < c.alternateClipChance) {
        animation->CrossFade(c.alternateClip, 1.5f);
        target = c.PointAround();
        alternateClipActive = true;
        return;
    }
    const Vector3 position = transform()->position();
    if (!descending && Random::value() < c.descentChance) {
        // Compares with the target of the previous leg, so this must come before target is
        // replaced.
        for (const Ref<AnimationState>& state : animation->states())
            if (position.y < target.y + kGlideSlowBand) state->set_speed(kGlideClipSpeed);
        Vector3 next;
        next.x = position.x + static_cast<float>(Random::Range(-1, 1));
        next.z = position.z + static_cast<float>(Random::Range(-1, 1));
        // With the controller at height 30, heightSpread 5 and descentDepth 20, the goal height
        // lies between 5 and 15.
        next.y = c.transform()->position().y + Random::Range(-c.heightSpread, c.heightSpread) - c.descentDepth;
        target = next;
        descending = true;
        return;
    }
    if (alternateClipActive) {
        animation->CrossFade(c.flightClip, 1.0f);
        alternateClipActive = false;
    }
    // Flaps at full speed on the leg after a descent; descending is therefore cleared only after
    // this loop.
    for (const Ref<AnimationState>& state : animation->states())
        state->set_speed(descending ? c.maxFlapSpeed : Random::Range(c.minFlapSpeed, c.maxFlapSpeed));
    target = c.PointAround();
    descending = false;
}

}  // namespace game
