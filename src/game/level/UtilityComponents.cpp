#include "game/level/UtilityComponents.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/state/ZoneManager.h"

namespace game {

void DeveloperOnlyObject::Start() {
    if (!FeatureQuery::IsSwitchOn()) Object::Destroy(gameObject());
}

void NonDeveloperObject::Start() {
    if (FeatureQuery::IsSwitchOn()) Object::Destroy(gameObject());
}

void TimedSelfDestruct::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Lifetime", Lifetime);
}

void TimedSelfDestruct::Start() { timer_.Start(); }

void TimedSelfDestruct::Update() {
    if (timer_.HasElapsed(Lifetime)) Object::Destroy(gameObject());
}

void DefaultLevelOnly::Check() {
    const ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return;
    if (!zones->IsOnDefaultLevel()) gameObject()->SetActive(false);
    set_enabled(false);
}

void PlatformFloatValue::Reflect(Reflector& r) {
    r.Field("platform", platform);
    r.Field("value", value);
}

void PlatformMaterialFloat::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ShaderFilter", ShaderFilter);
    r.Field("PropertyName", PropertyName);
    r.Field("Values", Values);
}

void PlatformMaterialFloat::Start() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const int running = static_cast<int>(Application::platform());
    for (const Ref<Material>& material : renderer->materials()) {
        if (!material) continue;
        if (ShaderFilter && material->shader() != ShaderFilter) continue;
        for (const PlatformFloatValue& entry : Values) {
            if (entry.platform != running) continue;
            material->SetFloat(PropertyName, entry.value);
            break;
        }
    }
}

const Color MeshColliderVisualizer::kTriangleColours[4] = {
    Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.75f, 0.0f, 0.0f, 1.0f), Color(0.5f, 0.0f, 0.0f, 1.0f),
    Color(0.25f, 0.0f, 0.0f, 1.0f)};

void MeshColliderVisualizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("HeightOffset", HeightOffset);
}

void MeshColliderVisualizer::Start() {
    const Ref<MeshCollider> collider = GetComponent<MeshCollider>();
    if (!collider) return;
    const Ref<Mesh> source = collider->sharedMesh();
    if (!source) return;
    const std::vector<Vector3>& sourceVertices = source->vertices();
    if (sourceVertices.size() < 2) return;

    // A mesh without sub-meshes has no triangles to show.
    std::vector<int> indices = source->subMeshCount() > 0 ? source->GetTriangles(0) : std::vector<int>();
    indices.resize(indices.size() - indices.size() % 3);
    for (int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= sourceVertices.size()) return;  // a broken mesh

    const Ref<GameObject> child = GameObject::Create(kChildName);
    child->transform()->set_position(transform()->position());
    child->transform()->set_rotation(transform()->rotation());
    child->transform()->SetParent(transform(), true);
    child->transform()->set_localScale(collider->transform()->localScale());
    view_ = child;
    const Ref<MeshFilter> filter = child->AddComponent<MeshFilter>();

    std::vector<Vector3> vertices(indices.size());
    std::vector<Color> colours(indices.size());
    std::vector<int> ownIndices(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        Vector3 v = sourceVertices[static_cast<std::size_t>(indices[i])];
        v.y += HeightOffset;
        vertices[i] = v;
        colours[i] = kTriangleColours[(i / 3) % 4];
        ownIndices[i] = static_cast<int>(i);
    }
    const Ref<Mesh> mesh = filter->mesh();
    mesh->set_vertices(std::move(vertices));
    mesh->set_colors(std::move(colours));
    mesh->SetTriangles(std::move(ownIndices), 0);
    mesh->RecalculateNormals();

    const Ref<MeshRenderer> renderer = child->AddComponent<MeshRenderer>();
    const Ref<Material> material = Object::CreateObject<Material>(Shader::Find(kShaderName));
    material->SetFloat(kShaderProperty, kShaderPropertyValue);
    renderer->set_sharedMaterial(material);
    renderer->set_shadowCastingMode(ShadowCastingMode::Off);
}

void MeshColliderVisualizer::OnDestroy() {
    if (!view_) return;
    if (const Ref<Renderer> renderer = view_->GetComponent<Renderer>())
        if (const Ref<Material> material = renderer->sharedMaterial()) Object::Destroy(material);
    Object::Destroy(view_);
    view_.reset();
}

void CullingOptions::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("TypeNames", TypeNames);
    r.Field("cullRenderers", cullRenderers);
}

void CullingOptions::Collect() {
    if (collected_) return;
    collected_ = true;
    resolved_.clear();
    const std::vector<Component*>& components = gameObject()->components_();
    for (const std::string& name : TypeNames) {
        for (const Component* c : components) {
            const TypeInfo& type = c->GetType();
            if (type.name != name && type.fullName != name) continue;
            if (std::find(resolved_.begin(), resolved_.end(), &type) == resolved_.end()) {
                resolved_.push_back(&type);
                break;
            }
        }
    }
}

bool CullingOptions::IsExcluded(const TypeInfo& type) {
    Collect();
    for (const TypeInfo* listed : resolved_)
        if (listed->IsA(type)) return true;
    return false;
}

std::vector<std::string> CullingOptions::GetComponentTypeNames(const Ref<GameObject>& go) {
    std::vector<std::string> names;
    for (const Component* c : go->components_()) names.push_back(c->GetType().fullName);
    return names;
}

void CenterScreenLabel::OnGUI() {
    const int x = Screen::width() / 2 - 100;
    GUI::TextArea(Rect(static_cast<float>(x), 50.0f, 200.0f, 30.0f), kText, -1, Skin.textArea);
}

}  // namespace game
