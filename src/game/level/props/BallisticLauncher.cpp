/*
 * Runs a repeating throw cycle on two timers and the flags aiming and launched. Update resolves
 * the target, starts the aim timer once the interval has run out, and sets the throw parameter
 * once the aim time has run out. Launch then sets launched, restarts the aim timer for the
 * turret's return and schedules the next interval. LateUpdate only poses the turret from that
 * shared state.
 */
#include "game/level/props/BallisticLauncher.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/core/GameManager.h"
#include "game/core/GeometryMath.h"
#include "game/core/VelocityTracker.h"

namespace game {

void BallisticLauncher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("projectile", projectile);
    r.Field("targetKind", targetKind);
    r.Field("customTarget", customTarget);
    r.Field("muzzle", muzzle);
    r.Field("aimAccuracy", aimAccuracy);
    r.Field("turret", turret);
    r.Field("maxAimAngle", maxAimAngle);
    r.Field("minAimAngle", minAimAngle);
    r.Field("aimDuration", aimDuration);
    r.Method("Launch", &BallisticLauncher::Launch);
}

// Leaves the launcher inactive, so a set_Active(true) made before Start does not last.
void BallisticLauncher::Start() {
    intervalTimer = GameTimer();
    aimTimer = GameTimer();
    animator = GetComponent<CharacterAnimBase>();
    set_Active(false);
}

void BallisticLauncher::set_Active(bool value) {
    active = value;
    if (value)
        ScheduleNext();
    else
        intervalTimer.Stop();
}

// With aimRange 5 and aimSpread 2 the wait lies between 4 and 8: 5 - 1, plus 4 times a random
// value from 0 to 1.
void BallisticLauncher::ScheduleNext() {
    const float base = projectile ? projectile->aimRange : 0.0f, variance = projectile ? projectile->aimSpread : 0.0f;
    currentInterval = base - 1.0f + 2.0f * variance * Random::value();
    intervalTimer.Start();
}

bool BallisticLauncher::EnsureTarget() {
    if (!GameManager::get_HasInstance()) return false;
    // A resolved point is kept, so changing targetKind or customTarget has no effect while it
    // holds. If no character is found, or its marker has no anchor, the next Update tries again.
    if (targetPoint) return true;
    targetObject = targetKind == kCustomTarget ? customTarget : CharacterLookup::GetCharacterObject(targetKind);
    if (targetObject) {
        const Ref<AiAreaMarker> marker = targetObject->GetComponent<AiAreaMarker>();
        targetPoint = marker ? marker->anchor : targetObject->transform();
    }
    return bool(targetPoint);
}

void BallisticLauncher::Update() {
    if (!EnsureTarget()) return;
    if (intervalTimer.HasElapsed(currentInterval)) {
        launched = false;
        aiming = true;
        aimTimer.Start();
        intervalTimer.Stop();
    }
    if (aimTimer.HasElapsed(aimDuration)) {
        // The aim timer runs out twice per throw: first with launched false, to set the throw
        // parameter, then after Launch has restarted it, to end the aim.
        if (launched)
            aiming = false;
        else if (animator)
            animator->SetBool(kThrowParameter, true);
        else
            throw NullReferenceException("BallisticLauncher on " + gameObject()->name() + " has no character controller to throw");
        aimTimer.Stop();
    }
}

float BallisticLauncher::AimAngle() const {
    const Vector3 dir = (targetPoint->position() - muzzle->position()).normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float dot = std::clamp(Vector3::Dot(transform()->forward(), dir), -1.0f, 1.0f);
    // The limits apply before the sign: with a maximum of 60, a target 75 degrees off gives 60, or
    // -60 if it is higher than the muzzle.
    const float angle = std::clamp(std::acos(dot) * 57.29578f, minAimAngle, maxAimAngle);
    return targetPoint->position().y > muzzle->position().y ? -angle : angle;
}

