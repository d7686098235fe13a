#pragma once
// The game's full-screen image effects: a base that checks what the device supports and makes
// the materials, an edge-smoothing pass the graphics options can switch off, and a vignette with
// an optional blurred border and overlay followed by a colour fringe. Each draws the camera's
// image (source) into the destination through its materials, once per rendered frame.
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class PostEffectBase : public MonoBehaviour {
    ENGINE_COMPONENT(PostEffectBase, MonoBehaviour)
public:
    // Marks a made material as not saved with the scene.
    static constexpr int kMaterialHideFlags = 4;

    void Reflect(Reflector& r) override;

    // Whether the effect can render; each effect makes its materials here.
    virtual bool PrepareResources() { return supported; }

    bool VerifySupport() { return VerifySupport(false); }
    bool VerifySupport(bool needDepth);
    bool VerifySupport(bool needDepth, bool needHdr);
    // The material for the shader: reused when it already uses it, else made; an unsupported
    // shader disables the effect and gives none. A missing shader is an argument error.
    Ref<Material> MaterialForShader(const Ref<Shader>& shader, const Ref<Material>& material);
    // The same without touching any effect: an unsupported shader only gives none.
    static Ref<Material> CreateMaterial(const Ref<Shader>& shader, const Ref<Material>& material);
    void DisableUnsupported();
    void ReportDisabled();
    void ReleaseCamera() { effectCamera = Ref<Camera>(); }

    Ref<Camera> effectCamera;
    bool supported = true;
    bool hdrTexturesSupported = true;
    bool computeShadersSupported = false;

protected:
    PostEffectBase() = default;
    void Start() override;
    // The materials the effect made go with it (they are not saved with the scene).
    void OnDestroy() override {
        DestroyMaterials();
        ReleaseCamera();
    }
    virtual void DestroyMaterials() {}
    static void DestroyMade(Ref<Material>& material);
};

enum class EdgeSmoothMode { Mode0 = 0, Mode1 = 1, Mode2 = 2, Mode3 = 3, Mode4 = 4, Mode5 = 5, Mode6 = 6 };

class EdgeSmoothEffect : public PostEffectBase {
    ENGINE_COMPONENT(EdgeSmoothEffect, PostEffectBase)
public:
    // The game's shaders, taken for slots the scene leaves empty.
    static constexpr const char* kShaderNames[7] = {"Hidden/EdgeSmooth0", "Hidden/EdgeSmooth1", "Hidden/EdgeSmooth2",
                                                    "Hidden/EdgeSmooth3", "Hidden/EdgeSmooth4", "Hidden/EdgeSmooth5",
                                                    "Hidden/EdgeSmooth6"};

    EdgeSmoothEffect() = default;
    void Reflect(Reflector& r) override;

    bool PrepareResources() override;
    // The current mode's material; none outside 0..6.
    Ref<Material> GetModeMaterial() const;

    EdgeSmoothMode mode = EdgeSmoothMode::Mode1;
    Ref<Shader> shaderMode5, shaderMode6, shaderMode4, shaderMode2, shaderMode3, shaderMode0, shaderMode1;
    float mode1ValueA = 0.05f;
    float mode1ValueB = 0.2f;
    float mode1ValueC = 4.0f;
    bool mode4UseSecondPass = false;
    float mode4ValueA = 0.2f;
    float mode4ValueB = 18.0f;
    bool mode6UseThirdPass = false;
    Ref<Material> materialMode5, materialMode6, materialMode4, materialMode2, materialMode3, materialMode0, materialMode1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    void DestroyMaterials() override;

private:
    void OnGraphicsOptionsApplied(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    EventSubscription events_;
};

class VignetteAberrationEffect : public PostEffectBase {
    ENGINE_COMPONENT(VignetteAberrationEffect, PostEffectBase)
public:
    static constexpr int vignettePassBlur = 1;
    static constexpr int vignettePassOverlay = 2;
    static constexpr int vignettePassBlurOverlay = 3;
    // The smallest normal float: the luminance factor's floor.
    static constexpr float kMinLuminanceFactor = 1.1754944e-38f;
    static constexpr const char* kVignetteShader = "Hidden/Vignetting";
    static constexpr const char* kBlurShader = "Hidden/SeparableBlur";
    static constexpr const char* kAberrationShader = "Hidden/ChromaticAberration";

    VignetteAberrationEffect() = default;
    void Reflect(Reflector& r) override;

    bool PrepareResources() override;

    Ref<Shader> vignetteShader, blurShader, aberrationShader;
    int downsampleExponent = 1;
    int blurIterations = 2;
    float blurStep = 0.75f;
    float blurAmount = 0.0f;
    float vignetteAmount = 0.375f;
    Ref<Texture> overlayTexture;
    int aberrationMode = 1;
    float aberrationStrength = 0.2f;
    float axialStrength = 0.5f;
    float aberrationBlurDistance = 2.5f;
    float luminanceFactor = 0.25f;
    Ref<Material> vignetteMaterial, blurMaterial, aberrationMaterial;

protected:
    void Awake() override;
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    void DestroyMaterials() override;
};

}  // namespace game
