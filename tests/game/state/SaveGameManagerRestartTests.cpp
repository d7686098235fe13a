// The save game manager's restart at the current checkpoint: the end of the countdown and the
// pending restart two checks later, the lighting snapshot, a death in a small level, the
// alternate start, and the restore after a continue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RestartTestSupport.h"
#include "engine/render/Lighting.h"
#include "game/ces/CES2Group.h"
#include "game/ces/CES2Trigger.h"
#include "engine/scene/Time.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/InventoryItem.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using restarttest::RestartLevelTest;
using vitalstest::Record;

// Tests a restart at a checkpoint and the restore after a continue on a small level built in code.
// A typical test spawns the characters, adds a checkpoint and objects, starts the level, reaches
// the checkpoint, disturbs something and then asks for the restart, which is complete two frames
// later. Start, checkpoint and disturbance use different positions and values, so the result shows
// which one was restored. Lighting bundles the global render settings so that a whole set can be
// applied and compared at once; being global, they are reset after each test.
struct Lighting {
    bool fog;
    Color fogColor;
    FogMode mode;
    float density, start, end;
    Color ambient;
    void Apply() const {
        RenderSettings::set_fog(fog);
        RenderSettings::set_fogColor(fogColor);
        RenderSettings::set_fogMode(mode);
        RenderSettings::set_fogDensity(density);
        RenderSettings::set_fogStartDistance(start);
        RenderSettings::set_fogEndDistance(end);
        RenderSettings::set_ambientLight(ambient);
    }
    // The label names the moment of the check, because one test compares the same settings both
    // before and after the level is rebuilt.
    static void ExpectCurrent(const Lighting& l, const char* when) {
        EXPECT_EQ(RenderSettings::fog(), l.fog) << when;
        EXPECT_EQ(RenderSettings::fogColor(), l.fogColor) << when;
        EXPECT_EQ(RenderSettings::fogMode(), l.mode) << when;
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), l.density) << when;
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), l.start) << when;
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), l.end) << when;
        EXPECT_EQ(RenderSettings::ambientLight(), l.ambient) << when;
    }
};

// The two sets differ in every field, so a single setting left out of the snapshot or of the
// restore makes a comparison fail.
const Lighting kDusk{true, Color(0.2f, 0.3f, 0.4f, 1), FogMode::Exponential, 0.05f, 2, 40, Color(0.1f, 0.1f, 0.2f, 1)};
const Lighting kCave{false, Color(0, 0, 0, 1), FogMode::Linear, 0.5f, 0, 9, Color(0.6f, 0.5f, 0.4f, 1)};

// The girl's controller with its state record set by the test (it runs no frame).
class RecordedGirl : public GirlAnimController {
    ENGINE_COMPONENT(RecordedGirl, GirlAnimController)
public:
    // Only the name hash is replaced. The value lasts because the test disables the component, so
    // no update writes over it.
    void SetCurrentRecord(int hash) { CurrentStateInfo.nameHash = hash; }
};

class RestartTest : public RestartLevelTest {
protected:
    void TearDown() override {
        // The render settings outlive the scene, and without the reset the next test would start
        // with this one's fog and ambient light.
        RenderSettings::ResetToDefaults();
        RestartLevelTest::TearDown();
    }
    // A checkpoint at x 10 with its girl spawn point there and the fox's a step behind.
    Ref<Checkpoint> CheckpointWithSpawns(int order = 1) {
        // The spawn points are children of the checkpoint, so destroying it removes them as well.
        // The different x values, 10 and 9, show whether each character used its own point.
        const Ref<Checkpoint> checkpoint = MakeCheckpoint(order, Vector3(10, 0, 0));
        checkpoint->girlSpawnPoint = Under("Girl here", Vector3(10, 0, 0), checkpoint->gameObject())->transform();
        checkpoint->foxSpawnPoint = Under("Fox here", Vector3(9, 0, 0), checkpoint->gameObject())->transform();
        return checkpoint;
    }
};

