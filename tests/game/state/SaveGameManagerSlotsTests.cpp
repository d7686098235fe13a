// The save game manager's slots: listing, reading, deleting, the save of slot 1, continuing a
// slot, the zone start that writes slot 1 and the default level, the camera reset, the handler
// messages and the last save at quit.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>

#include "SaveGameManagerFixture.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/QuitSignals.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/tools/console/DevConsole.h"
#include "game/input/InputWrapper.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenAspectFitter.h"
#include "game/presentation/camera/SmoothLookAt.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/platform/SaveSlot.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/ZoneTrigger.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SlotVariables.h"
#include "game/core/StringUtils.h"
#include "engine/render/Camera.h"
#include "support/RootServices.h"

namespace {

using namespace savetest;

// Adds two helpers to the shared fixture, which supplies the save manager, the store and the
// zones: one makes the checkpoint a save is taken at, the other holds level loads open so a test
// can look at the state while a load is under way.
class SaveSlotsTest : public SaveManagerTest {
protected:
    Ref<Checkpoint> MakeCheckpoint(int orderIndex) {
        // The order index is the part that counts: SaveProgress stores it as the slot's checkpoint
        // number, and a continue later hands the same number back as the restore index.
        const Ref<Checkpoint> checkpoint = GameObject::Create("Checkpoint " + std::to_string(orderIndex))->AddComponent<Checkpoint>();
        checkpoint->orderIndex = orderIndex;
        return checkpoint;
    }
    // Level loads are recorded and held before they are ready.
    void RecordLoads() {
        // Replaces the loader for the whole zone manager. The operation returned is never finished
        // by these tests, so a load once begun stays under way. The lambda holds this, so it may
        // be called only while the test object lives.
        ZoneManager::levelLoader() = [this](int buildIndex) {
            loads.push_back(buildIndex);
            return std::make_shared<AsyncOperation>();
        };
    }
    // Build indices in the order they were asked for. A refused continue must leave this empty.
    std::vector<int> loads;
};

TEST_F(SaveSlotsTest, AnEmptyStorageListsFourEmptySlots) {
    ASSERT_NE(store, nullptr);
    const std::vector<SaveSlotInfo> slots = saves->ListSlots();
    ASSERT_EQ(slots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Slots are numbered from 1 while the list counts from 0, so entry 0 is "Slot 1".
        EXPECT_EQ(slots[size_t(i)].displayText, "Slot " + std::to_string(i + 1) + " (empty)");
        EXPECT_EQ(slots[size_t(i)].slot, 0);
        EXPECT_EQ(slots[size_t(i)].levelId, 0);
        EXPECT_EQ(slots[size_t(i)].dateText, "");
    }
    // The two readers treat an empty slot differently: the list gives a placeholder with zeros, a
    // single read gives no value at all.
    EXPECT_FALSE(saves->ReadSlotInfo(1).has_value());
}

TEST_F(SaveSlotsTest, ASaveWritesSlotOneOnlyAndTheListNamesItsLevel) {
    // Slots 2 and 3 as a former version left them.
    store->Set("Slot2", SaveValue(int32_t(2)));
    // "Slot2" holds a save number, and the other keys end in that number, not in the slot's. Here
    // both are 2, so they look alike; the tests that store 5 under a slot show the difference.
    store->Set("SlotLevel2", SaveValue(int32_t(20)));
    store->Set("SlotCheckpoint2", SaveValue(int32_t(4)));
    store->Set("Slot3", SaveValue(int32_t(3)));
    // Level 77 has no name in the level list and no checkpoint is stored with it, so the listing
    // must fall back to the bare id and to checkpoint 0.
    store->Set("SlotLevel3", SaveValue(int32_t(77)));
    EnterZone(10);
    saves->SaveProgress(MakeCheckpoint(3));
    EXPECT_EQ(Stored("Slot1"), "1");
    EXPECT_EQ(Stored("LastSaveNumber"), "1");
    EXPECT_EQ(Stored("SlotLevel1"), "10");
    EXPECT_EQ(Stored("SlotCheckpoint1"), "3");
    // The time of the save can't be foreseen, so only the form of the date text is checked.
    EXPECT_TRUE(std::regex_match(Stored("SlotDate1"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << Stored("SlotDate1");
    EXPECT_EQ(Stored("Slot2"), "2");
    EXPECT_EQ(Stored("SlotCheckpoint2"), "4");

    const std::vector<SaveSlotInfo> slots = saves->ListSlots();
    EXPECT_EQ(slots[0].displayText, "Slot 1: Meadow (checkpoint 3)");
    EXPECT_EQ(slots[0].saveNumber, 1);
    EXPECT_EQ(slots[0].levelId, 10);
    EXPECT_EQ(slots[1].displayText, "Slot 2: Caves (checkpoint 4)");
    EXPECT_EQ(slots[2].displayText, "Slot 3: 77 (checkpoint 0)") << "a level the list lacks shows its id";
    EXPECT_EQ(slots[3].displayText, "Slot 4 (empty)");
}

// A new game in slot 1 must not write under a save number another slot points at: that slot's
// game would become the new one, and its own be gone without a copy.
TEST_F(SaveSlotsTest, SlotOneIsWrittenUnderASaveNumberNoOtherSlotUses) {
    // One storage as it stands before the save, and the save number slot 1 must hold after it.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        int number;  // slot 1's save number after the save
    };
    // Slot 1 keeps its own number when no other slot shares it, as with 5. Otherwise it takes a
    // free one: with slot 2 on 1 it gets 2, with slots 2 and 3 on 1 and 2 it gets 3, and when it
    // shares 1 with slot 2 it moves to 2. An empty storage starts at 1.
    const Case cases[] = {
        {"a game only in slot 2, under number 1", {{"Slot2", 1}, {"SlotLevel1", 20}, {"SlotCheckpoint1", 4}}, 2},
        {"slots 2 and 3 under 1 and 2", {{"Slot2", 1}, {"SlotLevel1", 20}, {"SlotCheckpoint1", 4}, {"Slot3", 2}, {"SlotLevel2", 20}}, 3},
        {"slot 1 under its own number", {{"Slot1", 5}, {"SlotLevel5", 10}, {"SlotCheckpoint5", 3}, {"Slot2", 1}, {"SlotLevel1", 20}, {"SlotCheckpoint1", 4}}, 5},
        {"slot 1 sharing slot 2's number", {{"Slot1", 1}, {"Slot2", 1}, {"SlotLevel1", 20}, {"SlotCheckpoint1", 4}}, 2},
        {"an empty storage", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys of the round before would count as numbers in use and change the result, so each
        // case starts from nothing.
        store->DeleteAll();
        for (const auto& [key, value] : c.stored) store->Set(key, SaveValue(int32_t(value)));
        // Read before the save, to compare with afterwards. It has no value for the empty storage,
        // and the comparison is then skipped.
        const std::optional<SaveSlotInfo> slot2 = saves->ReadSlotInfo(2);
        EnterZone(10);
        ASSERT_TRUE(saves->SaveProgress(MakeCheckpoint(3)));
        EXPECT_EQ(Stored("Slot1"), std::to_string(c.number));
        EXPECT_EQ(Stored("LastSaveNumber"), std::to_string(c.number));
        EXPECT_EQ(saves->ListSlots()[0].displayText, "Slot 1: Meadow (checkpoint 3)");
        if (slot2) EXPECT_EQ(saves->ListSlots()[1].displayText, slot2->displayText) << "slot 2's game is still there";
    }
}

TEST_F(SaveSlotsTest, NoSaveWithoutACurrentZone) {
    // No zone was entered, so there is no level id to store. The save must write nothing, rather
    // than a slot number without a level behind it.
    saves->SaveProgress(MakeCheckpoint(2));
    EXPECT_FALSE(store->HasKey("Slot1"));
    EXPECT_FALSE(store->HasKey("SlotLevel1"));
}

TEST_F(SaveSlotsTest, DeletingASlotKeepsItsVariablesAndTheLastSaveNumber) {
    EnterZone(10);
    saves->SaveProgress(MakeCheckpoint(2));
    ASSERT_TRUE(store->HasKey("SlotVariables1"));
    // Deleting takes away the slot's entry and the level, checkpoint and date under its save
    // number. That is enough for the slot to read as empty, although its variables and the last
    // save number stay.
    saves->DeleteSlot(1);
    for (const char* key : {"Slot1", "SlotLevel1", "SlotCheckpoint1", "SlotDate1"}) EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(store->HasKey("SlotVariables1"));
    EXPECT_EQ(Stored("LastSaveNumber"), "1");
    EXPECT_FALSE(saves->ReadSlotInfo(1).has_value());
}

TEST_F(SaveSlotsTest, ContinuingLoadsTheSlotsLevelAndRecordsWhatToRestore) {
    RecordLoads();
    EXPECT_FALSE(saves->ContinueFromSlot(2)) << "an empty slot";
    // Slot 2 points at save number 5, so the level must be looked up under "SlotLevel5".
    store->Set("Slot2", SaveValue(int32_t(5)));
    store->Set("SlotLevel5", SaveValue(int32_t(99)));
    // Drops earlier log entries, so the one warning counted below is known to come from the
    // refused continue.
    engine::Debug::ClearEntries();
    EXPECT_FALSE(saves->ContinueFromSlot(2)) << "no level record has id 99";
    EXPECT_EQ(engine::Debug::CountOf(LogType::Warning), 1);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(zones->get_IsLoading());
    // A refusal must leave no trace: no load begun and no restore index, or the next zone start
    // would try to restore a checkpoint nobody asked for.
    EXPECT_EQ(saves->get_RestoreOrderIndex(), -1);

    store->Set("SlotLevel5", SaveValue(int32_t(20)));
    store->Set("SlotCheckpoint5", SaveValue(int32_t(3)));
    EXPECT_TRUE(saves->ContinueFromSlot(2));
    EXPECT_EQ(saves->get_RestoreOrderIndex(), 3);
    EXPECT_EQ(saves->get_RestoreSaveNumber(), 5);
    // The level is loaded by its index, not its id: id 20 stands at index 2 in the level list.
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
    EXPECT_FALSE(saves->ContinueFromSlot(2)) << "a level change under way refuses a second";
    // The refused call also clears the restore index which the first call had set to 3.
    EXPECT_EQ(saves->get_RestoreOrderIndex(), -1);
}

TEST_F(SaveSlotsTest, AFreshZoneStartWritesSlotOneAtCheckpointZeroOnlyOnTheFirstEntry) {
    manager->set_StateDirect(game::PlayState::Playing);
    EnterZone(10);
    EXPECT_EQ(Stored("SlotLevel1"), "10");
    // Entering the zone is itself a save, at checkpoint 0, so a game can be continued before its
    // first checkpoint is reached.
    EXPECT_EQ(Stored("SlotCheckpoint1"), "0");
    EXPECT_TRUE(saves->IsLevelUnlocked("10"));
    EXPECT_TRUE(saves->get_PlayTimer().IsRunning());

    // A checkpoint saved; then the zone is entered again (its volume left and entered, or after a
    // respawn): no fresh start, slot 1 keeps the checkpoint.
    saves->SaveProgress(MakeCheckpoint(3));
    // Leaves the zone, with a frame in between, so that the next call is a true entry into zone 10
    // and not a repeat of the current zone.
    zones->SetZone(-1);
    Step(1);
    EnterZone(10);
    EXPECT_EQ(Stored("SlotCheckpoint1"), "3");
    EnterZone(20);
    EXPECT_EQ(Stored("SlotLevel1"), "20") << "another zone starts afresh";
    EXPECT_EQ(Stored("SlotCheckpoint1"), "0");

    // After a level load the zone starts afresh again.
    saves->SaveProgress(MakeCheckpoint(2));
    // Zone 20 is still the last zone started, so without this load the entry below would count as
    // a return and checkpoint 2 would stay.
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(1));
    EnterZone(20);
    EXPECT_EQ(Stored("SlotCheckpoint1"), "0");
}

TEST_F(SaveSlotsTest, AZoneStartWithAPendingContinueRestoresInsteadOfSaving) {
    // The zone is built by hand here, because the checkpoint to restore has to sit beneath the
    // zone's own object.
    const Ref<GameObject> zoneObject = GameObject::Create("Zone 10");
    const Ref<ZoneTrigger> zone = zoneObject->AddComponent<ZoneTrigger>();
    zone->set_ZoneId(10);
    const Ref<Checkpoint> target = MakeCheckpoint(2);
    target->transform()->SetParent(zoneObject->transform());
    // Set directly instead of through ContinueFromSlot, which would begin a level load; a zone
    // start during a load neither restores nor saves.
    saves->set_RestoreOrderIndex(2);
    zones->OnZoneEnter(zone);
    Step(1);
    // The index is used up by the restore. Were it kept, a later zone start would restore again
    // instead of saving.
    EXPECT_EQ(saves->get_RestoreOrderIndex(), -1);
    EXPECT_TRUE(saves->get_CurrentCheckpoint().SameHandle(target));
    // Neither the slot nor the level unlock is written: a continued game must not have its
    // checkpoint overwritten with 0 by the zone start.
    EXPECT_FALSE(store->HasKey("Slot1"));
    EXPECT_FALSE(saves->IsLevelUnlocked("10"));
}

TEST_F(SaveSlotsTest, AZoneStartOfTheLevelBeingLeftNeitherRestoresNorSaves) {
    RecordLoads();
    store->Set("Slot1", SaveValue(int32_t(1)));
    store->Set("SlotLevel1", SaveValue(int32_t(20)));
    store->Set("SlotCheckpoint1", SaveValue(int32_t(3)));
    ASSERT_TRUE(saves->ContinueFromSlot(1));
    // The load of level 20 is held open, so this start belongs to the level being left. If it
    // saved, slot 1 would turn from level 20 at checkpoint 3 into level 10 at checkpoint 0; if it
    // restored, the index would be used up before level 20 arrives.
    EnterZone(10);
    EXPECT_EQ(saves->get_RestoreOrderIndex(), 3) << "kept for the level that loads";
    EXPECT_EQ(Stored("SlotLevel1"), "20");
    EXPECT_EQ(Stored("SlotCheckpoint1"), "3");
    EXPECT_FALSE(saves->IsLevelUnlocked("10"));
}

TEST_F(SaveSlotsTest, TheZoneStartPreparesTheZoneAndCalmsTheWind) {
    const Ref<GameObject> zoneObject = GameObject::Create("Zone 10");
    const Ref<ZoneTrigger> zone = zoneObject->AddComponent<ZoneTrigger>();
    zone->set_ZoneId(10);
    const Ref<GameObject> systemObject = GameObject::Create("System");
    systemObject->transform()->SetParent(zoneObject->transform());
    systemObject->AddComponent<CauseAndEffectSystem>();
    const Ref<GameObject> hidden = GameObject::Create("Hidden system");
    hidden->transform()->SetParent(zoneObject->transform());
    hidden->AddComponent<CauseAndEffectSystem>();
    // Still a child of the zone, but inactive, so the zone start must pass over it when it gathers
    // the systems to track.
    hidden->SetActive(false);
    // Added without an id. The zone start has to fill it in, and the registry lookup below depends
    // on that id.
    const Ref<UniqueObjectId> id = systemObject->AddComponent<UniqueObjectId>();
    const Ref<GameObject> crate = GameObject::Create("Crate");
    crate->transform()->SetParent(zoneObject->transform());
    const Ref<CheckpointRestoreClone> resettable = crate->AddComponent<CheckpointRestoreClone>();
    // Any value but zero would do; it makes the reset to 0 visible.
    WindManager::SetWind(0.7f);
    zones->OnZoneEnter(zone);
    Step(1);
    EXPECT_FALSE(id->get_Id().empty());
    EXPECT_EQ(saves->get_TrackedObjects(), (std::vector<Ref<GameObject>>{systemObject})) << "active systems only";
    EXPECT_TRUE(resettable->templateCopy) << "the resettable object keeps its template";
    EXPECT_TRUE(CheckpointRestoreClone::FindById(id->get_Id()).SameHandle(systemObject)) << "the registry was rebuilt";
    EXPECT_FLOAT_EQ(WindManager::get_GlobalWindScalar(), 0.0f);

    // Tracked objects: added once; removed only once their system leaves the zone.
    const Ref<CauseAndEffectSystem> system = systemObject->GetComponent<CauseAndEffectSystem>();
    // This system is already tracked from the zone start, so adding it again changes nothing. The
    // hidden one is new and brings the count to 2: an inactive system can be added by hand, though
    // the zone start left it out.
    saves->AddTrackedObject(system);
    saves->AddTrackedObject(hidden->GetComponent<CauseAndEffectSystem>());
    EXPECT_EQ(saves->get_TrackedObjects().size(), 2u);
    // The system is active and within its zone, so the request is ignored. The inactive one is
    // taken out by the same call, which leaves just the first.
    saves->RemoveTrackedObject(system);
    EXPECT_EQ(saves->get_TrackedObjects().size(), 2u) << "still in its zone";
    saves->RemoveTrackedObject(hidden->GetComponent<CauseAndEffectSystem>());
    EXPECT_EQ(saves->get_TrackedObjects(), (std::vector<Ref<GameObject>>{systemObject}));
}

TEST_F(SaveSlotsTest, TheDefaultLevelTurnsGameInputOffAndOnlyADebugBuildForgetsTheInsights) {
    // All four pairings of debug build and development switch. The viewed insights are forgotten
    // only where both are on; either one alone must keep them.
    struct Case {
        bool debugBuild;
        bool switchOn;
        bool forgets;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}, {false, false, false}};
    DevConsole* console = testsupport::RootManager<DevConsole>();
    ASSERT_NE(console, nullptr);
    for (const Case& c : cases) {
        engine::Debug::set_isDebugBuild(c.debugBuild);
        // The switch is read from a console variable. The assertion after it makes sure the round
        // really runs with the value it names.
        console->AddVariable(FeatureQuery::kDevelopmentSwitchName, GameVariable::CreateInt(c.switchOn ? 1 : 0, 0));
        ASSERT_EQ(FeatureQuery::IsSwitchOn(), c.switchOn);
        // Done again in every round, since a round that forgets would otherwise leave the next
        // with nothing to lose. The two calls give one viewed insight in memory and its progress
        // key in the store.
        saves->UnlockInsight("3", false, false);
        saves->MarkInsightViewed("3", 0.5f);
        InputWrapper::SetInputEnabled(true);
        // A leftover restore index must be dropped on the way into the default level, or it would
        // reach the next game begun from there.
        saves->set_RestoreOrderIndex(4);
        // Leaves the zone first, so that each round enters zone 9 anew.
        zones->SetZone(-1);
        Step(1);
        EnterZone(9);
        EXPECT_TRUE(InputWrapper::IsInputBlocked());
        EXPECT_EQ(saves->get_RestoreOrderIndex(), -1);
        EXPECT_EQ(saves->GetViewedInsightIds().empty(), c.forgets) << c.debugBuild << c.switchOn;
        EXPECT_EQ(store->HasKey("InsightProgress3"), !c.forgets) << c.debugBuild << c.switchOn;
    }
}

TEST_F(SaveSlotsTest, TheCameraResetPutsTheAvatarsCamerasBack) {
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<PairFramingCamera> framing = rig->AddComponent<PairFramingCamera>();
    const Ref<SmoothLookAt> look = rig->AddComponent<SmoothLookAt>();
    const Ref<GameObject> lens = GameObject::Create("Lens");
    lens->transform()->SetParent(rig->transform());
    const Ref<Camera> camera = lens->AddComponent<Camera>();
    const Ref<ScreenAspectFitter> fitter = lens->AddComponent<ScreenAspectFitter>();
    fitter->Cameras.push_back(camera);
    const Ref<GameObject> quadObject = GameObject::Create("Quad");
    quadObject->transform()->SetParent(rig->transform());
    const Ref<OverlayQuad> quad = quadObject->AddComponent<OverlayQuad>();
    const Ref<OverlayController> overlays = rig->AddComponent<OverlayController>();
    overlays->quad = quad;
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    Step(1);
    // From here to the alpha change, each part is moved away from its resting state, so that every
    // check after the reset has something to prove.
    framing->set_FramingEnabled(false);
    const Ref<GameObject> extra = GameObject::Create("Extra");
    framing->AddTarget(extra);
    look->SetTarget(extra);
    quad->SetAlpha(0.8f);

    saves->ResetCameras();
    EXPECT_TRUE(framing->get_FramingEnabled());
    EXPECT_TRUE(framing->get_ExtraTargets().empty());
    EXPECT_FALSE(look->get_Target());
    EXPECT_TRUE(look->get_Held());
    EXPECT_FLOAT_EQ(quad->get_Alpha(), 0.0f);
    EXPECT_FALSE(quad->get_AppliedTexture());
    EXPECT_EQ(engine::Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);

    // The avatar is unset before its object is destroyed, which leaves the reset with no cameras
    // to find. It must then log a single error and return.
    PlayerAvatarManager::Get()->SetMainAvatar(Ref<PlayerAvatar>());
    Object::DestroyImmediate(rig);
    saves->ResetCameras();
    EXPECT_EQ(engine::Debug::CountOf(LogType::Error), 1) << "no active avatar";
    engine::Debug::ClearEntries();
}

TEST_F(SaveSlotsTest, ALoadedStorageBringsTheDefaultInsightsAndANewStorageIsUsedAtOnce) {
    EXPECT_EQ(saves->GetUnlockedInsightIds(), (std::vector<std::string>{"1", "2"})) << "the start-up load";
    for (const UnlockedInsightEntry& entry : saves->GetUnlockedInsights()) EXPECT_EQ(entry.UnlockTime, 0) << entry.Id;
    SaveSlot* slot = SaveSlotStartup::FindCurrentSlot();
    ASSERT_TRUE(slot->RequestLoad());  // a new storage at once (message 12), loaded next frame
    // Called between the request and the frame that loads, so the unlock must land in the new
    // store already. Writing to the former one would lose it.
    saves->UnlockLevel("30");
    EXPECT_TRUE(slot->get_Store()->HasKey("UnlockedLevels"));
    Step(1);
    EXPECT_EQ(saves->GetUnlockedInsightIds(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SaveSlotsTest, ClearingDeletesEveryKeyAndWritesTheFile) {
    EnterZone(10);
    saves->ClearStorage();
    EXPECT_FALSE(store->HasKey("Slot1"));
    EXPECT_FALSE(store->HasKey("UnlockedLevels"));
    // The write runs in the background. Waiting for it makes sure the restarted game reads the
    // cleared file and not the one from the zone start.
    store->WaitForWrite();
    RestartGame();
    EXPECT_FALSE(saves->ReadSlotInfo(1).has_value());
}

TEST_F(SaveSlotsTest, ASavedSlotReadsBackInANewRunWithItsLevelCheckpointAndVariables) {
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    // Made during play and committed by a checkpoint: the variables file's writer would keep none.
    variables->SetInt("gate.open", 1, 0);
    variables->SetFloat("water.level", 0, 2.5f);
    variables->SetFromText("door", "north", 0);
    variables->SetInt("uncommitted", 4, 0);
    // "uncommitted" is left out of this list on purpose: the slot's text must hold committed
    // values only, so it has to be missing after the restart.
    for (const char* name : {"gate.open", "water.level", "door"}) variables->CommitValue(name);
    EnterZone(20);
    saves->SaveProgress(MakeCheckpoint(2));

    RestartGame();
    const std::optional<SaveSlotInfo> info = saves->ReadSlotInfo(1);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->levelId, 20);
    EXPECT_EQ(info->checkpointIndex, 2);
    GameStateVariables* restored = GameStateVariables::FindInRoot();
    ASSERT_NE(restored, nullptr);
    // Shows that the new run starts without the value, so what is read further down can only come
    // from the slot's own text.
    ASSERT_FALSE(restored->Has("gate.open"));
    EXPECT_TRUE(SlotVariables::Read(Stored("SlotVariables1"), *restored));
    EXPECT_EQ(restored->GetInt("gate.open"), 1);
    EXPECT_FLOAT_EQ(restored->GetFloat("water.level"), 2.5f);
    EXPECT_EQ(restored->GetString("door"), "north");
    EXPECT_FALSE(restored->Has("uncommitted"));

    RecordLoads();
    EXPECT_TRUE(saves->ContinueFromSlot(1));
    EXPECT_EQ(zones->get_LoadingLevelIndex(), 2);
    EXPECT_EQ(saves->get_RestoreOrderIndex(), 2);
    EXPECT_EQ(saves->get_RestoreSaveNumber(), 1);
}

TEST_F(SaveSlotsTest, QuittingSavesWhatOnlyMemoryHeldAndThePlayTime) {
    EnterZone(10);
    // Lets the zone start's save reach the disk first. What follows is then held in memory alone,
    // and finding it after the restart proves that quitting saved it.
    store->WaitForWrite();
    saves->UnlockLevel("30");
    saves->UnlockInsight("4", false, false);
    // 40 frames of 0.25 seconds make 10 seconds. The tolerance of 0.3 below leaves room for about
    // one frame more or less.
    Step(40, 0.25f);  // ten seconds of play
    RestartGame();
    EXPECT_TRUE(saves->IsLevelUnlocked("30"));
    EXPECT_EQ(saves->GetUnlockedInsightIds(), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_NEAR(saves->GetPlayTime(), 10.0f, 0.3f);

    // The next run counts on from the stored total; its first save keeps it.
    EnterZone(10);
    // The zone start has just saved. Had the new run counted from zero, the stored total would now
    // be near 0 instead of near 10.
    EXPECT_GE(store->GetFloat("PlayTime"), 9.7f);
    EXPECT_NEAR(saves->get_BasePlayTime(), saves->GetPlayTime(), 0.3f);
}

// Ctrl+C or a SIGTERM ends the program's loop after the frame, as a quit does: the quit path
// runs, and with it the last save.
TEST_F(SaveSlotsTest, AQuitSignalEndsTheRunThroughTheQuitSave) {
    // Undoes the hooks in a destructor, because a failed ASSERT returns from the test at once.
    // Handlers or a quit flag left behind would reach the tests that run after this one.
    struct Unhook {
        ~Unhook() {
            engine::QuitSignals::Restore();
            engine::Application::ResetQuitForTests();
        }
    } const unhook;
    engine::QuitSignals::Install();
    EnterZone(10);
    store->WaitForWrite();
    saves->UnlockLevel("30");  // held in memory until a save
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Clears the flag the signal before has set, so that each signal must raise it by itself.
        engine::Application::ResetQuitForTests();
        engine::QuitSignals::Install();
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_EQ(engine::QuitSignals::Received(), signal);
        EXPECT_TRUE(engine::Application::quitRequested());
        engine::QuitSignals::Restore();  // the handler went with the signal; put the test's back
    }
    int frames = 0;
    // The flag is still set from the last signal, so the body never runs. The limit of 10 frames
    // lets the test fail rather than hang if the flag were missing.
    while (!engine::Application::quitRequested() && frames < 10) {  // the program's loop
        Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 0) << "the loop ends after the frame";
    RestartGame();  // the player quits: OnApplicationQuit saves
    EXPECT_TRUE(saves->IsLevelUnlocked("30"));
}

// Until the slot screens exist a plain start is a new game. Run 1 reaches checkpoint 3; run 2 is
// a new game, whose first save keeps run 1's game beside the save file and says so once; run 3,
// begun and left the same way, keeps nothing over it; the kept game is put back (the new game
// taking its place) and continues at checkpoint 3.
TEST_F(SaveSlotsTest, ANewGameKeepsTheGameItSavesOverAndTheKeptGameComesBack) {
    std::vector<SaveGameManager::KeptGame> kept;
    SaveGameManager::keptGameHandler() = [&kept](const SaveGameManager::KeptGame& k) { kept.push_back(k); };
    // The handler is static and refers to the local list, so it must be gone before the list is.
    // This object is declared after the list and is therefore destroyed first.
    struct Unhook {
        ~Unhook() { SaveGameManager::keptGameHandler() = nullptr; }
    } const unhook;
    EnterZone(10);
    EXPECT_TRUE(kept.empty()) << "nothing saved yet";
    ASSERT_TRUE(saves->SaveProgress(MakeCheckpoint(3)));
    const std::string savePath = store->get_Path();
    const std::string previous = savePath + SaveGameManager::kPreviousSuffix;
    // Reads the kept file from disk on every call, through a reader apart from the game's own
    // store. -1 stands for no game in slot 1, which keeps it distinct from a real checkpoint 0.
    const auto keptCheckpoint = [&previous] {
        AsyncSaveWriter read;
        read.Load(previous);
        return read.HasKey("Slot1") ? read.GetInt("SlotCheckpoint1") : -1;
    };

    RestartGame();
    EnterZone(10);
    EXPECT_EQ(Stored("SlotCheckpoint1"), "0") << "the new game saves over slot 1";
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].path, previous);
    EXPECT_EQ(kept[0].slot.displayText, "Slot 1: Meadow (checkpoint 3)");
    EXPECT_EQ(keptCheckpoint(), 3);
    saves->SaveProgress(MakeCheckpoint(4));
    // Only the first save over an older game sets it aside. If the second did too, the new game's
    // own checkpoint 0 would replace the kept checkpoint 3.
    EXPECT_EQ(kept.size(), 1u) << "one new game keeps once";

    RestartGame();  // slot 1 is at checkpoint 4 now: a new game keeps that one...
    EnterZone(10);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(keptCheckpoint(), 4);
    RestartGame();  // ...but a new game begun over a game just begun keeps nothing
    EnterZone(10);
    // Slot 1 held just the checkpoint 0 of a zone start. Keeping that would have cost the player
    // the game at checkpoint 4.
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(keptCheckpoint(), 4);

    // The running game is ended and its writes awaited before the files change places; a late
    // write could otherwise land over the game just put back.
    player.reset();
    engine::AsyncFileWrite::WaitForAll();
    std::string problem;
    ASSERT_TRUE(SaveGameManager::RestorePreviousGame(problem)) << problem;
    player = std::make_unique<engine::Player>();
    StartGame();
    EXPECT_EQ(keptCheckpoint(), 0) << "the game it replaced is kept in its place";
    RecordLoads();
    ASSERT_TRUE(saves->ContinueFromSlot(1));
    // What comes back is the game kept last, at checkpoint 4. Run 1's game at checkpoint 3 was
    // replaced when the second one was kept.
    EXPECT_EQ(saves->get_RestoreOrderIndex(), 4);
    // The continued game goes on: its saves keep nothing aside.
    EnterZone(20);
    saves->SaveProgress(MakeCheckpoint(5));
    EXPECT_EQ(kept.size(), 2u);

    engine::AsyncFileWrite::WaitForAll();
    EXPECT_TRUE(SaveGameManager::RestorePreviousGame(problem)) << "kept games swap back and forth";
    // With the kept file gone there is nothing to put back, and the refusal must name the path it
    // looked for.
    engine::File::Delete(previous);
    EXPECT_FALSE(SaveGameManager::RestorePreviousGame(problem));
    EXPECT_NE(problem.find(previous), std::string::npos) << problem;
}

// A continue that can't begin says why, for the program to print.
TEST_F(SaveSlotsTest, ARefusedContinueSaysWhy) {
    RecordLoads();
    const std::string path = store->get_Path();
    // A step that brings about one reason for refusal, and a piece of the message that reason must
    // give.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* problem;
    };
    // The cases share one store and run in this order, each building on the last: the file is
    // deleted, then written again without a slot, then replaced by one with version 7. The last
    // case loads from a different path, so that version no longer stands in the way of the level
    // check.
    const Case cases[] = {
        {"no save file", [&] { store->WaitForWrite(); engine::File::Delete(path); }, "there is no save file"},
        {"an empty slot", [&] { store->Save(); store->WaitForWrite(); }, "holds no saved game in"},
        {"another version's file",
         [&] {
             const std::string text = "{\n\"Slot1\":\"1\",\n\"SaveFormatVersion\":\"7\",\n\"SaveFormatRevision\":\"1\"\n}\n";
             // The text is mixed with the store's key before it is written, since that is the form
             // Load reads. Slot 1 is filled in it, so the refusal must come from the version and
             // not from an empty slot.
             engine::File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey())));
             store->Load(path);
         },
         "newer than this game's"},
        {"a level the list lacks",
         [&] {
             store->Load(path + ".fresh");
             store->Set("Slot1", SaveValue(int32_t(1)));
             store->Set("SlotLevel1", SaveValue(int32_t(99)));
         },
         "names level 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        EXPECT_FALSE(saves->ContinueFromSlot(1));
        // Looks for a part of the message only, as the rest may carry details such as the path.
        EXPECT_NE(saves->get_ContinueProblem().find(c.problem), std::string::npos) << saves->get_ContinueProblem();
    }
    EXPECT_TRUE(loads.empty());
}

}  // namespace
