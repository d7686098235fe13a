#pragma once
// The reflective water whose waves scroll at a speed that effects change while it runs: the wave
// offset adds up a step per frame (the material's speed times the factor, times the scale,
// times 0.001), wrapped into [0, 1). It has no shadow switch, and a pass flag of its own.
#include "game/fx/water/ReflectiveWater.h"

namespace game {

class VariableSpeedReflectiveWater : public ReflectiveWaterBase {
    ENGINE_COMPONENT(VariableSpeedReflectiveWater, ReflectiveWaterBase)
public:
    VariableSpeedReflectiveWater() = default;
    void Reflect(Reflector& r) override;

    // Stored as given; the next update scrolls by it (0 stands still, below 0 runs back).
    void SetWaveSpeedFactor(float factor) { waveSpeedFactor = factor; }
    float get_WaveSpeedFactor() const { return waveSpeedFactor; }

    Vector4 waveOffset{0, 0, 0, 0};
    float waveSpeedFactor = 1.0f;

    static bool passInProgress;

protected:
    void Update() override;
    bool& PassInProgress() override { return passInProgress; }
};

}  // namespace game