TEST_F(RestartTest, TheRestartRunsOnTheSecondCheckWithTheCheckpointsRenderSettings) {
    SpawnBoth();
    const Ref<Checkpoint> checkpoint = CheckpointWithSpawns();
    const Ref<GameObject> lamp = Under("Lamp", Vector3(10, 4, 0));
    const Ref<Light> light = lamp->AddComponent<Light>();
    light->set_color(Color(1, 0.8f, 0.6f, 1));
    // Makes the lamp part of the snapshot: its position and colour are restored together with the
    // render settings.
    checkpoint->checkpointLight = light;
    StartLevel();
    // Has to come before the checkpoint is reached, since that is when the settings are recorded.
    kDusk.Apply();
    Reach(checkpoint, Girl());
    // An effect changes the lighting after the checkpoint.
    kCave.Apply();
    lamp->transform()->set_position(Vector3(0, 9, 0));
    light->set_color(Color(0, 0, 1, 1));
    const Ref<GameObject> oldGirl = Girl();

    // Lighting and lamp are restored within this call, while the level itself is rebuilt later.
    // The old girl is only switched off here and the request stays open for the checks that
    // follow.
    saves->BeginCheckpointRestart();
    Lighting::ExpectCurrent(kDusk, "at the end of the countdown");
    EXPECT_EQ(lamp->transform()->position(), Vector3(10, 4, 0));
    EXPECT_EQ(light->color(), Color(1, 0.8f, 0.6f, 1));
    EXPECT_TRUE(saves->restartRequested);
    EXPECT_FALSE(oldGirl->activeSelf());

    Frames(1);  // the first check only lets the hold go; the old characters are gone by its end
    EXPECT_FALSE(oldGirl);
    EXPECT_FALSE(Girl());
    EXPECT_TRUE(saves->restartRequested);
    Frames(1);  // the second check rebuilds the level
    EXPECT_FALSE(saves->restartRequested);
    ASSERT_TRUE(Girl() && Fox());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(Fox()->transform()->position(), Vector3(9, 0, 0));
    // The level's own spawn point has been moved to the checkpoint, not just the character that
    // came from it.
    EXPECT_EQ(girlSpawn->transform()->position(), Vector3(10, 0, 0));
    Lighting::ExpectCurrent(kDusk, "after the restart");
}

TEST_F(RestartTest, BeforeAnySnapshotARestartLeavesTheLightingAlone) {
    SpawnBoth();
    StartLevel();
    // No checkpoint was reached, so there is nothing recorded to go back to and these settings
    // must survive the restart unchanged.
    kCave.Apply();
    saves->BeginCheckpointRestart();
    Frames(2);
    Lighting::ExpectCurrent(kCave, "without a snapshot");
    ASSERT_TRUE(Girl() && Fox());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(-7, 0, 0));  // no checkpoint: the level's start
}

TEST_F(RestartTest, WithoutTheLevelsSpawnPointsTheRegisteredOnesBringTheCharactersBack) {
    SpawnBoth();
    // Detached before the level starts, so that the level's list of spawn points stays empty; the
    // assertion below makes sure that the other way of finding them is really the one under test.
    girlSpawn->transform()->SetParent(Ref<Transform>());  // spawn points beside the zone volume
    foxSpawn->transform()->SetParent(Ref<Transform>());
    StartLevel();
    ASSERT_TRUE(saves->levelSpawnPoints.empty());
    const Ref<Checkpoint> checkpoint = CheckpointWithSpawns();
    Reach(checkpoint, Girl());
    saves->BeginCheckpointRestart();
    Frames(2);
    ASSERT_TRUE(Girl() && Fox());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(Fox()->transform()->position(), Vector3(9, 0, 0));
}

