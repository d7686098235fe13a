/*
 * Makes a quad and a material on waking and keeps both references so that they can be destroyed
 * later. The fields color and transparent are read in Awake alone, so they must be set before it
 * runs.
 */
#include "demo/DemoScreenBar.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "demo/DemoMeshes.h"

namespace game {

void DemoScreenBar::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("color", color);
    r.Field("transparent", transparent);
}

void DemoScreenBar::Awake() {
    mesh_ = Object::CreateObject<Mesh>();
    mesh_->set_name("Screen Bar");
    // Clockwise from the pivot; one unit each way, so the object's scale is the bar's width and
    // height.
    mesh_->set_vertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, -1, 0), Vector3(0, -1, 0)});
    mesh_->set_triangles({0, 1, 2, 0, 2, 3});
    mesh_->RecalculateBounds();
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), mesh_);
    material_ = Object::CreateObject<Material>(Shader::Find(transparent ? kTransparentShaderName : kShaderName));
    material_->set_color(color);
    renderer->set_sharedMaterial(material_);
}

void DemoScreenBar::OnDestroy() { DestroyDemoAssets(mesh_, material_); }

}  // namespace game
