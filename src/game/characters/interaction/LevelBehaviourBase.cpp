/*
 * Plays a particle effect when a collider whose direct parent carries a SpiritObject enters the
 * trigger, and ignores other colliders.
 */
#include "game/characters/interaction/LevelBehaviourBase.h"

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

void SpiritParticleTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Particles", Particles);
}

void SpiritParticleTrigger::OnTriggerEnter(Ref<Collider> other) {
    if (!other) return;
    const Ref<Transform> parent = other->transform()->parent();
    if (!parent || !parent->GetComponent<SpiritObject>() || !Particles) return;
    // The object has to be active before Play, as particles on an inactive object do not run.
    if (!Particles->gameObject()->activeSelf()) Particles->gameObject()->SetActive(true);
    if (Particles) Particles->Play();
}

}  // namespace game
