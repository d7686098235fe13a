#pragma once
// Throws its projectile at a target (a playable character by id, or a given object) along a
// ballistic arc: while active it waits a random interval (the projectile's base interval - 1 plus
// up to twice its variance), turns its turret toward the target over aimDuration, sets its
// character's throw parameter, and when the throw animation calls Launch it spawns the
// projectile at the muzzle with the speed that brings it onto the target, leading a moving one
// (the shorter flight of a still target, the quartic's smallest positive root of a moving one),
// scattered up or down by the projectile's vertical scatter times (1 - aimAccuracy); then it turns
// back and the next wait is already running.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class ThrownProjectile;

class BallisticLauncher : public MonoBehaviour {
    ENGINE_COMPONENT(BallisticLauncher, MonoBehaviour)
public:
    // The character's boolean parameter that plays the throw.
    static constexpr const char* kThrowParameter = "Throw";
    // targetKind of customTarget.
    static constexpr int kCustomTarget = 4;

    BallisticLauncher() = default;
    void Reflect(Reflector& r) override;

    bool get_Active() const { return active; }
    // On: the next wait starts (a new interval each time); off: the wait stops.
    void set_Active(bool value);
    void ScheduleNext();
    // Resolves the target point once; whether there is one.
    bool EnsureTarget();
    // The spawned projectile (none without a prefab or a spawn root).
    Ref<GameObject> Launch();

    // The flight time (still target: its square) from the four root slots: the smallest
    // positive one, else the last slot's value.
    static float PickRoot(const float (&roots)[4]);
    // The point to aim at for a target at d from the muzzle moving at tv (gravity g, speed v),
    // before the scatter.
    static Vector3 AimPoint(const Vector3& target, const Vector3& d, const Vector3& tv, const Vector3& g, float v);
    // The turret's aim angle toward the target (degrees): clamped, negative for a higher target.
    float AimAngle() const;

    float get_CurrentInterval() const { return currentInterval; }
    bool get_Aiming() const { return aiming; }
    bool get_Launched() const { return launched; }
    Ref<Transform> get_TargetPoint() const { return targetPoint; }

    // The projectile prefab's component: its throwSpeed is the launch speed, aimLead the
    // vertical scatter, aimRange the base interval and aimSpread the interval variance.
    Ref<ThrownProjectile> projectile;
    int targetKind = 0;
    Ref<GameObject> customTarget;
    Ref<Transform> muzzle;
    float aimAccuracy = 0.5f;
    Ref<Transform> turret;
    float maxAimAngle = 60.0f;
    float minAimAngle = -30.0f;
    float aimDuration = 0.6f;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Ref<GameObject> targetObject;
    Ref<Transform> targetPoint;
    GameTimer intervalTimer;
    GameTimer aimTimer;
    float currentInterval = 0.0f;
    bool active = false;
    bool launched = false;
    bool aiming = false;
    Ref<CharacterAnimBase> animator;
};

}  // namespace game
