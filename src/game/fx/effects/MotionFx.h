#pragma once
// Two small placements of effects:
// - MotionDrivenFx keeps up to two effects on a moving object, one following its linear speed
//   and one its angular speed, sampled at a fixed rate whatever the frame rate and averaged
//   over a sliding window. A part whose settings fail its checks gets no effect and no sampling.
// - FxSpawnPoint keeps one effect at its place while enabled.
// Both leave hidden checkpoint template copies without live effects.
#include <vector>

#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/fx/FxPreset.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

class FxInstance;

class MotionDrivenFx : public MonoBehaviour, public ICheckpointCloneListener {
    ENGINE_COMPONENT(MotionDrivenFx, MonoBehaviour)
public:
    // Fixed-length samples, oldest first once read back.
    class SampleWindow {
    public:
        void Reset(int length) { values_.assign(size_t(length), 0.0f), next_ = 0; }
        void Push(float v);
        float Average() const;
        std::vector<float> InOrder() const;
        size_t size() const { return values_.size(); }

    private:
        std::vector<float> values_;
        size_t next_ = 0;
    };

    MotionDrivenFx() = default;
    void Reflect(Reflector& r) override;

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override;

    // Whether the part's settings passed (a preset, positive windows and rates, a window longer
    // than one step).
    bool LinearValid() const;
    bool AngularValid() const;
    const SampleWindow& get_LinearSamples() const { return linear_.samples; }
    const SampleWindow& get_AngularSamples() const { return angular_.samples; }
    const Ref<FxInstance>& get_LinearInstance() const { return linear_.instance; }
    const Ref<FxInstance>& get_AngularInstance() const { return angular_.instance; }
    float get_LargestLinearAverage() const { return linear_.largest; }
    float get_LargestAngularAverage() const { return angular_.largest; }

    float LinearWindow = 0.5f;
    float LinearSampleRate = 20.0f;
    float AngularWindow = 0.5f;
    float AngularSampleRate = 20.0f;
    float LinearMaxSpeed = 1.0f;
    float AngularMaxSpeed = 360.0f;
    Ref<FxPreset> LinearPreset;
    Ref<FxPreset> AngularPreset;
    bool DebugLinear = false;
    bool DebugAngular = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Part {
        SampleWindow samples;
        GameTimer timer;
        Ref<FxInstance> instance;
        float largest = 0.0f;
        bool valid = false;
    };
    void StartPart(Part& part, const Ref<FxPreset>& preset, float window, float rate);
    void SpawnInto(Part& part, const Ref<FxPreset>& preset);
    // Takes the samples that are due; the sampler measures the speed over dt.
    template <class Sampler>
    void UpdatePart(Part& part, float rate, float maxSpeed, bool debug, const char* what, Sampler sample);

    Ref<Transform> own_;
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    Part linear_, angular_;
};

class FxSpawnPoint : public MonoBehaviour, public ICheckpointCloneListener {
    ENGINE_COMPONENT(FxSpawnPoint, MonoBehaviour)
public:
    FxSpawnPoint() = default;
    void Reflect(Reflector& r) override;

    bool HasInstance() const { return bool(instance_); }
    const Ref<FxInstance>& get_Instance() const { return instance_; }
    // Hands back what it held and spawns afresh; ArgumentNullException without a preset.
    void SpawnNow();
    void Despawn();

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override;

    Ref<FxPreset> Preset;
    bool SpawnOnEnable = true;
    bool DespawnOnDisable = true;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Ref<Transform> own_;
    Ref<FxInstance> instance_;
    bool started_ = false;
    bool respawnAfterCopy_ = false;
};

}  // namespace game
