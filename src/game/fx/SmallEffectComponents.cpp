/*
 * Holds the working code of several independent effect and debugging components, most of them
 * driven by their own Update. The spiral spawner has the longest path: a timed or requested spawn
 * copies the prefab, emits particles, lays them out by Settings and then records the spawn time
 * and count. The others swing material values, tint a particle system, apply visibility flags when
 * they change, log application events or move their object.
 */
#include "game/fx/SmallEffectComponents.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/core/DebugLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// The energy ClearSpirals leaves to each particle, so a spiral dies out shortly afterwards instead
// of being cut off.
constexpr float kClearedLifetime = 0.1f;
}  // namespace

void SpiralSettings::Reflect(Reflector& r) {
    r.Field("Arms", Arms);
    r.Field("PerArm", PerArm);
    r.Field("AngleStep", AngleStep);
    r.Field("RadiusGrowth", RadiusGrowth);
    r.Field("HeightStep", HeightStep);
    r.Field("Radius", Radius);
    r.Field("Spin", Spin);
    r.Field("EnergyStep", EnergyStep);
    r.Field("SizeStep", SizeStep);
}

// ---- ParticlePrefabSpawner ----

void ParticlePrefabSpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Prefab", Prefab);
    r.Field("Settings", Settings);
    r.Field("MaxSpawns", MaxSpawns);
    r.Field("Interval", Interval);
    r.Field("LastSpawn", LastSpawn);
    r.Field("SpawnCount", SpawnCount);
    r.Field("SavedSettings", SavedSettings);
}

// Kept for RestoreSettings, since ApplySettings and Randomise overwrite Settings. A reflected
// SavedSettings value is replaced here.
void ParticlePrefabSpawner::Start() { SavedSettings = Settings; }

void ParticlePrefabSpawner::Update() {
    transform()->Rotate(transform()->up(), -Settings.Spin * Time::deltaTime(), Space::World);
    // The default LastSpawn of -1000 makes the first spawn due at once: at time 0 with an interval
    // of 5, 1000 >= 5.
    if (Time::time() - LastSpawn >= Interval && SpawnCount < MaxSpawns) {
        SpawnSpiral();
        Spawned();
    }
}

void ParticlePrefabSpawner::Spawned() {
    LastSpawn = Time::time();
    ++SpawnCount;
}

// A requested spawn is not held back by MaxSpawns or Interval, but it counts towards the first and
// restarts the second. Clearing comes before the spawn because ClearSpirals would also shorten the
// life of the new spiral.
SpiralSettings ParticlePrefabSpawner::ApplySettings(bool clearFirst, const SpiralSettings& settings) {
    if (clearFirst) ClearSpirals();
    Settings = settings;
    SpawnSpiral();
    Spawned();
    return Settings;
}

SpiralSettings ParticlePrefabSpawner::Randomise(bool clearFirst) {
    if (clearFirst) ClearSpirals();
    Settings.Arms = Random::Range(1, 21);
    Settings.PerArm = Random::Range(1, 801);
    Settings.AngleStep = Random::Range(-1.0f, 1.0f);
    Settings.RadiusGrowth = Random::Range(-1.0f, 1.0f);
    Settings.HeightStep = Random::Range(-1.0f, 1.0f);
    // A negative radius starts the arm on the opposite side of the centre: -10 at angle 0 gives x
    // = -10. Likewise a negative SizeStep makes particles grow along the arm.
    Settings.Radius = Random::Range(-10.0f, 10.0f);
    Settings.Spin = Random::Range(-200.0f, 200.0f);
    Settings.EnergyStep = Random::Range(0.0f, 1.0f);
    Settings.SizeStep = Random::Range(-0.1f, 0.1f);
    SpawnSpiral();
    Spawned();
    return Settings;
}

