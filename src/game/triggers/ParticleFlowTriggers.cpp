/*
 * Computes a signed flow along x, drives particle systems with it and answers how strong it is at
 * a position. The field volume does its work whenever a progress value arrives and keeps the
 * result for its getters. The emission volume works from two timers: one moves it through its
 * curve, the other releases fronts that carry the flow of their moment along x. Its Awake must run
 * before Update, since it records the base rates, the queue bound and the spawn edge that the
 * later steps rely on.
 */
#include "game/triggers/ParticleFlowTriggers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/io/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/fx/EffectHelpers.h"
#include "game/state/ZoneActivity.h"

namespace game {

// ---- ParticleFieldTrigger ----

ParticleFieldTrigger::ParticleFieldTrigger() : particleBuffer(kBufferSize) {}

void ParticleFieldTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("curve", curve);
    r.Field("damageScale", damageScale);
    r.Field("flowSpeed", flowSpeed);
    r.Field("direction", direction);
}

void ParticleFieldTrigger::Awake() {
    TriggerProgress::Awake();
    // Asked while the object itself wakes, so activity is read from the objects' own switches.
    systems.clear();
    // Inactive children are listed as well and then sorted out by walking up to this object, whose
    // own switch is not asked. One switched-off parent on the way drops the system. The list is
    // not refreshed until the next Awake.
    for (const Ref<ParticleSystem>& s : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        bool active = true;
        for (Ref<Transform> t = s->transform(); t && active && !t.SameHandle(transform()); t = t->parent())
            active = t->gameObject()->activeSelf();
        if (active) systems.push_back(s);
    }
}

void ParticleFieldTrigger::ApplyProgress(float progress) {
    const float c = curve.Evaluate(progress);
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    if (girl && other && other->gameObject() == girl) {
        if (const Ref<Health> health = girl->GetComponent<Health>()) {
            auto record = std::make_shared<DamageInfo>(kRecordName);
            record->Type = kDamageType;
            // Damage per second, spread over frames: a curve value of 0.5 with a scale of 10 and a
            // frame of 0.02 s takes 0.1.
            const float amount = c * damageScale * Time::deltaTime();
            record->set_Amount(amount);
            health->TakeDamage(gameObject(), record, amount);
        }
    }
    // The sign enters after the damage, which therefore does not depend on the direction. A curve
    // value of 0.4 with direction 1 is kept as -0.4, and GetFlowVector at flow speed 10 then gives
    // -4 along x.
    currentValue = direction == 0 ? c : -c;
    for (const Ref<ParticleSystem>& s : systems) {
        if (!s) continue;
        // Only the first kBufferSize particles are driven; the rest go back untouched.
        const int all = s->GetParticles(particleBuffer);
        const int n = std::min(all, kBufferSize);
        const Ref<ParticleEmissionDriver> driver = s->GetComponent<ParticleEmissionDriver>();
        const float k = driver ? driver->flowFactor : 1.0f;
        const Quaternion r = Quaternion::Euler(-s->transform()->eulerAngles());
        for (int i = 0; i < n; ++i) {
            Vector3& v = particleBuffer[static_cast<size_t>(i)].velocity;
            v = r * Vector3(k * currentValue, v.y, v.z);
        }
        s->SetParticles(particleBuffer, all);
    }
}

// ---- FlowFront ----

void FlowFront::Advance() { position += speed * Time::deltaTime(); }

// ---- ParticleEmissionTrigger ----

void ParticleEmissionTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("useVolumeProgress", useVolumeProgress);
    r.Field("curve", curve);
    r.Field("strength", strength);
    r.Field("cyclePeriod", cyclePeriod);
    r.Field("direction", direction);
    r.Field("matchRadius", matchRadius);
    r.Field("systems", systems);
}

int ParticleEmissionTrigger::ComputeMaxFronts() const {
    // A front covers strength x 0.25 s per step; a zero, negative or non-finite strength would
    // leave no bound at all.
    const float step = strength * 0.5f;
    if (!(step > 0.0f) || !std::isfinite(step)) return 1;
    // A width of 20 and a strength of 10 give a step of 5 and a count of 16, twice the 8 intervals
    // a front at full strength needs to cross. The cap of a million applies before rounding, so
    // the conversion to int cannot overflow.
    const float count = GetSize2D().x / step * 4.0f;
    if (!std::isfinite(count)) return 1;
    return std::clamp(Mathf::RoundToInt(std::min(count, 1.0e6f)), 1, 1000000);
}

