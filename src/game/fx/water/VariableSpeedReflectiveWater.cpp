/*
 * Keeps a running wave offset that moves on with each Update, so a new speed factor changes the
 * pace from the present position without a jump; the passes and the writing of the waves come from
 * the base class.
 */
#include "game/fx/water/VariableSpeedReflectiveWater.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

bool VariableSpeedReflectiveWater::passInProgress = false;

void VariableSpeedReflectiveWater::Reflect(Reflector& r) {
    Super::Reflect(r);
    ReflectFields(r, nullptr);
    r.Field("waveOffset", waveOffset);
    r.Field("waveSpeedFactor", waveSpeedFactor);
}

void VariableSpeedReflectiveWater::Update() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    Material& material = *renderer->sharedMaterial();
    const Vector4 speed = material.GetVector(kWaveSpeed) * waveSpeedFactor;
    const Vector4 scale4 = WaveScale4(material);
    // A step per frame, whatever the frame's length.
    for (int i = 0; i < 4; ++i) {
        const float v = waveOffset[i] + speed[i] * scale4[i] * 0.001f;
        // Subtracting the floor wraps in both directions: 1.005 becomes 0.005, and -0.01 becomes
        // 0.99 when the factor is negative.
        const float wrapped = v - std::floor(v);
        // A tiny step below 0 rounds up to 1: that is 0 again.
        waveOffset[i] = wrapped < 1.0f ? wrapped : 0.0f;
    }
    WriteWaves(material, *renderer, waveOffset, scale4);
}

}  // namespace game
