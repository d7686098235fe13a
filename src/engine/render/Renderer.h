#pragma once
// Renderers and mesh filters. A renderer's world bounds, materials and flags are data the
// game reads and writes; cameras cull them against their frustums each frame and the side
// view draws their bounds.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
public:
    Renderer();
    ~Renderer() override;
    void Reflect(Reflector& r) override;

    bool enabled() const { return enabledFlag(); }
    void set_enabled(bool e) { SetEnabledFlag(e); }
    // Seen by some camera in the last rendered frame.
    bool isVisible() const { return isVisible_; }
    // The world-space box around what the renderer draws.
    virtual Bounds bounds() const;

    // The first material, made private to this renderer on first use: a copy of the shared
    // one named "<name> (Instance)"; later calls give the same copy.
    Ref<Material> material();
    void set_material(const Ref<Material>& m);
    // Every material, each made private as material() does.
    std::vector<Ref<Material>> materials();
    void set_materials(const std::vector<Ref<Material>>& ms);
    Ref<Material> sharedMaterial() const { return materials_.empty() ? Ref<Material>() : materials_[0]; }
    void set_sharedMaterial(const Ref<Material>& m);
    const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }
    void set_sharedMaterials(const std::vector<Ref<Material>>& ms);

    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int o) { sortingOrder_ = o; }
    int sortingLayerID() const { return sortingLayerID_; }
    void set_sortingLayerID(int id) { sortingLayerID_ = id; }
    bool castShadows() const { return shadowCastingMode_ != ShadowCastingMode::Off; }
    void set_castShadows(bool c) { shadowCastingMode_ = c ? ShadowCastingMode::On : ShadowCastingMode::Off; }
    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void set_shadowCastingMode(ShadowCastingMode m) { shadowCastingMode_ = m; }
    bool receiveShadows() const { return receiveShadows_; }
    void set_receiveShadows(bool r) { receiveShadows_ = r; }
    bool useLightProbes() const { return useLightProbes_; }
    void set_useLightProbes(bool u) { useLightProbes_ = u; }
    int lightmapIndex() const { return lightmapIndex_; }
    void set_lightmapIndex(int i) { lightmapIndex_ = i; }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Every renderer alive (enabled or not), for cameras and the side view.
    static const std::vector<Renderer*>& All_();
    // Camera bookkeeping: whether this frame's cameras saw it.
    bool seenThisFrame_ = false;
    void SetVisible_(bool v) { isVisible_ = v; }

private:
    std::vector<Ref<Material>> materials_;
    std::vector<bool> instanced_;
    int sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    bool useLightProbes_ = false;
    int lightmapIndex_ = -1;
    bool isVisible_ = false;
};

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    MeshFilter() = default;
    void Reflect(Reflector& r) override;

    Ref<Mesh> sharedMesh() const { return sharedMesh_; }
    void set_sharedMesh(const Ref<Mesh>& m) {
        sharedMesh_ = m;
        ownsMesh_ = false;
    }
    // The mesh made private to this filter on first use (a copy named "<name> Instance"); a
    // filter without a mesh gets a new empty one.
    Ref<Mesh> mesh();
    void set_mesh(const Ref<Mesh>& m) { set_sharedMesh(m); }

private:
    Ref<Mesh> sharedMesh_;
    bool ownsMesh_ = false;
};

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    // The mesh filter's mesh bounds through the transform, or a point at the position.
    Bounds bounds() const override;
};

enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;
    void Reflect(Reflector& r) override;
    Bounds bounds() const override;

    Ref<Mesh> sharedMesh() const { return sharedMesh_; }
    void set_sharedMesh(const Ref<Mesh>& m) { sharedMesh_ = m; }
    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void set_bones(std::vector<Ref<Transform>> b) { bones_ = std::move(b); }
    Ref<Transform> rootBone() const { return rootBone_; }
    void set_rootBone(const Ref<Transform>& t) { rootBone_ = t; }
    bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void set_updateWhenOffscreen(bool u) { updateWhenOffscreen_ = u; }
    SkinQuality quality() const { return quality_; }
    void set_quality(SkinQuality q) { quality_ = q; }
    Bounds localBounds() const { return localBounds_; }
    void set_localBounds(const Bounds& b) { localBounds_ = b; hasLocalBounds_ = true; }

private:
    Ref<Mesh> sharedMesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    bool updateWhenOffscreen_ = false;
    SkinQuality quality_ = SkinQuality::Auto;
    Bounds localBounds_;
    bool hasLocalBounds_ = false;
};

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer, Renderer)
public:
    LineRenderer() = default;
    void Reflect(Reflector& r) override;
    Bounds bounds() const override;

    int positionCount() const { return int(positions_.size()); }
    void set_positionCount(int n) { positions_.resize(size_t(n < 0 ? 0 : n), Vector3::zero); }
    void SetVertexCount(int n) { set_positionCount(n); }
    // Throws IndexOutOfRangeException outside the position count.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions_ = ps; }
    // Positions in world space (converted through the transform when not useWorldSpace).
    std::vector<Vector3> WorldPositions() const;
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    void SetColors(const Color& start, const Color& end) { startColor_ = start; endColor_ = end; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void set_useWorldSpace(bool w) { useWorldSpace_ = w; }

private:
    std::vector<Vector3> positions_;
    float startWidth_ = 1.0f, endWidth_ = 1.0f;
    Color startColor_ = Color::white, endColor_ = Color::white;
    bool useWorldSpace_ = true;
};

// Keeps the positions its object passed through for `time` seconds (scaled).
class TrailRenderer : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;
    void Reflect(Reflector& r) override;
    Bounds bounds() const override;

    float time() const { return time_; }
    void set_time(float t) { time_ = t; }
    float startWidth() const { return startWidth_; }
    void set_startWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void set_endWidth(float w) { endWidth_ = w; }
    bool autodestruct() const { return autodestruct_; }
    void set_autodestruct(bool a) { autodestruct_ = a; }
    float minVertexDistance() const { return minVertexDistance_; }
    void set_minVertexDistance(float d) { minVertexDistance_ = d; }
    void Clear() { points_.clear(); }
    struct Point {
        Vector3 position;
        float time;
    };
    const std::vector<Point>& points() const { return points_; }
    // The frame's step: records the position and drops expired points.
    void Tick_();

private:
    float time_ = 5.0f, startWidth_ = 1.0f, endWidth_ = 0.0f, minVertexDistance_ = 0.1f;
    bool autodestruct_ = false;
    bool hadPoints_ = false;
    std::vector<Point> points_;
};

}  // namespace engine