TEST_F(RestartTest, ADeathRestartsAtTheCurrentCheckpoint) {
    SpawnBoth();
    const Ref<Checkpoint> checkpoint = CheckpointWithSpawns();
    // The reference is turned to -90 degrees about the vertical axis, and the girl must not be
    // facing right after the restart.
    checkpoint->facingReference = Under("Facing west", Vector3(10, 0, 0))->transform();
    checkpoint->facingReference->set_rotation(Quaternion::Euler(0, -90, 0));
    // Two resettable objects, of which only the gate is listed at the checkpoint: the crate must
    // go back to its start, the gate must stay where play left it.
    const Ref<CheckpointRestoreClone> crate = Resettable("Crate", Vector3(2, 0, 0));
    const Ref<CheckpointRestoreClone> settled = Resettable("Settled gate", Vector3(4, 0, 0));
    const Ref<UniqueObjectId> bridge = Under("Burnt bridge", Vector3(6, 0, 0))->AddComponent<UniqueObjectId>();
    checkpoint->resetObjects = {settled};
    checkpoint->removedObjects = {bridge};
    const Ref<GameObject> pickup = Under("Pickup", Vector3(1, 0, 0));
    pickup->AddComponent<InventoryItem>();
    StartLevel();
    Reach(checkpoint, Girl());
    // What the checkpoint's activation does to its lists.
    settled->keepState = true;
    bridge->set_KeptByCheckpoint(true);
    // The restart destroys the crate and puts a copy in its place, so the old handle goes dead and
    // only the id leads to the new object.
    const std::string crateId = IdOf(crate);
    const Ref<GameObject> settledObject = settled->gameObject();
    const Ref<GameObject> crateObject = crate->gameObject();
    crate->transform()->set_position(Vector3(30, 0, 0));  // pushed away in play
    settled->transform()->set_position(Vector3(31, 0, 0));
    // Everything the restart should undo is first moved off its expected value: the girl stands at
    // 20 instead of 10, the fox is active instead of the girl, and the pool has lost 20 points.
    Girl()->transform()->set_position(Vector3(20, 0, 0));
    manager->SetActiveCharacter(CharacterId::Fox);
    pool->ApplyDamage(Record("bump"), 20.0f);

    // A full 100 points on the girl's own health, enough to kill her and let the ordinary death
    // sequence start the restart.
    CharacterLookup::GetCharacterComponent<PlayerHealth>(CharacterId::Girl)
        ->ApplyDamage(Ref<GameObject>(), Record("steam", 8), 100.0f);
    Frames(3);  // the death check, the dying update, the dead state's restart
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);
    ASSERT_TRUE(RunUntilPlaying());

    ASSERT_TRUE(Girl() && Fox());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(Fox()->transform()->position(), Vector3(9, 0, 0));
    EXPECT_FALSE(Girl()->GetComponent<CharacterAnimBase>()->IsFacingRight()) << "facing the checkpoint's way";
    const Ref<GameObject> crateNow = CheckpointRestoreClone::FindById(crateId);
    ASSERT_TRUE(crateNow);
    EXPECT_FALSE(crateObject) << "replaced by a fresh copy";
    // Back at 2, where it was built, not at 30, where it was pushed.
    EXPECT_EQ(crateNow->transform()->position(), Vector3(2, 0, 0));
    EXPECT_TRUE(settledObject) << "settled at the checkpoint: kept as it is";
    EXPECT_EQ(settledObject->transform()->position(), Vector3(31, 0, 0));
    EXPECT_FALSE(bridge) << "removed at the checkpoint";
    // A pickup lying in the level is removed by the restart even though the checkpoint does not
    // list it.
    EXPECT_FALSE(pickup);
    EXPECT_TRUE(Checkpoint::GetCurrent() == checkpoint);
    // The pool is filled up again, and the girl is the active character at the end although the
    // fox was before the death.
    EXPECT_FLOAT_EQ(pool->Value(), 100.0f);
    EXPECT_EQ(pool->get_State(), HealthPoolState::Alive);
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
}

