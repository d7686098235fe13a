// Data assets: the input is settings/Fuzz.asset.json, loaded as a cone's settings are; a
// settings asset that loads builds its cone (within a size a run can afford), whose mesh has
// the vertices and indices its segments promise, or is refused whole.
#include <cstdint>
#include <string>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "game/fx/water/TangentMeshCombiner.h"
#include "support/FuzzSupport.h"

using engine::Ref;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("settings/Fuzz.asset.json", fuzz::Bytes(data, size));
    fuzz::Session session;
    Ref<game::ConeMeshSettings> settings;
    try {
        settings = engine::Assets::Load("settings/Fuzz", &game::ConeMeshSettings::StaticType()).As<game::ConeMeshSettings>();
    } catch (const engine::FormatException&) {
        return 0;  // a broken file is a clear error and gives no asset
    }
    if (!settings) return 0;
    const long long around = settings->segmentsAround < 1 ? 1 : settings->segmentsAround;
    const long long along = settings->segmentsAlong < 1 ? 1 : settings->segmentsAlong;
    const Ref<engine::GameObject> go = engine::GameObject::Create("Cone");
    const Ref<engine::MeshFilter> filter = go->AddComponent<engine::MeshFilter>();
    const Ref<game::TangentMeshCombiner> cone = go->AddComponent<game::TangentMeshCombiner>();
    cone->settings = settings;
    if (around * along > 4096 && around <= game::ConeMeshSettings::kMaxSegments &&
        along <= game::ConeMeshSettings::kMaxSegments)
        return 0;  // a fine cone, but too slow to build on every input
    try {
        cone->Build();
    } catch (const engine::ArgumentException&) {
        fuzz::Check(around > game::ConeMeshSettings::kMaxSegments || along > game::ConeMeshSettings::kMaxSegments,
                    "only too many segments are refused");
        fuzz::Check(!filter->sharedMesh(), "a refused cone leaves the mesh filter alone");
        return 0;
    }
    const Ref<engine::Mesh> mesh = filter->sharedMesh();
    fuzz::Check(mesh && mesh->vertexCount() == 2 * (around + 1) * (along + 1), "two shells of (n + 1) x (m + 1) vertices");
    fuzz::Check(mesh->triangles().size() == size_t(12 * around * along), "two shells of n x m quads");
    session.Step(2);
    return 0;
}
