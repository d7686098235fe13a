#pragma once
// Triangle mesh data: what renderers draw and mesh colliders collide with. Kept minimal until
// the render layer grows it (submeshes, tangents, colours, bone weights).
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Mesh : public Object {
    ENGINE_TYPE(Mesh, Object)
public:
    Mesh() = default;
    void Reflect(Reflector& r) override;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void set_vertices(std::vector<Vector3> v);
    const std::vector<int>& triangles() const { return triangles_; }
    // Indices out of range or a count that is not a multiple of 3 are refused with an error.
    void set_triangles(std::vector<int> t);
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> n) { normals_ = std::move(n); ++version_; }
    int vertexCount() const { return int(vertices_.size()); }

    Bounds bounds() const { return bounds_; }
    void set_bounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void Clear();

    // Grows on every change, so that users of the data (colliders) know when to rebuild.
    unsigned changeVersion_() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    Bounds bounds_;
    unsigned version_ = 0;
};

}  // namespace engine
