/*
 * Moves objects that fly through the level and settles what happens when they reach something. The
 * base projectile turns along its velocity, sticks to a marker it hits and ends on a timer. The
 * wind-blown prop flies on physics, is steered by hand with a kinematic body once a marker is
 * near, then follows a short timed path and joins the marker, or is released to physics again. The
 * pickup moves itself by direction and speed and casts a ray ahead. Handlers of the messages and
 * events sent here may destroy the sender, so several methods test a reference to themselves
 * before going on.
 */
#include "game/characters/vitals/ThrownProjectile.h"

#include <cmath>

#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PoseSnapshot.h"
#include "game/input/WorldEventArgs.h"
#include "game/level/wind/WindManager.h"

namespace game {

// ---- ThrownProjectile ----------------------------------------------------------------------

void ThrownProjectile::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("throwSpeed", throwSpeed);
    r.Field("aimLead", aimLead);
    r.Field("aimRange", aimRange);
    r.Field("aimSpread", aimSpread);
    r.Field("stuckLifetime", stuckLifetime);
    r.Field("lifetime", lifetime);
    r.Field("attached", attached);
}

// Only the life timer starts here. stuckTimer starts at impact, and while it runs Update no longer
// turns the projectile.
void ThrownProjectile::Awake() {
    lifeTimer = GameTimer();
    stuckTimer = GameTimer();
    lifeTimer.Start();
}

void ThrownProjectile::Update() {
    if (!stuckTimer.IsRunning() && !attached) {
        if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) {
            const Vector3 v = body->velocity();
            // Nothing to face without a velocity.
            if (v.sqrMagnitude() > 0.0f) transform()->LookAt(transform()->position() + v, Vector3::up);
        }
    }
    // A lifetime of 0 or less turns the flight limit off; stuckLifetime has no such switch.
    if ((lifetime > 0.0f && lifeTimer.HasElapsed(lifetime)) || stuckTimer.HasElapsed(stuckLifetime)) {
        lifeTimer.Stop();
        stuckTimer.Stop();
        Object::Destroy(gameObject());
    }
}

// Climbs from the given transform to the root and returns the nearest marker, so a hit on a
// child's collider finds the marker on its parent. A null start gives a null result.
Ref<AiAreaMarker> ThrownProjectile::FindMarkerAbove(Ref<Transform> t) {
    for (; t; t = t->parent())
        if (const Ref<AiAreaMarker> marker = t->GetComponent<AiAreaMarker>()) return marker;
    return Ref<AiAreaMarker>();
}

void ThrownProjectile::OnCollisionEnter(const Collision& collision) {
    const Ref<AiAreaMarker> marker =
        FindMarkerAbove(collision.collider ? collision.collider->transform() : collision.transform);
    if (!marker) {
        Object::Destroy(gameObject());
        return;
    }
    const Ref<ThrownProjectile> self(this);
    marker->SendMessage(AiAreaMarker::kStuckMessage, Ref<Object>(self), SendMessageOptions::RequireReceiver);
    // The receiver of the message may have destroyed this projectile, and its members must not be
    // touched after that.
    if (!self) return;
    if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) {
        // The body is halted before it is destroyed, so gravity and momentum cannot carry the
        // projectile on if the removal takes effect later.
        body->set_useGravity(false);
        body->set_isKinematic(true);
        Object::Destroy(body);
    }
    // The marker is tested again because the message may have removed it too. Passing true keeps
    // the world pose, so the projectile stays where it struck.
    if (marker) transform()->SetParent(marker->transform(), true);
    stuckTimer.Start();
}

// ---- WindBlownProp -------------------------------------------------------------------------

