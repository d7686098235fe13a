/*
 * Lays out a grid of vertices row by row and joins each cell's four corners with two triangles.
 * The mesh is destroyed with the component, but the material is left alone, as it was assigned and
 * not made here.
 */
#include "demo/DemoRippleSheet.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Renderer.h"
#include "demo/DemoMeshes.h"

namespace game {

void DemoRippleSheet::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("columns", columns);
    r.Field("rows", rows);
    r.Field("size", size);
    r.Field("material", material);
}

void DemoRippleSheet::Awake() {
    // At least two each way, since the spacing divides by w - 1 and h - 1.
    const int w = std::max(columns, 2), h = std::max(rows, 2);
    std::vector<Vector3> vertices;
    vertices.reserve(size_t(w) * size_t(h));
    // Five columns over size.x 2 lie at -1, -0.5, 0, 0.5 and 1.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            vertices.emplace_back(size.x * (float(j) / float(w - 1) - 0.5f), size.y, size.z * (float(i) / float(h - 1) - 0.5f));
    std::vector<int> triangles;
    for (int i = 0; i + 1 < h; ++i)
        for (int j = 0; j + 1 < w; ++j) {
            // With w 4, the cell at row 1, column 2 has corners 6, 7, 10 and 11.
            const int a = i * w + j, b = a + 1, c = a + w, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh_ = Object::CreateObject<Mesh>();
    mesh_->set_name("Ripple Sheet");
    mesh_->set_vertices(std::move(vertices));
    mesh_->set_triangles(std::move(triangles));
    mesh_->RecalculateBounds();
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), mesh_);
    if (material) renderer->set_sharedMaterial(material);
}

void DemoRippleSheet::OnDestroy() { DestroyDemoAssets(mesh_, Ref<Material>()); }

}  // namespace game
