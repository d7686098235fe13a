/*
 * Two kinds of data live here. The components hold their own fields per object, with plain getters
 * and setters, and hand them on through Reflect. The classes with only static members hold nothing
 * themselves: their accessors go to one state shared by the whole process. No setter declared here
 * clamps or cross-checks its value, so code that reads the data has to cope with whatever was
 * stored.
 */
#pragma once
// Lights, lens flares, skyboxes and the scene-wide render state: ambient light and fog
// (RenderSettings), lightmaps (LightmapSettings) and the GL switches. All of it is data the
// game sets and tests read; the player's reset puts the statics back to their defaults.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

// A new light is a white point light of range 10 without shadows. The fields are independent:
// spotAngle keeps its value while the type is not Spot, so changing the type back and forth loses
// nothing.
class Light : public Behaviour {
    ENGINE_COMPONENT(Light, Behaviour)
public:
    Light() = default;
    void Reflect(Reflector& r) override;

    LightType type() const { return type_; }
    void set_type(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void set_intensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void set_range(float r) { range_ = r; }
    float spotAngle() const { return spotAngle_; }
    void set_spotAngle(float a) { spotAngle_ = a; }
    LightShadows shadows() const { return shadows_; }
    void set_shadows(LightShadows s) { shadows_ = s; }
    float shadowStrength() const { return shadowStrength_; }
    void set_shadowStrength(float s) { shadowStrength_ = s; }
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int m) { cullingMask_ = m; }
    LightRenderMode renderMode() const { return renderMode_; }
    void set_renderMode(LightRenderMode m) { renderMode_ = m; }

private:
    LightType type_ = LightType::Point;
    Color color_{1, 1, 1, 1};
    float intensity_ = 1.0f, range_ = 10.0f, spotAngle_ = 30.0f, shadowStrength_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
    // -1 has all 32 bits set, so a test of any single bit succeeds. Clearing bit 3 gives -1 & ~(1
    // << 3) = -9.
    int cullingMask_ = -1;
    LightRenderMode renderMode_ = LightRenderMode::Auto;
};

class LensFlare : public Behaviour {
    ENGINE_COMPONENT(LensFlare, Behaviour)
public:
    LensFlare() = default;
    void Reflect(Reflector& r) override;

    float brightness() const { return brightness_; }
    void set_brightness(float b) { brightness_ = b; }
    Color color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float fadeSpeed() const { return fadeSpeed_; }
    void set_fadeSpeed(float f) { fadeSpeed_ = f; }

private:
    float brightness_ = 1.0f, fadeSpeed_ = 3.0f;
    Color color_{1, 1, 1, 1};
};

// Its material is separate from RenderSettings::skybox; setting one does not change the other.
class Skybox : public Behaviour {
    ENGINE_COMPONENT(Skybox, Behaviour)
public:
    Skybox() = default;
    void Reflect(Reflector& r) override;
    Ref<Material> material() const { return material_; }
    void set_material(const Ref<Material>& m) { material_ = m; }

private:
    Ref<Material> material_;
};

// Marks a camera that draws lens flares; it holds nothing (the side view draws no flares).
class FlareLayer : public Behaviour {
    ENGINE_COMPONENT(FlareLayer, Behaviour)
public:
    FlareLayer() = default;
};

// Counts from 1, so a zero-initialised FogMode matches no enumerator. The shared state starts at
// ExponentialSquared.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Colours come back by value, so changing one channel means reading the colour, editing the copy
// and setting it again. Density and the two distances are stored whatever the fog mode is, and
// switching modes keeps them all.
class RenderSettings {
public:
    static bool fog();
    static void set_fog(bool f);
    static Color fogColor();
    static void set_fogColor(const Color& c);
    static FogMode fogMode();
    static void set_fogMode(FogMode m);
    static float fogDensity();
    static void set_fogDensity(float d);
    static float fogStartDistance();
    static void set_fogStartDistance(float d);
    static float fogEndDistance();
    static void set_fogEndDistance(float d);
    static Color ambientLight();
    static void set_ambientLight(const Color& c);
    static Ref<Material> skybox();
    static void set_skybox(const Ref<Material>& m);
    static float haloStrength();
    static void set_haloStrength(float s);
    static float flareStrength();
    static void set_flareStrength(float s);
    // Back to the defaults of a new scene.
    static void ResetToDefaults();
};

// Either reference may be null; a default-constructed entry has neither texture.
struct LightmapData {
    Ref<Texture2D> lightmapFar;
    Ref<Texture2D> lightmapNear;
};

enum class LightmapsMode { Single = 0, Dual = 1, Directional = 2 };
// The shared state starts at Gamma, so Uninitialized is seen only after someone sets it.
enum class ColorSpace { Uninitialized = -1, Gamma = 0, Linear = 1 };

class LightmapSettings {
public:
    // Refers to the live list, not a copy. set_lightmaps and the player's reset replace its
    // contents, so don't hold iterators or element references across them; copy the vector to keep
    // it.
    static const std::vector<LightmapData>& lightmaps();
    static void set_lightmaps(std::vector<LightmapData> maps);
    static LightmapsMode lightmapsMode();
    static void set_lightmapsMode(LightmapsMode m);
    static ColorSpace bakedColorSpace();
    static void set_bakedColorSpace(ColorSpace c);
};

class GL {
public:
    static bool wireframe();
    static void set_wireframe(bool w);
    static void SetRevertBackfacing(bool revert);
    static bool revertBackfacing();
    // A second name for the same flag: after set_invertCulling(true), revertBackfacing() is true
    // as well.
    static bool invertCulling() { return revertBackfacing(); }
    static void set_invertCulling(bool i) { SetRevertBackfacing(i); }
};

}  // namespace engine
