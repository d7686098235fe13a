/*
 * Builds a stack of enlarged copies of a mesh, each pushed out along the normals, as child objects
 * drawn in sequence. Initialise either takes finished layers back from the registry by name or
 * builds new ones with BuildLayer, then sets light probes and the engine layer on the whole stack.
 * OnDestroy closes the circle: with a registry in use it parks the layers in the level's
 * container, where the next builder with the same names finds them. The two queue components set
 * material draw order, and every built layer carries a SetRenderQueue.
 */
#include "game/fx/morph/MeshEffectBuilder.h"

#include <algorithm>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/SetupFault.h"
#include "game/core/Singleton.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/core/DebugLog.h"
#include "game/level/paths/NamedObjectRegistry.h"

namespace game {

namespace {
// Can be null. Initialise and BuildLayer test for that; TakeRegisteredLayers relies on the test in
// Initialise.
NamedObjectRegistry* Registry() { return GameRoot::Find<NamedObjectRegistry>(); }
}  // namespace

// ---- render queues --------------------------------------------------------------------------

void SetRenderQueue::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Queue", Queue);
}

void SetRenderQueue::Start() {
    // Works on the renderer's own material, so other objects keep their queue.
    // SharedMaterialQueueSetter changes the shared material and with it every renderer that uses
    // it.
    instance_ = GetComponent<Renderer>()->material();
    instance_->set_renderQueue(Queue);
}

void SetRenderQueue::OnDestroy() {
    // The renderer's own copy goes with the object (not when only this component goes).
    if (instance_ && gameObject()->IsDestroyPending()) Object::Destroy(instance_);
}

void SharedMaterialQueueSetter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Queue", Queue);
    r.Field("Queues", Queues);
}

void SharedMaterialQueueSetter::Start() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    // An empty Queues list turns the whole component off, the single Queue included.
    if (!renderer || !renderer->sharedMaterial() || Queues.empty()) return;
    renderer->sharedMaterial()->set_renderQueue(Queue);
    const std::vector<Ref<Material>> materials = renderer->sharedMaterials();
    // Matches by index up to the shorter list. These entries are written after Queue, so they win
    // where both reach the same material.
    for (size_t i = 0; i < Queues.size() && i < materials.size(); ++i)
        if (materials[i]) materials[i]->set_renderQueue(Queues[i]);
}

// ---- the shell builder ----------------------------------------------------------------------

void MeshEffectBuilder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("DrawGizmo", DrawGizmo);
    r.Field("Skinned", Skinned);
    r.Field("UseLightProbes", UseLightProbes);
    r.Field("LayerMaterial", LayerMaterial);
    r.Field("CopyCount", CopyCount);
    r.Field("Thickness", Thickness);
    r.Field("UvCount", UvCount);
    r.Field("Uv2Count", Uv2Count);
    r.Field("Uv2CountAgain", Uv2CountAgain);
    r.Field("LayerNumber", LayerNumber);
    r.Field("NamePrefix", NamePrefix);
    r.Field("UseRegistry", UseRegistry);
    r.Field("SourceMesh", SourceMesh);
    r.Field("SourceFilter", SourceFilter);
    r.Field("SourceRenderer", SourceRenderer);
    r.Field("SourceSkinnedRenderer", SourceSkinnedRenderer);
    // A copy of a built object takes its layers along: its own build replaces them.
    r.Field("Layers", Layers);
}

// Can only reduce the count: from 10, a limit of 6 gives 6 and a limit of 12 leaves 10. Layers
// already built stay, so it has to run before Initialise to matter.
void MeshEffectBuilder::LowerCopyCount(int limit) {
    if (limit < CopyCount) CopyCount = limit;
}

// The name doubles as the registry key, so building and reuse must number the layers alike, from
// 1.
std::string MeshEffectBuilder::LayerName(int s) const { return NamePrefix + kNameSeparator + std::to_string(s); }

