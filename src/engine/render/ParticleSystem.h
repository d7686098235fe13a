#pragma once
// Particles on the frame clock (scaled time, stepped after Update): the particle system with
// emission, lifetimes and collision messages, and the legacy emitter, animator and renderer.
// The particles are data: positions, velocities and remaining lifetimes tests can read.
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Gradient.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

// One particle's collision in the system's last step, in world space.
struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity;
    // The collider hit; unset for the collision plane.
    Ref<Component> colliderComponent;
};

// What a particle moving along one step's segment hit: the object (unset: nothing) and where.
struct ParticleCollisionHit {
    ParticleCollisionHit() = default;
    // An object alone, hit at the segment's end (implicit, so that a query may answer just it).
    ParticleCollisionHit(const Ref<GameObject>& hitObject) : object(hitObject) {}
    Ref<GameObject> object;
    Ref<Component> collider;
    Vector3 point;
    Vector3 normal;
    bool hasPoint = false;
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float lifetime = 0.0f;  // remaining seconds
        float startLifetime = 0.0f;
        float size = 1.0f;
        Color32 color{255, 255, 255, 255};
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        uint32_t randomSeed = 0;
    };

    ParticleSystem();
    ~ParticleSystem() override;
    void Reflect(Reflector& r) override;

    // These act on the children's particle systems too unless withChildren is false.
    void Play(bool withChildren = true);
    // Stops emitting; the particles alive live out their lifetimes.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by t seconds at once (from the start when restart).
    void Simulate(float t, bool withChildren = true, bool restart = true);
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }

    // Emits count particles now, at the system's position with its start values.
    void Emit(int count);
    void Emit(const Vector3& position, const Vector3& velocity, float size, float lifetime, const Color32& color);
    // Copies up to particles.size() particles (all when it is empty... resized to fit);
    // returns how many.
    int GetParticles(std::vector<Particle>& particles) const;
    void SetParticles(const std::vector<Particle>& particles, int size);
    int particleCount() const { return int(particles_.size()); }

    bool loop() const { return loop_; }
    void set_loop(bool l) { loop_ = l; }
    float duration() const { return duration_; }
    void set_duration(float d) { duration_ = d; }
    float time() const { return time_; }
    void set_time(float t) { time_ = t; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool p) { playOnAwake_ = p; }
    float startDelay() const { return startDelay_; }
    void set_startDelay(float d) { startDelay_ = d; }
    float startLifetime() const { return startLifetime_; }
    void set_startLifetime(float l) { startLifetime_ = l; }
    float startSpeed() const { return startSpeed_; }
    void set_startSpeed(float s) { startSpeed_ = s; }
    float startSize() const { return startSize_; }
    void set_startSize(float s) { startSize_ = s; }
    Color startColor() const { return startColor_; }
    void set_startColor(const Color& c) { startColor_ = c; }
    float startRotation() const { return startRotation_; }
    void set_startRotation(float r) { startRotation_ = r; }
    float gravityModifier() const { return gravityModifier_; }
    void set_gravityModifier(float g) { gravityModifier_ = g; }
    float emissionRate() const { return emissionRate_; }
    void set_emissionRate(float r) { emissionRate_ = r; }
    bool enableEmission() const { return enableEmission_; }
    void set_enableEmission(bool e) { enableEmission_ = e; }
    int maxParticles() const { return maxParticles_; }
    void set_maxParticles(int m) { maxParticles_ = m; }
    float playbackSpeed() const { return playbackSpeed_; }
    void set_playbackSpeed(float s) { playbackSpeed_ = s; }
    ParticleSystemSimulationSpace simulationSpace() const { return simulationSpace_; }
    void set_simulationSpace(ParticleSystemSimulationSpace s) { simulationSpace_ = s; }
    // A plane particles die on (and report a collision with `collisionPlaneObject`), when set.
    bool collisionEnabled() const { return collisionEnabled_; }
    void set_collisionEnabled(bool e) { collisionEnabled_ = e; }
    float collisionPlaneHeight() const { return collisionPlaneHeight_; }
    void set_collisionPlaneHeight(float y) { collisionPlaneHeight_ = y; }
    Ref<GameObject> collisionPlaneObject() const { return collisionPlaneObject_; }
    void set_collisionPlaneObject(const Ref<GameObject>& g) { collisionPlaneObject_ = g; }

    // Particles that hit a collider of these layers die there (the world query of the physics
    // layer), unless the collision plane is on.
    bool collidesWithWorld() const { return collidesWithWorld_; }
    void set_collidesWithWorld(bool on) { collidesWithWorld_ = on; }
    int collisionLayers() const { return collisionLayers_; }
    void set_collisionLayers(int mask) { collisionLayers_ = mask; }

    // The collisions of the last step: how many there were (a buffer this long holds the events
    // of any one object), and those with `other`, copied into `events` as far as it is long.
    // Answers how many were copied. Valid until the next step, so OnParticleCollision reads them.
    int GetSafeCollisionEventSize() const { return int(collisionEvents_.size()); }
    int GetCollisionEvents(const Ref<GameObject>& other, std::vector<ParticleCollisionEvent>& events) const;

    // Delivers OnParticleCollision: to this system's object with `other`, and to `other`'s
    // object with this system's object, as the engine does. A step sends it once for each
    // object its particles hit, however many hit it.
    void SendCollision(const Ref<GameObject>& other);
    using CollisionQuery = std::function<ParticleCollisionHit(ParticleSystem&, const Vector3& from, const Vector3& to)>;
    // What a particle moving from `from` to `to` hits. A hit kills the particle and sends the
    // collision messages. The world query is the physics layer's (a line cast on the system's
    // collision layers, for systems that collide with the world); a test may set the other,
    // which then stands in for the world for every system.
    static CollisionQuery& collisionQuery();
    static CollisionQuery& worldCollisionQuery();

    // Colour over the particles' lives (0 at birth, 1 at death), multiplying their own while on.
    bool colorOverLifetimeEnabled() const { return colorOverLifetimeEnabled_; }
    void set_colorOverLifetimeEnabled(bool on) { colorOverLifetimeEnabled_ = on; }
    const Gradient& colorOverLifetime() const { return colorOverLifetime_; }
    void set_colorOverLifetime(const Gradient& g) { colorOverLifetime_ = g; }
    // The colour a particle shows now: its own, times the colour over its life when that is on.
    Color ColorOf(const Particle& p) const;

    // The frame's step by dt seconds of scaled time.
    void Tick_(float dt);
    static const std::vector<ParticleSystem*>& All_();
    // For calls by name (SendMessage, animation events).
    void PlayByName_() { Play(); }
    void StopByName_() { Stop(); }

