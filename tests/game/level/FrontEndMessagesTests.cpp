// What the player is told when something fails, in the window's message popup: a level that
// cannot load, started from the title (its scene file cut short, a texture of it not a picture),
// takes the player back to the title with the message naming the file; a save that cannot be
// written says so. Read from what the canvases paint.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/Checkpoint.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kFrontEnd = 1;
constexpr int kPadA = 0;
constexpr const char* kLevelFailed = "The level could not be loaded.";
constexpr const char* kSaveFailed = "The game could not be saved.";

// A text painted, mostly opaque, that holds `part`.
bool PaintedWith(const std::string& part) {
    for (const CanvasDrawCommand& c : CanvasDrawList::Build())
        if (c.color.a > 0.5f && c.text.find(part) != std::string::npos) return true;
    return false;
}

class MessagesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp / "data");
        DemoLevelTest::SetUp();
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    void TapPad(int button) {
        TapPadButton(button);
        Step();
    }

    engine::testing::TempDir temp;
};

// ---- a level that cannot load -----------------------------------------------------------------

struct BrokenContent {
    const char* name;
    const char* file;  // under the content folder
    bool cutShort;     // else replaced by bytes that are no picture
    bool readyFirst;   // the scene reads; building it fails once the player goes on
};

class BrokenLevelTest : public MessagesTest, public ::testing::WithParamInterface<BrokenContent> {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        const std::filesystem::path copy(temp / "content");
        std::filesystem::copy(std::filesystem::path(TANDEM_SOURCE_DIR) / "assets", copy,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path broken = copy / GetParam().file;
        ASSERT_TRUE(std::filesystem::exists(broken));
        if (GetParam().cutShort) {
            std::filesystem::resize_file(broken, std::filesystem::file_size(broken) / 2);
        } else {
            std::ofstream out(broken, std::ios::binary | std::ios::trunc);
            out << "this is not a picture";
        }
        Application::SetAssetsDirectory(copy.string());
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd));
    }
};

TEST_P(BrokenLevelTest, ANewGameFromTheTitleSaysWhatFailedAndGoesBackToTheTitle) {
    ASSERT_TRUE(StepUntil([] { return PaintedWith("Press any key"); }, 400));
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return PaintedWith("Start"); }, 60));
    TapPad(kPadA);  // Start: nothing saved, a new game is offered
    ASSERT_TRUE(StepUntil([] { return PaintedWith("Start a new game?"); }, 60));
    TapPad(kPadA);  // Begin
    if (GetParam().readyFirst) {
        ASSERT_TRUE(StepUntil([] { return PaintedWith("Continue"); }, 600)) << "the scene itself reads";
        TapPad(kPadA);  // Continue: building the level fails
    }
    ASSERT_TRUE(StepUntil([] { return PaintedWith(kLevelFailed); }, 600)) << "the player is told, not left loading";
    const std::string file = std::filesystem::path(GetParam().file).filename().string();
    EXPECT_TRUE(PaintedWith(file)) << "the message names " << file;
    EXPECT_EQ(Application::loadedLevel(), kFrontEnd) << "back on the title";
    EXPECT_FALSE(ZoneManager::Get()->get_IsLoading());
    EXPECT_FALSE(ZoneManager::Get()->get_HasPendingLevel());
    EXPECT_FALSE(CharacterLookup::GetCharacterObject(CharacterId::Girl)) << "no level played";
    Step(120);
    EXPECT_FALSE(PaintedWith("Loading")) << "no loading screen stays";
    EXPECT_TRUE(PaintedWith(kLevelFailed)) << "the message stays until the player closes it";

    TapPad(kPadA);  // OK
    ASSERT_TRUE(StepUntil([] { return !PaintedWith(kLevelFailed); }, 60)) << "the player closes it";
    EXPECT_TRUE(StepUntil([] { return PaintedWith("Press any key") || PaintedWith("Start"); }, 900))
        << "the title goes on";
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenLevelTest,
                         ::testing::Values(BrokenContent{"SceneCutShort", "scenes/Demo.scene.json", true, false},
                                           BrokenContent{"TextureNotAPicture", "textures/Dirt.png", false, true}),
                         [](const ::testing::TestParamInfo<BrokenContent>& info) { return info.param.name; });

// ---- a save that cannot be written ------------------------------------------------------------

TEST_F(MessagesTest, ACheckpointSaveThatFailsIsToldInTheWindowOnce) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    JoinPad();
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    ASSERT_TRUE(girl);
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    ASSERT_NE(store, nullptr);
    const std::string savePath = store->get_Path();
    Step(30);
    EXPECT_FALSE(PaintedWith(kSaveFailed));

    // A folder stands where the save goes.
    std::filesystem::create_directories(temp / "blocked");
    store->set_Path(temp / "blocked");
    GameObject::Find("Checkpoint 1")->GetComponent<Checkpoint>()->Activate(girl);
    ASSERT_TRUE(StepUntil(
        [] {
            AsyncFileWrite::WaitForAll();
            return PaintedWith(kSaveFailed);
        },
        120))
        << "the failed save is told";
    EXPECT_TRUE(PaintedWith(temp / "blocked")) << "naming the file";
    TapPad(kPadA);
    ASSERT_TRUE(StepUntil([] { return !PaintedWith(kSaveFailed); }, 60)) << "OK closes it";

    // The same failure again is not told twice.
    GameObject::Find("Checkpoint 2")->GetComponent<Checkpoint>()->Activate(girl);
    for (int frame = 0; frame < 60; ++frame) {
        AsyncFileWrite::WaitForAll();
        Step();
        ASSERT_FALSE(PaintedWith(kSaveFailed)) << "frame " << frame;
    }
    store->set_Path(savePath);
}

}  // namespace