// Succeeds only with the full set. If layer 3 of 3 is missing, layers 1 and 2 are already in
// Layers when it returns false; Initialise then destroys them and builds all three anew.
bool MeshEffectBuilder::TakeRegisteredLayers() {
    NamedObjectRegistry* registry = Registry();
    Layers.clear();
    for (int s = 1; s <= CopyCount; ++s) {
        const Ref<GameObject> layer = registry->Find(LayerName(s)).As<GameObject>();
        if (!layer) return false;
        // Reuse rebinds skinned layers to this builder's bones: a static source has none to give.
        const Ref<SkinnedMeshRenderer> own = GetComponent<SkinnedMeshRenderer>();
        const Ref<SkinnedMeshRenderer> skin = layer->GetComponent<SkinnedMeshRenderer>();
        skin->set_bones(own->bones());
        skin->set_rootBone(own->rootBone());
        // Undoes the parking done in OnDestroy, which moved the layer to the container and
        // switched it off.
        layer->transform()->SetParent(transform());
        layer->SetActive(true);
        skin->set_enabled(true);
        Layers.push_back(layer);
    }
    return true;
}

void MeshEffectBuilder::Initialise() {
    // The order of the tests matters: the registry is known to exist before TakeRegisteredLayers
    // uses it.
    const bool reused = UseRegistry && Registry() != nullptr && TakeRegisteredLayers();
    if (!reused) {
        std::vector<Ref<GameObject>> old;
        // Emptied before building because BuildLayer appends. The old list holds layers copied
        // along with the object or left by an incomplete reuse.
        old.swap(Layers);
        for (const Ref<GameObject>& layer : old)
            if (layer) Object::DestroyImmediate(layer);
        for (int a = 0; a < CopyCount; ++a) BuildLayer(a);
    }
    if (!Layers.empty() && UseLightProbes) {
        for (const Ref<GameObject>& layer : Layers) {
            Ref<Renderer> renderer;
            if (Skinned) renderer = layer->GetComponent<SkinnedMeshRenderer>();
            else renderer = layer->GetComponent<MeshRenderer>();
            if (!renderer) return;  // the build stops here, layers keep their engine layer
            renderer->set_useLightProbes(true);
        }
    }
    // Runs after the build, so LayerNumber replaces the special layer that BuildLayer may have
    // set.
    for (const Ref<GameObject>& layer : Layers)
        if (layer) layer->set_layer(LayerNumber);
}

void MeshEffectBuilder::BuildLayer(int a) {
    // Counted from 1 so that no layer lies exactly on the source surface and the last one reaches
    // the full Thickness.
    const int s = a + 1;
    Ref<Mesh> source;
    if (Skinned) {
        // A source that is already assigned is preferred; otherwise the one found on this object
        // is kept for the following layers.
        if (!SourceSkinnedRenderer) SourceSkinnedRenderer = GetComponent<SkinnedMeshRenderer>();
        if (!SourceSkinnedRenderer) {
            SetupFault::Report(*this, "MeshEffectBuilder: no skinned mesh renderer");
            return;
        }
        source = SourceSkinnedRenderer->sharedMesh();
    } else {
        if (!SourceRenderer) SourceRenderer = GetComponent<MeshRenderer>();
        if (!SourceFilter) SourceFilter = GetComponent<MeshFilter>();
        if (!SourceFilter) {
            SetupFault::Report(*this, "MeshEffectBuilder: no mesh filter");
            return;
        }
        SourceMesh = SourceFilter->sharedMesh();
        source = SourceMesh;
    }
    std::vector<Vector3> positions = source->vertices();
    const std::vector<Vector3>& normals = source->normals();
    // Outputs, not settings: whatever was stored in these counts is overwritten from the source
    // mesh.
    UvCount = int(source->uv().size());
    Uv2Count = Uv2CountAgain = int(source->uv2().size());
    const float share = float(s) / float(CopyCount);
    // Red carries the layer's share of the full height.
    std::vector<Color> colours(positions.size(), Color(share, 0.0f, 0.0f, 1.0f));
    // With CopyCount 4 and Thickness 0.2, layer 1 has share 0.25 and moves out by 0.05, and layer
    // 4 has share 1 and moves by 0.2. Initialise's loop makes no call when CopyCount is 0, so the
    // division holds.
    const float push = float(s) * Thickness / float(CopyCount);
    // Vertices beyond the end of the normals stay in place, so a mesh without normals yields
    // layers with no offset.
    for (size_t i = 0; i < positions.size() && i < normals.size(); ++i) positions[i] = positions[i] + normals[i] * push;

    const std::string name = LayerName(s);
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->MarkDynamic();
    mesh->set_vertices(std::move(positions));
    mesh->set_normals(normals);
    mesh->set_triangles(source->triangles());
    mesh->set_tangents(source->tangents());
    mesh->set_colors(std::move(colours));
    mesh->set_uv(source->uv());
    mesh->set_uv2(source->uv2());
    if (Skinned) {
        // Bone weights refer to bones by index, so they fit only together with the source's bone
        // list in its own order, which the renderer is given below.
        mesh->set_bindposes(source->bindposes());
        mesh->set_boneWeights(source->boneWeights());
    }
    mesh->set_name(name);
    if (Skinned) {
        // The vertices have moved, so the extent is measured again. The normals copied above are
        // replaced by recomputed ones; static layers keep the source's.
        mesh->RecalculateBounds();
        mesh->RecalculateNormals();
    }

    const Ref<GameObject> layer = GameObject::Create(name);
    layer->transform()->SetParent(transform());
    layer->transform()->set_position(Vector3::zero);
    // Puts the layer on the builder's origin, as its offset is already in the vertices.
    layer->transform()->set_localPosition(Vector3::zero);
    layer->transform()->set_localScale(Vector3::one);
    if (Skinned) {
        const Ref<SkinnedMeshRenderer> skin = layer->AddComponent<SkinnedMeshRenderer>();
        skin->set_sharedMaterial(LayerMaterial);
        skin->set_bones(SourceSkinnedRenderer->bones());
        skin->set_rootBone(SourceSkinnedRenderer->rootBone());
        skin->set_sharedMesh(mesh);
    } else {
        const int special = PlatformTraits::GetSpecialLayer();
        // A negative number means there is no special layer, and the object keeps its own.
        if (special >= 0) layer->set_layer(special);
        layer->AddComponent<MeshRenderer>()->set_sharedMaterial(LayerMaterial);
        layer->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    }
    // Adds to the component's default, so the first layer keeps it and each further one is drawn
    // one step later. Setting it after AddComponent is in time because the queue is read in Start.
    layer->AddComponent<SetRenderQueue>()->Queue += a;
    Layers.push_back(layer);
    if (UseRegistry)
        if (NamedObjectRegistry* registry = Registry()) registry->Register(name, layer);
}

