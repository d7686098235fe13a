// The demo level's lantern logic: a switch to the fox spawns a lantern over the light crate and
// counts the switches; the lamp timer puts the signal lantern out; the level's checkpoint is
// watched by the Level Logic's checkpoint trigger.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "game/level/DemoLevelSupport.h"
#include "support/RootServices.h"

namespace {

using namespace engine;

class DemoLanternLogicTest : public demotest::DemoLevelTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use manager without
    // checking it again.
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        manager = game::GameManager::get_Instance();
        ASSERT_TRUE(manager);
    }
    // std::stoi throws on text without digits, so the leading 0 lets an empty value read as 0,
    // while "2" becomes "02" and still reads as 2.
    static int Switches() { return std::stoi("0" + testsupport::RootManager<game::GameStateVariables>()->GetString("fox_switches")); }
    // Looks up the names numbered 0 to 3, so the result never exceeds 4; a test with more switches
    // needs a higher bound.
    static int Lanterns() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += GameObject::Find("Switch Lantern " + std::to_string(i)) ? 1 : 0;
        return n;
    }
    Ref<game::GameManager> manager;
};

TEST_F(DemoLanternLogicTest, EachSwitchToTheFoxSpawnsALanternAndCountsIt) {
    EXPECT_EQ(Switches(), 0);
    manager->SetActiveCharacter(game::CharacterId::Fox);
    Step(3);
    EXPECT_EQ(Switches(), 1);
    EXPECT_EQ(Lanterns(), 1);
    const Vector3 spot = GameObject::Find("Lantern Spot")->transform()->position();
    Ref<GameObject> lantern = GameObject::Find("Switch Lantern 0");
    ASSERT_TRUE(lantern);
    EXPECT_LT((lantern->transform()->position() - spot).magnitude(), 1.0f) << "over the crate (it bobs)";

    // The fox has to lose the turn before it can be switched to again; this also shows that a
    // switch to the girl leaves the count at 1.
    manager->SetActiveCharacter(game::CharacterId::Girl);
    Step(3);
    EXPECT_EQ(Switches(), 1) << "the girl's turn is not counted";
    manager->SetActiveCharacter(game::CharacterId::Fox);
    Step(3);
    EXPECT_EQ(Switches(), 2);
    // The first lantern must still exist beside the second for this to be 2.
    EXPECT_EQ(Lanterns(), 2);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

TEST_F(DemoLanternLogicTest, TheLampTimerPutsTheSignalLanternOut) {
    Ref<Renderer> lamp = GameObject::Find("Signal Lantern")->GetComponent<Renderer>();
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->enabled());
    // These frames follow the 30 of SetUp, so the lamp must go out between 0.5 and 3 s after the
    // load.
    Step(150);  // 2.5 s
    EXPECT_FALSE(lamp->enabled());
}

TEST_F(DemoLanternLogicTest, TheCheckpointTriggerWatchesTheLevelsCheckpoint) {
    Ref<game::CauseAndEffectSystem> logic = GameObject::Find("Level Logic")->GetComponent<game::CauseAndEffectSystem>();
    // Relies on the checkpoint trigger being first in the list; reordering the level's triggers
    // breaks this.
    game::CES2Trigger* reached = logic->GetTriggers()[0].get();
    EXPECT_FALSE(reached->Completed);
    GameObject::Find("Level Checkpoint")->GetComponent<game::Checkpoint>()->Activate({});
    // No frame is stepped after Activate, so the trigger must complete within that call.
    EXPECT_TRUE(reached->Completed);
    EXPECT_EQ(game::Checkpoint::GetCurrent(), GameObject::Find("Level Checkpoint")->GetComponent<game::Checkpoint>());
}

}  // namespace
