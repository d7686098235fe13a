/*
 * Builds one mesh per growth stage from a small table of sizes and gives the list to the morpher.
 * All of them share one triangle list and one vertex order, so that vertices pair up between keys.
 * The component keeps the references and destroys the meshes itself.
 */
#include "demo/DemoPlantKeys.h"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.h"
#include "game/fx/morph/MeshKeyframeMorphers.h"

namespace game {

namespace {

struct PlantSize {
    float stemHeight, stemHalfWidth, leafLength, leafHeight;
};
constexpr PlantSize kSizes[DemoPlantKeys::kKeys] = {
    {0.10f, 0.04f, 0.05f, 0.05f},
    {0.70f, 0.05f, 0.22f, 0.40f},
    {1.10f, 0.06f, 0.45f, 0.60f},
};

}  // namespace

std::vector<Vector3> DemoPlantKeys::Shape(int key) {
    // An index out of range takes the nearest key: -1 gives the bud, 7 the grown plant.
    const PlantSize& s = kSizes[std::clamp(key, 0, kKeys - 1)];
    const float w = s.stemHalfWidth, h = s.stemHeight, l = s.leafLength, y = s.leafHeight;
    // Four vertices for each quad, in the order Awake's triangle list counts on.
    return {
        // the stem
        {-w, 0, 0}, {-w, h, 0}, {w, h, 0}, {w, 0, 0},
        // the left leaf, then the right one, rising from the stem
        {0, y, 0}, {-l * 0.5f, y + l * 0.45f, 0}, {-l, y + l * 0.35f, 0}, {-l * 0.5f, y, 0},
        {0, y, 0}, {l * 0.5f, y + l * 0.45f, 0}, {l, y + l * 0.35f, 0}, {l * 0.5f, y, 0},
    };
}

void DemoPlantKeys::Awake() {
    std::vector<int> triangles;
    // Quad 2 starts at vertex 8, giving the triangles 8, 9, 10 and 8, 10, 11.
    for (int quad = 0; quad < 3; ++quad)
        for (int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(quad * 4 + corner);
    for (int i = 0; i < kKeys; ++i) {
        const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
        mesh->set_name(gameObject()->name() + " key " + std::to_string(i));
        mesh->set_vertices(Shape(i));
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        keys_.push_back(mesh);
    }
    if (const Ref<MeshKeyframeMorpher> morpher = GetComponent<MeshKeyframeMorpher>()) morpher->Keys = keys_;
}

void DemoPlantKeys::OnDestroy() {
    for (const Ref<Mesh>& mesh : keys_)
        if (mesh) Object::Destroy(mesh);
    keys_.clear();
}

}  // namespace game
