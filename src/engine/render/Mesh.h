#pragma once
// Mesh data: vertex streams, triangles per sub-mesh, skinning data and bounds, plus the
// primitive shapes (cube, sphere, capsule, cylinder, plane, quad). Meshes are engine
// objects: create them with Object::CreateObject<Mesh>().
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace engine {

struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    bool operator==(const BoneWeight&) const = default;
};

class Mesh;

// One part of a CombineMeshes call.
struct CombineInstance {
    Ref<Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh : public Object {
    ENGINE_TYPE(Mesh, Object)
public:
    Mesh() { set_name(""); }
    // A deep copy of another mesh's data (name included).
    explicit Mesh(const Mesh& source);
    void Reflect(Reflector& r) override;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void set_vertices(std::vector<Vector3> v);
    int vertexCount() const { return int(vertices_.size()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> v) { normals_ = std::move(v); ++version_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void set_tangents(std::vector<Vector4> v) { tangents_ = std::move(v); ++version_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> v) { uv_ = std::move(v); ++version_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void set_uv2(std::vector<Vector2> v) { uv2_ = std::move(v); ++version_; }
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> v) { colors_ = std::move(v); ++version_; }
    // The same colour stream as bytes.
    std::vector<Color32> colors32() const;
    void set_colors32(const std::vector<Color32>& v);

    // Every sub-mesh's triangles, concatenated.
    std::vector<int> triangles() const;
    // Replaces all sub-meshes with one. Indices outside the vertices are refused with an error.
    void set_triangles(std::vector<int> t);
    int subMeshCount() const { return int(subMeshes_.size()); }
    void set_subMeshCount(int n);
    // Throws IndexOutOfRangeException for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int submesh) const;
    void SetTriangles(std::vector<int> t, int submesh);
    std::vector<int> GetIndices(int submesh) const { return GetTriangles(submesh); }

    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void set_bindposes(std::vector<Matrix4x4> b) { bindposes_ = std::move(b); }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void set_boneWeights(std::vector<BoneWeight> w) { boneWeights_ = std::move(w); }

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(const Bounds& b) { bounds_ = b; }
    // The box around the vertices as they are (worked out again after any change of them),
    // whatever `bounds` was set to: what the side view trusts to leave out a mesh it cannot see.
    // False for a mesh without vertices or with a vertex that is not finite.
    bool VertexBounds_(Bounds& out) const;
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex (faces wind clockwise seen from the front).
    void RecalculateNormals();
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    bool isReadable() const { return true; }
    // Bumped by every change of the geometry, so that users (mesh colliders) know to rebuild.
    unsigned changeVersion_() const { return version_; }
    void Clear(bool keepVertexLayout = true);
    // Appends the instances' geometry; with mergeSubMeshes everything goes to one sub-mesh.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    // The engine's built-in shape meshes (shared, rebuilt if destroyed).
    static Ref<Mesh> GetPrimitiveMesh(PrimitiveType type);
    // A new mesh of the shape: cube and quad of side 1, sphere of radius 0.5, capsule and
    // cylinder of height 2 and radius 0.5 along y, plane of 10x10 facing up.
    static Ref<Mesh> CreatePrimitiveMesh(PrimitiveType type);

private:
    bool CheckIndices(const std::vector<int>& t) const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_, uv2_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<BoneWeight> boneWeights_;
    Bounds bounds_;
    bool dynamic_ = false;
    unsigned version_ = 0;
    // VertexBounds_'s box, for the vertices of that version (and that store).
    mutable Bounds vertexBounds_;
    mutable bool vertexBoundsKnown_ = false, vertexBoundsFinite_ = false;
    mutable unsigned vertexBoundsVersion_ = 0;
    mutable const Vector3* vertexBoundsStore_ = nullptr;
    mutable size_t vertexBoundsCount_ = 0;
};

// Called after GameObject::CreatePrimitive has built the mesh parts, so that the physics
// layer can add the matching collider.
std::function<void(const Ref<GameObject>&, PrimitiveType)>& PrimitiveColliderHook();

}  // namespace engine
