/*
 * Turns a preset into a placed effect in one of two ways. A pooled prefab wins outright, and the
 * two sets are then ignored. Otherwise a fresh root object gets a particle clone, an object clone
 * and an attached sound, each of them optional, and ends with the FxInstance that the caller
 * receives.
 */
#include "game/fx/FxPreset.h"

#include "engine/object/Exception.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/effects/FxInstance.h"
#include "kits/audio/AudioController.h"

namespace game {

void FxPreset::Reflect(Reflector& r) {
    ScriptableObject::Reflect(r);
    r.Field("SoundId", SoundId);
    r.Field("ParticleSet", ParticleSet);
    r.Field("ObjectSet", ObjectSet);
    r.Field("PooledPrefab", PooledPrefab);
}

Ref<FxInstance> FxPreset::Spawn(const Ref<Transform>& parent, const Vector3& position, const Quaternion& rotation) {
    if (PooledPrefab) return SpawnPooled(parent, position, rotation);
    const Ref<GameObject> root = GameObject::Create("Fx " + name() + " (effect)");
    root->transform()->set_position(position);
    root->transform()->set_rotation(rotation);
    // The world pose is set first and kept through the parenting (true), so position and rotation
    // are world values whatever the parent is.
    root->transform()->SetParent(parent, true);
    const Ref<GameObject> particlePrefab = ParticleSet ? ParticleSet->PickNext() : Ref<GameObject>();
    const Ref<GameObject> objectPrefab = ObjectSet ? ObjectSet->PickNext() : Ref<GameObject>();
    if (particlePrefab) {
        // Under the effect with the local pose the prefab has.
        const Ref<GameObject> clone = Object::Instantiate(Ref<Object>(particlePrefab), root->transform(), false).As<GameObject>();
        // Tested before the object clone and the sound are made, so a failure has only the root
        // and this clone to clear away.
        if (!clone || !clone->GetComponent<ParticleSystem>()) {
            // Nothing of a half-built effect stays behind.
            Object::Destroy(root);
            throw InvalidCastException("effect preset " + name() + ": the particle prefab " + particlePrefab->name() +
                                       " is no particle system");
        }
    }
    if (objectPrefab) Object::Instantiate(Ref<Object>(objectPrefab), root->transform(), false);
    if (!SoundId.empty()) kits::audio::AudioController::PlayByIdAttached(SoundId, root->transform());
    // Added last, when the clones and the sound are already under the root.
    return root->AddComponent<FxInstance>();
}

Ref<FxInstance> FxPreset::SpawnPooled(const Ref<Transform>& parent, const Vector3& position, const Quaternion& rotation) {
    const Ref<GameObject> copy =
        kits::audio::ObjectPoolController::Instantiate(PooledPrefab->gameObject(), position, rotation);
    copy->transform()->SetParent(parent, true);
    // Started after the copy collected its parts: this sound is neither scaled nor waited for.
    if (!SoundId.empty()) kits::audio::AudioController::PlayByIdAttached(SoundId, copy->transform());
    return copy->GetComponent<FxInstance>();
}

}  // namespace game
