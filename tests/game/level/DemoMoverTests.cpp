/*
 * Loads the shipped level 0 and steps it frame by frame to see that its lantern moves and its
 * crate falls and settles, then saves a side view as a PNG and counts the pixels that differ from
 * the background. The fixture points the engine at the source tree's assets for each test and puts
 * the shared static state back afterwards.
 */
#include "demo/DemoMover.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Layers.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

class DemoSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Set before the base set-up runs, so whatever that starts already finds the assets.
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
        Tags::ResetForTests();
        Layers::ResetForTests();
    }
};

TEST_F(DemoSceneTest, TheShippedDemoLoadsAndMoves) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Ref<GameObject> lantern = GameObject::Find("Lantern A");
    ASSERT_TRUE(lantern);
    ASSERT_TRUE(lantern->GetComponent<game::DemoMover>());
    Vector3 lanternStart = lantern->transform()->position();
    Step(45);  // three quarters of a second
    // Looks at one instant only: a mover whose cycle brought it back to its start height after
    // exactly 45 frames would fail here.
    EXPECT_NE(lantern->transform()->position().y, lanternStart.y);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(DemoSceneTest, TheCrateFallsOntoTheGroundAndAScreenshotShowsTheLevel) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Ref<GameObject> crate = GameObject::Find("Crate");
    ASSERT_TRUE(crate);
    const float startY = crate->transform()->position().y;
    Step(180);  // three seconds: time to fall and settle
    const float restY = crate->transform()->position().y;
    // With the bound below, this passes only if the crate starts above y = 1.5.
    EXPECT_LT(restY, startY - 2.0f);
    EXPECT_GT(restY, -0.5f);  // on the ground's top face, not through it
    Step(30);
    EXPECT_NEAR(crate->transform()->position().y, restY, 0.02f);

    const std::string path = testsupport::TestFolder() + "/tandem-demo-shot.png";
    ASSERT_TRUE(SideView::SavePNG(path, 320, 180));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives four bytes per pixel whatever the file holds (n), which the
    // stride below relies on.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    const Color32 bg(SideView::kBackground);
    int drawn = 0;
    // Each differing pixel adds 1; alpha is not compared.
    for (int i = 0; i < w * h; ++i)
        drawn += px[i * 4] != bg.r || px[i * 4 + 1] != bg.g || px[i * 4 + 2] != bg.b;
    stbi_image_free(px);
    std::filesystem::remove(path);
    EXPECT_GT(drawn, 200);  // ground, crate, characters and crosses
}

}  // namespace
