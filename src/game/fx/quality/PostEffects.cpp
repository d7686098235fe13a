/*
 * Holds a base for camera image effects and two effects built on it, one smoothing edges and one
 * adding vignette, blur and colour aberration. The base finds the camera in Start, checks what the
 * device supports and makes materials from shaders. Both effects call PrepareResources again for
 * each image, which resets the supported flag and reuses materials whose shader has not changed.
 * When an effect cannot run, it is disabled and logged, and the image is copied through unchanged
 * so that the destination still receives a picture.
 */
#include "game/fx/quality/PostEffects.h"

#include <algorithm>
#include <string>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/DebugLog.h"
#include "game/state/OptionSettings.h"

namespace game {

namespace {

// A slot that is already set keeps its shader, so a scene can override the default.
void FillShader(Ref<Shader>& slot, const char* name) {
    if (!slot.IsSet()) slot = Shader::Find(name);
}

}  // namespace

// --- PostEffectBase ---

void PostEffectBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("supported", supported);
    r.Field("hdrTexturesSupported", hdrTexturesSupported);
    r.Field("computeShadersSupported", computeShadersSupported);
}

void PostEffectBase::Start() {
    // The camera has to be found before PrepareResources, because a support check that needs depth
    // throws without it.
    effectCamera = GetComponent<Camera>();
    supported = true;
    PrepareResources();
}

// Sets supported back to true on every call, so it has to run before the steps that can lower the
// flag. On failure it also disables the component and logs, which leaves the caller nothing more
// to do than stop.
bool PostEffectBase::VerifySupport(bool needDepth) {
    supported = true;
    // The software renderer draws half-float targets whenever it draws render textures at all.
    hdrTexturesSupported = engine::SystemInfo::supportsRenderTextures();
    // It has no compute shaders at any shader level.
    computeShadersSupported = false;
    if (engine::SystemInfo::supportsImageEffects() && engine::SystemInfo::supportsRenderTextures()) {
        if (!needDepth) return true;
        if (!effectCamera) throw NullReferenceException("PostEffectBase: no camera on " + gameObject()->name());
        // The depth bit is added to the mode already there, so what other components asked of the
        // same camera is kept.
        effectCamera->set_depthTextureMode(
            engine::DepthTextureMode(int(effectCamera->depthTextureMode()) | int(engine::DepthTextureMode::Depth)));
        return true;
    }
    DisableUnsupported();
    ReportDisabled();
    return false;
}

bool PostEffectBase::VerifySupport(bool needDepth, bool needHdr) {
    // The first check has already disabled and reported the effect if it failed, so this only
    // passes the result on.
    if (!VerifySupport(needDepth)) return false;
    if (needHdr && !hdrTexturesSupported) {
        DisableUnsupported();
        ReportDisabled();
        return false;
    }
    return true;
}

// An unsupported shader disables the whole effect and returns an empty material, unlike
// CreateMaterial, which leaves the component alone. An empty shader throws in both. The given
// material is returned if it already uses this shader, which makes calling this for each image
// cheap.
Ref<Material> PostEffectBase::MaterialForShader(const Ref<Shader>& shader, const Ref<Material>& material) {
    if (!shader) throw ArgumentNullException("shader");
    if (!shader->isSupported()) {
        DisableUnsupported();
        ReportDisabled();
        return Ref<Material>();
    }
    if (material && material->shader() == shader) return material;
    Ref<Material> made = Object::CreateObject<Material>(shader);
    made->set_hideFlags(engine::HideFlags(kMaterialHideFlags));
    return made;
}

// Returns an empty material for an unsupported shader without touching supported, so the caller
// has to decide whether that matters.
Ref<Material> PostEffectBase::CreateMaterial(const Ref<Shader>& shader, const Ref<Material>& material) {
    if (!shader) throw ArgumentNullException("shader");
    if (material && material->shader() == shader && shader->isSupported()) return material;
    if (!shader->isSupported()) return Ref<Material>();
    Ref<Material> made = Object::CreateObject<Material>(shader);
    made->set_hideFlags(engine::HideFlags(kMaterialHideFlags));
    return made;
}

// Clears the caller's own slot as well, so the next PrepareResources makes a new material instead
// of reusing a destroyed one. An empty slot is fine.
void PostEffectBase::DestroyMade(Ref<Material>& material) {
    if (material) Object::Destroy(material);
    material = Ref<Material>();
}

void PostEffectBase::DisableUnsupported() {
    set_enabled(false);
    supported = false;
}

