#pragma once
// A water surface whose waves scroll at an adjustable speed. So far only the factor that scales
// the wave speed (1 = as authored), set by the wave-speed morph.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class VariableSpeedReflectiveWater : public MonoBehaviour {
    ENGINE_COMPONENT(VariableSpeedReflectiveWater, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void SetWaveSpeedFactor(float factor) { waveSpeedFactor = factor; }
    float get_WaveSpeedFactor() const { return waveSpeedFactor; }

    float waveSpeedFactor = 1.0f;
};

}  // namespace game