void WindBlownProp::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("captureRadius", captureRadius);
    r.Field("steerRate", steerRate);
    r.Field("arriveRadius", arriveRadius);
    r.Field("pathDuration", pathDuration);
    r.Field("grabPoint", grabPoint);
    r.Field("sizeMin", sizeMin);
    r.Field("sizeMax", sizeMax);
    r.Field("rollSpeed", rollSpeed);
    r.Field("rollDamping", rollDamping);
    r.Field("windAffected", windAffected);
    r.Field("windForceScale", windForceScale);
    r.Field("windThreshold", windThreshold);
    r.Field("breakPrefab", breakPrefab);
    r.Field("altBreakPrefab", altBreakPrefab);
    r.Field("useAltPrefab", useAltPrefab);
    r.Method("BreakApart", &WindBlownProp::BreakApart);
}

void WindBlownProp::Awake() {
    ThrownProjectile::Awake();
    animator = GetComponent<Animator>();
    excluded.clear();
    if (GameRoot::Find<GameManager>()) {
        // SeekTarget skips these two objects. The list is filled once, so a character object
        // created later is not in it.
        excluded.push_back(CharacterLookup::GetCharacterObject(CharacterId::Girl));
        excluded.push_back(CharacterLookup::GetCharacterObject(CharacterId::Fox));
    }
    flightTimer = GameTimer();
    pathTimer = GameTimer();
}

void WindBlownProp::Start() { Report(WorldEventArgs::kPropEvent, transform()->position(), Ref<Object>(), Ref<Object>()); }

void WindBlownProp::Report(int kind, const Vector3& at, const Ref<Object>& source, const Ref<Object>& other) {
    // The arguments live on this stack frame and are passed by address, so a listener must copy
    // what it wants to keep.
    WorldEventArgs args(source, kind, other, at.x, at.y, at.z);
    EventManager::Raise(GameEventId::WorldNotice, gameObject(), &args);
}

Vector3 WindBlownProp::GrabPosition() const { return grabPoint ? grabPoint->position() : transform()->position(); }

void WindBlownProp::Update() {
    const Ref<WindBlownProp> self(this);
    ThrownProjectile::Update();
    if (!self) return;
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    // Remembers the first non-zero velocity. IsBehind and the landing pose take the flight's side
    // from it, since the body is kinematic while the prop is steered.
    if (launchVelocity == Vector3::zero && body) launchVelocity = body->velocity();
    // Wind pushes along x only, and only while physics moves the body; a steered prop is placed
    // through its transform.
    if (windAffected && body && !body->isKinematic() && WindManager::GetWindStrength() > windThreshold)
        body->AddForce(Vector3(WindManager::GetWindVector().x * windForceScale, 0.0f, 0.0f));
    // Runs before the movement below, so a marker captured or reached in this frame already
    // affects this frame's step.
    SeekTarget();
    if (!self) return;
    const float dt = Time::deltaTime();
    if (!attached && target) {
        // Steered flight: the ballistic step bent toward the target.
        verticalSpeed += Physics::gravity().y * dt;
        Vector3 step = Vector3(0.0f, verticalSpeed, 0.0f) * dt + direction * speed * dt;
        const Vector3 aim = (target->get_Position() - transform()->position()).normalized() * step.magnitude();
        // The bend is a share of the way from the falling step to an equally long step aimed at
        // the target: at dt 0.02 and steerRate 5 the share is 0.1. direction and speed stay as
        // captured, so each frame bends the free arc afresh.
        step = Vector3::Lerp(step, aim, dt * steerRate);
        const Vector3 p = transform()->position() + step;
        transform()->set_position(p);
        if (step.sqrMagnitude() > 0.0f) transform()->LookAt(p + step, Vector3::up);
    }
    if (attached && pathTimer.IsRunning()) FollowPath();
    // FollowPath may just have stopped its timer and set roll, in which case rolling starts in
    // this same frame.
    if (attached && !pathTimer.IsRunning() && roll > 0.0f) Roll();
}

