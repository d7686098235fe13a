#pragma once
// The camera image effects of the engine's standard assets: components on a camera's object
// whose settings the game reads and writes. The depth of field draws nothing here; the others
// run their software passes over the camera's picture (ImageEffects.cpp says what each does).
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"

namespace engine {

class ImageEffectBase : public MonoBehaviour {
    ENGINE_COMPONENT(ImageEffectBase, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    Ref<Shader> shader;
    bool isSupported() const { return true; }

protected:
    ImageEffectBase() = default;
};

class DepthOfFieldEffect : public ImageEffectBase {
    ENGINE_COMPONENT(DepthOfFieldEffect, ImageEffectBase)
public:
    DepthOfFieldEffect() = default;
    void Reflect(Reflector& r) override;
    // The effects' value conversion between the inspector's scale and the stored one.
    static float ScaleUp(float x) { return x * 100.0f; }
    static float ScaleDown(float x) { return x / 100.0f; }

    float focalZDistance = 10.0f;
    float focalSize = 0.05f;
    float smoothness = 0.5f;
    float maxBlurSize = 2.0f;
    Ref<Transform> objectFocus;  // when set, the focus follows it
    bool visualizeFocus = false;
    bool highResolution = false;
};

class FrostImageEffect : public ImageEffectBase {
    ENGINE_COMPONENT(FrostImageEffect, ImageEffectBase)
public:
    FrostImageEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    float amount = 0.0f;  // 0 clear .. 1 fully frosted
    Ref<Texture> frostTexture;
};

class BloomEffect : public ImageEffectBase {
    ENGINE_COMPONENT(BloomEffect, ImageEffectBase)
public:
    BloomEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    float bloomIntensity = 0.5f;
    float bloomThreshold = 0.5f;
    int bloomBlurIterations = 2;
    // The flare pass runs only while its intensity is above zero.
    float flareIntensity = 0.0f;
    float flareThreshold = 0.3f;
    float flareStretchWidth = 2.5f;
};

class GlowEffect : public ImageEffectBase {
    ENGINE_COMPONENT(GlowEffect, ImageEffectBase)
public:
    GlowEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    float glowIntensity = 1.5f;
    int blurIterations = 3;
    float blurSpread = 0.7f;
    Color glowTint{1, 1, 1, 0};
};

class BlurEffect : public ImageEffectBase {
    ENGINE_COMPONENT(BlurEffect, ImageEffectBase)
public:
    BlurEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    int iterations = 3;
    float blurSpread = 0.6f;
};

enum class AntialiasingMode { FXAA1PresetA = 0, FXAA1PresetB = 1, FXAA2 = 2, FXAA3Console = 3, NFAA = 4, SSAA = 5, DLAA = 6 };

// Edge smoothing.
class AntialiasingEffect : public ImageEffectBase {
    ENGINE_COMPONENT(AntialiasingEffect, ImageEffectBase)
public:
    AntialiasingEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    AntialiasingMode mode = AntialiasingMode::FXAA3Console;
    float edgeThreshold = 0.2f;
    float edgeThresholdMin = 0.05f;
    float edgeSharpness = 4.0f;
};

class VignetteEffect : public ImageEffectBase {
    ENGINE_COMPONENT(VignetteEffect, ImageEffectBase)
public:
    VignetteEffect() = default;
    void Reflect(Reflector& r) override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    float intensity = 0.375f;
    float blur = 0.1f;
    float blurSpread = 1.5f;
    float chromaticAberration = 0.2f;
};

}  // namespace engine
