#pragma once
// Shell layers: a stack of copies of an object's mesh (static or skinned), copy a pushed
// (a + 1) / N of the thickness out along the normals, its vertex red the same share, drawn in
// queue 3010 + a so that outer layers draw after inner ones. Built once at start; the device's
// quality may lower the number of copies before that (QualityLevelMeshLimit). With the registry
// the layers are registered by name, parked under the level's container when the builder goes,
// and taken up again by the next builder of the same names.
//
// SetRenderQueue gives its renderer's own material a queue at start; SharedMaterialQueueSetter
// sets the queues of the shared materials themselves (every renderer sharing them follows).
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/InitOnceBehaviour.h"
#include "game/core/Prelude.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class SetRenderQueue : public MonoBehaviour {
    ENGINE_COMPONENT(SetRenderQueue, MonoBehaviour)
public:
    SetRenderQueue() = default;
    void Reflect(Reflector& r) override;

    int Queue = 3010;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Material> instance_;
};

class SharedMaterialQueueSetter : public MonoBehaviour {
    ENGINE_COMPONENT(SharedMaterialQueueSetter, MonoBehaviour)
public:
    SharedMaterialQueueSetter() = default;
    void Reflect(Reflector& r) override;

    int Queue = 1;
    std::vector<int> Queues;

protected:
    void Start() override;
};

class MeshEffectBuilder : public InitOnceBehaviour {
    ENGINE_COMPONENT(MeshEffectBuilder, InitOnceBehaviour)
public:
    static constexpr const char* kDefaultNamePrefix = "Shell";
    static constexpr const char* kNameSeparator = "_";

    MeshEffectBuilder() = default;
    void Reflect(Reflector& r) override;

    // Caps the number of copies; only before the build takes it effect.
    void LowerCopyCount(int limit);
    // The name of layer s (counted from 1): the mesh's, the object's and the registry key.
    std::string LayerName(int s) const;

    bool DrawGizmo = false;
    bool Skinned = false;
    bool UseLightProbes = false;
    Ref<Material> LayerMaterial;
    int CopyCount = 12;
    float Thickness = 1.0f;
    int UvCount = 0, Uv2Count = 0, Uv2CountAgain = 0;
    int LayerNumber = 0;
    std::string NamePrefix = kDefaultNamePrefix;
    bool UseRegistry = false;
    Ref<Mesh> SourceMesh;
    Ref<MeshFilter> SourceFilter;
    Ref<MeshRenderer> SourceRenderer;
    Ref<SkinnedMeshRenderer> SourceSkinnedRenderer;
    std::vector<Ref<GameObject>> Layers;

protected:
    void Initialise() override;
    void OnDestroy() override;

private:
    static Ref<Mesh> LayerMesh(const Ref<GameObject>& layer);
    bool TakeRegisteredLayers();
    void BuildLayer(int a);
};

}  // namespace game
