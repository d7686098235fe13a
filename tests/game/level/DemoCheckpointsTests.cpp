// The demo level's checkpoints, played with a scripted pad: the girl walking east from the start
// (a jump onto the step, which is above the step height, and a running jump out of the dip
// before the ramp) makes checkpoints 1, 2 and 3 current in order, each announced on the bus, with the
// indicator shown; the system volume between 2 and 3 starts the graph that lights the beacon at
// 3, and checkpoint 1 leaves the resettable crate as it is from then on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/triggers/FlowVolume.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kJumpButton = 0;    // pad A
constexpr int kSwitchButton = 3;  // pad Y
constexpr float kGroundTop = -0.5f;
constexpr float kRampFoot = 6.0f;

class DemoCheckpointsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        // The checkpoints save: into a folder of the test's own.
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
        ASSERT_TRUE(girl);
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs*) {
                                             announced.push_back(sender ? sender->name() : std::string());
                                         }),
                                         GameEventId::CheckpointReached);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    static std::string CurrentName() {
        const Ref<Checkpoint> current = Checkpoint::GetCurrent();
        return current ? current->gameObject()->name() : std::string();
    }

    engine::testing::TempDir temp;
    Ref<GirlAnimController> girl;
    std::vector<std::string> announced;
};

TEST_F(DemoCheckpointsTest, WalkingEastTheGirlReachesTheThreeCheckpointsInOrder) {
    const Ref<GameObject> crate = GameObject::Find("Checkpoint Crate");
    ASSERT_TRUE(crate);
    ASSERT_FALSE(GameObject::Find("Checkpoint Beacon")) << "the beacon is out at the start";
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui && ui->checkpointIndicator);
    const Ref<kits::widgets::UITweener> fade = ui->checkpointIndicator->GetComponent<kits::widgets::UITweener>();
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->enabled());
    EXPECT_TRUE(CurrentName().empty());

    input->SetJoystickAxis(1, 0, 1.0f);
    std::vector<std::string> currents;
    int indicatorShows = 0;  // the fade started (again), once each checkpoint's save is written
    bool fading = false;
    float lastFactor = 0.0f;
    demotest::StepJump step;
    int jumpFrames = -1;  // out of the dip at the ramp's foot with a running jump
    ASSERT_TRUE(StepUntil(
        [&] {
            if (fade->enabled() && (!fading || fade->tweenFactor() < lastFactor)) ++indicatorShows;
            fading = fade->enabled();
            lastFactor = fade->tweenFactor();
            const Vector3 feet = girl->transform()->position();
            step.Update(*input, feet);
            if (jumpFrames < 0 && feet.x > kRampFoot - 0.9f && feet.y < kGroundTop - 0.2f) {
                input->PressJoystickButton(1, kJumpButton);
                jumpFrames = 0;
            } else if (jumpFrames >= 0 && ++jumpFrames == 20) {
                input->ReleaseJoystickButton(1, kJumpButton);
            }
            const std::string name = CurrentName();
            if (!name.empty() && (currents.empty() || currents.back() != name)) currents.push_back(name);
            return name == "Checkpoint 3";
        },
        1500))
        << "the girl got to " << girl->transform()->position().x << ", " << girl->transform()->position().y;
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_EQ(currents, (std::vector<std::string>{"Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}));
    // Each take-over was announced (the fox catching up may announce an earlier one again).
    std::vector<std::string> firsts;
    for (const std::string& name : announced)
        if (std::find(firsts.begin(), firsts.end(), name) == firsts.end()) firsts.push_back(name);
    EXPECT_EQ(firsts, currents);

    EXPECT_TRUE(crate->GetComponent<CheckpointRestoreClone>()->keepState) << "kept from checkpoint 1 on";
    EXPECT_EQ(GameStateVariables::FindInRoot()->GetString("demo.checkpoint"), "2");
    EXPECT_TRUE(GameObject::Find("Checkpoint Logic")->GetComponent<CauseAndEffectSystem>()->IsRunning());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameObject::Find("Checkpoint Beacon")); }, 10))
        << "checkpoint 3 lights the beacon";
    Step();
    EXPECT_FALSE(Checkpoint::GetCurrent()->savePending) << "saved on the frame after";
    for (int frame = 0; frame < 10 && indicatorShows < 3; ++frame) {
        AsyncFileWrite::WaitForAll();
        Step();
        if (fade->enabled() && (!fading || fade->tweenFactor() < lastFactor)) ++indicatorShows;
        fading = fade->enabled();
        lastFactor = fade->tweenFactor();
    }
    EXPECT_EQ(indicatorShows, 3);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0)
        << testsupport::LoggedText(LogType::Error) << testsupport::LoggedText(LogType::Exception);
}

