#include "game/level/DemoWaterSurface.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace game {

void DemoWaterSurface::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
}

void DemoWaterSurface::Awake() {
    const Ref<GameObject> go = gameObject();
    Ref<MeshFilter> filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_name("Water Surface");
    mesh->set_bounds(Bounds(Vector3::zero, size));
    filter->set_sharedMesh(mesh);
    Ref<Renderer> renderer = go->GetComponent<Renderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    if (!renderer->sharedMaterial()) renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find(kShaderName)));
}

}  // namespace game
