#pragma once
// Small physical objects moving through the level and announcing what they hit.
//
// ThrownProjectile: a body thrown by a character. It faces its flight, sticks into an object
// that carries an AI area marker (telling the marker) and goes after a while; anything else it
// hits removes it at once.
//
// WindBlownProp: what the light transition throws. It flies ballistically, is pushed by a wind
// above its threshold, homes in on the nearest marker ahead (never the girl's or the fox's),
// travels onto it along a short path and then carries it, rolls, tumbles or breaks apart. It
// reports on bus event 31 (WorldEventArgs).
//
// MovingPickup: what a non-player AI throws at a target. It flies straight, bends toward its
// target while the target is near, casts a short ray ahead and reports a hit or a time-out on
// bus event 50 (ProjectileEventArgs). Once it has expired and waits for its removal it reports
// nothing more.
//
// All of them move in their per-frame update.
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;

// Bus event 50: a moving pickup hit something (kind 0) or timed out (kind 1).
class ProjectileEventArgs : public GameEventArgs {
public:
    static constexpr int kHit = 0;
    static constexpr int kTimedOut = 1;

    ProjectileEventArgs(Ref<Object> source_, Ref<Object> owner_, const Vector3& point, Ref<Transform> hit_, int kind_)
        : source(std::move(source_)), owner(std::move(owner_)), x(point.x), y(point.y), z(point.z),
          hit(std::move(hit_)), kind(kind_) {}

    Ref<Object> source;
    Ref<Object> owner;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Ref<Transform> hit;
    int kind = kHit;
};

class ThrownProjectile : public MonoBehaviour {
    ENGINE_COMPONENT(ThrownProjectile, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool get_Attached() const { return attached; }
    bool IsStuck() const { return stuckTimer.IsRunning(); }

    // Read by the thrower.
    float throwSpeed = 10.0f;
    // Aiming settings kept for the throwers' tuning; the projectile itself does not use them.
    float aimLead = 2.0f;
    float aimRange = 3.0f;
    float aimSpread = 0.5f;
    float stuckLifetime = 2.0f;
    // From wake-up; not applied when 0 or less.
    float lifetime = 5.0f;
    GameTimer lifeTimer;
    GameTimer stuckTimer;
    // Reached its target: it no longer faces its velocity.
    bool attached = false;

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    // The hit transform or the first parent above it that carries a marker.
    static Ref<AiAreaMarker> FindMarkerAbove(Ref<Transform> t);
};

class WindBlownProp : public ThrownProjectile {
    ENGINE_COMPONENT(WindBlownProp, ThrownProjectile)
public:
    // Animator parameters of the prop's controller.
    static constexpr engine::AnimatorParameterId kCatchParameter{"Caught"};
    static constexpr engine::AnimatorParameterId kTargetSizeParameter{"TargetSize"};
    static constexpr engine::AnimatorParameterId kLandedParameter{"Landed"};
    // Markers farther than this (squared) are never candidates.
    static constexpr float kMaxCandidateSqr = 1000.0f;

    void Reflect(Reflector& r) override;

    Ref<Object> get_Thrower() const { return thrower; }
    void set_Thrower(const Ref<Object>& t) { thrower = t; }
    bool get_UseAltPrefab() const { return useAltPrefab; }
    void set_UseAltPrefab(bool on) { useAltPrefab = on; }
    // Called by message from other objects.
    void BreakApart();
    // Switches the wind's push on or off (water stops it).
    virtual void SetSwitch(bool on) { windAffected = on; }

    Ref<AiAreaMarker> get_Target() const { return target; }
    bool get_Seeking() const { return seeking; }
    bool get_Destroyed() const { return destroyed; }
    float get_Roll() const { return roll; }
    bool IsOnPath() const { return pathTimer.IsRunning(); }

    float captureRadius = 2.0f;
    float steerRate = 5.0f;
    float arriveRadius = 0.75f;
    float pathDuration = 0.25f;
    Ref<Transform> grabPoint;
    float sizeMin = 0.75f;
    float sizeMax = 3.0f;
    float rollSpeed = 5.0f;
    float rollDamping = 2.0f;
    bool windAffected = true;
    float windForceScale = 1.0f;
    float windThreshold = 1.5f;
    Ref<GameObject> breakPrefab;
    Ref<GameObject> altBreakPrefab;

    bool seeking = false;
    Ref<AiAreaMarker> target;
    std::vector<Ref<GameObject>> excluded;
    Vector3 launchVelocity;
    float speed = 0.0f;
    float verticalSpeed0 = 0.0f;
    Vector3 direction;
    float verticalSpeed = 0.0f;
    GameTimer flightTimer;
    GameTimer pathTimer;
    Vector3 pathStart, pathEnd, pathMid;
    Vector3 markerOffset;
    Vector3 grabOffset;
    float roll = 0.0f;
    Ref<GameObject> spawned;
    bool destroyed = false;
    Ref<Animator> animator;
    Ref<Object> thrower;
    bool useAltPrefab = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void SeekTarget();
    bool IsBehind(const Ref<AiAreaMarker>& marker) const;
    void Arrive();
    void ReleaseTarget();
    void Shatter();
    void FollowPath();
    void Roll();
    Vector3 GrabPosition() const;
    void Report(int kind, const Vector3& at, const Ref<Object>& source, const Ref<Object>& other);
    void RemoveSelf(const Ref<Rigidbody>& body);
};

class MovingPickup : public MonoBehaviour {
    ENGINE_COMPONENT(MovingPickup, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void Launch(float x, float y, float z);
    Ref<Object> get_Owner() const { return owner; }
    void set_Owner(const Ref<Object>& o) { owner = o; }
    Ref<GameObject> get_Target() const { return target; }
    void set_Target(const Ref<GameObject>& t) { target = t; }
    // Reported and waiting for removal (or removed).
    bool get_Expired() const { return expired_; }
    void Expire();

    float speed = 3.0f;
    // Distance in the x-y plane.
    float homingRange = 10.0f;
    bool stopWhenPassed = false;
    float nearDistance = 3.0f;
    float rayLength = 0.25f;
    float turnRate = 3.0f;
    // Seconds after the launch; none when 0 or less.
    float timeout = -1.0f;
    bool wideMask = true;
    bool destroyOnHit = false;
    bool destroyOnTimeout = false;
    // Removal at once when 0 or less.
    float destroyDelay = 0.0f;
    Vector3 direction;
    GameTimer timeoutTimer;
    GameTimer destroyTimer;
    bool wasNear = false;
    bool homingOff = false;
    Ref<Object> owner;
    Ref<GameObject> target;

protected:
    void Awake() override;
    void Update() override;

private:
    void Home();
    void Report(const Vector3& point, const Ref<Transform>& hit, int kind);
    bool expired_ = false;
};

}  // namespace game
