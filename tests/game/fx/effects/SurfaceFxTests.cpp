// Effects placed on surfaces: the surface type at a ray's hit picks the preset, the effect sits
// on the surface object aligned to its normal, and a collision's effect takes its map from the
// contacts; read off the picture.
#include "game/fx/effects/SurfaceFxSpawner.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/fx/effects/FxTestSupport.h"
#include "game/fx/effects/SurfaceTypeMap.h"

using namespace engine;
using namespace game;

namespace {

// Spawns effects on colliders through rays and collisions, then checks the resulting objects and
// the pixels they draw. The fixture makes an empty preset table and a spawner before each test,
// and a test fills the slots it needs. The map tests run the same path: a ray finds a hit, the map
// turns its texture coordinate into a slot number, and that slot's preset becomes the effect.
// Direct calls cover the placement rules, while the crate test leaves the collision to the physics
// steps. The table has to be assigned before a collision component wakes.
class SurfaceFxTest : public testsupport::FxPictureTest {
protected:
    void SetUp() override {
        FxPictureTest::SetUp();
        table = ScriptableObject::CreateInstance<NamedSlotTable>();
        spawner = GameObject::Create("Feet")->AddComponent<SurfaceFxSpawner>();
    }
    // A unit quad at the origin facing the camera, its type read from texture cells.
    Ref<GameObject> Tiles() {
        const Ref<GameObject> q = Quad("Tiles", MaterialOf("Unlit/Color", Color::red), {0, 0, 0}, 1);
        // The collider takes the quad's own mesh, so the texture coordinate at a hit is that of
        // the quad being drawn.
        q->AddComponent<MeshCollider>()->set_sharedMesh(q->GetComponent<MeshFilter>()->sharedMesh());
        q->AddComponent<SurfaceTypeMap>()->UseFixedType = false;
        return q;
    }
    Ref<NamedSlotTable> table;
    Ref<SurfaceFxSpawner> spawner;
};

}  // namespace

TEST_F(SurfaceFxTest, TheCellUnderTheHitPicksTheEffectWhichSitsOnTheSurfaceFacingAlongTheHint) {
    const Ref<GameObject> tiles = Tiles();
    // Half a unit off the surface along its normal: toward the camera.
    table->slots[9] = Preset(Sparks(true, 1.0f, 1.0f, 10.0f, {0, 0.5f, 0}));
    // (-0.2, 0.1) is texture coordinate (0.3, 0.6): cell 9.
    const Ref<FxInstance> fx = spawner->SpawnOnSurface(table, {-0.2f, 0.1f, -0.5f}, Vector3::forward, Vector3::up);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->transform()->parent() == tiles->transform()) << "it moves with the surface";
    // The ray starts half a unit in front of the quad and runs straight forward, so the hit keeps
    // x and y and has z = 0.
    EXPECT_TRUE(Vector3::Distance(fx->transform()->position(), {-0.2f, 0.1f, 0}) < 1e-4f);
    // The effect's up axis takes the surface normal, which is back for this quad, and its forward
    // axis takes the hint. The preset's offset along its own y therefore leads toward the camera.
    EXPECT_TRUE(Vector3::Distance(fx->transform()->up(), Vector3::back) < 1e-4f);
    EXPECT_TRUE(Vector3::Distance(fx->transform()->forward(), Vector3::up) < 1e-4f);
    Step(10);
    const Color32 shown = Probe(-0.2f, 0.1f);
    // The three channels add up to 3 * 255 = 765, so the pixel is pure white and no red shows
    // through.
    EXPECT_EQ(Brightness(shown), 765) << "white particles in front of the red tile";
    EXPECT_EQ(Probe(0.3f, -0.3f), Color32(255, 0, 0, 255));
}

TEST_F(SurfaceFxTest, NoHitNoMapOrNoPresetSpawnsNothing) {
    Tiles();
    for (int slot = 0; slot < NamedSlotTable::kSurfaceKinds; ++slot) table->slots[size_t(slot)] = Preset(Sparks(true, 1, 1));
    const Ref<GameObject> bare = GameObject::CreatePrimitive(PrimitiveType::Cube);
    bare->transform()->set_position({3, 0, 0});
    struct Case {
        const char* what;
        Vector3 origin;
    };
    // The second ray starts 2 units from the tile and ends short of it. The third starts at z =
    // -1, half a unit from the cube's face at -0.5. That distance gave a hit in the test above, so
    // here the lack of a map is what stops the spawn.
    for (const Case& k : {Case{"texture coordinate (0.95, 0.95): cell 15 names no type", {0.45f, 0.45f, -0.5f}},
                          Case{"nothing within reach", {0, 0, -2}}, Case{"a cube without a map", {3, 0, -1}}}) {
        EXPECT_FALSE(spawner->SpawnOnSurface(table, k.origin, Vector3::forward, Vector3::up)) << k.what;
    }
    // Ten frames give an unwanted effect time to emit before the picture is read.
    Step(10);
    EXPECT_EQ(Probe(3, 0).g, Probe(3, 0).r) << "no particles at the cube";
    EXPECT_EQ(Probe(0.45f, 0.45f), Color32(255, 0, 0, 255));
}