TEST_F(RestartTest, ACheckpointThatForcesTheAlternateStartHandsItToBothSpawnPoints) {
    SpawnBoth();
    // The last two flags are the expected results. Forcing gives the alternate start to both
    // characters even without an activator; an overridden motor gives it only to the character
    // that reached the checkpoint.
    struct Case {
        const char* what;
        bool force, activatorOverridden;
        bool girl, fox;
    };
    for (const Case& c : {Case{"forced, no activator", true, false, true, true},
                          Case{"the girl reached it, her motor overridden", false, true, true, false},
                          Case{"the girl reached it on foot", false, false, false, false}}) {
        const Ref<Checkpoint> checkpoint = CheckpointWithSpawns(1);
        checkpoint->forceAlternateStart = c.force;
        StartLevel();
        // Set again in each row, because the restart at the end of a row replaces the girl with a
        // new object.
        Girl()->GetComponent<CharacterAnimBase>()->set_IsMotorOverridden(c.activatorOverridden);
        // Checkpoint and snapshot are set directly instead of walking a character in, so that a
        // row can also run with no activator.
        saves->set_CurrentCheckpoint(checkpoint);
        saves->SnapshotLighting(checkpoint, c.force ? Ref<GameObject>() : Girl());
        EXPECT_EQ(saves->girlAlternateStart, c.girl) << c.what;
        EXPECT_EQ(saves->foxAlternateStart, c.fox) << c.what;
        saves->BeginCheckpointRestart();
        Frames(2);
        // The restart must pass the recorded flags on to the level's spawn points, which are what
        // the new characters start from.
        EXPECT_EQ(girlSpawn->alternateStart, c.girl) << c.what;
        EXPECT_EQ(foxSpawn->alternateStart, c.fox) << c.what;
        ASSERT_TRUE(Girl() && Fox()) << c.what;
        // The next row makes its own checkpoint, so this one has to go first. Destroy takes effect
        // at the end of the frame, hence the extra frame.
        Object::Destroy(checkpoint->gameObject());
        Frames(1);
    }
}

TEST_F(RestartTest, TheSnapshotRecordsTheKeptSystemsThatAreStopped) {
    const Ref<GameObject> logic = Under("Logic", Vector3());
    const Ref<CauseAndEffectSystem> kept = logic->AddComponent<CauseAndEffectSystem>();
    // Of the systems here only this one keeps its state, so it is the only one the snapshot may
    // mark as stopped.
    kept->keepStateAcrossRestore = true;
    auto group = std::make_unique<CES2Group>("doors", kept);
    group->Stopped = true;
    CES2Group* stoppedGroup = kept->AddGroup(std::move(group));
    CES2Group* runningGroup = kept->AddGroup(std::make_unique<CES2Group>("lamps", kept));
    // The system is stopped as a whole while its second group is not, which checks that each group
    // is recorded by its own state and does not take over the system's.
    kept->SetStopped(true);
    const Ref<CauseAndEffectSystem> plain = Under("Plain", Vector3())->AddComponent<CauseAndEffectSystem>();
    plain->SetStopped(true);
    const Ref<GameObject> gone = Under("Gone", Vector3());
    gone->AddComponent<CauseAndEffectSystem>();
    const Ref<Checkpoint> checkpoint = CheckpointWithSpawns();
    StartLevel();
    // The three systems under the zone were collected when the level started; the checkpoint is
    // not among them.
    ASSERT_EQ(saves->trackedObjects.size(), 3u);
    // Destroyed at once, so that its entry is already dead when the snapshot goes through the
    // list.
    Object::DestroyImmediate(gone);
    saves->SnapshotLighting(checkpoint, Ref<GameObject>());
    EXPECT_EQ(saves->trackedObjects.size(), 2u) << "the entry of a destroyed object goes";
    EXPECT_TRUE(kept->GetStoppedAtCheckpoint());
    EXPECT_TRUE(stoppedGroup->GetStoppedAtCheckpoint());
    EXPECT_FALSE(runningGroup->GetStoppedAtCheckpoint());
    EXPECT_FALSE(plain->GetStoppedAtCheckpoint()) << "it does not keep its state across restores";
}