void BallisticLauncher::LateUpdate() {
    if (!active || !targetPoint || !aiming || !turret || !muzzle) return;
    const Vector3 e = turret->localEulerAngles();
    const float m = AimAngle();
    const float t = Mathf::Clamp01(aimTimer.get_Elapsed() / aimDuration);
    // With an aim angle of 40, halfway through aimDuration gives 20 in both directions, turning
    // out and turning back.
    const float y = launched ? Mathf::Lerp(m, 0.0f, t) : Mathf::Lerp(0.0f, m, t);
    turret->set_localEulerAngles(Vector3(e.x, y, e.z));
}

// Any slot replaces a value that is not positive: -1, 3, 2, 0 goes from 0 to -1, then 3, then 2,
// and the final 0 is ignored.
float BallisticLauncher::PickRoot(const float (&roots)[4]) {
    float x = 0.0f;
    for (const float slot : roots)
        if (x <= 0.0f || (slot > 0.0f && slot < x)) x = slot;
    return x;
}

Vector3 BallisticLauncher::AimPoint(const Vector3& target, const Vector3& d, const Vector3& tv, const Vector3& g, float v) {
    const float a = Vector3::Dot(g, g) / 4.0f;
    PolynomialRoots roots;
    // With tv zero the quartic's odd powers vanish, so it is solved as a quadratic in the squared
    // time. That is why the return line uses x as it is for a still target and x * x for a moving
    // one.
    const bool still = tv == Vector3::zero;
    if (still)
        GeometryMath::SolveQuadratic(a, Vector3::Dot(g, d) - v * v, Vector3::Dot(d, d), roots);
    else
        GeometryMath::SolveQuartic(a, Vector3::Dot(g, tv), Vector3::Dot(g, d) + Vector3::Dot(tv, tv) - v * v,
                                   2.0f * Vector3::Dot(tv, d), Vector3::Dot(d, d), roots);
    const float slots[4] = {roots.Roots[0], roots.Roots[1], roots.Roots[2], roots.Roots[3]};
    const float x = PickRoot(slots);
    return target + tv * x - g / 2.0f * (still ? x : x * x);
}

Ref<GameObject> BallisticLauncher::Launch() {
    GameManager* manager = GameManager::get_ExistingInstance();
    if (!manager || !projectile || !muzzle) return Ref<GameObject>();
    const Ref<GameObject> thrown =
        manager->SpawnPrefabUnder(Ref<Object>(projectile->gameObject()), false, Ref<GameObject>(), muzzle->position(), muzzle->rotation())
            .As<GameObject>();
    if (!thrown) return thrown;
    if (!targetPoint) throw NullReferenceException("BallisticLauncher on " + gameObject()->name() + " has no target");
    const Vector3 from = muzzle->position();
    const Vector3 d = targetPoint->position() - from;
    const Ref<VelocityTracker> tracker = targetObject ? targetObject->GetComponent<VelocityTracker>() : Ref<VelocityTracker>();
    if (!tracker) throw NullReferenceException("BallisticLauncher on " + gameObject()->name() + ": its target has no velocity tracker");
    const Vector3 tv = tracker->get_Velocity();
    const float v = projectile->throwSpeed;
    Vector3 aim = AimPoint(targetPoint->position(), d, tv, Physics::gravity(), v);
    const Vector3 u = Random::value() > 0.5f ? Vector3::up : Vector3::down;
    // At accuracy 0.5 and aimLead 2 the aim point shifts by at most 1 unit; at accuracy 1 it does
    // not shift.
    aim += u * (Random::value() * projectile->aimLead) * (1.0f - Mathf::Clamp01(aimAccuracy));
    const Ref<Rigidbody> body = thrown->GetComponent<Rigidbody>();
    if (!body) throw NullReferenceException("BallisticLauncher on " + gameObject()->name() + ": its projectile has no rigidbody");
    body->set_velocity((aim - from).normalized() * v);
    launched = true;
    aimTimer.Start();
    ScheduleNext();
    return thrown;
}

}  // namespace game
