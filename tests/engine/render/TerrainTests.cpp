// The terrain: its detail density (clamped), the active terrain, and the detail tufts the side
// view paints along its surface in the share the density gives.
#include "engine/render/Terrain.h"

#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TerrainTest : public testsupport::EngineTest {
protected:
    // An orthographic view 10 units high over the terrain's surface, 10 pixels a unit.
    void SetUp() override {
        EngineTest::SetUp();
        const Ref<GameObject> go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        const Ref<Camera> camera = go->AddComponent<Camera>();
        camera->set_orthographic(true);
        // The size is half the view's height, so 5 gives 10 units; over the 100 pixels that Tufts
        // renders, a unit is 10 pixels.
        camera->set_orthographicSize(5.0f);
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color::black);
    }
    // Counts magenta pixels along one row just above the camera's height, not tufts: a tuft wider
    // than a pixel counts more than once.
    static int Tufts() {
        const SideView::Image& img = SideView::Render(100, 100);
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += img.GetPixel(x, 48) == Color32(Color::magenta);
        return n;
    }
};

TEST_F(TerrainTest, TheDetailShowsInTheShareItsDensityGives) {
    EXPECT_FALSE(Terrain::activeTerrain());
    const Ref<GameObject> go = GameObject::Create("Terrain");
    // With a width of 10 the terrain runs from x = -5 to 5, the whole width of the view.
    go->transform()->set_position({-5, -0.5f, 0});
    const Ref<Terrain> terrain = go->AddComponent<Terrain>();
    terrain->set_size({10, 0.5f, 1});
    terrain->set_detailColor(Color::magenta);
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
    EXPECT_EQ(terrain->TuftCount(), 40);
    const int all = Tufts();
    EXPECT_GE(all, 35) << "forty tufts across ten units, a pixel or so apart";
    terrain->set_detailObjectDensity(0.4f);
    const int some = Tufts();
    // Measured against the full count, as both are pixel counts: if all is 40, from 12 to 20 pass.
    EXPECT_NEAR(float(some), 0.4f * float(all), 0.1f * float(all));
    int left = 0;
    // The first half of the 40 tufts: 20 * 0.4 = 8 shown. Filling from one end would show 16 here.
    for (int i = 0; i < 20; ++i) left += terrain->ShowsTuft(i);
    EXPECT_NEAR(left, 8, 2) << "spread over the width";
    terrain->set_detailObjectDensity(-1.0f);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity(), 0.0f);
    EXPECT_EQ(Tufts(), 0);
    // Back above zero, so that the empty picture below comes from the inactive object and not from
    // the density.
    terrain->set_detailObjectDensity(0.4f);
    go->SetActive(false);
    EXPECT_EQ(Tufts(), 0);
    EXPECT_FALSE(Terrain::activeTerrain());
}

}  // namespace