TEST_F(RestartTest, WithoutALevelZoneARespawnRequestOnlyCountsDown) {
    MakeBoth();
    // Leaves 60 of 100, and 60 is still expected after the request: without a usable level zone
    // the pool is not refilled.
    pool->ApplyDamage(Record("hit"), 40.0f);
    for (const bool restricted : {false, true}) {
        SCOPED_TRACE(restricted ? "a restricted zone" : "no zone");
        if (restricted) {
            zoneVolume->isRestricted = true;
            ZoneManager::Get()->OnZoneEnter(zoneVolume);
        } else {
            ZoneManager::Get()->ClearCurrentZone(zoneVolume);
        }
        // The first pass ends in the respawn state with input blocked. Both are put back so that
        // the second pass has to bring them about itself.
        manager->set_StateDirect(PlayState::Playing);
        InputWrapper::SetInputBlocked(false);
        saves->PlaceCharactersAtCheckpoint(SaveGameManager::kGirlCharacter, 5, true, true);
        EXPECT_EQ(manager->get_State(), PlayState::Respawn) << "no wait for a confirm either";
        EXPECT_TRUE(InputWrapper::IsInputBlocked());
        EXPECT_EQ(saves->get_RespawnReason(), 0);
        EXPECT_FLOAT_EQ(pool->Value(), 60.0f);
        EXPECT_FALSE(girl.controller->get_ReplacementBody());
    }
}

TEST_F(RestartTest, ARequestForAMissingCharacterBringsTheFoxToTheGirl) {
    MakeBoth();
    girl.go->transform()->set_position(Vector3(2, 0, 0));
    fox.go->transform()->set_position(Vector3(9, 0, 0));
    manager->SetActiveCharacter(CharacterId::Fox);
    // A half-speed clock makes the reset visible: both the running and the saved time scale must
    // read 1 at the end.
    Time::set_timeScale(0.5f);
    saves->PlaceCharactersAtCheckpoint(7, 5, false, false);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    // The first girl is a plain fixture object without the girl's controller type, so her state
    // cannot be read and the fox is left at 9.
    EXPECT_EQ(fox.go->transform()->position(), Vector3(9, 0, 0)) << "she is no girl controller";
    Object::DestroyImmediate(girl.go);
    const Ref<GameObject> realGirl = gametest::MakeGirlObject("Girl");
    realGirl->AddComponent<Animator>();
    const Ref<RecordedGirl> controller = realGirl->AddComponent<RecordedGirl>();
    // A running controller would update its state record itself and overwrite the hash set by the
    // test.
    controller->set_enabled(false);
    realGirl->transform()->set_position(Vector3(2, 0, 0));
    manager->SetCharacter(CharacterId::Girl, realGirl);
    // In her special state (Base[38]) the fox stays; in any other it comes to her.
    struct Case {
        int state;
        bool comes;
    };
    // Two neighbouring states and an empty record: only 38 holds the fox back, and a hash of 0
    // counts as any other state.
    for (const Case& k : {Case{CharacterAnimBase::StateHash(38), false}, Case{CharacterAnimBase::StateHash(37), true},
                          Case{0, true}}) {
        // Each row starts with the fox away at 9 and active, since the row before may have moved
        // it to 2 and has made the girl active.
        fox.go->transform()->set_position(Vector3(9, 0, 0));
        manager->SetActiveCharacter(CharacterId::Fox);
        controller->SetCurrentRecord(k.state);
        saves->PlaceCharactersAtCheckpoint(7, 5, false, false);
        EXPECT_EQ(fox.go->transform()->position(), k.comes ? Vector3(2, 0, 0) : Vector3(9, 0, 0)) << k.state;
        // The girl becomes the active character in every row, also where the fox stays behind.
        EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl) << k.state;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(manager->get_SavedTimeScale(), 1.0f);
}

// ---- the continue ----

