/*
 * Maps a texture coordinate to a numbered grid cell and reports a collider that cannot supply one.
 */
#include "game/fx/effects/SurfaceTypeMap.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/SetupFault.h"

namespace game {

void SurfaceTypeMap::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("UseFixedType", UseFixedType);
    r.Field("FixedType", FixedType);
}

void SurfaceTypeMap::Start() {
    const Ref<Collider> collider = GetComponent<Collider>();
    // A fixed type never reads the coordinate, so there any collider will do.
    if (!collider) SetupFault::Report(*this, "a surface type map without a collider");
    else if (!UseFixedType && !collider.As<MeshCollider>())
        SetupFault::Report(*this, "surface types by texture coordinate need a mesh collider");
}

int SurfaceTypeMap::UvToCell(float u, float v) {
    // Just inside 1: the far edges belong to the last column and row.
    const float cu = Mathf::Clamp(u, 0.0f, 0.999f);
    const float cv = Mathf::Clamp(v, 0.0f, 0.999f);
    // The casts round down: (0.6, 0.3) gives column 2 and row 1, so cell 6. A coordinate of 1
    // becomes 0.999 / 0.25 = 3.996, so column 3 and not 4.
    const int column = static_cast<int>(cu / kCellSize);
    const int row = static_cast<int>(cv / kCellSize);
    return column + 4 * row;
}

}  // namespace game
