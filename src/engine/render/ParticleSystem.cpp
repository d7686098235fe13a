/*
 * Steps two kinds of particles on the frame clock and works out their world bounds. A hook
 * registered at static initialisation walks two global lists, which constructors and destructors
 * keep up to date, and calls Tick_ on the entries whose objects are active, systems before
 * emitters. A system's Tick_ ages, moves and collides its particles, drops the dead, emits new
 * ones and sends collision messages last, since a handler may destroy the system. Play, Stop and
 * Pause set flags that the next Tick_ reads. The legacy emitter takes force, damping and colours
 * from a ParticleAnimator found through GetComponent, and the renderers build their bounds from
 * the current particles on request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/object/PooledVector.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Messages.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
// A tolerance for emission counts, so that a rate times a step landing just under a whole
// number (10 * 0.1 = 0.99999) still emits.
constexpr float kEmitSlack = 1e-4f;

// The list is allocated on first use and never freed, so components built or destroyed during
// static initialisation or shutdown still find it alive.
std::vector<ParticleSystem*>& systems() {
    static auto* list = new std::vector<ParticleSystem*>();
    return *list;
}
std::vector<ParticleEmitter*>& emitters() {
    static auto* list = new std::vector<ParticleEmitter*>();
    return *list;
}

// Particle randomness has its own generator, so that it never shifts the game's sequence.
float NextRandom(uint32_t& s) {
    // The multiplication wraps modulo 2^32, as unsigned arithmetic does. The result keeps the top
    // 24 bits, which a float holds exactly, so it runs from 0 up to but not including 1.
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
}

template <class T>
void TickAll(const std::vector<T*>& list, float dt) {
    PooledVector<Ref<T>> refs;  // a copy: a tick may make or end systems
    refs.items().assign(list.begin(), list.end());
    // A handle whose component ended earlier in this pass gives null and is skipped. A component
    // made during the pass is not in the copy, so its first tick comes with a later pass over its
    // list.
    for (auto& r : refs)
        if (T* p = r.get())
            if (p->owner_()->activeInHierarchy()) Runtime::Guarded(p, [&] { p->Tick_(dt); });
}

// Particles step after Update and coroutines, with the frame's scaled time.
const bool kParticleHook = [] {
    // The constant exists so that its initialiser runs this registration once. The emitters' list
    // is copied after all systems have ticked, so an emitter made by a system's tick is stepped in
    // the same frame.
    Runtime::AddStaticHook(FramePhase::Animation, kHookParticles, [] {
        const float dt = Time::deltaTime();
        TickAll(systems(), dt);
        TickAll(emitters(), dt);
    });
    return true;
}();
}  // namespace

// ---- ParticleSystem --------------------------------------------------------------------

ParticleSystem::ParticleSystem() { systems().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(systems(), this); }
const std::vector<ParticleSystem*>& ParticleSystem::All_() { return systems(); }

// Lists settings only: live particles, the clock and the play flags are left out.
void ParticleSystem::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("duration", duration_);
    r.Field("loop", loop_);
    r.Field("playOnAwake", playOnAwake_);
    r.Field("startDelay", startDelay_);
    r.Field("startLifetime", startLifetime_);
    r.Field("startSpeed", startSpeed_);
    r.Field("startSize", startSize_);
    r.Field("startColor", startColor_);
    r.Field("colorOverLifetimeEnabled", colorOverLifetimeEnabled_);
    r.Field("colorOverLifetime", colorOverLifetime_);
    r.Field("startRotation", startRotation_);
    r.Field("gravityModifier", gravityModifier_);
    r.Field("emissionRate", emissionRate_);
    r.Field("enableEmission", enableEmission_);
    r.Field("maxParticles", maxParticles_);
    r.Field("playbackSpeed", playbackSpeed_);
    r.Field("simulationSpace", simulationSpace_);
    r.Field("collisionEnabled", collisionEnabled_);
    r.Field("collisionPlaneHeight", collisionPlaneHeight_);
    r.Field("collidesWithWorld", collidesWithWorld_);
    r.Field("collisionLayers", collisionLayers_);
    // The wrappers take no arguments; a pointer to Play itself would lose the default for
    // withChildren.
    r.Method("Play", &ParticleSystem::PlayByName_);
    r.Method("Stop", &ParticleSystem::StopByName_);
}

void ParticleSystem::ForSelfAndChildren(bool withChildren, const std::function<void(ParticleSystem&)>& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Each handle is tested just before its call, because an earlier call may have ended that
    // system.
    for (auto& ps : GetComponentsInChildren<ParticleSystem>(true))
        if (ps) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Play, Stop and Pause all mark the awake check as done, so that the first Tick_ does not
        // apply playOnAwake_ over an explicit call.
        p.awakeChecked_ = true;
        // Leaving a pause keeps the clock, the emission remainder and the delay still to run.
        // Otherwise all three start afresh, even for a system already playing; living particles
        // stay in both cases.
        if (!p.paused_) {
            p.time_ = 0.0f;
            p.emitAccumulator_ = 0.0f;
            p.delayLeft_ = p.startDelay_;
        }
        p.playing_ = true;
        p.paused_ = false;
        p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.awakeChecked_ = true;
        // With paused_ cleared too, Tick_ no longer returns early, so the particles left over go
        // on ageing until they die.
        p.playing_ = p.paused_ = p.emitting_ = false;
        p.time_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.awakeChecked_ = true;
        // Only a playing system can be paused: one that was stopped keeps stepping its remaining
        // particles.
        if (p.playing_) {
            p.playing_ = false;
            p.paused_ = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.particles_.clear();
            p.Play(false);
        }
        p.playing_ = true;
        p.emitting_ = true;
        // In steps, so that emission and ageing interleave as in the frame.
        constexpr float kStep = 1.0f / 60.0f;
        // For t = 0.04 this makes two steps of 1/60 and a last one of about 0.0067. The small
        // bound in the loop condition keeps a rounding remainder from costing one more step.
        float left = t;
        while (left > 1e-6f) {
            const float dt = Mathf::Min(kStep, left);
            // Tick_ multiplies by playbackSpeed_, so dividing first makes t count in simulated
            // seconds: at speed 2 a step of 1/60 is passed as 1/120. The lower bound prevents a
            // division by zero.
            p.Tick_(dt / Mathf::Max(p.playbackSpeed_, 1e-6f));
            left -= dt;
        }
        // Ends paused, so frame ticks leave the result as it is until Play resumes from it.
        p.playing_ = false;
        p.paused_ = true;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A paused system counts as alive only through the particles it still holds.
    if (!withChildren) return playing_ || !particles_.empty();
    for (auto& ps : GetComponentsInChildren<ParticleSystem>(true))
        if (ps && (ps->playing_ || !ps->particles_.empty())) return true;
    return false;
}

void ParticleSystem::EmitOne() {
    // At the cap the new particle is dropped; no older one makes room for it.
    if (int(particles_.size()) >= maxParticles_) return;
    const bool world = simulationSpace_ == ParticleSystemSimulationSpace::World;
    const Transform* t = owner_()->transformPtr_();
    Particle p;
    // In world space the particle takes the object's position at birth and does not follow it
    // later. In local space it starts at the origin, and readers apply the object's matrix.
    p.position = world ? t->position() : Vector3::zero;
    p.velocity = (world ? t->forward() : Vector3::forward) * startSpeed_;
    p.lifetime = p.startLifetime = startLifetime_;
    p.size = startSize_;
    p.color = Color32(startColor_);
    p.rotation = startRotation_;
    // The factor is the largest float below 2^32, so the product fits the cast. Since seed_ starts
    // at the same value in every system, systems that emit alike draw the same sequence.
    p.randomSeed = uint32_t(NextRandom(seed_) * 4294967040.0f);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Emit(const Vector3& position, const Vector3& velocity, float size, float lifetime,
                          const Color32& color) {
    if (int(particles_.size()) >= maxParticles_) return;
    Particle p;
    // Position and velocity are stored as given, so the caller must pass them in the system's
    // simulation space.
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    p.lifetime = p.startLifetime = lifetime;
    p.color = color;
    particles_.push_back(p);
}

int ParticleSystem::GetParticles(std::vector<Particle>& particles) const {
    // The buffer grows but never shrinks: with 4 particles and a buffer of 10, entries 4 to 9 keep
    // their old contents, so callers must go by the returned count.
    if (particles.size() < particles_.size()) particles.resize(particles_.size());
    std::copy(particles_.begin(), particles_.end(), particles.begin());
    return int(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
    // A negative size counts as 0, and one beyond the vector is cut to its length.
    const size_t n = std::min(particles.size(), size_t(std::max(size, 0)));
    particles_.assign(particles.begin(), particles.begin() + long(n));
    // A particle given no lifetime is gone, as the engine drops it on the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.lifetime <= 0.0f; });
}

void ParticleSystem::SendCollision(const Ref<GameObject>& other) {
    Ref<GameObject> self = gameObject();
    detail::DeliverOnObject(owner_(), kMsgOnParticleCollision, [&](Component* c) { c->OnParticleCollision(other); });
    // An unset object, as from a plane without one, is reported to this system's object only.
    // Hitting the system's own object sends a single message, not two.
    if (other && other.get() != owner_())
        detail::DeliverOnObject(other.get(), kMsgOnParticleCollision, [&](Component* c) { c->OnParticleCollision(self); });
}

ParticleSystem::CollisionQuery& ParticleSystem::collisionQuery() {
    static CollisionQuery query;
    return query;
}

ParticleSystem::CollisionQuery& ParticleSystem::worldCollisionQuery() {
    static CollisionQuery query;
    return query;
}

int ParticleSystem::GetCollisionEvents(const Ref<GameObject>& other, std::vector<ParticleCollisionEvent>& events) const {
    int copied = 0;
    for (const auto& [object, event] : collisionEvents_) {
        // The vector is never resized: with 3 matching events and room for 2, two are copied, and
        // an empty vector gets none.
        if (size_t(copied) >= events.size()) break;
        if (object.SameHandle(other)) events[size_t(copied++)] = event;
    }
    return copied;
}

void ParticleSystem::Tick_(float frameDt) {
    // Deferred to the first step, so settings changed between construction and that step still
    // count.
    if (!awakeChecked_) {
        awakeChecked_ = true;
        if (playOnAwake_) Play(false);
    }
    // Returns before the events are cleared, so those of the last real step stay readable during a
    // pause.
    if (paused_) return;
    const float dt = frameDt * playbackSpeed_;

    // Age and move what is alive, then let collisions take their share.
    const bool world = simulationSpace_ == ParticleSystemSimulationSpace::World;
    const Matrix4x4 toWorld = owner_()->transformPtr_()->localToWorldMatrix();
    collisionEvents_.clear();
    const CollisionQuery& query = collisionQuery() ? collisionQuery() : worldCollisionQuery();
    // A query set through collisionQuery() applies whatever collidesWithWorld_ says; the world
    // query needs both the flag and a function. This flag also keeps an empty std::function from
    // being called, which would throw.
    const bool queryWorld = collisionQuery() ? true : collidesWithWorld_ && static_cast<bool>(query);
    for (Particle& p : particles_) {
        p.lifetime -= dt;
        // A particle whose time runs out in this step neither moves nor collides any more.
        if (p.lifetime <= 0.0f) continue;
        // Velocity changes before position, so gravity acts within the same step: with modifier 1
        // and dt 0.1, a particle at rest gains -0.981 in y and moves by -0.0981.
        p.velocity += kGravity * (gravityModifier_ * dt);
        const Vector3 from = p.position;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const Vector3 wf = world ? from : toWorld.MultiplyPoint3x4(from);
        const Vector3 wt = world ? p.position : toWorld.MultiplyPoint3x4(p.position);
        const Vector3 velocity = world ? p.velocity : toWorld.MultiplyVector(p.velocity);
        // Only a downward crossing counts; a particle that starts below the plane or rises through
        // it goes on. Heights are compared in world space in either simulation space.
        if (collisionEnabled_ && wf.y >= collisionPlaneHeight_ && wt.y < collisionPlaneHeight_) {
            p.lifetime = 0.0f;
            // Where the segment crosses the plane.
            const float f = (wf.y - collisionPlaneHeight_) / (wf.y - wt.y);
            // From y = 3 to y = -1 with the plane at 0, f is 3 / 4. The divisor is positive here,
            // because the start is at or above the plane and the end below it.
            ParticleCollisionEvent e{wf + (wt - wf) * f, Vector3::up, velocity, Ref<Component>()};
            collisionEvents_.emplace_back(collisionPlaneObject_, e);
        } else if (queryWorld) {
            if (ParticleCollisionHit hit = query(*this, wf, wt); hit.object.IsSet()) {
                // Zero lifetime only marks the particle; removal waits until the loop over the
                // vector is done.
                p.lifetime = 0.0f;
                ParticleCollisionEvent e{hit.hasPoint ? hit.point : wt, hit.normal, velocity, hit.collider};
                collisionEvents_.emplace_back(hit.object, e);
            }
        }
    }
    // Runs before emission, so places freed here count towards maxParticles_ in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.lifetime <= 0.0f; });

    if (playing_) {
        if (delayLeft_ > 0.0f) {
            // The step that uses up the delay emits nothing, and its excess is not carried over: a
            // delay of 0.05 with steps of 0.02 takes three steps, and emission begins in the
            // fourth.
            delayLeft_ -= dt;
        } else {
            time_ += dt;
            if (emitting_ && enableEmission_) {
                // The fraction carries over: rate 10 and dt 0.25 give 2.5, so 2 are emitted and
                // 0.5 stays; the next step reaches 3.0 and emits 3. The slack can leave the
                // remainder a hair below zero.
                emitAccumulator_ += emissionRate_ * dt;
                const int n = int(std::floor(emitAccumulator_ + kEmitSlack));
                emitAccumulator_ -= float(n);
                // Emitted after the ageing loop, so new particles keep their full lifetime and
                // start position until the next step.
                Emit(n);
            }
            if (time_ >= duration_) {
                // The remainder keeps the loop in time: with duration 5, a time of 5.02 becomes
                // 0.02. A duration of 0 takes the other branch, as fmod by zero gives NaN.
                if (loop_ && duration_ > 0.0f) time_ = std::fmod(time_, duration_);
                else {
                    time_ = duration_;
                    emitting_ = false;
                }
            }
            // A finished one-shot system stops once its last particle died.
            if (!emitting_ && particles_.empty()) playing_ = false;
        }
    }
    // One message per object hit, in the order of their first hits; a handler may destroy this
    // system (or anything else), so the list of objects is taken first.
    std::vector<Ref<GameObject>> hitObjects;
    for (const auto& entry : collisionEvents_) {
        const Ref<GameObject>& object = entry.first;
        if (std::none_of(hitObjects.begin(), hitObjects.end(), [&](const Ref<GameObject>& o) { return o.SameHandle(object); }))
            hitObjects.push_back(object);
    }
    const Ref<ParticleSystem> self(this);
    for (const Ref<GameObject>& h : hitObjects) {
        // Once a handler has destroyed this system no member may be touched; the loop itself
        // relies only on locals.
        if (!self) return;
        SendCollision(h);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const Color own(p.color);
    if (!colorOverLifetimeEnabled_ || p.startLifetime <= 0.0f) return own;
    // With 1 second left of 4 the gradient is read at 0.75. The clamp covers particles whose
    // remaining lifetime was set above their starting one.
    return own * colorOverLifetime_.Evaluate(Mathf::Clamp01(1.0f - p.lifetime / p.startLifetime));
}

Bounds ParticleSystemRenderer::bounds() const {
    Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
    const Vector3 pos = transform()->position();
    if (!ps || ps->particleCount() == 0) return Bounds(pos, Vector3::zero);
    PooledVector<ParticleSystem::Particle> list;  // cameras ask every frame
    std::vector<ParticleSystem::Particle>& parts = list.items();
    ps->GetParticles(parts);
    const bool world = ps->simulationSpace() == ParticleSystemSimulationSpace::World;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Starts from a particle and not from the object's position, so the box does not stretch back
    // to an object that has moved away from its world-space particles.
    Bounds b(world ? parts[0].position : m.MultiplyPoint3x4(parts[0].position), Vector3::zero);
    for (auto& p : parts) {
        const Vector3 w = world ? p.position : m.MultiplyPoint3x4(p.position);
        b.Encapsulate(Bounds(w, Vector3::one * p.size));
    }
    return b;
}

// ---- legacy particles ------------------------------------------------------------------

ParticleEmitter::ParticleEmitter() { emitters().push_back(this); }
ParticleEmitter::~ParticleEmitter() { std::erase(emitters(), this); }
const std::vector<ParticleEmitter*>& ParticleEmitter::All_() { return emitters(); }

void ParticleEmitter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_Enabled", enabledFlagRef());
    r.Field("emit", emit_);
    r.Field("minSize", minSize);
    r.Field("maxSize", maxSize);
    r.Field("minEnergy", minEnergy);
    r.Field("maxEnergy", maxEnergy);
    r.Field("minEmission", minEmission);
    r.Field("maxEmission", maxEmission);
    r.Field("worldVelocity", worldVelocity);
    r.Field("localVelocity", localVelocity);
    r.Field("rndVelocity", rndVelocity);
    r.Field("emitterVelocityScale", emitterVelocityScale);
    r.Field("useWorldSpace", useWorldSpace);
    r.Field("oneShot", oneShot);
}

namespace {
// One generator serves all legacy emitters, so the values one emitter draws depend on what the
// others drew before it.
uint32_t& legacySeed() {
    static uint32_t s = 12345u;
    return s;
}
// Equal ends return at once without drawing, so a fixed range does not advance the shared
// sequence.
float Between(float a, float b) { return a == b ? a : a + (b - a) * NextRandom(legacySeed()); }
}  // namespace

void ParticleEmitter::Emit(const Vector3& pos, const Vector3& velocity, float size, float energy, const Color& color) {
    LegacyParticle p;
    p.position = pos;
    p.velocity = velocity;
    p.size = size;
    p.energy = p.startEnergy = energy;
    p.color = color;
    particles_.push_back(p);
    // The other overloads end up here, so any emission sets the flag that autodestruct waits for.
    hasEmitted_ = true;
}

void ParticleEmitter::Emit(int count) {
    const Transform* t = owner_()->transformPtr_();
    for (int i = 0; i < count; ++i) {
        Vector3 v = worldVelocity + t->TransformDirection(localVelocity);
        // Adds up to rndVelocity either way on each axis: 2 in x gives -2 to 2. The braces fix the
        // drawing order as x, y, z.
        v += Vector3::Scale(rndVelocity, {Between(-1, 1), Between(-1, 1), Between(-1, 1)});
        Emit(useWorldSpace ? t->position() : Vector3::zero, v, Between(minSize, maxSize), Between(minEnergy, maxEnergy),
             Color::white);
    }
}

// Uses the rate as a count: a draw of 2.6 from a range of 2 to 3 emits 3.
void ParticleEmitter::Emit() { Emit(int(std::round(Between(minEmission, maxEmission)))); }

void ParticleEmitter::Tick_(float dt) {
    Ref<ParticleAnimator> anim = GetComponent<ParticleAnimator>();
    for (LegacyParticle& p : particles_) {
        p.energy -= dt;
        if (anim) {
            p.velocity += anim->force * dt;
            p.velocity *= anim->damping;
            p.size = Mathf::Max(0.0f, p.size + anim->sizeGrow * dt);
            if (anim->doesAnimateColor && !anim->colorAnimation.empty() && p.startEnergy > 0) {
                const float age = Mathf::Clamp01(1.0f - p.energy / p.startEnergy);
                // With 5 colours and age 0.6, f is 2.4: colour 2 blends 0.4 of the way to colour
                // 3. At age 1 f is 4, and the limit on j keeps it on the last colour. The check
                // for an empty list above keeps size() - 1 from wrapping around.
                const float f = age * float(anim->colorAnimation.size() - 1);
                const size_t i = size_t(f);
                const size_t j = std::min(i + 1, anim->colorAnimation.size() - 1);
                p.color = Color::Lerp(anim->colorAnimation[i], anim->colorAnimation[j], f - float(i));
            }
        }
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const LegacyParticle& p) { return p.energy <= 0.0f; });

    // Disabling the emitter stops new particles only; those alive were already stepped above.
    if (emit_ && enabled()) {
        if (oneShot) {
            if (!oneShotDone_) Emit();
            oneShotDone_ = true;
        } else {
            // The rate is drawn anew each step, and fractions add up: 50 per second with dt 0.01
            // gives 0.5, so one particle appears every second step.
            accumulator_ += Between(minEmission, maxEmission) * dt;
            const int n = int(std::floor(accumulator_ + kEmitSlack));
            accumulator_ -= float(n);
            Emit(n);
        }
    } else {
        // Turning emission off, or disabling the emitter, rearms the burst for the next time it is
        // on.
        oneShotDone_ = false;
    }
    // A steady emitter that is still on may be empty only for a moment, so it does not count as
    // finished; a one-shot does. Without hasEmitted_ an object would go before its first particle.
    if (anim && anim->autodestruct && hasEmitted_ && particles_.empty() && (!emit_ || oneShot))
        Object::Destroy(gameObject());
}

void ParticleAnimator::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("autodestruct", autodestruct);
    r.Field("doesAnimateColor", doesAnimateColor);
    r.Field("force", force);
    r.Field("rndForce", rndForce);
    r.Field("localRotationAxis", localRotationAxis);
    r.Field("worldRotationAxis", worldRotationAxis);
    r.Field("sizeGrow", sizeGrow);
    r.Field("damping", damping);
    r.Field("colorAnimation", colorAnimation);
}

void ParticleRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("lengthScale", lengthScale);
    r.Field("velocityScale", velocityScale);
    r.Field("maxParticleSize", maxParticleSize);
}

Bounds ParticleRenderer::bounds() const {
    Ref<ParticleEmitter> e = GetComponent<ParticleEmitter>();
    const Vector3 pos = transform()->position();
    if (!e || e->particleCount() == 0) return Bounds(pos, Vector3::zero);
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const auto& ps = e->particles();
    auto world = [&](const LegacyParticle& p) { return e->useWorldSpace ? p.position : m.MultiplyPoint3x4(p.position); };
    // The count check above ensures that a first particle exists. Unlike the system's renderer,
    // this reads the emitter's vector in place without a copy.
    Bounds b(world(ps[0]), Vector3::zero);
    for (auto& p : ps) b.Encapsulate(Bounds(world(p), Vector3::one * p.size));
    return b;
}

}  // namespace engine