class ContinueTest : public RestartTest {
protected:
    // Handles to what one checkpoint owns, so that a test can check every checkpoint's objects
    // after a restore.
    struct Level {
        Ref<Checkpoint> checkpoint;
        Ref<CheckpointRestoreClone> settled;
        Ref<CauseAndEffectSystem> system;
        Ref<UniqueObjectId> removed;
    };
    // Checkpoints 1 to 4 along the level, each settling one running object and removing one,
    // each with a continue setting of its own (and checkpoint 2 one for the same name as 3).
    void BuildLevel() {
        // Checkpoint i stands at x = 10 i with its gate 2 and its rock 4 further on; number 3 is
        // at 30, its gate at 32 and its rock at 34. The girl's point is one unit up, which tells a
        // placement at the point from one at the checkpoint itself. No point is set for the fox.
        for (int i = 1; i <= 4; ++i) {
            Level l;
            l.checkpoint = MakeCheckpoint(i, Vector3(10.0f * i, 0, 0));
            l.checkpoint->girlSpawnPoint = Under("Girl at " + std::to_string(i), Vector3(10.0f * i, 1, 0))->transform();
            l.settled = Resettable("Gate " + std::to_string(i), Vector3(10.0f * i + 2, 0, 0));
            l.system = l.settled->gameObject()->AddComponent<CauseAndEffectSystem>();
            l.system->AddTrigger(std::make_unique<CES2Trigger>("t", l.system));
            l.system->SetRunning(true);
            l.removed = Under("Rock " + std::to_string(i), Vector3(10.0f * i + 4, 0, 0))->AddComponent<UniqueObjectId>();
            l.checkpoint->resetObjects = {l.settled};
            l.checkpoint->removedObjects = {l.removed};
            // Of the two flags at the end, the first applies a setting on a restart and the second
            // on a continue, so each checkpoint has one setting for either case.
            l.checkpoint->variableSettings = {{"continued_" + std::to_string(i), "yes", false, true},
                                              {"restarted_" + std::to_string(i), "yes", true, false}};
            if (i == 2) l.checkpoint->variableSettings.push_back({"door", "ajar", false, true});
            if (i == 3) l.checkpoint->variableSettings.push_back({"door", "open", true, true});
            levels.push_back(l);
        }
    }
    std::vector<Level> levels;
    std::vector<GameEventId> checkpointEvents;
};

TEST_F(ContinueTest, AContinueAtCheckpoint3SettlesOneToThreeAndAppliesOnlyItsContinueSettings) {
    SpawnBoth();
    BuildLevel();
    StartLevel();
    // Registered before the restore, so that an event sent while the checkpoint is made current
    // would be caught.
    testsupport::Bus()->AddListener(
        GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) { checkpointEvents.push_back(id); }),
        GameEventId::CheckpointReached);
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    manager->set_StateDirect(PlayState::BeforeIntro);  // the level came in with the load
    // This is the checkpoint's order index, not a position in the list: 3 means levels[2].
    saves->restoreOrderIndex = 3;

    saves->RestoreCheckpointState();
    for (int i = 0; i < 4; ++i) {
        // Checkpoints 1 to 3 count as passed: their gates are kept, their systems stopped and
        // their rocks marked. Checkpoint 4 lies ahead and must be untouched.
        const bool upToTarget = i < 3;
        const Level& l = levels[static_cast<size_t>(i)];
        EXPECT_EQ(l.settled->keepState, upToTarget) << "checkpoint " << i + 1;
        EXPECT_EQ(l.system->IsStopped(), upToTarget) << "checkpoint " << i + 1;
        EXPECT_EQ(l.system->IsRunning(), !upToTarget) << "checkpoint " << i + 1;
        EXPECT_EQ(l.removed->get_KeptByCheckpoint(), upToTarget) << "checkpoint " << i + 1;
        // Unlike the objects, the variables come from the target checkpoint alone; those of 1 and
        // 2 are not replayed on the way.
        EXPECT_EQ(variables->GetString("continued_" + std::to_string(i + 1)), i == 2 ? "yes" : "") << "checkpoint " << i + 1;
        EXPECT_EQ(variables->GetString("restarted_" + std::to_string(i + 1)), "") << "checkpoint " << i + 1;
    }
    // Checkpoint 2 would set the same name to ajar, so this value also shows that its setting did
    // not win.
    EXPECT_EQ(variables->GetString("door"), "open");
    // The request is used up, and -1 marks that no restore is waiting.
    EXPECT_EQ(saves->restoreOrderIndex, -1);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    // The restore takes a snapshot itself, as if the checkpoint had been reached in play.
    EXPECT_TRUE(saves->snapshotTaken);

    // The saved checkpoint is current, quietly, and the characters stand at it.
    EXPECT_TRUE(Checkpoint::GetCurrent() == levels[2].checkpoint);
    EXPECT_TRUE(checkpointEvents.empty());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(30, 1, 0));
    // Without a point of its own the fox is placed at the girl's.
    EXPECT_EQ(Fox()->transform()->position(), Vector3(30, 1, 0));
    EXPECT_EQ(girlSpawn->transform()->position(), Vector3(30, 1, 0));

    // An earlier checkpoint reached again does not take over.
    levels[1].checkpoint->Activate(Girl());
    // Reaching checkpoint 2 still announces itself once, but its lower order index keeps it from
    // replacing checkpoint 3 as the current one.
    EXPECT_EQ(checkpointEvents, (std::vector<GameEventId>{GameEventId::CheckpointReached}));
    EXPECT_TRUE(Checkpoint::GetCurrent() == levels[2].checkpoint);

    // A restart goes to the saved checkpoint, with its restart settings.
    saves->BeginCheckpointRestart();
    Frames(2);
    ASSERT_TRUE(Girl());
    EXPECT_EQ(Girl()->transform()->position(), Vector3(30, 1, 0));
    // The restart applies the setting that the continue left out, and again only that of the
    // current checkpoint.
    EXPECT_EQ(variables->GetString("restarted_3"), "yes");
    EXPECT_EQ(variables->GetString("restarted_2"), "");
}

