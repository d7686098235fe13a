#pragma once
// An object that rides the waves of a water mesh. So far the wave height itself, which water
// volumes and splashes ask for: the water material's waves are a sine along x of amplitude
// `_WaveHeight`, length `_WaveLength` and phase speed `_WaveSpeed` (radians per second) about the
// renderer's height. A material without them (or no material) is flat at the renderer's height.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"

namespace game {

class ShaderWaveFollower : public MonoBehaviour {
    ENGINE_COMPONENT(ShaderWaveFollower, MonoBehaviour)
public:
    static constexpr const char* kHeightProperty = "_WaveHeight";
    static constexpr const char* kLengthProperty = "_WaveLength";
    static constexpr const char* kSpeedProperty = "_WaveSpeed";

    ShaderWaveFollower() = default;

    // The point on the wave surface under the point (x and z unchanged).
    static Vector3 WaveHeightAt(const Ref<Renderer>& renderer, const Vector3& point);
};

}  // namespace game
