#pragma once
// Two small components of the interaction code that level objects use: an empty base for level
// object components, and a trigger that plays a particle effect when a spirit touches it.
#include "engine/object/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Prelude.h"

namespace game {

class LevelBehaviourBase : public MonoBehaviour {
    ENGINE_COMPONENT(LevelBehaviourBase, MonoBehaviour)
public:
    LevelBehaviourBase() = default;

    // ---- overridable operations ----
    virtual void OnLevelBehaviour() {}
};

// A spirit object's collider (one on a child of the spirit: the spirit's own root collider
// does not count) entering the trigger plays the particles from their start, switching their
// object on first when it is off.
class SpiritParticleTrigger : public MonoBehaviour {
    ENGINE_COMPONENT(SpiritParticleTrigger, MonoBehaviour)
public:
    SpiritParticleTrigger() = default;
    void Reflect(Reflector& r) override;

    void OnTriggerEnter(Ref<Collider> other) override;

    Ref<ParticleSystem> Particles;
};

}  // namespace game