// Covers both kinds of layer, the static one through its filter and the skinned one through its
// renderer. Empty when the layer has neither, which OnDestroy checks before destroying.
Ref<Mesh> MeshEffectBuilder::LayerMesh(const Ref<GameObject>& layer) {
    if (const Ref<MeshFilter> filter = layer->GetComponent<MeshFilter>()) return filter->sharedMesh();
    if (const Ref<SkinnedMeshRenderer> skin = layer->GetComponent<SkinnedMeshRenderer>()) return skin->sharedMesh();
    return {};
}

void MeshEffectBuilder::OnDestroy() {
    GameManager* game = Singleton<GameManager>::get_ExistingInstance();
    const Ref<GameObject> container = game ? game->get_ContainerA() : Ref<GameObject>();
    std::vector<Ref<GameObject>> layers;
    // Taken out of the member first, so the loop works on a list that nothing else can change
    // while objects are being destroyed.
    layers.swap(Layers);
    for (const Ref<GameObject>& layer : layers) {
        if (!layer) continue;
        // Caught for each layer separately, so one failure does not keep the rest from being
        // released.
        try {
            // Fetched before anything is destroyed, because it is reached through the layer's
            // components.
            const Ref<Mesh> mesh = LayerMesh(layer);
            if (layer->IsDestroyPending()) {
                // Dying with the builder's object: the mesh made for it goes too.
                if (mesh) Object::Destroy(mesh);
            } else if (!container) {
                // Without the level's container the layers stay where they are.
            } else if (!UseRegistry) {
                // The mesh was created separately in BuildLayer and does not go with the object,
                // so both are destroyed.
                Object::Destroy(layer);
                if (mesh) Object::Destroy(mesh);
            } else {
                // Parked for the next builder of the same names.
                layer->transform()->SetParent(container->transform());
                // Hidden until TakeRegisteredLayers switches it on again. The mesh is kept, since
                // the next builder reuses it as it is.
                layer->SetActive(false);
            }
        } catch (const std::exception& e) {
            DebugLog::Log(std::string("MeshEffectBuilder: a layer could not be released: ") + e.what());
        }
    }
}

}  // namespace game
