#pragma once
// Tells the surface type of a point on the level geometry it sits on: one fixed type for the
// whole object, or the type of the cell of a 4 x 4 grid over texture space that holds the
// point's texture coordinate. Type 3 is water: the water volumes of floating things count only
// colliders whose object says so.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class SurfaceTypeMap : public MonoBehaviour {
    ENGINE_COMPONENT(SurfaceTypeMap, MonoBehaviour)
public:
    static constexpr int kWaterSurfaceType = 3;
    // The grid's cell size in texture space, shared by every map.
    static constexpr float kCellSize = 0.25f;

    SurfaceTypeMap() = default;
    void Reflect(Reflector& r) override;

    int GetSurfaceType(const Vector2& uv) const { return UseFixedType ? FixedType : UvToCell(uv.x, uv.y); }
    // The cell 0 .. 15 holding (u, v), clamped into texture space; column + 4 x row.
    static int UvToCell(float u, float v);

    bool UseFixedType = true;
    int FixedType = 0;

protected:
    // Set-up check, diagnostics only: a map needs a collider to be hit, and a mesh collider to
    // read texture coordinates from.
    void Start() override;
};

}  // namespace game
