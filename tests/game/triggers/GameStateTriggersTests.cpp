// Game-state and damage volumes: the level end only from the playing state, the variable left at
// 0 short of the far end, the insight prompt only for a first unlock that is not suppressed, and
// damage calls made even for zero amounts.
#include "game/triggers/GameStateTriggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../characters/vitals/VitalsFixture.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/SaveSlot.h"
#include "game/core/ConsoleVariable.h"
#include "game/state/GameStateVariables.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "VolumeTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace volumetest;

// Checks volumes that change the game's state, a stored variable, the insight prompts or an
// object's health. The level end and the insights are driven by direct messages with the body kept
// far away, while the variable and the damage volumes meet a body in real physics steps. The
// vitals' level supplies the manager and the save data; the in-game interface is added as a
// further service, so the prompt test can read the last prompt from it.
class GameStateTriggerTest : public vitalstest::VitalsTest {
protected:
    void AddServices(const Ref<GameObject>& services) override { services->AddComponent<InGameUIManager>(); }
    // Walks a body along x from `from` to `to` in 40 frames.
    void Walk(const Ref<GameObject>& body, float from, float to) {
        // Both ends are included, so 41 positions are visited. From -1 to 2 that is 0.075 a frame,
        // small enough that the walker is seen at many points inside a volume 1 wide and does not
        // jump across it.
        for (int i = 0; i <= 40; ++i) {
            body->transform()->set_position(Vector3(from + (to - from) * float(i) / 40.0f, 0, 0));
            Step();
        }
    }
};

TEST_F(GameStateTriggerTest, TheLevelEndsOnlyFromThePlayingState) {
    const Ref<GameStateAdvanceTrigger> volume = MakeVolume<GameStateAdvanceTrigger>("End", Vector3(0, 0, 0), Vector3(2, 2, 2));
    const Ref<GameObject> walker = MakeBody("Walker", Vector3(20, 0, 0));
    struct Case {
        PlayState state, after;
    };
    for (const Case c : {Case{game::PlayState::Playing, game::PlayState::Quitting}, Case{game::PlayState::Paused, game::PlayState::Paused},
                         Case{game::PlayState::SpawnTransitionIn, game::PlayState::SpawnTransitionIn}}) {
        // The playing row leaves the manager quitting, so each row sets its own starting state and
        // does not build on the one before.
        manager->set_StateDirect(c.state);
        volume->OnTriggerEnter(ColliderOf(walker));
        EXPECT_EQ(manager->get_State(), c.after) << "from " << c.state;
    }
}

TEST_F(GameStateTriggerTest, TheVariableKeepsTheEndOnlyWhenLeftThroughIt) {
    // The box runs from x 0 to 1, so the walker's x inside it can be read directly as the share
    // walked.
    MakeVolume<GameVariableTrigger>("Bridge", Vector3(0.5f, 0, 0), Vector3(1, 1, 1),
                                    [](const Ref<GameVariableTrigger>& v) { v->variableName = "bridge.walk"; });
    GameStateVariables* variables = testsupport::RootManager<GameStateVariables>();
    ASSERT_NE(variables, nullptr);
    const Ref<GameObject> walker = MakeBody("Walker", Vector3(-1, 0, 0), 0.1f);
    Walk(walker, -1.0f, 0.6f);
    // The last two positions of this walk are 0.04 apart, so the tolerance also accepts a value
    // that lags one frame behind.
    EXPECT_NEAR(variables->GetFloat("bridge.walk"), 0.6f, 0.05f);
    // Leaving backwards through x 0 is far below the 0.95 mark, so the variable drops to exactly 0
    // and does not keep the last share measured inside.
    Walk(walker, 0.6f, -1.0f);
    EXPECT_EQ(variables->GetFloat("bridge.walk"), 0.0f) << "left short of 95 percent";
    Walk(walker, -1.0f, 2.0f);
    EXPECT_GT(variables->GetFloat("bridge.walk"), 0.95f) << "left through the far end";
}

