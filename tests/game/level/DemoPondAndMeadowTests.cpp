// The demo's pond life and the west ground's spawner: the buoy rides the surface's waves and
// knows it is in the water, the floating crate knows it too, the water top ripples by the buoy,
// and critters come while the girl stands in the spawner and stop coming once she leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/level/water/ShaderWaveFollower.h"
#include "game/level/water/SurfaceTextureEffect.h"
#include "game/level/water/WaterVolume.h"

using namespace engine;

namespace {

// Steps level 0 through seconds of play and keeps extremes and counts, because waves and spawns
// show over time and not in a single frame. The pond tests follow the buoy's height and the edge
// of the water sheet; the spawner test compares counts with the girl inside and after she has
// left. The fixture just loads the level and joins a pad, so each test finds its own objects.
class DemoPondAndMeadowTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
    }
};

}  // namespace

TEST_F(DemoPondAndMeadowTest, TheBuoyRidesTheWavesInThePondBesideTheFloatingCrate) {
    const Ref<GameObject> buoy = GameObject::Find("Buoy");
    ASSERT_TRUE(buoy);
    const Ref<game::WaterVolume> water = buoy->GetComponent<game::WaterVolume>();
    ASSERT_TRUE(water);
    const Ref<game::WaterVolume> crate = GameObject::Find("Pond Crate")->GetComponent<game::WaterVolume>();
    ASSERT_TRUE(crate);
    Step(60);
    // Both start far outside the pond's heights, so the first sample replaces them.
    float lowest = 100.0f, highest = -100.0f;
    int crateInWater = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        lowest = std::min(lowest, buoy->transform()->position().y);
        highest = std::max(highest, buoy->transform()->position().y);
        crateInWater += crate->GetOccupants().empty() ? 0 : 1;
    }
    EXPECT_GT(highest - lowest, 0.03f) << "it rises and falls with the swell";
    EXPECT_LT(highest - lowest, 0.3f);
    // With a lowest point of -3.60 and a highest of -3.50, the swing is 0.10 and the middle -3.55,
    // which passes all three checks.
    EXPECT_NEAR((lowest + highest) / 2.0f, -3.55f, 0.1f) << "about its rest height";
    // Asserted, not expected, since the next line indexes the first occupant.
    ASSERT_EQ(water->GetOccupants().size(), 1u);
    EXPECT_EQ(water->GetOccupants()[0]->gameObject()->name(), "Water Top");
    EXPECT_GT(crateInWater, 0) << "the crate floating at the top is in the pond too";
}

TEST_F(DemoPondAndMeadowTest, TheWaterTopRipplesWhereTheBuoyBobsWhileItIsSeen) {
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    const Ref<GameObject> fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
    const Ref<GameObject> top = GameObject::Find("Water Top");
    ASSERT_TRUE(girl && fox && top);
    const Ref<game::SurfaceTextureEffect> ripples = top->GetComponent<game::SurfaceTextureEffect>();
    const Ref<Mesh> sheet = top->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(ripples && sheet);
    // The camera frames the pond from its shore.
    const Vector3 shore = demotest::Place("Pond Area/Shore");
    girl->transform()->set_position(shore);
    fox->transform()->set_position(shore + Vector3(-0.8f, 0, 0));
    Step(150);
    // Asserted before measuring, so a camera that misses the pond is reported as that and not as
    // missing ripples.
    ASSERT_TRUE(top->GetComponent<Renderer>()->isVisible());
    // The buoy's column of the sheet (x 13.3 across the pond's 10 .. 18.5, 181 columns) rises
    // above the rest height at times.
    const int buoyColumn = int((13.3f - 10.0f) / 8.5f * 180.0f);
    float highest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        Step();
        const std::vector<Vector3>& v = sheet->vertices();
        // Looks at columns 66 to 72 and subtracts the rest height of 0.75, so a vertex at 0.77
        // counts as 0.02. Dips never lower the result, which starts at 0.
        for (int j = buoyColumn - 3; j <= buoyColumn + 3; ++j) highest = std::max(highest, v[size_t(j)].y - 0.75f);
    }
    EXPECT_GT(highest, 0.01f) << "the front edge lifts by the buoy";
    EXPECT_GT(ripples->get_StepCount(), 150);
}

TEST_F(DemoPondAndMeadowTest, CrittersComeWhileTheGirlStandsInTheWestSpawner) {
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    const Ref<game::WeightedRandomSpawner> spawner = GameObject::Find("Critter Spawner")->GetComponent<game::WeightedRandomSpawner>();
    ASSERT_TRUE(girl && spawner);
    // Idle beforehand, so the activity seen later comes from her arrival.
    EXPECT_FALSE(spawner->get_IsActive());
    PlaceCharacter(girl, Vector3(-12, -0.47f, 0));
    // Seven seconds at 60 frames each: at about three seconds a critter, two are due by the sixth,
    // with one second to spare.
    Step(60 * 7);
    EXPECT_TRUE(spawner->get_IsActive());
    EXPECT_GE(spawner->get_Spawned().size(), 2u) << "one every three seconds or so";
    for (const Ref<GameObject>& critter : spawner->get_Spawned()) {
        ASSERT_TRUE(critter);
        EXPECT_NEAR(critter->transform()->position().x, -13.5f, 0.01f) << "at the spawn point";
    }
    PlaceCharacter(girl, Vector3(-8, -0.47f, 0));
    // Her leaving gets half a second to register before the count is taken.
    Step(30);
    const size_t count = spawner->get_Spawned().size();
    EXPECT_FALSE(spawner->get_IsActive()) << "she left";
    // As long as the first wait, which brought at least two critters, so an unchanged count means
    // that spawning has stopped.
    Step(60 * 7);
    EXPECT_EQ(spawner->get_Spawned().size(), count) << "no more while nobody is there";
}