TEST_F(SurfaceFxTest, ACollisionReadsTheContactsMapAtTheTextureCoordinateTheRayHits) {
    // The contact is with a map far off; the ray onto the contact hits the tiles first.
    const Ref<GameObject> far = GameObject::CreatePrimitive(PrimitiveType::Cube);
    far->transform()->set_position({0, -40, 0});
    // With the fixed type off, the far map has to go by the texture coordinate, so the slot picked
    // shows which coordinate it was given.
    far->AddComponent<SurfaceTypeMap>()->UseFixedType = false;
    Tiles();
    table->slots[9] = Preset(Sparks(true, 1, 1));
    const Ref<GameObject> crate = GameObject::Create("Crate");
    // The crate stays inactive until its table is set, because the component checks for the table
    // when it wakes.
    crate->SetActive(false);
    const Ref<CollisionSurfaceFx> fx = crate->AddComponent<CollisionSurfaceFx>();
    fx->SurfaceTable = table;
    crate->SetActive(true);
    Collision hit;
    ContactPoint c;
    c.point = {-0.2f, 0.1f, 0};
    c.normal = Vector3::back;
    c.otherCollider = far->GetComponent<Collider>();
    hit.contacts = {c, c};
    // The two contacts average to (-0.2, 0.2), which is texture coordinate (0.3, 0.7): column 1,
    // row 2, so cell 1 + 4 * 2 = 9, the one slot filled.
    hit.contacts[1].point = {-0.2f, 0.3f, 0};
    const Ref<FxInstance> spawned = fx->SpawnForCollision(hit);
    ASSERT_TRUE(spawned);
    // The ray on the tiles supplies only the coordinate. The parent is the object of the contact's
    // collider, even though it lies 40 units away.
    EXPECT_TRUE(spawned->transform()->parent() == far->transform());
    EXPECT_TRUE(Vector3::Distance(spawned->transform()->position(), {-0.2f, 0.2f, 0}) < 1e-4f) << "the mean point";
    EXPECT_FALSE(fx->SpawnForCollision(Collision())) << "no contacts, no map";
}

TEST_F(SurfaceFxTest, ACrateLandingOnTheGroundRaisesTheGroundsEffectWhereItLands) {
    const Ref<GameObject> ground = GameObject::CreatePrimitive(PrimitiveType::Cube);
    ground->transform()->set_position({0, -3, 0});
    ground->transform()->set_localScale({8, 1, 2});
    // Both renderers are off, so the dust is the only thing that can brighten the picture.
    ground->GetComponent<Renderer>()->set_enabled(false);
    ground->AddComponent<SurfaceTypeMap>()->FixedType = 2;
    table->slots[2] = Preset(Sparks(false, 0.5f, 1.0f, 40.0f));
    const Ref<GameObject> crate = GameObject::CreatePrimitive(PrimitiveType::Cube);
    crate->GetComponent<Renderer>()->set_enabled(false);
    crate->set_layer(5);  // out of the surface rays' mask
    // The crate's underside starts at -0.5 and the ground's top is at -2.5, so it falls 2 units
    // before the collision. At a gravity of 9.81 that takes about 0.64 s, within the 60 frames
    // stepped below.
    crate->transform()->set_position({1, 0, 0});
    crate->SetActive(false);
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<CollisionSurfaceFx>()->SurfaceTable = table;
    crate->SetActive(true);
    EXPECT_EQ(Brightness(Probe(1, -2.4f)), 0);
    Step(60);
    EXPECT_GT(Brightness(Probe(1, -2.45f)), 600) << "dust on the ground's top under the crate";
    Step(120);
    EXPECT_EQ(Brightness(Probe(1, -2.45f)), 0) << "gone after its lifetime";
}

TEST_F(SurfaceFxTest, ACollisionEffectWithoutATableRefusesToWake) {
    const Ref<GameObject> crate = GameObject::Create("Crate");
    // The crate is active, so the component wakes inside AddComponent, before a table could be
    // assigned.
    crate->AddComponent<CollisionSurfaceFx>();
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("needs a surface table"), std::string::npos);
}