// What the player sees of the indicator (its painted alpha): nothing at the first switch, which
// makes the level's checkpoint current without saving; the indicator once checkpoint 1's save is
// written; nothing for checkpoint 2, whose save fails (a folder stands where the save goes), and
// one warning that names the file.
TEST_F(DemoCheckpointsTest, TheIndicatorIsPaintedOnlyForACheckpointSaveThatWasWritten) {
    const auto indicatorAlpha = [] {
        const kits::widgets::WidgetDrawCommand* painted = kits::widgets::WidgetDrawList::Find("Checkpoint Indicator");
        return painted != nullptr ? painted->color.a : 0.0f;
    };
    // The most the indicator shows over some frames; writes are waited for each frame.
    const auto shownOver = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            AsyncFileWrite::WaitForAll();
            Step();
            most = std::max(most, indicatorAlpha());
        }
        return most;
    };
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    ASSERT_NE(store, nullptr);
    const std::string savePath = store->get_Path();

    input->PressJoystickButton(1, kSwitchButton);
    Step();
    input->ReleaseJoystickButton(1, kSwitchButton);
    ASSERT_TRUE(StepUntil([] { return CurrentName() == "Level Checkpoint"; }, 30)) << "the first switch";
    EXPECT_EQ(shownOver(60), 0.0f) << "nothing was saved";

    GameObject::Find("Checkpoint 1")->GetComponent<Checkpoint>()->Activate(girl->gameObject());
    EXPECT_GT(shownOver(30), 0.5f) << "checkpoint 1 saved";
    Step(200);  // the fade ends
    ASSERT_EQ(indicatorAlpha(), 0.0f);

    std::filesystem::create_directories(temp / "blocked");
    store->set_Path(temp / "blocked");
    Debug::ClearEntries();
    GameObject::Find("Checkpoint 2")->GetComponent<Checkpoint>()->Activate(girl->gameObject());
    EXPECT_EQ(shownOver(60), 0.0f) << "the save failed";
    int warnings = 0;
    for (const LogEntry& e : Debug::Entries())
        if (e.type == LogType::Warning && e.message.find(temp / "blocked") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "one warning names the file: " << testsupport::LoggedText(LogType::Warning);
    store->set_Path(savePath);
}

// A restart at checkpoint 2 after the pair went on up the ledge: from the first frame after it
// the camera frames the pair where they start again, rather than gliding over from the ledge.
TEST_F(DemoCheckpointsTest, ARestartFramesThePairAtTheCheckpointFromTheFirstFrame) {
    const Ref<GameObject> camera = GameObject::Find("Main Camera");
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(camera && fox);
    PlaceCharacter(girl->gameObject(), Vector3(4.75f, -0.8f, 0));
    PlaceCharacter(fox, Vector3(4.2f, -0.8f, 0));
    ASSERT_TRUE(StepUntil([] { return CurrentName() == "Checkpoint 2"; }, 60));
    PlaceCharacter(girl->gameObject(), Vector3(12.5f, kGroundTop + 1.05f, 0));
    PlaceCharacter(fox, Vector3(11.5f, kGroundTop + 1.05f, 0));
    Step(300);
    ASSERT_GT(camera->transform()->position().x, 8.0f) << "the camera came along";

    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    ASSERT_TRUE(saves);
    saves->PlaceCharactersAtCheckpoint(1, 0, false, false);
    ASSERT_TRUE(StepUntil([&] { return saves->restartRequested; }, 600)) << "the countdown ended";
    ASSERT_TRUE(StepUntil([&] { return !saves->restartRequested; }, 10)) << "the level was rebuilt";
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const Ref<GameObject> g = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        const Ref<GameObject> f = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        ASSERT_TRUE(g && f);
        const float centre = (g->transform()->position().x + f->transform()->position().x) * 0.5f;
        ASSERT_NEAR(centre, 4.75f, 0.3f) << "the pair at the checkpoint, frame " << frame;
        EXPECT_NEAR(camera->transform()->position().x, centre, 0.05f) << "frame " << frame;
    }
}

TEST_F(DemoCheckpointsTest, TheConveyorIsAFlowVolumeUnderItsSurface) {
    const Ref<FlowVolume> conveyor = GameObject::Find("Conveyor")->GetComponent<FlowVolume>();
    ASSERT_TRUE(conveyor);
    const Bounds b = conveyor->get_Collider()->bounds();
    EXPECT_NEAR(b.max().y, GameObject::Find("Conveyor Surface")->transform()->position().y, 1e-4f);
    EXPECT_NEAR(conveyor->SampleStrength(b.center.x, b.min().y + 0.01f), 1.0f, 0.02f) << "full down to its bottom";
}

}  // namespace
