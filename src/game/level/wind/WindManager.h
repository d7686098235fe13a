#pragma once
// The wind: one signed value shared by the whole game (positive blows toward +x), and one
// WindManager per zone. Writers (the wind effects, the demo's gusts) add samples every frame;
// the first manager to update in a frame folds them into the value, which holds until new
// samples come or SetWind resets it. Readers take the value, its strength (|value x 10|) and
// its side. A manager also keeps the per-object wind weights of its zone, fades the wind sound
// layers in with the smoothed strength, tilts its wind-blown particles, pushes their cloths and
// pulses the controllers while the wind is strong.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "kits/audio/AudioObject.h"

namespace game {

class ParticleEmissionDriver;
class ZoneTrigger;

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
    // The audio items of the sound layers, in layer order (three by default).
    static const std::vector<std::string>& get_SoundIds();
    static void set_SoundIds(std::vector<std::string> ids);
    static constexpr const char* kDefaultSoundIds[3] = {"wind_layer_low", "wind_layer_mid", "wind_layer_high"};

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

    // ---- what the wind blows ----
    // No duplicate check: a driver added twice is blown twice.
    void AddParticleEntry(const Ref<ParticleEmissionDriver>& driver);
    const std::vector<Ref<ParticleEmissionDriver>>& get_ParticleEntries() const { return particleEntries; }

    // ---- the sound layers ----
    // Stops every layer at once and empties the list (the manager stays silent until
    // RestartSounds).
    void StopSounds();
    // Destroys the layers' objects at once and empties the list.
    void DestroySounds();
    // Plays the layers again, at volume 0, as Start does.
    void RestartSounds();
    const std::vector<Ref<kits::audio::AudioObject>>& get_WindSounds() const { return windSounds; }

    std::vector<Ref<GameObject>> affectedObjects;
    // Controller feedback by normalised strength; none: no feedback.
    AnimationCurve feedbackCurve;
    // The smoothed strength over which the sound layers fade in, one after another.
    float soundBandRange = 1.0f;
    float maxTiltAngle = 70.0f;
    // Factor of the wind value before it tilts the particles.
    AnimationCurve tiltCurve;
    std::vector<float> weights;
    std::vector<Ref<ParticleEmissionDriver>> particleEntries;
    // Paces the controller feedback.
    GameTimer feedbackTimer;
    std::vector<Ref<kits::audio::AudioObject>> windSounds;
    // Further wind-blown particles of this zone, capped with the entries.
    std::vector<Ref<ParticleSystem>> particleSystems;

protected:
    void Awake() override;
    // Registers with the current zone, sizes the weights to the affected objects, takes the
    // particle drivers below it and starts the sound layers; without a current zone it stays
    // unregistered and silent, except that a manager on a zone volume (or below one) registers
    // as soon as that zone becomes current while it has no wind yet.
    void Start() override;
    // The sound layers, the particles and cloths, the feedback, then the fold.
    void Update() override;
    void OnDestroy() override;

private:
    void Register(const Ref<ZoneTrigger>& zone);
    void StartSoundLayers();
    void UpdateSoundLayers();
    void BlowParticles();
    void SendFeedback();

    static inline bool consoleFlag_ = false;
    // Entries whose cloth has had its diagnostic line.
    std::vector<const ParticleEmissionDriver*> clothsReported_;
    // The zone volume this manager lies on, and whether it has registered with a zone.
    Ref<ZoneTrigger> ownZone_;
    bool registered_ = false;
};

}  // namespace game
