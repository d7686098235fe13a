#pragma once
// The tiled water set-up: WaterSurface owns the shared water material (the shader's level of
// detail from the quality setting, soft edges against the scene's depth); WaterPlaneReflection
// renders one planar reflection per camera per frame into its own texture, asked by the tiles
// (WaterSurfaceTile) as a camera is about to draw them; WaterSpecularLight feeds a light's
// direction to the material; WaveDisplacementToggle switches vertex displacement with its own
// enabled state. Tiles lie on the layer the reflection never draws, so a reflection starts no
// other one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace engine {
class Camera;
}

namespace game {

class WaterSurface : public MonoBehaviour {
    ENGINE_COMPONENT(WaterSurface, MonoBehaviour)
public:
    static constexpr const char* kEdgeBlendOnKeyword = "WATER_EDGEBLEND_ON";
    static constexpr const char* kEdgeBlendOffKeyword = "WATER_EDGEBLEND_OFF";

    WaterSurface() = default;
    void Reflect(Reflector& r) override;

    // The level of detail for the quality (501, 301, 201), edge blending on or off.
    void UpdateShader();
    // The camera renders a depth texture while edges blend.
    void OnTileRendered(const Ref<Transform>& tile, const Ref<Camera>& camera);
    static int LevelOfDetailFor(int quality);

    Ref<Material> sharedMaterial;
    int quality = 2;
    bool edgeBlend = true;

protected:
    void Update() override;
};

class WaterPlaneReflection : public MonoBehaviour {
    ENGINE_COMPONENT(WaterPlaneReflection, MonoBehaviour)
public:
    static constexpr const char* kExcludedLayer = "Water";
    static constexpr const char* kCameraNameMiddle = " reflection for ";

    WaterPlaneReflection() = default;
    void Reflect(Reflector& r) override;

    void OnTileRendered(const Ref<Transform>& tile, const Ref<Camera>& camera);
    // At most one reflection per camera per frame.
    void RenderForCamera(const Ref<Camera>& camera);
    Ref<Camera> CreateReflectionCamera(const Ref<Camera>& camera);
    void RenderReflection(const Ref<Camera>& camera, const Ref<Camera>& reflection);
    // The reflection mask without the excluded layer.
    int CullingMask() const;

    int reflectionMask = 0;
    bool reflectSkybox = false;
    Color clearColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string textureProperty = "_ReflectionTex";
    float clipPlaneOffset = 0.07f;
    Ref<Camera> reflectionCamera;
    Ref<Material> surfaceMaterial;
    // Made on first use; emptied once a frame.
    std::unique_ptr<std::map<Ref<Camera>, bool>> camerasServed;
    // Reflections rendered (a count for tests and the developer).
    int get_RenderCount() const { return renderCount_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int renderCount_ = 0;
};

class WaterSurfaceTile : public MonoBehaviour {
    ENGINE_COMPONENT(WaterSurfaceTile, MonoBehaviour)
public:
    WaterSurfaceTile() = default;
    void Reflect(Reflector& r) override;

    Ref<WaterPlaneReflection> planeReflection;
    Ref<WaterSurface> surface;

protected:
    // The parent's components when the tile has a parent, else its own.
    void Start() override;
    void OnWillRenderObject() override;
};

class WaterSpecularLight : public MonoBehaviour {
    ENGINE_COMPONENT(WaterSpecularLight, MonoBehaviour)
public:
    static constexpr const char* kLightDirection = "_WorldLightDir";

    WaterSpecularLight() = default;
    void Reflect(Reflector& r) override;

    Ref<Transform> specularLight;
    Ref<WaterSurface> surface;

protected:
    void Start() override;
    void Update() override;
};

class WaveDisplacementToggle : public MonoBehaviour {
    ENGINE_COMPONENT(WaveDisplacementToggle, MonoBehaviour)
public:
    static constexpr const char* kDisplacementOnKeyword = "WATER_DISPLACEMENT_ON";
    static constexpr const char* kDisplacementOffKeyword = "WATER_DISPLACEMENT_OFF";

    WaveDisplacementToggle() = default;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Marks a water whose waves a shader displaces; no behaviour of its own.
class GerstnerWaves : public MonoBehaviour {
    ENGINE_COMPONENT(GerstnerWaves, MonoBehaviour)
public:
    GerstnerWaves() = default;
};

// A mesh's vertex positions and normals, kept to be put back.
class WaterMeshCache {
public:
    explicit WaterMeshCache(const Ref<Mesh>& mesh);
    void Apply();

    Ref<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
};

}  // namespace game