void ParticleEmissionTrigger::Awake() {
    TriggerBase::Awake();
    cycleTimer = GameTimer();
    cycleTimer.Start();
    baseRates.clear();
    baseLifetimes.clear();
    // A missing system still gets an entry of 0, which keeps both lists in step with the indices
    // of systems.
    for (const Ref<ParticleSystem>& s : systems) {
        baseRates.push_back(s ? s->emissionRate() : 0.0f);
        baseLifetimes.push_back(s ? s->startLifetime() : 0.0f);
    }
    fronts.clear();
    frontTimer = GameTimer();
    if (!useVolumeProgress) frontTimer.Start();
    maxFronts = ComputeMaxFronts();
    // Direction 1 has a negative sign, so its fronts start at the high edge and travel down x. The
    // edge and the queue bound are measured here once, and a later change of size or strength does
    // not reach them.
    spawnX = direction == 1 ? GetBoundsMax().x : GetBoundsMin().x;
}

float ParticleEmissionTrigger::CurveValue() const {
    // 2.5 s into a cycle of 10 s reads the curve at 0.25, and a period of 0 reads it at 0. The
    // clamp keeps the flow within plus or minus the strength.
    const float x = useVolumeProgress ? GetOtherProgress() : (cyclePeriod != 0.0f ? cycleTimer.get_Elapsed() / cyclePeriod : 0.0f);
    return Mathf::Clamp01(curve.Evaluate(x));
}

float ParticleEmissionTrigger::CurrentFlow() const {
    if (!ZoneActivity::IsGameObjectActiveInZone(gameObject())) return 0.0f;
    return strength * CurveValue() * GetDirectionSign();
}

void ParticleEmissionTrigger::Update() {
    TriggerBase::Update();
    if (!Application::isPlaying()) return;
    if (!useVolumeProgress) {
        // The second bound covers systems added after Awake, which have no base values. Rate and
        // lifetime are scaled from those base values each time, so the factors do not pile up: a
        // curve value of 0.5 turns a rate of 40 into 10.
        for (size_t i = 0; i < systems.size() && i < baseRates.size(); ++i) {
            const Ref<ParticleSystem>& s = systems[i];
            if (!s) continue;
            s->set_startSpeed(CurrentFlow());
            const float v = CurveValue();
            const float w = CurveValue();
            s->set_emissionRate(v * v * baseRates[i]);
            s->set_startLifetime(w * w * baseLifetimes[i]);
        }
    }
    if (cycleTimer.HasElapsed(cyclePeriod)) cycleTimer.Start();
    // Old fronts leave before the new one is added, so the queue never exceeds maxFronts. A front
    // keeps the speed it was released with, whatever the curve does afterwards.
    if (frontTimer.HasElapsed(kFrontInterval)) {
        while (!fronts.empty() && static_cast<int>(fronts.size()) >= maxFronts) fronts.pop_front();
        fronts.push_back({spawnX, CurrentFlow()});
        frontTimer.Start();
    }
    for (FlowFront& front : fronts) front.Advance();
}

// With volume progress, the curve is read at the progress of x itself and no front is consulted.
// Otherwise the nearest front within matchRadius decides: at a radius of 1.5, a front at 4 is felt
// at 5 but not at 6.
float ParticleEmissionTrigger::FlowStrengthAt(float x) const {
    if (useVolumeProgress) return Mathf::Clamp01(curve.Evaluate(GetProgress(x))) * strength * GetDirectionSign();
    FlowFront nearest;
    float best = kNoFrontDistance;
    for (const FlowFront& front : fronts) {
        const float d = std::fabs(x - front.position);
        if (d < best) {
            best = d;
            nearest = front;
        }
    }
    if (best < matchRadius) return nearest.speed;
    // Close to the spawn edge the current flow fills in while no front is near enough.
    return std::fabs(x - spawnX) < matchRadius ? CurrentFlow() : 0.0f;
}

Vector3 ParticleEmissionTrigger::FlowAt(float x) const {
    // Needed although CurrentFlow makes the same test, because fronts released earlier keep their
    // speed after the zone goes inactive.
    if (!ZoneActivity::IsGameObjectActiveInZone(gameObject())) return Vector3::zero;
    return Vector3::right * FlowStrengthAt(x);
}

void ParticleEmissionTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    if (!Application::isPlaying()) return;
    const Vector3 origin = transform()->position();
    Gizmos::set_color(Color::white);
    for (const FlowFront& front : fronts) Gizmos::DrawWireSphere(Vector3(front.position, origin.y, origin.z), matchRadius);
}

}  // namespace game