void ParticlePrefabSpawner::SpawnSpiral() {
    const Ref<Transform> own = transform();
    const Ref<Transform> copy = Ref<Transform>(Object::Instantiate(Prefab, own->position(), own->rotation(), own));
    const Ref<ParticleEmitter> emitter = copy->GetComponent<ParticleEmitter>();
    if (!emitter) throw MissingReferenceException("ParticlePrefabSpawner: the prefab has no particle emitter");
    // The copy removes itself once its particles have died, so repeated spawns do not pile up.
    if (const Ref<ParticleAnimator> animator = emitter->GetComponent<ParticleAnimator>()) animator->autodestruct = true;
    // Negative counts become 0; with no arms the loop below does not run, so the division by arms
    // is not reached.
    const int arms = std::max(0, Settings.Arms);
    const int perArm = std::max(0, Settings.PerArm);
    // Particles the copy already holds keep their places; the layout starts at the index after
    // them.
    const std::size_t first = emitter->particles().size();
    emitter->Emit(arms * perArm);
    // This is a working copy, so the changes reach the emitter only through set_particles at the
    // end.
    std::vector<LegacyParticle> particles = emitter->particles();
    const Vector3 local = copy->localPosition();
    for (int a = 0; a < arms; ++a) {
        // Arms are spread evenly over a full turn: four arms stand at 0, 90, 180 and 270 degrees.
        const float armAngle = float(a) * kTwoPi / float(arms);
        const float ca = std::cos(armAngle), sa = std::sin(armAngle);
        float theta = 0.0f;
        for (int j = 0; j < perArm; ++j) {
            // The radius follows the angle, not the particle index. With the defaults the last of
            // 200 particles is at 199 * 0.05 = 9.95 radians, about 1.6 turns, and at radius 4.975.
            const float r = Settings.Radius + theta * Settings.RadiusGrowth;
            const float p = local.x + r * std::cos(theta);
            const float q = local.z + r * std::sin(theta);
            // Turns the point about the vertical axis by the arm's angle; height is unaffected.
            // With four arms, the point x = 1, z = 0 of the first arm lands at x = 0, z = -1 on
            // the second.
            Vector3 position(p * ca + q * sa, local.y + float(j) * Settings.HeightStep, q * ca - p * sa);
            // The layout is computed in the spawner's local space, so an emitter that simulates in
            // world space needs it converted.
            if (emitter->useWorldSpace) position = own->TransformPoint(position);
            LegacyParticle& particle = particles[first + std::size_t(a * perArm + j)];
            particle.position = position;
            // Taken off what the emitter assigned: with a step of 0.01, particle 100 loses 1 and
            // so dies earlier than those before it.
            particle.energy -= float(j) * Settings.EnergyStep;
            particle.size -= float(j) * Settings.SizeStep;
            theta += Settings.AngleStep;
        }
    }
    emitter->set_particles(std::move(particles));
}

void ParticlePrefabSpawner::ClearSpirals() {
    for (const Ref<ParticleEmitter>& emitter : GetComponentsInChildren<ParticleEmitter>()) {
        if (!emitter) continue;
        DebugLog::Log(kClearLogText + emitter->gameObject()->name());
        if (const Ref<ParticleAnimator> animator = emitter->GetComponent<ParticleAnimator>()) animator->autodestruct = true;
        std::vector<LegacyParticle> particles = emitter->particles();
        for (LegacyParticle& particle : particles) particle.energy = kClearedLifetime;
        emitter->set_particles(std::move(particles));
    }
}

// ---- ChildMaterialPingPong ----

void ChildMaterialPingPong::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("FromB", FromB);
    r.Field("ToB", ToB);
    r.Field("FromA", FromA);
    r.Field("ToA", ToA);
    r.Field("Duration", Duration);
    r.Field("Forward", Forward);
}

void ChildMaterialPingPong::Start() {
    // The timer is not reflected but Forward is, so a loaded object begins a fresh swing in its
    // stored direction.
    Timer = GameTimer();
    Timer.Start();
}

