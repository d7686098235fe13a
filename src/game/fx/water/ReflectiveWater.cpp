/*
 * Each draw of the water by a camera runs OnWillRenderObject: it settles the mode, gets textures
 * and pass cameras from CreatePassObjects, renders the passes that mode needs, hands their
 * textures to the shared material and then selects one shader keyword. Separately, Update derives
 * the wave offset from the level time and WriteWaves puts it into the same material. While the
 * pass flag is set, a draw of water that shares the flag returns at once, so passes of one class
 * do not nest. OnDisable releases what the draws built, and a later draw builds it again.
 */
#include "game/fx/water/ReflectiveWater.h"

#include <cmath>
#include <string>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"

namespace game {

bool ReflectiveWater::passInProgress = false;

namespace {
// Serves classes that do not override PassInProgress; the two concrete water classes return their
// own static flag instead.
bool& BasePassFlag() {
    static bool flag = false;
    return flag;
}

}  // namespace

bool& ReflectiveWaterBase::PassInProgress() { return BasePassFlag(); }

// A null shadowsOff leaves that field out altogether, so a class without the switch does not
// expose one.
void ReflectiveWaterBase::ReflectFields(Reflector& r, bool* shadowsOff) {
    r.Field("renderMode", renderMode);
    r.Field("pixelLightsOff", pixelLightsOff);
    if (shadowsOff) r.Field("shadowsOff", *shadowsOff);
    r.Field("textureSize", textureSize);
    r.Field("clipPlaneOffset", clipPlaneOffset);
    r.Field("reflectionLayers", reflectionLayers);
    r.Field("refractionLayers", refractionLayers);
}

WaterRenderMode ReflectiveWaterBase::GetEffectiveMode() const {
    // Comparing the numbers relies on the enum running from the poorest mode to the richest. A
    // request for ReflectionAndRefraction on a shader that supports Reflection gives Reflection.
    return int(supportedMode) < int(renderMode) ? supportedMode : renderMode;
}

WaterRenderMode ReflectiveWaterBase::FindSupportedMode() const {
    if (!SystemInfo::supportsRenderTextures()) return WaterRenderMode::Plain;
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return WaterRenderMode::Plain;
    const Ref<Shader> shader = renderer->sharedMaterial()->shader();
    // A material without a shader gives an empty tag, which matches neither known value and so
    // ends as Plain, like an unknown tag.
    const std::string tag = shader ? shader->GetTag(kModeTag) : std::string();
    if (tag == kModeRefractive) return WaterRenderMode::ReflectionAndRefraction;
    if (tag == kModeReflective) return WaterRenderMode::Reflection;
    return WaterRenderMode::Plain;
}

// The two output cameras stay empty for a pass the mode does not use, and the caller tests them
// before rendering. Textures are shared by all viewing cameras, while each viewing camera gets its
// own entry in the camera maps.
void ReflectiveWaterBase::CreatePassObjects(const Ref<Camera>& current, Ref<Camera>& reflectionCamera,
                                            Ref<Camera>& refractionCamera) {
    const WaterRenderMode mode = GetEffectiveMode();
    if (mode == WaterRenderMode::Plain) return;
    // The built size is remembered because textureSize can change at run time: going from 256 to
    // 512 destroys the old texture and makes a new one at the next draw.
    if (!reflectionTexture || reflectionTextureBuiltSize != textureSize) {
        if (reflectionTexture) Object::DestroyImmediate(reflectionTexture);
        reflectionTexture = planar::MakePassTexture(kReflectionTexturePrefix, GetInstanceID(), textureSize);
        reflectionTextureBuiltSize = textureSize;
    }
    // A pass camera that something else destroyed counts as none: a new one takes its entry.
    Ref<Camera>& reflection = reflectionCameras[current];
    if (!reflection) reflection = planar::MakePassCamera(kReflectionCameraPrefix, GetInstanceID(), *current, *transform());
    reflectionCamera = reflection;
    if (mode != WaterRenderMode::ReflectionAndRefraction) return;
    if (!refractionTexture || refractionTextureBuiltSize != textureSize) {
        if (refractionTexture) Object::DestroyImmediate(refractionTexture);
        refractionTexture = planar::MakePassTexture(kRefractionTexturePrefix, GetInstanceID(), textureSize);
        refractionTextureBuiltSize = textureSize;
    }
    Ref<Camera>& refraction = refractionCameras[current];
    if (!refraction) refraction = planar::MakePassCamera(kRefractionCameraPrefix, GetInstanceID(), *current, *transform());
    refractionCamera = refraction;
}

void ReflectiveWaterBase::OnWillRenderObject() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!enabled() || !renderer || !renderer->sharedMaterial() || !renderer->enabled()) return;
    const Ref<Camera> current = Camera::current();
    bool& inPass = PassInProgress();
    // The pass cameras' own renders can reach this method again, with the pass camera as the
    // current one; the flag stops them here.
    if (!current || inPass) return;
    inPass = true;
    // Whatever a pass camera's render throws, the flag and the light settings come back.
    struct Restore {
        bool& flag;
        bool lightsOff, *shadowsOff;
        int lights;
        float shadowDistance;
        // Runs when the inner block ends, normally or by an exception. The light count and shadow
        // distance are global settings, so leaving them at 0 would change every later render;
        // clearing the flag lets the next draw start its passes.
        ~Restore() {
            if (lightsOff) QualitySettings::set_pixelLightCount(lights);
            if (shadowsOff && *shadowsOff) QualitySettings::set_shadowDistance(shadowDistance);
            flag = false;
        }
    };

    // Worked out at each draw, so a changed material or shader takes effect at once.
    // CreatePassObjects reads the same field through GetEffectiveMode and must therefore come
    // after it.
    supportedMode = FindSupportedMode();
    const WaterRenderMode mode = GetEffectiveMode();
    Ref<Camera> reflectionCamera, refractionCamera;
    const Ref<Material> material = renderer->sharedMaterial();
    bool* shadows = ShadowsOff();
    {
        // The current light count and shadow distance are captured here, before the lines below
        // set them to 0.
        Restore restore{inPass, pixelLightsOff, shadows, QualitySettings::pixelLightCount(),
                        QualitySettings::shadowDistance()};
        CreatePassObjects(current, reflectionCamera, refractionCamera);
        const Vector3 position = transform()->position();
        const Vector3 normal = transform()->up();
        if (pixelLightsOff) QualitySettings::set_pixelLightCount(0);
        if (shadows && *shadows) QualitySettings::set_shadowDistance(0.0f);
        planar::CopyCameraSettings(current, reflectionCamera);
        planar::CopyCameraSettings(current, refractionCamera);

        if (int(mode) >= int(WaterRenderMode::Reflection) && reflectionCamera) {
            const Vector3 oldPos = current->transform()->position();
            const Vector3 newPos = planar::SetMirroredView(*current, *reflectionCamera, position, normal, clipPlaneOffset);
            // Clears the water layer's bit from the requested layers: -1 (all layers) becomes -17,
            // which is everything except layer 4. Without this the water would appear in its own
            // reflection.
            reflectionCamera->set_cullingMask(~(1 << kWaterLayer) & reflectionLayers);
            reflectionCamera->set_targetTexture(reflectionTexture);
            const Vector3 euler = current->transform()->eulerAngles();
            planar::RenderMirrored(*reflectionCamera, newPos, Vector3(-euler.x, euler.y, euler.z));
            // The camera is tested again because it may have been destroyed during its render. Its
            // transform goes back to the viewer's position once the mirrored image is done.
            if (reflectionCamera) reflectionCamera->transform()->set_position(oldPos);
            if (material) material->SetTexture(kReflectionTexture, reflectionTexture);
        }
        if (mode == WaterRenderMode::ReflectionAndRefraction && refractionCamera) {
            // Refraction looks from the viewer's own place, so the view is taken over unmirrored;
            // only the clip plane differs from the normal view.
            refractionCamera->set_worldToCameraMatrix(current->worldToCameraMatrix());
            const Vector4 clip =
                planar::ClipPlaneInCameraSpace(*refractionCamera, position, normal, -1.0f, clipPlaneOffset);
            Matrix4x4 projection = current->projectionMatrix();
            // Bends the near plane onto the water plane, so that geometry on the unwanted side is
            // cut off by the projection itself.
            planar::ApplyObliqueNearPlane(projection, clip);
            refractionCamera->set_projectionMatrix(projection);
            refractionCamera->set_cullingMask(~(1 << kWaterLayer) & refractionLayers);
            refractionCamera->set_targetTexture(refractionTexture);
            // The view matrix was set explicitly above; the transform is moved as well so that
            // position and rotation agree with it.
            const Ref<Transform> t = refractionCamera->transform();
            t->set_position(current->transform()->position());
            t->set_rotation(current->transform()->rotation());
            refractionCamera->Render();
            if (material) material->SetTexture(kRefractionTexture, refractionTexture);
        }
    }
    // Keywords are global to all shaders, so all three are cleared before one is set; otherwise
    // the choice of an earlier draw could stay on beside this one.
    Shader::DisableKeyword(kPlainKeyword);
    Shader::DisableKeyword(kReflectionKeyword);
    Shader::DisableKeyword(kRefractionKeyword);
    switch (mode) {
        case WaterRenderMode::Plain: Shader::EnableKeyword(kPlainKeyword); break;
        case WaterRenderMode::Reflection: Shader::EnableKeyword(kReflectionKeyword); break;
        case WaterRenderMode::ReflectionAndRefraction: Shader::EnableKeyword(kRefractionKeyword); break;
    }
}