void PostEffectBase::ReportDisabled() {
    // The name comes from the runtime type, so the log names the derived effect and not the base.
    DebugLog::Log("PostEffectBase: " + GetType().name + " is not supported on this device and was disabled");
}

// --- EdgeSmoothEffect ---

void EdgeSmoothEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mode", mode);
    r.Field("shaderMode5", shaderMode5);
    r.Field("shaderMode6", shaderMode6);
    r.Field("shaderMode4", shaderMode4);
    r.Field("shaderMode2", shaderMode2);
    r.Field("shaderMode3", shaderMode3);
    r.Field("shaderMode0", shaderMode0);
    r.Field("shaderMode1", shaderMode1);
    r.Field("mode1ValueA", mode1ValueA);
    r.Field("mode1ValueB", mode1ValueB);
    r.Field("mode1ValueC", mode1ValueC);
    r.Field("mode4UseSecondPass", mode4UseSecondPass);
    r.Field("mode4ValueA", mode4ValueA);
    r.Field("mode4ValueB", mode4ValueB);
    r.Field("mode6UseThirdPass", mode6UseThirdPass);
}

void EdgeSmoothEffect::Awake() {
    // Scenes name no shaders: the slots left empty take the game's own.
    FillShader(shaderMode0, kShaderNames[0]);
    FillShader(shaderMode1, kShaderNames[1]);
    FillShader(shaderMode2, kShaderNames[2]);
    FillShader(shaderMode3, kShaderNames[3]);
    FillShader(shaderMode4, kShaderNames[4]);
    FillShader(shaderMode5, kShaderNames[5]);
    FillShader(shaderMode6, kShaderNames[6]);
}

bool EdgeSmoothEffect::PrepareResources() {
    // The returned result is not needed, as it is also kept in supported, which is returned at the
    // end.
    VerifySupport(false);
    // Materials for all seven modes are prepared whichever one is selected, so mode can change
    // between two images.
    materialMode2 = CreateMaterial(shaderMode2, materialMode2);
    materialMode3 = CreateMaterial(shaderMode3, materialMode3);
    materialMode0 = CreateMaterial(shaderMode0, materialMode0);
    materialMode1 = CreateMaterial(shaderMode1, materialMode1);
    materialMode4 = CreateMaterial(shaderMode4, materialMode4);
    materialMode5 = CreateMaterial(shaderMode5, materialMode5);
    materialMode6 = CreateMaterial(shaderMode6, materialMode6);
    // CreateMaterial does not lower supported, hence this explicit check. The shader of mode 5
    // decides for the effect as a whole, even while another mode is selected.
    if (!shaderMode5->isSupported()) {
        DisableUnsupported();
        ReportDisabled();
    }
    return supported;
}

void EdgeSmoothEffect::DestroyMaterials() {
    for (Ref<Material>* m : {&materialMode5, &materialMode6, &materialMode4, &materialMode2, &materialMode3, &materialMode0,
                             &materialMode1})
        DestroyMade(*m);
}

Ref<Material> EdgeSmoothEffect::GetModeMaterial() const {
    switch (int(mode)) {
        case 0: return materialMode0;
        case 1: return materialMode1;
        case 2: return materialMode2;
        case 3: return materialMode3;
        case 4: return materialMode4;
        case 5: return materialMode5;
        case 6: return materialMode6;
        // A mode outside 0 to 6 gives an empty material here, whereas rendering with it throws.
        default: return Ref<Material>();
    }
}

void EdgeSmoothEffect::OnEnable() {
    // Outside play mode nothing is subscribed, so option changes do not switch the component
    // there.
    if (!engine::Application::isPlaying()) return;
    events_.Subscribe({{GameEventId::GraphicsOptionsApplied, GameEventHandler::Bind(this, &EdgeSmoothEffect::OnGraphicsOptionsApplied)}});
}

void EdgeSmoothEffect::OnDisable() {
    events_.Unsubscribe();
}

void EdgeSmoothEffect::OnGraphicsOptionsApplied(GameEventId, Ref<GameObject>, GameEventArgs*) {
    // Switching itself off removes the listener, so a later change does not bring it back.
    set_enabled(OptionSettings::AntiAliasing());
}

void EdgeSmoothEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const bool settingOn = OptionSettings::AntiAliasing();
    // PrepareResources comes first in the condition, so support is checked and materials are made
    // even when the option is off.
    if (PrepareResources() && settingOn) {
        switch (int(mode)) {
            case 0: Graphics::Blit(source, destination, materialMode0); return;
            case 1:
                materialMode1->SetFloat("_EdgeThresholdMin", mode1ValueA);
                materialMode1->SetFloat("_EdgeThreshold", mode1ValueB);
                materialMode1->SetFloat("_EdgeSharpness", mode1ValueC);
                Graphics::Blit(source, destination, materialMode1);
                return;
            case 2:
                // The raised level is meant for this one blit. Afterwards it is set to 0, not to
                // the level the source came with.
                source->set_anisoLevel(4);
                Graphics::Blit(source, destination, materialMode2);
                source->set_anisoLevel(0);
                return;
            case 3: Graphics::Blit(source, destination, materialMode3); return;
            case 4:
                source->set_anisoLevel(0);
                materialMode4->SetFloat("_OffsetScale", mode4ValueA);
                materialMode4->SetFloat("_BlurRadius", mode4ValueB);
                Graphics::Blit(source, destination, materialMode4, mode4UseSecondPass ? 1 : 0);
                return;
            case 5: Graphics::Blit(source, destination, materialMode5); return;
            case 6: {
                source->set_anisoLevel(0);
                // This mode needs two blits: pass 0 writes the temporary texture, then pass 1 or 2
                // reads it into the destination. It can be released only after the second blit.
                const Ref<RenderTexture> temp = RenderTexture::GetTemporary(source->width(), source->height());
                Graphics::Blit(source, temp, materialMode6, 0);
                Graphics::Blit(temp, destination, materialMode6, mode6UseThirdPass ? 2 : 1);
                RenderTexture::ReleaseTemporary(temp);
                return;
            }
            default: throw NotImplementedException("EdgeSmoothEffect: mode " + std::to_string(int(mode)));
        }
    }
    // Reached when the effect is unsupported or the option is off. The first case has already been
    // logged by PrepareResources, so only the second is logged here.
    if (!settingOn) DebugLog::Log("EdgeSmoothEffect: edge smoothing is off in the graphics options");
    Graphics::Blit(source, destination);
    // After this one plain copy the component is off and costs nothing more until something
    // enables it again.
    set_enabled(false);
}

// --- VignetteAberrationEffect ---

void VignetteAberrationEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("vignetteShader", vignetteShader);
    r.Field("blurShader", blurShader);
    r.Field("aberrationShader", aberrationShader);
    r.Field("downsampleExponent", downsampleExponent);
    r.Field("blurIterations", blurIterations);
    r.Field("blurStep", blurStep);
    r.Field("blurAmount", blurAmount);
    r.Field("vignetteAmount", vignetteAmount);
    r.Field("overlayTexture", overlayTexture);
    r.Field("aberrationMode", aberrationMode);
    r.Field("aberrationStrength", aberrationStrength);
    r.Field("axialStrength", axialStrength);
    r.Field("aberrationBlurDistance", aberrationBlurDistance);
    r.Field("luminanceFactor", luminanceFactor);
}

void VignetteAberrationEffect::Awake() {
    FillShader(vignetteShader, kVignetteShader);
    FillShader(blurShader, kBlurShader);
    FillShader(aberrationShader, kAberrationShader);
}

void VignetteAberrationEffect::DestroyMaterials() {
    DestroyMade(vignetteMaterial);
    DestroyMade(blurMaterial);
    DestroyMade(aberrationMaterial);
}

bool VignetteAberrationEffect::PrepareResources() {
    VerifySupport(false);
    vignetteMaterial = MaterialForShader(vignetteShader, vignetteMaterial);
    blurMaterial = MaterialForShader(blurShader, blurMaterial);
    aberrationMaterial = MaterialForShader(aberrationShader, aberrationMaterial);
    // The flag gathers the outcome of all four calls above: VerifySupport sets it, and each
    // MaterialForShader can only lower it. One unsupported shader is therefore enough to stop the
    // effect, even if its part is not in use.
    if (!supported) {
        DisableUnsupported();
        ReportDisabled();
    }
    return supported;
}

