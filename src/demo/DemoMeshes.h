#pragma once
// Content files carry no meshes or materials: the demo's visible pieces make their own.
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"

namespace game {

// Puts `mesh` in the object's mesh filter (added when missing) and answers its renderer (a new
// MeshRenderer when it has none).
inline Ref<Renderer> GiveDemoMesh(const Ref<GameObject>& go, const Ref<Mesh>& mesh) {
    Ref<MeshFilter> filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    filter->set_sharedMesh(mesh);
    Ref<Renderer> renderer = go->GetComponent<Renderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    return renderer;
}

// Destroys the mesh and material a demo piece made for itself (those still alive).
inline void DestroyDemoAssets(const Ref<Mesh>& mesh, const Ref<Material>& material) {
    if (mesh) Object::Destroy(mesh);
    if (material) Object::Destroy(material);
}

}  // namespace game