private:
    void ForSelfAndChildren(bool withChildren, const std::function<void(ParticleSystem&)>& f);
    void EmitOne();

    std::vector<Particle> particles_;
    bool loop_ = true, playOnAwake_ = true, enableEmission_ = true;
    float duration_ = 5.0f, time_ = 0.0f, startDelay_ = 0.0f, startLifetime_ = 5.0f, startSpeed_ = 5.0f;
    float startSize_ = 1.0f, startRotation_ = 0.0f, gravityModifier_ = 0.0f, emissionRate_ = 10.0f;
    float playbackSpeed_ = 1.0f;
    Color startColor_ = Color::white;
    int maxParticles_ = 1000;
    ParticleSystemSimulationSpace simulationSpace_ = ParticleSystemSimulationSpace::Local;
    bool collisionEnabled_ = false;
    float collisionPlaneHeight_ = 0.0f;
    Ref<GameObject> collisionPlaneObject_;
    bool collidesWithWorld_ = false;
    int collisionLayers_ = -1;
    bool colorOverLifetimeEnabled_ = false;
    Gradient colorOverLifetime_;
    std::vector<std::pair<Ref<GameObject>, ParticleCollisionEvent>> collisionEvents_;

    bool playing_ = false, paused_ = false, emitting_ = false, awakeChecked_ = false;
    float emitAccumulator_ = 0.0f, delayLeft_ = 0.0f;
    uint32_t seed_ = 1;
};

// The legacy particle classes.
struct LegacyParticle {
    Vector3 position;
    Vector3 velocity;
    float energy = 0.0f;  // remaining seconds
    float startEnergy = 0.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    Color color = Color::white;
};

class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter, Component)
public:
    ParticleEmitter();
    ~ParticleEmitter() override;
    void Reflect(Reflector& r) override;

    bool emit() const { return emit_; }
    void set_emit(bool e) { emit_ = e; }
    // Emits the number the emission rate gives for one second, or n particles.
    void Emit();
    void Emit(int count);
    void Emit(const Vector3& pos, const Vector3& velocity, float size, float energy, const Color& color);
    void ClearParticles() { particles_.clear(); }
    const std::vector<LegacyParticle>& particles() const { return particles_; }
    void set_particles(std::vector<LegacyParticle> ps) { particles_ = std::move(ps); }
    std::vector<LegacyParticle>& particlesRef_() { return particles_; }
    int particleCount() const { return int(particles_.size()); }
    bool enabled() const { return enabledFlag(); }
    void set_enabled(bool e) { SetEnabledFlag(e); }

    float minSize = 0.1f, maxSize = 0.1f, minEnergy = 3.0f, maxEnergy = 3.0f;
    float minEmission = 50.0f, maxEmission = 50.0f;
    Vector3 worldVelocity, localVelocity, rndVelocity;
    float emitterVelocityScale = 0.05f;
    bool useWorldSpace = true;
    // Emits one burst each time emit turns on, instead of a steady rate.
    bool oneShot = false;
    // Emitted at least once (the animator's autodestruct waits for it).
    bool hasEmitted_ = false;

    void Tick_(float dt);
    static const std::vector<ParticleEmitter*>& All_();

private:
    std::vector<LegacyParticle> particles_;
    bool emit_ = true;
    bool oneShotDone_ = false;
    float accumulator_ = 0.0f;
};

class ParticleAnimator : public Component {
    ENGINE_COMPONENT(ParticleAnimator, Component)
public:
    ParticleAnimator() = default;
    void Reflect(Reflector& r) override;

    // Destroys the object once its emitter has emitted and every particle died.
    bool autodestruct = false;
    bool doesAnimateColor = false;
    Vector3 force, rndForce, localRotationAxis, worldRotationAxis;
    float sizeGrow = 0.0f;
    float damping = 1.0f;
    std::vector<Color> colorAnimation;
};

class ParticleRenderer : public Renderer {
    ENGINE_COMPONENT(ParticleRenderer, Renderer)
public:
    ParticleRenderer() = default;
    void Reflect(Reflector& r) override;
    Bounds bounds() const override;

    float lengthScale = 2.0f, velocityScale = 0.0f, maxParticleSize = 0.25f;
};

// The new system's renderer (bounds over its particles).
class ParticleSystemRenderer : public Renderer {
    ENGINE_COMPONENT(ParticleSystemRenderer, Renderer)
public:
    ParticleSystemRenderer() = default;
    Bounds bounds() const override;
};

}  // namespace engine
