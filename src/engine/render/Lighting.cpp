/*
 * Keeps the scene-wide render state in one static struct and gives the static accessors of
 * RenderSettings, LightmapSettings and GL their way into it. Setters store what they are given,
 * with no range check and no lock. The struct's member initialisers are the one source of
 * defaults, both for the hook that resets everything and for ResetToDefaults, which covers a part.
 * The components' Reflect methods stand apart from this state: they pass each object's own fields
 * to the reflector.
 */
#include "engine/render/Lighting.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Runtime.h"

namespace engine {

void Light::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("type", type_);
    r.Field("color", color_);
    r.Field("intensity", intensity_);
    r.Field("range", range_);
    r.Field("spotAngle", spotAngle_);
    r.Field("shadows", shadows_);
    r.Field("shadowStrength", shadowStrength_);
    r.Field("cullingMask", cullingMask_);
    r.Field("renderMode", renderMode_);
}

void LensFlare::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("brightness", brightness_);
    r.Field("color", color_);
    r.Field("fadeSpeed", fadeSpeed_);
}

void Skybox::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("material", material_);
}

namespace {
struct SceneRenderState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f, fogStart = 0.0f, fogEnd = 300.0f;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Ref<Material> skybox;
    float halo = 0.5f, flare = 1.0f;
    std::vector<LightmapData> lightmaps;
    LightmapsMode lightmapsMode = LightmapsMode::Single;
    ColorSpace bakedColorSpace = ColorSpace::Gamma;
    bool wireframe = false, revertBackfacing = false;
};
// Built on the first call, so a static initialiser in another source file can use it whatever
// order the files are initialised in.
SceneRenderState& st() {
    static SceneRenderState s;
    return s;
}
// The lambda runs while this file's statics are initialised; the constant exists so that there is
// something to initialise, and its value is not read.
const bool kResetHook = [] {
    // Assigning a whole new struct also drops the skybox and lightmap references. A field added to
    // SceneRenderState is covered here with no further change.
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetRender, [] { st() = SceneRenderState(); });
    return true;
}();
}  // namespace

bool RenderSettings::fog() { return st().fog; }
void RenderSettings::set_fog(bool f) { st().fog = f; }
Color RenderSettings::fogColor() { return st().fogColor; }
void RenderSettings::set_fogColor(const Color& c) { st().fogColor = c; }
FogMode RenderSettings::fogMode() { return st().fogMode; }
void RenderSettings::set_fogMode(FogMode m) { st().fogMode = m; }
float RenderSettings::fogDensity() { return st().fogDensity; }
void RenderSettings::set_fogDensity(float d) { st().fogDensity = d; }
float RenderSettings::fogStartDistance() { return st().fogStart; }
void RenderSettings::set_fogStartDistance(float d) { st().fogStart = d; }
float RenderSettings::fogEndDistance() { return st().fogEnd; }
void RenderSettings::set_fogEndDistance(float d) { st().fogEnd = d; }
Color RenderSettings::ambientLight() { return st().ambient; }
void RenderSettings::set_ambientLight(const Color& c) { st().ambient = c; }
Ref<Material> RenderSettings::skybox() { return st().skybox; }
void RenderSettings::set_skybox(const Ref<Material>& m) { st().skybox = m; }
float RenderSettings::haloStrength() { return st().halo; }
void RenderSettings::set_haloStrength(float s) { st().halo = s; }
float RenderSettings::flareStrength() { return st().flare; }
void RenderSettings::set_flareStrength(float s) { st().flare = s; }
// Copies field by field because assigning the whole struct would also wipe the lightmaps,
// wireframe and culling switches. With fog on and two lightmaps set, fog ends up off and both
// lightmaps stay. A new RenderSettings field has to be added to this list as well.
void RenderSettings::ResetToDefaults() {
    SceneRenderState fresh;
    SceneRenderState& s = st();
    s.fog = fresh.fog;
    s.fogColor = fresh.fogColor;
    s.fogMode = fresh.fogMode;
    s.fogDensity = fresh.fogDensity;
    s.fogStart = fresh.fogStart;
    s.fogEnd = fresh.fogEnd;
    s.ambient = fresh.ambient;
    s.skybox = fresh.skybox;
    s.halo = fresh.halo;
    s.flare = fresh.flare;
}

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return st().lightmaps; }
// Taken by value, so passing the result of lightmaps() back in works on a copy, and a temporary is
// moved without copying the entries.
void LightmapSettings::set_lightmaps(std::vector<LightmapData> maps) { st().lightmaps = std::move(maps); }
LightmapsMode LightmapSettings::lightmapsMode() { return st().lightmapsMode; }
void LightmapSettings::set_lightmapsMode(LightmapsMode m) { st().lightmapsMode = m; }
ColorSpace LightmapSettings::bakedColorSpace() { return st().bakedColorSpace; }
void LightmapSettings::set_bakedColorSpace(ColorSpace c) { st().bakedColorSpace = c; }

bool GL::wireframe() { return st().wireframe; }
void GL::set_wireframe(bool w) { st().wireframe = w; }
void GL::SetRevertBackfacing(bool revert) { st().revertBackfacing = revert; }
bool GL::revertBackfacing() { return st().revertBackfacing; }

}  // namespace engine