void WindBlownProp::FollowPath() {
    if (!target) {
        pathTimer.Stop();
        return;
    }
    // Measured again each frame, as the grab point can shift relative to the prop. Adding it below
    // puts the grab point, not the prop's origin, on the path.
    if (grabPoint) grabOffset = transform()->position() - grabPoint->position();
    // A duration of 0 or less jumps straight to the end, which also avoids a division by zero.
    const float t = pathDuration > 0.0f ? pathTimer.get_Elapsed() / pathDuration : 1.0f;
    const Ref<Transform> markerTransform = target->transform();
    Vector3 point;
    if (target->Kind == 1) {
        // Both meet half-way.
        point = Vector3::Lerp(pathStart, pathMid, t);
        // With path ends at x 0 and 4 the middle is 2, so at t 0.5 the prop's point is at 1 and
        // the marker's at 3. markerOffset is added because the path uses the marker's reported
        // position, which can differ from its transform's.
        markerTransform->set_position(Vector3::Lerp(pathEnd, pathMid, t) + markerOffset);
    } else {
        point = Vector3::Lerp(pathStart, pathEnd, t);
    }
    transform()->set_position(point + grabOffset);
    if (!pathTimer.HasElapsed(pathDuration)) return;
    pathTimer.Stop();
    // From here the marker moves as a child of the prop. Its rigidbody is removed so that physics
    // does not pull it away from its parent.
    markerTransform->SetParent(transform(), true);
    if (markerTransform->GetComponent<Rigidbody>()) target->RemoveBody();
    // Kind decides what follows the catch: 0 slides on through Roll, 1 returns the prop to physics
    // with a push and a random spin, and other values add nothing.
    switch (target->Kind) {
        case 0:
            roll = rollSpeed;
            break;
        case 1:
            if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) {
                body->set_isKinematic(false);
                body->AddForce(direction * speed * 0.2f, ForceMode::Impulse);
                body->AddTorque(Vector3(Random::value(), Random::value(), Random::value()) * 200.0f, ForceMode::Impulse);
            }
            break;
        default:
            break;
    }
}

void WindBlownProp::Roll() {
    const float dt = Time::deltaTime();
    // Loses a share each frame: from 2, with dt 0.02 and rollDamping 5, it goes to 1.8 and then
    // 1.62. It approaches 0 without quickly reaching it, so the hand-over below waits for 0.1.
    roll = Mathf::Lerp(roll, 0.0f, dt * rollDamping);
    transform()->set_position(transform()->position() + Vector3(Mathf::Sign(direction.x) * roll * dt, 0.0f, 0.0f));
    // The parent test lets the hand-over happen once, since afterwards the marker is no longer the
    // prop's child.
    if (target && target->Kind == 0 && roll < 0.1f && target->transform()->parent() == transform()) {
        // The marker now carries the prop.
        const Ref<Transform> markerTransform = target->transform();
        // The marker is detached first; parenting the prop to its own child would close a loop in
        // the hierarchy.
        markerTransform->SetParent(transform()->parent(), true);
        transform()->SetParent(markerTransform, true);
    }
}

// Looks at x alone. For a prop at x 5 launched with an x velocity of 4, a marker at 3 is behind
// and one at 7 is ahead. Without x velocity at launch nothing counts as behind.
bool WindBlownProp::IsBehind(const Ref<AiAreaMarker>& marker) const {
    const float x = marker->get_Position().x;
    const float p = transform()->position().x;
    if (x < p) return launchVelocity.x > 0.0f;
    return launchVelocity.x < 0.0f;
}

