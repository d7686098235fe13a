#include "engine/render/Mesh.h"

#include <string>

#include "engine/object/Debug.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

void Mesh::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("vertices", vertices_);
    r.Field("triangles", triangles_);
    r.Field("uv", uv_);
    r.Field("normals", normals_);
}

void Mesh::set_vertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}

void Mesh::set_triangles(std::vector<int> t) {
    if (t.size() % 3 != 0) {
        Debug::LogError("Mesh.triangles: the index count " + std::to_string(t.size()) + " is not a multiple of 3");
        return;
    }
    for (int i : t)
        if (i < 0 || i >= int(vertices_.size())) {
            Debug::LogError("Mesh.triangles: index " + std::to_string(i) + " is out of bounds (" +
                            std::to_string(vertices_.size()) + " vertices)");
            return;
        }
    triangles_ = std::move(t);
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    normals_.clear();
    bounds_ = Bounds();
    ++version_;
}

}  // namespace engine
