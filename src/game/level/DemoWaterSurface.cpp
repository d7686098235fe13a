#include "game/level/DemoWaterSurface.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/level/DemoMeshes.h"

namespace game {

void DemoWaterSurface::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
}

void DemoWaterSurface::Awake() {
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_name("Water Surface");
    mesh->set_bounds(Bounds(Vector3::zero, size));
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), mesh);
    if (!renderer->sharedMaterial()) renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find(kShaderName)));
}

}  // namespace game
