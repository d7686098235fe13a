#pragma once
// An effect preset: a data asset naming what one effect is made of (a particle prefab and an
// object prefab, each picked from a set, a sound of the audio kit) or one ready-made pooled
// prefab. Every effect spawner calls Spawn and keeps the FxInstance that owns the spawned group.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/core/SettingsAsset.h"
#include "kits/audio/ObjectPool.h"

namespace game {

class FxInstance;

// Prefab variants, one handed out per spawn.
class PrefabSet : public SettingsAsset<GameObject> {
    ENGINE_TYPE(PrefabSet, SettingsAsset<GameObject>)
public:
    PrefabSet() = default;
};

class FxPreset : public ScriptableObject {
    ENGINE_TYPE(FxPreset, ScriptableObject)
public:
    void Reflect(Reflector& r) override;

    // Builds the effect (or takes it from the pool), places it and answers its instance.
    // A particle prefab without a particle system is an InvalidCastException.
    Ref<FxInstance> Spawn(const Ref<Transform>& parent, const Vector3& position, const Quaternion& rotation);
    Ref<FxInstance> SpawnPooled(const Ref<Transform>& parent, const Vector3& position, const Quaternion& rotation);
    Ref<FxInstance> SpawnAtOrigin() { return Spawn(Ref<Transform>(), Vector3::zero, Quaternion::identity); }

    std::string SoundId;
    Ref<PrefabSet> ParticleSet;
    Ref<PrefabSet> ObjectSet;
    Ref<kits::audio::PoolableObject> PooledPrefab;
};

}  // namespace game