// Chooses, keeps or drops the target in one pass. candidateDistance stays infinite until a marker
// is in play, so the radius test further down also covers finding nothing.
void WindBlownProp::SeekTarget() {
    AiAreaMarkerRegistry* registry = GameRoot::Find<AiAreaMarkerRegistry>();
    if (registry == nullptr) {
        target = nullptr;
        return;
    }
    const Vector3 p = transform()->position();
    float candidateDistance = Mathf::Infinity;
    Ref<AiAreaMarker> candidate;
    if (target) {
        if (attached) {
            // Nothing more: there is no candidate.
        } else if ((target->get_Position() - p).magnitude() < arriveRadius) {
            Arrive();
        } else if (IsBehind(target)) {
            ReleaseTarget();
            return;
        } else {
            candidateDistance = (target->get_Position() - p).magnitude();
        }
    } else {
        // Squared distances are compared, which saves a root per marker. The start value is also
        // the limit: a marker at or beyond it is not taken.
        float best = kMaxCandidateSqr;
        // A copy: a marker's removal may change the registry.
        PooledVector<Ref<AiAreaMarker>> markers;
        markers.items().assign(registry->get_Markers().begin(), registry->get_Markers().end());
        for (const Ref<AiAreaMarker>& m : markers) {
            if (!m || !m->gameObject()->activeInHierarchy()) continue;
            bool isExcluded = false;
            for (const Ref<GameObject>& e : excluded)
                if (e && e == m->gameObject()) isExcluded = true;
            if (isExcluded || IsBehind(m)) continue;
            const float d = (m->get_Position() - p).sqrMagnitude();
            if (d < best) {
                best = d;
                candidate = m;
            }
        }
        if (candidate) candidateDistance = std::sqrt(best);
    }
    if (attached) return;
    // A target that gets out of captureRadius is let go as well: with a radius of 6, one that
    // moves from 5 to 7 units away ends the steering.
    if (!(candidateDistance < captureRadius)) {
        if (seeking) ReleaseTarget();
        return;
    }
    if (target) {
        seeking = true;
        return;
    }
    target = candidate;
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    const Vector3 v = body ? body->velocity() : Vector3::zero;
    // Splits the velocity at capture into a flat and a vertical part: (3, 2, 4) gives speed 5,
    // direction (0.6, 0, 0.8) and a verticalSpeed of 2. It is read before the body turns
    // kinematic, while it still describes the flight.
    const Vector3 flat(v.x, 0.0f, v.z);
    direction = flat.normalized();
    speed = flat.magnitude();
    verticalSpeed0 = verticalSpeed = v.y;
    flightTimer.Start();
    // Update now moves the transform itself, so physics must not move it too.
    if (body) body->set_isKinematic(true);
    seeking = true;
}

void WindBlownProp::Arrive() {
    if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) body->set_isKinematic(true);
    const Ref<AiAreaMarker> marker = target;
    if (animator && marker->Kind != 2) {
        float s = 0.0f;
        // The size is the squared diagonal of the collider's bounds, so sizeMin and sizeMax are
        // squared lengths too. Bounds of (1, 2, 1) give 6, and with limits 2 and 10 the animator
        // gets 0.5. Equal limits give 0 instead of a division by zero.
        if (const Ref<Collider> c = marker->GetComponent<Collider>()) s = c->bounds().size().sqrMagnitude();
        s = Mathf::Clamp(s, sizeMin, sizeMax);
        animator->SetBool(kCatchParameter, true);
        animator->SetFloat(kTargetSizeParameter, sizeMax > sizeMin ? (s - sizeMin) / (sizeMax - sizeMin) : 0.0f);
        // Taken off the list so that no other prop picks a marker that is already caught.
        if (AiAreaMarkerRegistry* registry = GameRoot::Find<AiAreaMarkerRegistry>()) registry->Remove(marker);
    } else if (breakPrefab) {
        transform()->set_position(marker->get_Position());
        Shatter();
    }
    attached = true;
    pathStart = GrabPosition();
    pathEnd = marker->get_Position();
    markerOffset = marker->transform()->position() - marker->get_Position();
    pathMid = (pathStart + pathEnd) / 2.0f;
    Report(WorldEventArgs::kPropHit, transform()->position(), thrower, Ref<Object>(marker->gameObject()));
    pathTimer.Start();
}

void WindBlownProp::ReleaseTarget() {
    // Worked out from the capture values, not from the steered path. A verticalSpeed0 of 2 after
    // 0.5 seconds at gravity -9.81 gives -2.905. The timer must be read before it is stopped
    // below.
    verticalSpeed = verticalSpeed0 + Physics::gravity().y * flightTimer.get_Elapsed();
    if (const Ref<Rigidbody> body = GetComponent<Rigidbody>()) {
        // It goes on along the arc it would have flown.
        body->set_isKinematic(false);
        // Set after the body has left the kinematic state, in which it would not take a velocity.
        body->set_velocity(direction * speed + Vector3(0.0f, verticalSpeed, 0.0f));
    }
    flightTimer.Stop();
    target = nullptr;
    seeking = false;
}

