#pragma once
// The owner of one spawned effect: it collects the effect's particle systems and sounds once,
// scales their emission and volume by one intensity, fades the group out on request and hands
// it back to the pool once its non-looping parts have finished. Spawners keep it and test that
// it still exists before each use: it removes itself.
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/object/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/FxComponentEntry.h"
#include "game/core/Prelude.h"
#include "kits/audio/AudioObject.h"

namespace game {

// The game manager's spawn root, where effects that belong to no object go; a
// NullReferenceException without a game manager or its root.
Ref<Transform> EffectSpawnRoot();

class FxInstance : public MonoBehaviour {
    ENGINE_COMPONENT(FxInstance, MonoBehaviour)
public:
    FxInstance() = default;
    void Reflect(Reflector& r) override;

    float get_Intensity() const { return Intensity; }
    // Clamped to [0, 1].
    void SetIntensity(float x);
    // Pushes the intensity into every collected part still there and active.
    void ApplyIntensity();
    // Ends the effect: with fade > 0 a linear fade over at most the time left; otherwise silent
    // at once, staying until the particles already emitted have died.
    void Stop(float fade);

    float get_RemainingLifetime() const { return remainingLifetime_; }
    float get_FadeDuration() const { return fadeDuration_; }
    const std::vector<FxComponentEntry<kits::audio::AudioObject>>& get_AudioEntries() const { return audio_; }
    const std::vector<FxComponentEntry<ParticleSystem>>& get_ParticleEntries() const { return particles_; }

    // Destroys the effect's object at once (before a template copy is taken) and forgets it.
    static void DestroyNow(Ref<FxInstance>& instance);
    // Silences it at once, to leave when its particles have died, and forgets it.
    static void StopAndForget(Ref<FxInstance>& instance);

    float Intensity = 1.0f;

protected:
    void Awake() override { Collect(); }
    void Start() override { Begin(); }
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Collect();
    void Begin();
    void ComputeLifetime();

    std::vector<FxComponentEntry<kits::audio::AudioObject>> audio_;
    std::vector<FxComponentEntry<ParticleSystem>> particles_;
    float remainingLifetime_ = Mathf::Infinity;
    float fadeDuration_ = -1.0f;
    // Handed back to the pool: the next activation is a new use, collected afresh.
    bool parked_ = false;
};

}  // namespace game