void VignetteAberrationEffect::OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    if (!PrepareResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    // Blur needs both a positive amount and the player's option. With the option off, an overlay
    // or aberration still runs.
    const bool blur = blurAmount > 0.0f && OptionSettings::VignetteBlur();
    const bool overlay = bool(overlayTexture);
    if (!blur && !overlay && aberrationMode == 0) {
        Graphics::Blit(source, destination);
        return;
    }
    const int w = source->width(), h = source->height();
    const engine::RenderTextureFormat format = source->format();
    Ref<RenderTexture> colour, small;
    if (blur || overlay) {
        colour = RenderTexture::GetTemporary(w, h, 0, format);
        if (blur) {
            // An integer power: a negative exponent gives 0, and so an empty blur target.
            const int f = downsampleExponent < 0 ? 0 : downsampleExponent > 30 ? 0 : 1 << downsampleExponent;
            const int bw = f == 0 ? 0 : w / f, bh = f == 0 ? 0 : h / f;
            small = RenderTexture::GetTemporary(bw, bh, 0, format);
            // Shrinking uses pass 0 of the aberration material, so that material is needed even
            // when aberrationMode is 0.
            Graphics::Blit(source, small, aberrationMaterial, 0);
            const float step = blurStep / 512.0f;
            // Each round blurs vertically into a new texture and then horizontally into another,
            // and small ends up holding the result. Every texture is released once it has been
            // read, so at most two of them are held at a time. With zero rounds the shrunken image
            // is used as it is.
            for (int i = 0; i < blurIterations; ++i) {
                blurMaterial->SetVector("offsets", Vector4(0.0f, step, 0.0f, 0.0f));
                const Ref<RenderTexture> vertical = RenderTexture::GetTemporary(bw, bh, 0, format);
                Graphics::Blit(small, vertical, blurMaterial);
                RenderTexture::ReleaseTemporary(small);
                // Dividing by the aspect ratio makes both offsets cover the same number of pixels
                // when they are taken as fractions of the image. For 1920 by 1080 and blurStep 2,
                // the vertical step of about 0.0039 becomes about 0.0022 across. The casts matter,
                // as whole-number division would make this ratio 1.
                blurMaterial->SetVector("offsets", Vector4(step / (float(w) / float(h)), 0.0f, 0.0f, 0.0f));
                small = RenderTexture::GetTemporary(bw, bh, 0, format);
                Graphics::Blit(vertical, small, blurMaterial);
                RenderTexture::ReleaseTemporary(vertical);
            }
        }
        vignetteMaterial->SetFloat("_Intensity", vignetteAmount);
        vignetteMaterial->SetFloat("_Blur", blurAmount);
        // Without blur the source fills the slot, so the material does not keep a small texture
        // from an earlier image that has since been released.
        vignetteMaterial->SetTexture("_VignetteTex", blur ? Ref<Texture>(small) : Ref<Texture>(source));
        vignetteMaterial->SetTexture("_OverlayTex", overlayTexture);
        // With aberration still to come, the result goes to the intermediate texture; otherwise
        // this is the last step and writes the destination directly. The destination can be empty,
        // hence the test before discarding.
        const Ref<RenderTexture> target = aberrationMode == 0 ? destination : colour;
        if (target) target->DiscardContents();
        // At least one of the two is on here, so the last choice means overlay alone.
        const int pass = blur && overlay ? vignettePassBlurOverlay : blur ? vignettePassBlur : vignettePassOverlay;
        Graphics::Blit(source, target, vignetteMaterial, pass);
    }
    if (aberrationMode != 0) {
        aberrationMaterial->SetFloat("_ChromaticAberration", aberrationStrength);
        aberrationMaterial->SetFloat("_AxialAberration", axialStrength);
        aberrationMaterial->SetVector("_BlurDistance", Vector4(-aberrationBlurDistance, aberrationBlurDistance, 0.0f, 0.0f));
        // A factor below kMinLuminanceFactor counts as that minimum, which limits how large the
        // quotient can get. Above it, a factor of 2 gives 0.5.
        aberrationMaterial->SetFloat("_Luminance", 1.0f / std::max(kMinLuminanceFactor, luminanceFactor));
        // If the vignette step ran, its result is the input; with aberration alone, the untouched
        // source is.
        const Ref<RenderTexture> input = colour ? colour : source;
        input->set_wrapMode(engine::TextureWrapMode::Clamp);
        // Mode 2 selects pass 2, and every other non-zero mode selects pass 1.
        Graphics::Blit(input, destination, aberrationMaterial, aberrationMode == 2 ? 2 : 1);
    }
    // Released only now because the aberration blit may still read colour. Without blur small is
    // empty, and with aberration alone both are.
    RenderTexture::ReleaseTemporary(colour);
    RenderTexture::ReleaseTemporary(small);
}

}  // namespace game