void WindBlownProp::OnCollisionEnter(const Collision& collision) {
    const Ref<WindBlownProp> self(this);
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    if (body) body->set_isKinematic(true);
    // While the marker hangs on the prop, a collision only swaps their roles: the prop becomes the
    // marker's child and is neither reported nor removed.
    if (attached && target && target->transform()->parent() == transform()) {
        const Ref<Transform> markerTransform = target->transform();
        markerTransform->SetParent(transform()->parent(), true);
        transform()->SetParent(markerTransform, true);
        return;
    }
    // A collision without contact points falls back to the prop's position and an upward normal.
    const Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    const Vector3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : Vector3::up;
    Report(WorldEventArgs::kPropHit, point, thrower, Ref<Object>(collision.gameObject));
    if (!self) return;
    // The cross product gives a direction along the surface that continues the launch. On flat
    // ground, with normal (0, 1, 0), a launch toward positive x yields (1, 0, 0) and one toward
    // negative x (-1, 0, 0).
    const Vector3 side = launchVelocity.x > 0.0f ? Vector3::back : Vector3::forward;
    transform()->LookAt(point + Vector3::Cross(side, normal), Vector3::up);
    transform()->set_position(transform()->position() + Vector3(0.0f, 0.02f, 0.0f));
    stuckTimer.Start();
    if (breakPrefab || altBreakPrefab)
        Shatter();
    else if (animator)
        animator->SetBool(kLandedParameter, true);
    RemoveSelf(body);
}

void WindBlownProp::RemoveSelf(const Ref<Rigidbody>& body) {
    // A Shatter that spawned its pieces has already set the flag, so the prop is not removed
    // twice. If it had no prefab, the flag is still clear and the removal happens here.
    if (destroyed) return;
    if (body) Object::Destroy(body);
    gameObject()->SetActive(false);
    Object::Destroy(gameObject());
    destroyed = true;
}

void WindBlownProp::BreakApart() {
    transform()->set_position(transform()->position() + Vector3(0.0f, 0.02f, 0.0f));
    stuckTimer.Start();
    if (altBreakPrefab) Shatter();
    RemoveSelf(GetComponent<Rigidbody>());
}

void WindBlownProp::Shatter() {
    const Ref<GameObject> prefab = useAltPrefab ? altBreakPrefab : breakPrefab;
    if (!prefab) return;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    spawned = manager ? manager->SpawnPrefab(prefab, false) : Object::Instantiate(prefab);
    if (!spawned) return;
    // The spawned object takes the prop's pose before its pieces get their speed, so the break
    // starts from the shape last shown.
    DeferredBuildBehaviour::CopyHierarchyPose(gameObject(), spawned);
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    const Vector3 v = body ? body->velocity() : Vector3::zero;
    std::vector<Ref<Rigidbody>> pieces;
    spawned->GetComponentsInChildren<Rigidbody>(false, pieces);
    // The pieces carry on with the velocity of the prop's body, or start at rest when there is
    // none.
    for (const Ref<Rigidbody>& piece : pieces)
        if (piece) piece->set_velocity(v);
    if (!destroyed) Object::Destroy(gameObject());
    destroyed = true;
}

// ---- MovingPickup --------------------------------------------------------------------------

void MovingPickup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("speed", speed);
    r.Field("homingRange", homingRange);
    r.Field("stopWhenPassed", stopWhenPassed);
    r.Field("nearDistance", nearDistance);
    r.Field("rayLength", rayLength);
    r.Field("turnRate", turnRate);
    r.Field("timeout", timeout);
    r.Field("wideMask", wideMask);
    r.Field("destroyOnHit", destroyOnHit);
    r.Field("destroyOnTimeout", destroyOnTimeout);
    r.Field("destroyDelay", destroyDelay);
}

