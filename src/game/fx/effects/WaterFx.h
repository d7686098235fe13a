#pragma once
// Effects of touching water, all driven by the object's own WaterVolume:
// - WaterEntryFx spawns a one-shot effect when the object first touches water;
// - SwimFx keeps a surface effect and an underwater effect whose intensities follow the
//   object's speed, shared out by how deep it is;
// - WaterFxDispatcherA / B let animation clips stir the water the object touches, with three
//   fixed strengths (DisturbA, DisturbB, DisturbC, called by name).
#include "game/core/Prelude.h"
#include "game/fx/AnimEventFxDispatcher.h"
#include "game/fx/FxPreset.h"
#include "game/level/water/WaterVolume.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

class FxInstance;
class VelocityTracker;
class WaterRippleEmitter;

class WaterEntryFx : public MonoBehaviour {
    ENGINE_COMPONENT(WaterEntryFx, MonoBehaviour)
public:
    WaterEntryFx() = default;
    void Reflect(Reflector& r) override;

    Ref<FxPreset> Preset;

protected:
    // ArgumentNullException without a preset.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnEntered(WaterVolume* sender, WaterVolumeEventArgs* args);
    Ref<WaterVolume> volume_;
    bool listening_ = false;
};

class SwimFx : public AnimEventFxDispatcher, public ICheckpointCloneListener {
    ENGINE_COMPONENT(SwimFx, AnimEventFxDispatcher)
public:
    SwimFx() = default;
    void Reflect(Reflector& r) override;

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override;

    const Ref<FxInstance>& get_SurfaceInstance() const { return surface_; }
    const Ref<FxInstance>& get_UnderwaterInstance() const { return underwater_; }
    // The two intensities at a speed and a depth: (surface, underwater).
    std::pair<float, float> IntensitiesAt(float speed, float depth) const;

    Ref<FxPreset> SurfacePreset;
    Ref<FxPreset> UnderwaterPreset;
    float MaxSpeed = 1.5f;
    float MaxDepth = 5.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnMissing();
    Ref<WaterVolume> volume_;
    Ref<VelocityTracker> tracker_;
    Ref<FxInstance> surface_, underwater_;
};

// Two classes with the same behaviour, for the two kinds of animated object that stir water.
class WaterFxDispatcherA : public AnimEventFxDispatcher {
    ENGINE_COMPONENT(WaterFxDispatcherA, AnimEventFxDispatcher)
public:
    WaterFxDispatcherA() = default;
    void Reflect(Reflector& r) override;

    // NullReferenceException without the object's ripple emitter.
    void DisturbA();
    void DisturbB();
    void DisturbC();

    float StrengthA = 0.0625f;
    float StrengthB = 0.25f;
    float StrengthC = 0.25f;

protected:
    void Awake() override;

private:
    void Disturb(float strength);
    Ref<WaterRippleEmitter> emitter_;
};

class WaterFxDispatcherB : public WaterFxDispatcherA {
    ENGINE_COMPONENT(WaterFxDispatcherB, WaterFxDispatcherA)
public:
    WaterFxDispatcherB() = default;
};

}  // namespace game