TEST_F(GameStateTriggerTest, TheInsightPromptShowsOnlyForAFirstUnsuppressedUnlock) {
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    // Only insights of the catalogue unlock; their ids are numbers, as the save keeps them.
    engine::Application::SetAssetsDirectory(temp.str());
    std::filesystem::create_directories(PlatformPaths::get_DataFolder());
    engine::File::WriteAllText(PlatformPaths::GetInsightCataloguePath(),
                               R"({"insight": {"id": "7", "name": "owl"}, "insight": {"id": "8", "name": "heron"}})");
    // Unlocks are kept in the save store, which the slot makes on its first load.
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    ASSERT_NE(slot, nullptr);
    // This only asks for the load; the frame after it carries it out, and the assert then makes
    // sure there is a store to unlock into.
    slot->RequestLoad();
    Step();
    ASSERT_NE(SaveGameManager::GetSaveStorage(), nullptr);
    const auto volume = MakeVolume<InsightUnlockTrigger>("Insight", Vector3(0, 0, 0), Vector3(2, 2, 2), [](const Ref<InsightUnlockTrigger>& v) {
        v->insightId = "7";
        v->promptFlag = true;
    });
    const Ref<GameObject> girl = MakeBody("Girl", Vector3(20, 0, 0));
    volume->OnTriggerEnter(ColliderOf(girl));
    EXPECT_EQ(ui->get_LastPrompt(), "7");
    EXPECT_TRUE(ui->get_LastPromptFlag());
    EXPECT_TRUE(volume->get_Shown());
    volume->OnTriggerExit(ColliderOf(girl));
    EXPECT_FALSE(volume->get_Shown()) << "leaving clears it";

    // Wipes the earlier "7" from the interface; otherwise a prompt wrongly shown again could not
    // be told from the old one.
    ui->ShowPrompt("", false);
    volume->OnTriggerEnter(ColliderOf(girl));
    EXPECT_EQ(ui->get_LastPrompt(), "") << "already unlocked: no prompt";
    EXPECT_FALSE(volume->get_Shown());

    // The switch is picked by its position in the name list, so reordering that list would make
    // this test set a different switch.
    ConsoleVariable suppress(GameManager::DevSwitchNames()[14]);
    suppress.SetInt(1);
    // Insight 8 has not been unlocked yet, so the absent prompt is due to the switch and not to an
    // earlier unlock.
    volume->insightId = "8";
    volume->OnTriggerEnter(ColliderOf(girl));
    EXPECT_EQ(ui->get_LastPrompt(), "") << "on-screen feedback suppressed";
    EXPECT_FALSE(volume->get_Shown());
    const auto unlocked = saves->GetUnlockedInsightIds();
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "8"), unlocked.end()) << "but it is unlocked";
}

TEST_F(GameStateTriggerTest, ZeroAmountsStillSendTheirDamageCalls) {
    const auto volume = MakeVolume<DamageOverTimeTrigger>("Smoke", Vector3(0, 0, 0), Vector3(2, 2, 2), [](const Ref<DamageOverTimeTrigger>& v) {
        v->damagePerSecond = 0.0f;
        v->damageOnEnter = 0.0f;
    });
    // The walker stands inside the volume from the start, so the entry and the stays come from
    // physics and not from calls made here.
    const Ref<GameObject> walker = MakeBody("Walker", Vector3(0, 0, 0));
    const Ref<HitCountingHealth> health = walker->AddComponent<HitCountingHealth>();
    Step(6);
    ASSERT_GE(health->hits.size(), 3u) << "the entry and a call per physics step";
    for (const HealthHit& hit : health->hits) {
        EXPECT_EQ(hit.amount, 0.0f);
        EXPECT_EQ(hit.damage->Type, 6);
        EXPECT_TRUE(hit.source == volume->gameObject());
    }
    EXPECT_FLOAT_EQ(health->get_Current(), 100.0f);

    volume->damagePerSecond = 30.0f;
    // Drops the zero hits, so the last entry below is a stay at the new rate.
    health->hits.clear();
    Step(3);
    ASSERT_FALSE(health->hits.empty());
    // A stay deals the rate times the length of one physics step: with a step of 0.02 s that would
    // be 0.6. The record itself carries the whole rate of 30.
    EXPECT_NEAR(health->hits.back().amount, 30.0f * Time::fixedDeltaTime(), 1e-6f);
    EXPECT_FLOAT_EQ(health->hits.back().damage->SecondValue, 30.0f);
}

}  // namespace