// The timers exist from wake-up, so a pickup that updates before its launch reads stopped ones.
void MovingPickup::Awake() {
    timeoutTimer = GameTimer();
    destroyTimer = GameTimer();
}

// Clears timers and flags, so the same pickup can be launched again. The direction keeps its given
// length, which scales the speed: (0, 2, 0) at speed 3 covers 6 units per second until Home
// normalizes it.
void MovingPickup::Launch(float x, float y, float z) {
    timeoutTimer = GameTimer();
    destroyTimer = GameTimer();
    expired_ = false;
    direction = Vector3(x, y, z);
    wasNear = homingOff = false;
    if (timeout > 0.0f) timeoutTimer.Start();
}

// With a delay the pickup stays in the scene: Update goes on moving it, but it casts no rays and
// reports nothing more until destroyTimer runs out.
void MovingPickup::Expire() {
    expired_ = true;
    if (destroyDelay > 0.0f)
        destroyTimer.Start();
    else
        Object::Destroy(gameObject());
}

void MovingPickup::Report(const Vector3& point, const Ref<Transform>& hit, int kind) {
    ProjectileEventArgs args(Ref<Object>(gameObject()), owner, point, hit, kind);
    EventManager::Raise(GameEventId::ProjectileSettled, gameObject(), &args);
}

void MovingPickup::Home() {
    const Ref<AiAreaMarker> marker = target->GetComponent<AiAreaMarker>();
    const Vector3 t = marker ? marker->get_Position() : target->transform()->position();
    Vector3 d = t - transform()->position();
    // Depth is ignored, so homing steers within the xy plane and the distances below are measured
    // there.
    d.z = 0.0f;
    const float distance = d.magnitude();
    // Turns by adding a small pull toward the target. From (1, 0, 0) with the target straight
    // above, turnRate 5 and dt 0.02 add (0, 0.1, 0), a turn of about 5.7 degrees. Normalizing
    // keeps the pull from raising the speed.
    if (distance < homingRange) direction = (direction + d.normalized() * turnRate * Time::deltaTime()).normalized();
    if (!stopWhenPassed) return;
    // Once the pickup has been nearer than nearDistance, moving out again ends homing until the
    // next Launch. With a limit of 1, distances of 0.8 and then 1.2 do it; going from 2 to 5 does
    // not.
    if (distance < nearDistance) wasNear = true;
    if (wasNear && distance > nearDistance) homingOff = true;
}

void MovingPickup::Update() {
    if (destroyTimer.HasElapsed(destroyDelay)) {
        destroyTimer.Stop();
        Object::Destroy(gameObject());
    }
    const Ref<MovingPickup> self(this);
    transform()->set_position(transform()->position() + direction * speed * Time::deltaTime());
    if (target && !homingOff) Home();
    // An expired pickup only waits for its removal.
    if (expired_) return;
    RaycastHit hit;
    const int mask = wideMask ? PhysicsLayerMasks::get_MaskC() : PhysicsLayerMasks::get_DefaultCollisionMask();
    // The ray starts from the position already reached in this frame and looks rayLength ahead. A
    // zero direction is skipped, as it points nowhere.
    if (direction.sqrMagnitude() > 0.0f &&
        Physics::Raycast(transform()->position(), direction, hit, rayLength, mask)) {
        Report(hit.point, hit.transform(), ProjectileEventArgs::kHit);
        if (!self) return;
        // Without destroyOnHit the flight continues, and each later frame whose ray hits something
        // reports again.
        if (destroyOnHit) Expire();
        // Leaves before the timeout test, so a pickup that expired on a hit does not report a
        // timeout as well.
        if (expired_) return;
    }
    if (timeoutTimer.HasElapsed(timeout)) {
        Report(Vector3::zero, Ref<Transform>(), ProjectileEventArgs::kTimedOut);
        if (!self) return;
        // Stopped so that a pickup kept after its timeout reports it once.
        timeoutTimer.Stop();
        if (destroyOnTimeout) Expire();
    }
}

}  // namespace game
