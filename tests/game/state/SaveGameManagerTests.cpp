// The save game manager's respawns: the request (while playing, for an existing character), the
// restart after a death, and the end of the countdown, which brings the characters back at their
// spawn points with the shared health full again.
#include "game/state/SaveGameManager.h"

#include <gtest/gtest.h>

#include "RestartTestSupport.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/input/InputWrapper.h"
#include "game/level/CharacterSpawnListener.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"
#include "game/frontend/ingame/InGameUIManager.h"

using namespace game;
using vitalstest::Record;

namespace {

// The respawns happen in a level: a zone is current (without one a request only counts down).
class SaveGameManagerTest : public restarttest::RestartLevelTest {};

// Each case starts from its own state, and the loop compares four things afterwards: the state,
// the input block, the respawn reason and the pool.
TEST_F(SaveGameManagerTest, ARespawnRequestStartsOnlyWhilePlayingAndForAnExistingCharacter) {
    MakeBoth();
    // The hit takes the pool from 100 to 60, so its value alone tells a refused request (still 60)
    // from a started one (refilled to 100).
    pool->ApplyDamage(Record("hit"), 40.0f);
    struct Case {
        const char* name;
        PlayState state;
        int selector;
        bool wait;
        PlayState after;
    };
    // The two refused cases must come first. A started respawn refills the pool and stores reason
    // 5, and nothing in the loop undoes either, so a refused case placed later would find 100 and
    // 5 instead of 60 and 0.
    for (const Case& c : {Case{"paused", PlayState::Paused, 1, false, PlayState::Paused},
                          Case{"no such character", PlayState::Playing, 7, false, PlayState::Playing},
                          Case{"the fox, waiting for a confirm", PlayState::Playing, 2, true, PlayState::RespawnPrompt},
                          Case{"the active one", PlayState::Playing, 0, false, PlayState::Respawn}}) {
        manager->set_StateDirect(c.state);
        // Opened again for each case, because the third one leaves the input blocked and the block
        // is what the fourth is judged by.
        InputWrapper::SetInputBlocked(false);
        saves->PlaceCharactersAtCheckpoint(c.selector, 5, true, c.wait);
        // A changed state counts as a start: Paused to Paused gives false, while Playing to
        // RespawnPrompt gives true, so waiting for a confirm already blocks input and refills the
        // pool.
        const bool started = c.after != c.state;
        EXPECT_EQ(manager->get_State(), c.after) << c.name;
        EXPECT_EQ(InputWrapper::IsInputBlocked(), started) << c.name;
        EXPECT_EQ(saves->get_RespawnReason(), started ? 5 : 0) << c.name;
        EXPECT_FLOAT_EQ(pool->Value(), started ? 100.0f : 60.0f) << c.name;
    }
}

TEST_F(SaveGameManagerTest, ADeathBringsBothCharactersBackAtTheirSpawnPointsAfterTheCountdown) {
    SpawnBoth(Vector3(-7, 0, 0), Vector3(-8, 0, 0));
    StartLevel();
    // Both are moved off their spawn points, so finding them at -7 and -8 later can only come from
    // the respawn.
    Girl()->transform()->set_position(Vector3(3, 1, 0));
    Fox()->transform()->set_position(Vector3(4, 1, 0));
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<CameraTargetSwitcher> switcher = rig->AddComponent<CameraTargetSwitcher>();
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    // The fox is made active so that the girl being active at the end shows a change made by the
    // restart.
    manager->SetActiveCharacter(CharacterId::Fox);
    Frames(1);

    // Taken before the death, since Girl() returns a different object after the respawn. This
    // handle must then test false, which shows the old body was destroyed and not just moved.
    const Ref<GameObject> dying = Girl();
    auto steam = Record("steam", 8);
    steam->IntA = CameraTargetSwitcher::kModeSource;  // the damage camera turns to the victim
    // 100 is the whole shared pool, so damage dealt through the girl alone is enough to restart
    // both characters.
    CharacterLookup::GetCharacterComponent<PlayerHealth>(CharacterId::Girl)->ApplyDamage(Ref<GameObject>(), steam, 100.0f);
    Frames(3);  // the death check, the dying update, the dead state's restart
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    EXPECT_TRUE(switcher->get_IsMoving());  // the fox's reaction turned the camera
    // The body stays where it died during the countdown.
    EXPECT_EQ(dying->transform()->position(), Vector3(3, 1, 0));

    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FALSE(dying);
    ASSERT_TRUE(Girl() && Fox());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(-7, 0, 0));
    EXPECT_EQ(Fox()->transform()->position(), Vector3(-8, 0, 0));
    EXPECT_TRUE(Girl()->GetComponent<CharacterAnimBase>()->IsFacingRight());
    EXPECT_FALSE(Fox()->GetComponent<CharacterAnimBase>()->IsFacingRight());
    EXPECT_EQ(pool->get_State(), HealthPoolState::Alive);
    EXPECT_FLOAT_EQ(pool->Value(), 100.0f);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    EXPECT_FALSE(switcher->get_IsMoving());
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
}

TEST_F(SaveGameManagerTest, OnlyTheLevelsSpawnPointsBringACharacterBack) {
    SpawnBoth();
    // An empty parent makes the point a root object. It still exists, so the missing fox at the
    // end is due to where the point sits in the hierarchy.
    foxSpawn->transform()->SetParent(Ref<Transform>());  // outside the zone: not one of the level's
    StartLevel();
    saves->RestartFromCheckpoint();
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Girl());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(-7, 0, 0));
    EXPECT_FALSE(Fox());
}

// A spawn listener that faults when told of the fox.
class FaultyListener : public CharacterSpawnListener {
    ENGINE_COMPONENT(FaultyListener, CharacterSpawnListener)
public:
    void OnCharacterSpawned(int id) override {
        // The fault depends on the flag, so the spawn callbacks before the test sets it pass
        // quietly.
        if (id == CharacterId::Fox && armed) throw InvalidOperationException("listener fault");
    }
    bool armed = false;
};

TEST_F(SaveGameManagerTest, AFaultBringingOneCharacterBackLeavesTheRestOfTheRestart) {
    SpawnBoth();
    const Ref<FaultyListener> listener = Under("Listener", Vector3())->AddComponent<FaultyListener>();
    StartLevel();
    // Armed after the level has started, which puts the fault in the restart and not in the setup.
    listener->armed = true;
    pool->ApplyDamage(Record("hit"), 30.0f);
    saves->RestartFromCheckpoint();
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Girl());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(-7, 0, 0));
    EXPECT_FLOAT_EQ(pool->Value(), 100.0f);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    // The request flag has to be cleared despite the fault.
    EXPECT_FALSE(saves->restartRequested);
    // One logged exception means the fault was caught and reported a single time, not passed on to
    // the caller.
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 1);
    Debug::ClearEntries();
}

TEST_F(SaveGameManagerTest, TheRestartAfterADeathWaitsForPlayOrAPauseWithoutMenus) {
    manager->set_StateDirect(PlayState::RespawnPrompt);
    saves->RestartFromCheckpoint();
    // While the prompt is up the call changes nothing: the state stays and input remains open.
    EXPECT_EQ(manager->get_State(), PlayState::RespawnPrompt);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    // A slowed clock makes the reset visible: the accepted restart has to put the scale back to 1.
    Time::set_timeScale(0.5f);
    manager->set_StateDirect(PlayState::Playing);
    saves->RestartFromCheckpoint();
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
