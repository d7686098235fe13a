/*
 * Builds the level's look in one pass at Start: light and fog first, then a generated mesh for
 * each box collider whose object has no renderer and matches a rule. BoxMesh makes the geometry in
 * the collider's local space but measures textures in world units, and its sub-mesh order has to
 * agree with the material order Start assigns. The generated meshes are kept in meshes_ and
 * destroyed with the component. DemoBodyPart is separate and dresses its own object with a shared
 * primitive in Awake.
 */
#include "demo/DemoDressing.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "demo/DemoMeshes.h"

namespace game {

void DemoDressing::Rule::Reflect(Reflector& r) {
    r.Field("match", match);
    r.Field("material", material);
    r.Field("topMaterial", topMaterial);
    r.Field("topBand", topBand);
    r.Field("extendDown", extendDown);
    r.Field("triggers", triggers);
}

void DemoDressing::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rules", rules);
    r.Field("ambient", ambient);
    r.Field("fog", fog);
    r.Field("fogColor", fogColor);
    r.Field("fogStart", fogStart);
    r.Field("fogEnd", fogEnd);
}

Ref<Mesh> DemoDressing::BoxMesh(const Vector3& centre, const Vector3& size, const Vector3& worldScale, float band) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> body, top;
    // World extents are made positive so that a mirrored (negative) scale still gives texture
    // lengths and a band share above zero.
    const Vector3 world(std::fabs(size.x * worldScale.x), std::fabs(size.y * worldScale.y), std::fabs(size.z * worldScale.z));
    // Each face: corners clockwise seen from outside (as the engine's cube), texture
    // coordinates in world units along the face's right and up.
    const auto face = [&](Vector3 normal, float fromUp, float toUp, std::vector<int>& into, bool bandCoordinates) {
        // Horizontal faces need another up axis: the cross product of their normal with
        // Vector3::up would be zero and the face would collapse. For the back face, normal
        // (0,0,-1) and up (0,1,0) give right (1,0,0).
        const Vector3 up = (normal == Vector3::up || normal == Vector3::down) ? Vector3::forward : Vector3::up;
        const Vector3 right = Vector3::Cross(normal, up);
        const auto extent = [&](const Vector3& axis) { return std::fabs(Vector3::Dot(axis, size)); };
        const auto worldExtent = [&](const Vector3& axis) { return std::fabs(Vector3::Dot(axis, world)); };
        const Vector3 c = centre + Vector3(normal.x * size.x, normal.y * size.y, normal.z * size.z) * 0.5f;
        const float w = extent(right), h = extent(up), ww = worldExtent(right), wh = worldExtent(up);
        const int base = int(vertices.size());
        const float ups[2] = {fromUp, toUp};
        for (int k = 0; k < 4; ++k) {
            const float sx = (k == 2 || k == 3) ? 0.5f : -0.5f;
            const float t = (k == 1 || k == 2) ? ups[1] : ups[0];  // 0 bottom .. 1 top of the face
            vertices.push_back(c + right * (sx * w) + up * ((t - 0.5f) * h));
            normals.push_back(normal);
            // In a band v runs from 0 to 1 over the band's own height, so its texture fits once
            // whatever topBand is. Elsewhere v is the world height above the face's bottom, so a
            // shortened body face keeps the same tiling.
            const float v = bandCoordinates ? (toUp > fromUp ? (t - fromUp) / (toUp - fromUp) : 0.0f) : t * wh;
            uv.push_back({(sx + 0.5f) * ww, v});
        }
        into.insert(into.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // The band as a share of the box's world height: 0.3 on a box 2 units high gives 0.15, so the
    // front's body part covers 0 to 0.85 and the band 0.85 to 1. A band taller than the box is
    // clamped to the whole face.
    const float bandShare = band > 0.0f && world.y > 0.0f ? Mathf::Clamp01(band / world.y) : 0.0f;
    for (const Vector3& n : {Vector3::forward, Vector3::down, Vector3::right, Vector3::left}) face(n, 0, 1, body, false);
    face(Vector3::up, 0, 1, bandShare > 0.0f ? top : body, false);
    if (bandShare > 0.0f) {
        face(Vector3::back, 0, 1.0f - bandShare, body, false);
        face(Vector3::back, 1.0f - bandShare, 1, top, true);
    } else {
        face(Vector3::back, 0, 1, body, false);
    }
    Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_name("Dressing");
    mesh->set_vertices(std::move(vertices));
    mesh->set_normals(std::move(normals));
    mesh->set_uv(std::move(uv));
    if (top.empty()) {
        mesh->set_triangles(std::move(body));
    } else {
        // Sub-mesh 0 is the body and 1 the top, the order in which Start passes material and
        // topMaterial; swapping one side alone would swap the looks.
        mesh->set_subMeshCount(2);
        mesh->SetTriangles(std::move(body), 0);
        mesh->SetTriangles(std::move(top), 1);
    }
    mesh->RecalculateBounds();
    return mesh;
}

void DemoDressing::Start() {
    // Set before the scene check, so light and fog apply even when there is no scene to dress.
    RenderSettings::set_ambientLight(ambient);
    RenderSettings::set_fog(fog);
    RenderSettings::set_fogColor(fogColor);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogStartDistance(fogStart);
    RenderSettings::set_fogEndDistance(fogEnd);
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    std::vector<Ref<BoxCollider>> boxes;
    for (GameObject* root : scene->GetRootGameObjects()) {
        root->GetComponentsInChildren(true, boxes);
        for (const Ref<BoxCollider>& box : boxes) {
            const Ref<GameObject> go = box->gameObject();
            if (go->GetComponent<Renderer>()) continue;
            // The first matching rule wins, so specific texts must stand before general ones. A
            // matching rule without a material also ends the search and leaves the box undressed,
            // even if a later rule would fit.
            const Rule* rule = nullptr;
            for (const Rule& r : rules)
                if (r.triggers == box->isTrigger() && go->name().find(r.match) != std::string::npos) {
                    rule = &r;
                    break;
                }
            if (!rule || !rule->material) continue;
            const Vector3 scale = go->transform()->lossyScale();
            Vector3 centre = box->center(), size = box->size();
            if (rule->extendDown > 0.0f && scale.y != 0.0f) {
                // Converted to local units, as the mesh is scaled with its object: extendDown 3 at
                // scale 2 adds 1.5 to the height and lowers the centre by 0.75, so the top edge
                // stays where the collider has it.
                const float down = rule->extendDown / std::fabs(scale.y);
                size.y += down;
                centre.y -= down * 0.5f;
            }
            Ref<Mesh> mesh = BoxMesh(centre, size, scale, rule->topMaterial ? rule->topBand : 0.0f);
            meshes_.push_back(mesh);
            const Ref<Renderer> renderer = GiveDemoMesh(go, mesh);
            if (rule->topMaterial) renderer->set_sharedMaterials({rule->material, rule->topMaterial});
            else renderer->set_sharedMaterial(rule->material);
        }
    }
}

void DemoDressing::OnDestroy() {
    for (const Ref<Mesh>& m : meshes_)
        if (m) Object::Destroy(m);
    meshes_.clear();
}

void DemoBodyPart::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shape", shape);
    r.Field("material", material);
}

void DemoBodyPart::Awake() {
    const Ref<Renderer> renderer = GiveDemoMesh(gameObject(), Mesh::GetPrimitiveMesh(PrimitiveType(shape)));
    if (material) renderer->set_sharedMaterial(material);
}

}  // namespace game
