#pragma once
// The wind: one signed value shared by the whole game (positive blows toward +x), and one
// WindManager per zone. Writers (the wind effects, the demo's gusts) add samples every frame;
// the first manager to update in a frame folds them into the value, which holds until new
// samples come or SetWind resets it. Readers take the value, its strength (|value x 10|) and
// its side. A manager also keeps the per-object wind weights of its zone.
// So far: the value, its fold and the weights; the wind sounds, the wind-blown particles and
// cloths and the controller feedback come with the wind.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Prelude.h"

namespace game {

// A level object whose wind factor scales the wind's push on a character (its windFactorSource).
class IWindFactorSource {
public:
    virtual ~IWindFactorSource() = default;
    virtual float GetWindFactor() = 0;
};

class WindManager : public MonoBehaviour {
    ENGINE_COMPONENT(WindManager, MonoBehaviour)
public:
    WindManager() = default;
    void Reflect(Reflector& r) override;

    // ---- the game-wide wind ----
    static float get_GlobalWindScalar();
    // Sets the value (and the pending mean) at once: a level start and a restore pass 0.
    static void SetWind(float value);
    // One more sample for this frame's mean.
    static void AddWindSample(float value);
    // Folds clamp01(|x|) into this frame's smoothed mean (after AddWindSample); answers it.
    static float UpdateSmoothedStrength(float x);
    static float GetWindStrength();
    static Vector3 GetWindVector();
    // A zero wind counts as blowing toward +x.
    static bool IsBlowingPositive();
    static float get_SmoothedStrength();
    static void set_SmoothedStrength(float x);
    static int get_PendingSampleCount();

    // ---- this zone's objects ----
    // |weight| - 0.0001 for the first entry of the object; 0 for an object not listed.
    float GetWeightFor(const Ref<GameObject>& object) const;
    void SetWeight(const Ref<GameObject>& object, float weight);
    const std::vector<Ref<GameObject>>& get_AffectedObjects() const { return affectedObjects; }
    const std::vector<float>& get_Weights() const { return weights; }
    void set_Weights(std::vector<float> w) { weights = std::move(w); }

    // ---- developer switches ----
    // A class-wide debug flag that the console flips.
    static bool get_ConsoleFlag() { return consoleFlag_; }
    static void set_ConsoleFlag(bool on) { consoleFlag_ = on; }
    // Caps every live wind particle system at n particles (n below 0 caps at 0).
    void SetMaxParticles(int n);

    std::vector<Ref<GameObject>> affectedObjects;
    std::vector<float> weights;
    // The wind-blown particles of this zone.
    std::vector<Ref<ParticleSystem>> particleSystems;

protected:
    // Registers with the current zone and sizes the weights to the affected objects; without a
    // current zone it stays unregistered.
    void Start() override;
    // The fold.
    void Update() override;

private:
    static inline bool consoleFlag_ = false;
};

}  // namespace game
