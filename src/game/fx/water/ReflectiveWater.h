#pragma once
// Water that mirrors the scene: each camera about to draw it first renders, through pass cameras
// of its own, a reflection (the world mirrored in the water plane, clipped at it) and, for the
// richest mode, a refraction (the world below the plane) into the component's two textures,
// which the water's material samples. The water plane runs through the object, along its up
// vector. Every frame the waves' texture coordinates scroll.
//
// ReflectiveWater scrolls by the time since the level loaded; VariableSpeedReflectiveWater
// (game/fx/water/VariableSpeedReflectiveWater.h) adds up a step per frame scaled by a factor
// that effects set. Each class has one pass flag for all its instances: a pass camera rendering
// water of the same class starts no pass of its own.
#include <map>
#include <string>

#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"
#include "game/fx/water/PlanarReflection.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace game {

class ReflectiveWaterBase : public MonoBehaviour {
    ENGINE_COMPONENT(ReflectiveWaterBase, MonoBehaviour)
public:
    // Material properties and keywords the water shader knows.
    static constexpr const char* kReflectionTexture = "_ReflectionTex";
    static constexpr const char* kRefractionTexture = "_RefractionTex";
    static constexpr const char* kWaveSpeed = "_WaveSpeed";
    static constexpr const char* kWaveScale = "_WaveScale";
    static constexpr const char* kWaveOffset = "_WaveOffset";
    static constexpr const char* kWaveScale4 = "_WaveScale4";
    static constexpr const char* kWaveMatrix = "_WaveMatrix";
    static constexpr const char* kWaveMatrix2 = "_WaveMatrix2";
    static constexpr const char* kPlainKeyword = "WATER_PLAIN";
    static constexpr const char* kReflectionKeyword = "WATER_REFLECT";
    static constexpr const char* kRefractionKeyword = "WATER_REFRACT";
    // The shader tag naming the richest mode its shader draws, and its two known values.
    static constexpr const char* kModeTag = "WaterMode";
    static constexpr const char* kModeRefractive = "Refractive";
    static constexpr const char* kModeReflective = "Reflective";
    static constexpr const char* kReflectionTexturePrefix = "WaterReflectionTexture";
    static constexpr const char* kRefractionTexturePrefix = "WaterRefractionTexture";
    static constexpr const char* kReflectionCameraPrefix = "WaterReflectionCamera";
    static constexpr const char* kRefractionCameraPrefix = "WaterRefractionCamera";
    // The engine's water layer: pass cameras never draw it.
    static constexpr int kWaterLayer = 4;

    ReflectiveWaterBase() = default;

    // The smaller of the supported and the requested mode.
    WaterRenderMode GetEffectiveMode() const;
    // Plain without render textures, a renderer or its material; else as the shader's mode tag.
    WaterRenderMode FindSupportedMode() const;

    WaterRenderMode renderMode = WaterRenderMode::ReflectionAndRefraction;
    bool pixelLightsOff = true;
    int textureSize = 256;
    float clipPlaneOffset = 0.07f;
    int reflectionLayers = -1;
    int refractionLayers = -1;
    std::map<Ref<Camera>, Ref<Camera>> reflectionCameras;
    std::map<Ref<Camera>, Ref<Camera>> refractionCameras;
    Ref<RenderTexture> reflectionTexture;
    Ref<RenderTexture> refractionTexture;
    WaterRenderMode supportedMode = WaterRenderMode::ReflectionAndRefraction;
    int reflectionTextureBuiltSize = 0;
    int refractionTextureBuiltSize = 0;

protected:
    void OnWillRenderObject() override;
    void OnDisable() override;

    // The class's own pass flag.
    virtual bool& PassInProgress();
    // The shadow switch of the class that has one.
    virtual bool* ShadowsOff() { return nullptr; }
    // Fields of both classes, the shadow switch after the pixel lights for the one with it.
    void ReflectFields(Reflector& r, bool* shadowsOff);
    // The shared material's wave speed and the scale vector (s, s, 0.4 s, 0.45 s).
    static Vector4 WaveScale4(const Material& material);
    // Writes the offset, the scale vector and the two wave matrices.
    void WriteWaves(Material& material, const Renderer& renderer, const Vector4& offset, const Vector4& scale4) const;

private:
    void CreatePassObjects(const Ref<Camera>& current, Ref<Camera>& reflectionCamera, Ref<Camera>& refractionCamera);
};

class ReflectiveWater : public ReflectiveWaterBase {
    ENGINE_COMPONENT(ReflectiveWater, ReflectiveWaterBase)
public:
    ReflectiveWater() = default;
    void Reflect(Reflector& r) override;

    bool shadowsOff = true;

    static bool passInProgress;

protected:
    void Update() override;
    bool& PassInProgress() override { return passInProgress; }
    bool* ShadowsOff() override { return &shadowsOff; }
};

}  // namespace game
