#include "game/characters/motor/CollisionRelays.h"

#include <memory>

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"

namespace game {

void CollisionDetector::OnCollisionEnter(const Collision& collision) {
    if (!Collided || collision.contacts.empty()) return;
    Ref<engine::Transform> other;
    if (collision.rigidbody) other = collision.rigidbody->transform();
    else if (collision.collider) other = collision.collider->transform();
    CollisionEventArgs args(other, collision.contacts.front().point);
    Collided(this, &args);
}

void ParticleCollisionRelay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("DamageAmount", DamageAmount);
    r.Field("CameraMode", CameraMode);
}

void ParticleCollisionRelay::OnParticleCollision(Ref<GameObject> other) {
    // A missing other object is the engine's fault: it faults here as it would anywhere.
    const Ref<Health> health = other->GetComponent<Health>();
    if (!health) return;
    const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>();
    if (!particles) return;
    const int needed = particles->GetSafeCollisionEventSize();
    if (static_cast<int>(buffer_.size()) < needed) buffer_ = std::vector<ParticleCollisionEvent>(static_cast<size_t>(needed));
    const int count = particles->GetCollisionEvents(other, buffer_);
    const Ref<ParticleCollisionRelay> self(this);
    for (int i = 0; i < count; ++i) {
        // Each hit is a record of its own, so that one receiver counts every particle.
        auto damage = std::make_shared<DamageInfo>(kDamageName);
        damage->Type = kParticleDamageType;
        damage->set_Amount(DamageAmount);
        damage->IntA = CameraMode;
        if (!self || !health) return;
        health->ApplyDamage(gameObject(), damage, DamageAmount);
    }
}

}  // namespace game
