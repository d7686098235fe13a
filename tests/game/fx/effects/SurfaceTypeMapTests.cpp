// The surface type of a point on level geometry: the fixed type, and the 4 x 4 cells of texture
// space, clamped at both ends.
#include "game/fx/effects/SurfaceTypeMap.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

TEST(SurfaceTypeMapTest, TheCellOfATextureCoordinateCountsColumnsThenRows) {
    struct Case {
        float u, v;
        int cell;
    };
    for (const Case& k : {Case{0.3f, 0.6f, 9}, Case{1.0f, 1.0f, 15}, Case{-0.5f, -2.0f, 0}, Case{0.0f, 0.0f, 0},
                          Case{0.25f, 0.0f, 1}, Case{0.99f, 0.0f, 3}, Case{0.0f, 0.5f, 8}})
        EXPECT_EQ(SurfaceTypeMap::UvToCell(k.u, k.v), k.cell) << k.u << ", " << k.v;
}

class SurfaceTypeMapObjectTest : public testsupport::EngineTest {};

TEST_F(SurfaceTypeMapObjectTest, AFixedTypeHoldsEverywhereElseTheCellDecides) {
    const Ref<SurfaceTypeMap> map = GameObject::Create("Pond")->AddComponent<SurfaceTypeMap>();
    map->FixedType = SurfaceTypeMap::kWaterSurfaceType;
    EXPECT_EQ(map->GetSurfaceType(Vector2(0.9f, 0.9f)), 3);
    EXPECT_EQ(map->GetSurfaceType(Vector2(0.0f, 0.0f)), 3);
    map->UseFixedType = false;
    EXPECT_EQ(map->GetSurfaceType(Vector2(0.3f, 0.6f)), 9);
}
