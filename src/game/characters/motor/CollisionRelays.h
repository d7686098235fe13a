#pragma once
// Two relays from physics to the game. CollisionDetector republishes its object's collisions
// (those with contact points) as a component event that level logic subscribes to.
// ParticleCollisionRelay, on a particle system, turns each particle that hits an object with
// health into a hit: a record of type 8 and its DamageAmount per particle.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class CollisionDetector;

class CollisionEventArgs : public GameEventArgs {
public:
    CollisionEventArgs(Ref<engine::Transform> other, const Vector3& point) : Transform(std::move(other)), Point(point) {}
    // The other body's transform (its rigidbody's while that lives, else its collider's).
    Ref<engine::Transform> Transform;
    // The first contact point.
    Vector3 Point;
};

using CollisionEventHandler = Delegate<void(CollisionDetector* sender, CollisionEventArgs* args)>;

class CollisionDetector : public MonoBehaviour {
    ENGINE_COMPONENT(CollisionDetector, MonoBehaviour)
public:
    CollisionDetector() = default;

    CollisionEventHandler Collided;

protected:
    void OnCollisionEnter(const Collision& collision) override;
};

class ParticleCollisionRelay : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleCollisionRelay, MonoBehaviour)
public:
    static constexpr int kInitialBufferSize = 16;
    static constexpr int kParticleDamageType = 8;
    static constexpr const char* kDamageName = "Particle hit";

    ParticleCollisionRelay() : buffer_(kInitialBufferSize) {}
    void Reflect(Reflector& r) override;

    int get_BufferSize() const { return static_cast<int>(buffer_.size()); }

    float DamageAmount = 10.0f;
    // The damage camera's mode in the records it makes (0: the camera does not turn).
    int CameraMode = 0;

protected:
    void OnParticleCollision(Ref<GameObject> other) override;

private:
    std::vector<ParticleCollisionEvent> buffer_;
};

}  // namespace game
