/*
 * Copies the sphere primitive and moves vertices without adding, removing or reordering them, so
 * shapes built here match vertex for vertex. The copy is destroyed with the component.
 */
#include "demo/DemoMorphShape.h"

#include "engine/render/Renderer.h"

namespace game {

void DemoMorphShape::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("half", half);
    r.Field("stretch", stretch);
    r.Field("shift", shift);
}

std::vector<Vector3> DemoMorphShape::Shape(const std::vector<Vector3>& sphere, int half, const Vector3& stretch,
                                           const Vector3& shift) {
    std::vector<Vector3> out = sphere;
    if (half == 0) return out;
    // Vertices within 0.05 of the middle stay put for either half. With half 1, stretch.y 2 and
    // shift.y 0.1, a vertex at y 0.3 goes to 0.7.
    for (Vector3& v : out)
        if ((half > 0 && v.y > 0.05f) || (half < 0 && v.y < -0.05f)) v = Vector3::Scale(v, stretch) + shift;
    return out;
}

void DemoMorphShape::Awake() {
    const Ref<Mesh> sphere = Mesh::GetPrimitiveMesh(PrimitiveType::Sphere);
    // Works on a copy, so the primitive's own mesh stays unaltered.
    mesh_ = Object::CreateObject<Mesh>(*sphere);
    mesh_->set_name(gameObject()->name());
    mesh_->set_vertices(Shape(sphere->vertices(), half, stretch, shift));
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
    if (const Ref<SkinnedMeshRenderer> skinned = GetComponent<SkinnedMeshRenderer>()) skinned->set_sharedMesh(mesh_);
    else if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) filter->set_sharedMesh(mesh_);
}

void DemoMorphShape::OnDestroy() {
    if (mesh_) Object::Destroy(mesh_);
}

}  // namespace game