void ChildMaterialPingPong::Update() {
    const Ref<Transform> own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        const Ref<Transform> child = own->GetChild(i);
        const float x = Duration != 0.0f ? Timer.get_Elapsed() / Duration : 1.0f;
        if (x >= 1.0f) {
            Forward = !Forward;
            Timer.Start();
        }
        // Both values share one phase. With the defaults, x = 0.25 gives A = 5.25 and B = 3.25
        // going forward, and A = 9.75 and B = 5.75 going back.
        const float a = Forward ? Mathf::Lerp(FromA, ToA, x) : Mathf::Lerp(ToA, FromA, x);
        const float b = Forward ? Mathf::Lerp(FromB, ToB, x) : Mathf::Lerp(ToB, FromB, x);
        const Ref<Material> material = child->GetComponent<Renderer>()->material();
        material->SetFloat(kPropertyA, a);
        material->SetFloat(kPropertyB, b);
    }
}

// ---- ZoneTintedParticles ----

void ZoneTintedParticles::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Tinted", Tinted);
}

void ZoneTintedParticles::Update() {
    if (!Tinted) {
        // Set before the lookups, so there is a single attempt whether or not a zone is found.
        // Being reflected, the flag also keeps a stored object from being tinted twice.
        Tinted = true;
        ZoneManager* zones = ZoneManager::Get();
        if (zones == nullptr) throw NullReferenceException("ZoneTintedParticles: no zone manager");
        const Ref<ZoneTrigger> zone = zones->get_CurrentZone();
        const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>();
        if (zone && particles) {
            const Color c = particles->startColor(), z = zone->get_Color();
            // The colours multiply per channel, alpha included: 0.5 under a zone value of 0.8
            // becomes 0.4, and a white zone changes nothing.
            particles->set_startColor(Color(c.r * z.r, c.g * z.g, c.b * z.b, c.a * z.a));
        }
    }
    // A project without the layer keeps the object where it is.
    const int layer = PlatformTraits::GetSpecialLayer();
    // Applied on every Update, so a layer set elsewhere is overwritten.
    if (layer >= 0) gameObject()->set_layer(layer);
}

// ---- ChildRendererVisibility ----

void ChildRendererVisibility::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RenderersEnabled", RenderersEnabled);
    r.Field("AppliedRenderersEnabled", AppliedRenderersEnabled);
    r.Field("HideInHierarchy", HideInHierarchy);
    r.Field("AppliedHideInHierarchy", AppliedHideInHierarchy);
}

void ChildRendererVisibility::Update() {
    // The flag pairs start out equal, so nothing is written until someone changes a wish; the
    // applied copy then follows.
    if (RenderersEnabled != AppliedRenderersEnabled) {
        for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>())
            if (renderer) renderer->set_enabled(RenderersEnabled);
        AppliedRenderersEnabled = RenderersEnabled;
    }
    if (HideInHierarchy != AppliedHideInHierarchy) {
        const Ref<Transform> own = transform();
        for (const Ref<Transform>& t : GetComponentsInChildren<Transform>()) {
            // The component's own object is skipped and keeps its flags.
            if (!t || t == own) continue;
            const Ref<GameObject> go = t->gameObject();
            const int flags = int(go->hideFlags());
            // Only the lowest bit changes, so other hide flags survive: 4 becomes 5 and later 4
            // again.
            go->set_hideFlags(HideFlags(HideInHierarchy ? (flags | 1) : (flags & ~1)));
        }
        AppliedHideInHierarchy = HideInHierarchy;
    }
}

// ---- the debugging aids ----

void ApplicationStateLogger::OnApplicationPause(bool paused) { Write("OnApplicationPause", paused); }
void ApplicationStateLogger::OnApplicationFocus(bool focused) { Write("OnApplicationFocus", focused); }

void ApplicationStateLogger::Write(const char* notification, bool flag) {
    // The frame number shows which notifications arrived in the same frame.
    Debug::LogWarning("Application state at frame " + std::to_string(Time::frameCount()) + " on " + gameObject()->name() +
                      ": " + notification + " " + (flag ? "true" : "false"));
}

// Scaling by the frame time keeps the speed independent of the frame rate.
void SinkingMover::Update() { transform()->set_position(transform()->position() - Vector3(0.0f, Time::deltaTime(), 0.0f)); }

}  // namespace game