// The references are emptied after destruction, which is what makes CreatePassObjects build new
// textures even though the remembered sizes still match.
void ReflectiveWaterBase::OnDisable() {
    if (reflectionTexture) Object::DestroyImmediate(reflectionTexture);
    reflectionTexture = Ref<RenderTexture>();
    if (refractionTexture) Object::DestroyImmediate(refractionTexture);
    refractionTexture = Ref<RenderTexture>();
    planar::DestroyPassCameras(reflectionCameras);
    planar::DestroyPassCameras(refractionCameras);
}

Vector4 ReflectiveWaterBase::WaveScale4(const Material& material) {
    // Two wave layers with slightly different scales: a wave scale of 0.1 gives (0.1, 0.1, 0.04,
    // 0.045).
    const float s = material.GetFloat(kWaveScale);
    return Vector4(s, s, s * 0.4f, s * 0.45f);
}

void ReflectiveWaterBase::WriteWaves(Material& material, const Renderer& renderer, const Vector4& offset,
                                     const Vector4& scale4) const {
    material.SetVector(kWaveOffset, offset);
    material.SetVector(kWaveScale4, scale4);
    const Vector3 size = renderer.bounds().size();
    // The first matrix takes the x and y parts of offset and scale, the second z and w. The scale
    // grows with the renderer's bounds, so wave size does not depend on the size of the water: a
    // width of 100 with a scale of 0.1 gives 10 repeats.
    material.SetMatrix(kWaveMatrix, Matrix4x4::TRS(Vector3(offset.x, offset.y, 0.0f), Quaternion::identity,
                                                   Vector3(size.x * scale4.x, size.z * scale4.y, 1.0f)));
    material.SetMatrix(kWaveMatrix2, Matrix4x4::TRS(Vector3(offset.z, offset.w, 0.0f), Quaternion::identity,
                                                    Vector3(size.x * scale4.z, size.z * scale4.w, 1.0f)));
}

void ReflectiveWater::Reflect(Reflector& r) {
    Super::Reflect(r);
    ReflectFields(r, &shadowsOff);
}

void ReflectiveWater::Update() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    Material& material = *renderer->sharedMaterial();
    const Vector4 speed = material.GetVector(kWaveSpeed);
    const Vector4 scale4 = WaveScale4(material);
    const double t = double(Time::timeSinceLevelLoad()) / 20.0;
    Vector4 offset;
    // Keeps only the part of the scroll within one repeat, as a value from -0.5 to 0.5: with speed
    // times scale at 1, 15 seconds give 0.75, stored as -0.25, the same place in a repeating
    // texture. Reducing in double before the cast keeps small steps visible after long play.
    for (int i = 0; i < 4; ++i) offset[i] = float(std::remainder(double(speed[i] * scale4[i]) * t, 1.0));
    WriteWaves(material, *renderer, offset, scale4);
}

}  // namespace game
