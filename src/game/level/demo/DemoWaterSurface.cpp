/*
 * Gives the object a mesh with bounds of the chosen size, adds a material where the renderer has
 * none, and destroys both with the component.
 */
#include "game/level/demo/DemoWaterSurface.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/level/demo/DemoMeshes.h"

namespace game {

void DemoWaterSurface::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
}

void DemoWaterSurface::Awake() {
    mesh_ = Object::CreateObject<Mesh>();
    mesh_->set_name("Water Surface");
    mesh_->set_bounds(Bounds(Vector3::zero, size));
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), mesh_);
    // material_ stays empty when the renderer already has one, so a material from elsewhere is not
    // destroyed here.
    if (!renderer->sharedMaterial()) {
        material_ = Object::CreateObject<Material>(Shader::Find(kShaderName));
        renderer->set_sharedMaterial(material_);
    }
}

void DemoWaterSurface::OnDestroy() { DestroyDemoAssets(mesh_, material_); }

}  // namespace game