TEST_F(ContinueTest, AContinueWhoseCheckpointIsNotInTheZoneLeavesTheLevelAndKeepsTheIndices) {
    SpawnBoth();
    BuildLevel();
    StartLevel();
    // The level has order indices 1 to 4, so 7 matches none of them.
    saves->restoreOrderIndex = 7;
    saves->restoreSaveNumber = 2;
    saves->RestoreCheckpointState();
    // After a failed search both indices keep their values instead of going back to -1, and no
    // checkpoint, snapshot or character position is changed.
    EXPECT_EQ(saves->restoreOrderIndex, 7);
    EXPECT_EQ(saves->restoreSaveNumber, 2);
    EXPECT_FALSE(Checkpoint::GetCurrent());
    EXPECT_FALSE(saves->snapshotTaken);
    EXPECT_EQ(Girl()->transform()->position(), Vector3(-7, 0, 0));
    // The search has to fail before anything is settled; otherwise checkpoints 1 to 4, all below
    // 7, would have been treated as passed.
    for (const Level& l : levels) {
        EXPECT_FALSE(l.settled->keepState);
        EXPECT_TRUE(l.system->IsRunning());
        EXPECT_FALSE(l.removed->get_KeptByCheckpoint());
    }
}

TEST_F(ContinueTest, TheZonesCheckpointsComeSortedByOrderIndex) {
    // Created in the order 3, 1, 1, 2, 0, so that the order of creation cannot pass for a sorted
    // one.
    const Ref<Checkpoint> third = MakeCheckpoint(3, Vector3());
    const Ref<Checkpoint> first = MakeCheckpoint(1, Vector3());
    const Ref<Checkpoint> alsoFirst = MakeCheckpoint(1, Vector3());
    const Ref<Checkpoint> hidden = MakeCheckpoint(2, Vector3());
    // An inactive checkpoint is left out, and so is the one detached from the zone below; of five,
    // three remain.
    hidden->gameObject()->SetActive(false);
    MakeCheckpoint(0, Vector3())->transform()->SetParent(Ref<Transform>());  // outside the zone
    const std::vector<Ref<Checkpoint>> list = saves->GetCheckpointsInCurrentZone();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0] == first);
    EXPECT_TRUE(list[1] == alsoFirst) << "equal indices keep their order";
    EXPECT_TRUE(list[2] == third);
}

}  // namespace
