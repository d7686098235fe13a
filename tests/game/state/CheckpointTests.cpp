// Checkpoints: which activation takes over (order index, a dead player), what taking over
// records (spawn points, the variable settings of each moment, the object lists), the pulsed
// graphs, the indicator and the save on the next frame, and the ids kept for a restart.
#include "game/state/Checkpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../ces/CESTestSupport.h"
#include "CheckpointFixture.h"
#include "engine/object/Debug.h"
#include "game/ces/CES2SystemControl.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"

namespace {

using namespace game;
using checkpointtest::CheckpointLevelTest;

// Gives each test the level of the base fixture plus a trigger behaviour that counts its updates,
// so a test can tell how often a graph really ran and not only whether it says it runs.
class CheckpointTest : public CheckpointLevelTest {
protected:
    void SetUp() override {
        CheckpointLevelTest::SetUp();
        // Ticks() casts a trigger's behaviour to CountingTrigger without a check, so this type has
        // to be registered before CountingSystem() builds its node.
        CES2TypeTable::Register(CES2Family::Trigger, cestest::kTestType, cestest::CountingTrigger::StaticType());
    }
    void TearDown() override {
        // The table is reached through static calls and is not owned by the fixture, so the entry
        // is taken out by hand to keep it from reaching later tests.
        CES2TypeTable::Unregister(CES2Family::Trigger, cestest::kTestType);
        CheckpointLevelTest::TearDown();
    }
    // A system ticking every frame whose one trigger counts the ticks.
    Ref<CauseAndEffectSystem> CountingSystem(const std::string& name, bool running) {
        const Ref<CauseAndEffectSystem> system = GameObject::Create(name)->AddComponent<CauseAndEffectSystem>();
        // Index 2 is the rate at which a running system ticks once a frame. The pulse test counts
        // on it: three steps take the running graph from 1 tick to 4.
        system->updateRateIndex = 2;
        auto node = std::make_unique<CES2Trigger>("ticks", system);
        node->Id = 1;
        // The system owns the node from here on and the local pointer is empty, so the id has to
        // be set before the move.
        system->AddTrigger(std::move(node));
        if (running) system->SetRunning(true);
        return system;
    }
    // Works only on systems made by CountingSystem(): it takes the first trigger and uses the cast
    // result unchecked.
    static int Ticks(const Ref<CauseAndEffectSystem>& system) {
        return system->GetTriggers()[0]->GetBehaviour().As<cestest::CountingTrigger>()->updates;
    }
    // Looks the store up at each call and dereferences it unchecked, so the root has to hold one
    // by the time a test body runs.
    static GameStateVariables& Variables() { return *GameStateVariables::FindInRoot(); }
};

TEST_F(CheckpointTest, OnlyAHigherOrderIndexTakesOverAndEveryActivationIsAnnounced) {
    struct Case {
        const char* name;
        int current, activated;
        bool takesOver;
    };
    // With 2 as the current index, an activated 3 takes over, while 2 and 1 leave the current one
    // in place. The comparison is strict, so a tie keeps the older checkpoint.
    for (const Case& c : {Case{"higher", 2, 3, true}, Case{"equal", 2, 2, false}, Case{"lower", 2, 1, false}}) {
        reached.clear();
        const Ref<Checkpoint> current = MakeCheckpoint("Current", c.current);
        const Ref<Checkpoint> next = MakeCheckpoint("Next", c.activated);
        // Made current directly and not through Activate(), so that "Current" is not announced and
        // the list of reached names holds only "Next".
        saves->set_CurrentCheckpoint(current);
        next->Activate(girl.go);
        EXPECT_EQ(reached, std::vector<std::string>{"Next"}) << c.name;
        EXPECT_TRUE(Checkpoint::GetCurrent() == (c.takesOver ? next : current)) << c.name;
    }
    // A destroyed current checkpoint is replaced whatever its index was.
    const Ref<Checkpoint> gone = MakeCheckpoint("Gone", 50);
    saves->set_CurrentCheckpoint(gone);
    Object::Destroy(gone->gameObject());
    // Destroy() is carried out by the frame, so a step is needed before the reference counts as
    // dead. Index 0 can then replace index 50, as the index of a destroyed checkpoint is no longer
    // compared.
    Step();
    const Ref<Checkpoint> low = MakeCheckpoint("Low", 0);
    // The activating object may be empty; a checkpoint can take over without one.
    low->Activate({});
    EXPECT_TRUE(Checkpoint::GetCurrent() == low);
}

TEST_F(CheckpointTest, ADeadPlayersActivationIsAnnouncedButDoesNotTakeOver) {
    const Ref<Checkpoint> first = MakeCheckpoint("First", 1);
    first->Activate(girl.go);
    // Index 2 beats the current 1, so only the player's death can hold this activation back.
    const Ref<Checkpoint> second = MakeCheckpoint("Second", 2);
    second->variableSettings.push_back({"door", "open", false, false});
    // An empty pool is what makes the player count as dead here. It is emptied after the first
    // activation so that the first checkpoint could still take over.
    pool->value = 0.0f;
    second->Activate(girl.go);
    EXPECT_EQ(reached, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(Checkpoint::GetCurrent() == first) << "the restart still goes back to the first";
    // Taking over fills in spawn points that were left unset, so a point that is still empty
    // proves the activation stopped before recording anything.
    EXPECT_FALSE(second->girlSpawnPoint) << "nothing of the activation was applied";
    EXPECT_FALSE(Variables().Has("door"));
    EXPECT_TRUE(Debug::Contains(Checkpoint::kDeadPlayerError));
    // Alive again, the same checkpoint takes over.
    pool->value = 40.0f;
    // The refused activation leaves no mark on the checkpoint that would block a later one, and
    // its "door" setting is applied now.
    second->Activate(girl.go);
    EXPECT_TRUE(Checkpoint::GetCurrent() == second);
    EXPECT_EQ(Variables().GetString("door"), "open");
}

TEST_F(CheckpointTest, SpawnPointsDefaultToTheGirlsPointAndThenToTheCheckpoint) {
    const Vector3 at(3, 1, 0);
    const Ref<Transform> girlPoint = GameObject::Create("Girl point")->transform();
    girlPoint->set_position(Vector3(4, 1, 0));
    const Ref<Transform> foxPoint = GameObject::Create("Fox point")->transform();
    foxPoint->set_position(Vector3(5, 1, 0));
    struct Case {
        const char* name;
        Ref<Transform> girlSet, foxSet;
        Vector3 girlAt, foxAt;
    };
    // The index rises with each round because spawn points are recorded only on taking over, and
    // an equal index would not replace the checkpoint of the round before.
    int index = 1;
    for (const Case& c : {Case{"none", {}, {}, at, at}, Case{"the girl's only", girlPoint, {}, girlPoint->position(), girlPoint->position()},
                          Case{"both", girlPoint, foxPoint, girlPoint->position(), foxPoint->position()}}) {
        const Ref<Checkpoint> checkpoint = MakeCheckpoint(c.name, index++, at);
        checkpoint->girlSpawnPoint = c.girlSet;
        checkpoint->foxSpawnPoint = c.foxSet;
        checkpoint->Activate(girl.go);
        // With no point set both characters get the checkpoint's place (3, 1, 0). With only the
        // girl's set both get (4, 1, 0). With both set the fox gets its own (5, 1, 0).
        EXPECT_EQ(checkpoint->GetSpawnPosition(CharacterId::Girl), c.girlAt) << c.name;
        EXPECT_EQ(checkpoint->GetSpawnPosition(CharacterId::Fox), c.foxAt) << c.name;
        // The fallback is written into the checkpoint's own field and not just worked out by the
        // getter, so the fox's point is set even in the rounds that left it empty.
        EXPECT_TRUE(checkpoint->foxSpawnPoint) << c.name;
    }
}

// Neither flag means the activation and the restart flag alone means the restart. The continue
// flag means the continue, whether or not the restart flag is set too, so "continuedToo" is not
// applied by a restart. The entry without a name is skipped at each moment.
TEST_F(CheckpointTest, EachSettingAppliesAtTheMomentItsTwoFlagsName) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Bridge", 1);
    // name, value, onRestart, onContinue
    checkpoint->variableSettings = {{"reached", "1", false, false},
                                    {"restarted", "1", true, false},
                                    {"continued", "1", false, true},
                                    {"continuedToo", "1", true, true},
                                    {"", "1", false, false}};
    struct Moment {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // checkpoint as its argument.
        void (*apply)(Checkpoint&);
        std::vector<std::string> set;
    };
    const Moment moments[] = {
        {"activation", [](Checkpoint& c) { c.Activate({}); }, {"reached"}},
        {"restart", [](Checkpoint& c) { c.PrepareRestart(); }, {"restarted"}},
        {"continue", [](Checkpoint& c) { c.ApplyRestoreValues(); }, {"continued", "continuedToo"}},
    };
    for (const Moment& m : moments) {
        // The three moments run one after another on the same store, so the names are compared
        // before and after. What is left over was added by this moment alone.
        std::vector<std::string> before = Variables().GetNames();
        m.apply(*checkpoint);
        std::vector<std::string> added;
        for (const std::string& name : Variables().GetNames())
            if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
        // The comparison is ordered: names appear in the store in the order the settings list
        // them, hence "continued" before "continuedToo".
        EXPECT_EQ(added, m.set) << m.name;
    }
    // The restart commits what holds, so that a reload starts from it.
    EXPECT_EQ(Variables().GetCommittedString("restarted"), "1");
}

TEST_F(CheckpointTest, TakingOverSettlesTheResetObjectsAndMarksTheRemovedOnes) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Gate", 1);
    const Ref<GameObject> crate = GameObject::Create("Crate");
    const Ref<CheckpointRestoreClone> clone = crate->AddComponent<CheckpointRestoreClone>();
    const Ref<CauseAndEffectSystem> crateLogic = crate->AddComponent<CauseAndEffectSystem>();
    // Started first so that the stop made by the activation can be seen.
    crateLogic->SetRunning(true);
    const Ref<UniqueObjectId> rock = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    // Each list holds one empty reference, here in front and in the next list at the end. The
    // entries on either side of it must still be handled.
    checkpoint->resetObjects = {Ref<CheckpointRestoreClone>(), clone};
    checkpoint->removedObjects = {rock, Ref<UniqueObjectId>()};
    const Ref<Light> light = GameObject::Create("Lamp")->AddComponent<Light>();
    light->set_color(Color(1, 0.5f, 0, 1));
    checkpoint->checkpointLight = light;
    checkpoint->Activate(girl.go);
    // The clone is told to keep the state its object has now. The graph on the same object is
    // stopped with it, so that it cannot go on changing the state that was settled.
    EXPECT_TRUE(clone->keepState);
    EXPECT_FALSE(crateLogic->IsRunning());
    EXPECT_TRUE(crateLogic->IsStopped());
    EXPECT_TRUE(rock->get_KeptByCheckpoint());
    // Taking over also takes the snapshot, which holds the light itself and its colour at that
    // moment.
    EXPECT_TRUE(saves->get_SnapshotTaken());
    EXPECT_TRUE(saves->get_SnapshotLight() == light);
    EXPECT_EQ(saves->get_LightColor(), light->color());
}

TEST_F(CheckpointTest, APulsedGraphRunsOnlyForTheOneUpdateAfterTheEvent) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Shrine", 1);
    const Ref<CauseAndEffectSystem> idle = CountingSystem("Idle", false);
    const Ref<CauseAndEffectSystem> running = CountingSystem("Running", true);
    // Covers the three sorts of entry: a graph that has to be started and stopped again, an empty
    // one to skip, and one that already runs and must not be stopped afterwards.
    checkpoint->pulsedSystems = {idle, Ref<CauseAndEffectSystem>(), running};
    // Both start with values that fail the checks below, so a handler that is never called cannot
    // pass unnoticed.
    bool idleRanDuringEvent = false;
    int ticksDuringEvent = -1;
    checkpoint->Activated += [&](Checkpoint*) {
        // The idle graph is already started when the event is raised but has not ticked yet, so
        // handlers see it running with 0 ticks.
        idleRanDuringEvent = idle->IsRunning();
        ticksDuringEvent = Ticks(idle);
    };
    checkpoint->Activate({});
    EXPECT_TRUE(idleRanDuringEvent);
    EXPECT_EQ(ticksDuringEvent, 0) << "the update comes after the event";
    // No step has run since Activate(), so this one tick came from inside the call, and the graph
    // was switched off again before it returned.
    EXPECT_EQ(Ticks(idle), 1);
    EXPECT_FALSE(idle->IsRunning());
    EXPECT_TRUE(running->IsRunning()) << "a running graph is left running";
    // The running graph gets the same extra update within the activation, and then one per frame:
    // 1 + 3 = 4 after the three steps below.
    EXPECT_EQ(Ticks(running), 1);
    Step(3);
    EXPECT_EQ(Ticks(idle), 1);
    EXPECT_EQ(Ticks(running), 4);
}

TEST_F(CheckpointTest, AnActivatedHandlerMayDestroyTheCheckpointAndTheListedSystems) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Fragile", 1);
    const Ref<CauseAndEffectSystem> idle = CountingSystem("Idle", false);
    checkpoint->pulsedSystems = {idle};
    checkpoint->showIndicator = true;
    checkpoint->Activated += [&](Checkpoint* c) {
        // DestroyImmediate() takes effect at once, so the listed graph is already gone when the
        // activation goes on to update and stop it. Destroy() waits for the frame, so the
        // checkpoint itself lives until the end of the call.
        Object::DestroyImmediate(Ref<Object>(idle->gameObject()));
        Object::Destroy(c->gameObject());
    };
    checkpoint->Activate({});
    // No step has run yet: the reference is already dead when Activate() returns.
    EXPECT_FALSE(idle);
    Step();
    EXPECT_FALSE(checkpoint);
    // The indicator was asked for, so the checkpoint may still have work waiting for the next
    // frame when it is destroyed. That has to end without an exception in the log.
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The indicator tells the player the game was saved: it shows once a checkpoint's save reached
// the file, never inside the activation, nor for one that saves nothing or a save that failed.
TEST_F(CheckpointTest, TheIndicatorShowsOnceAPlayingActivationsSaveIsWritten) {
    ZoneManager::Get()->SetZone(5);
    Step();  // the zone's start writes slot 1
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    // Fatal, since each round below goes through this pointer.
    ASSERT_NE(store, nullptr);
    const std::string savePath = store->get_Path();
    const std::string blocked = temp / "blocked";
    std::filesystem::create_directories(blocked);  // a folder where the save would go
    struct Case {
        const char* name;
        PlayState state;
        bool showIndicator, writeFails;
        // The first is whether a save is waiting right after the activation, the second whether
        // the indicator appears in the end. They differ in the failed write, which is asked for
        // but never reaches the file.
        bool saves, shows;
    };
    int index = 1;
    for (const Case& c : {Case{"playing", PlayState::Playing, true, false, true, true},
                          Case{"paused", PlayState::Paused, true, false, false, false},
                          Case{"no indicator", PlayState::Playing, false, false, false, false},
                          Case{"failed write", PlayState::Playing, true, true, true, false}}) {
        manager->set_StateDirect(c.state);
        // Set in each round, so the rounds before the failing one write to the real path.
        store->set_Path(c.writeFails ? blocked : savePath);
        // A rising index lets each round's checkpoint replace the last one, which the first check
        // after the activation relies on.
        const Ref<Checkpoint> checkpoint = MakeCheckpoint(c.name, index++);
        checkpoint->showIndicator = c.showIndicator;
        const Ref<kits::widgets::UITweener> fade = ui->checkpointIndicator->GetComponent<kits::widgets::UITweener>();
        // All rounds share this one widget. Without switching it off, the fade started by
        // "playing" would count as shown in the rounds after it.
        fade->set_enabled(false);
        checkpoint->Activate(girl.go);
        EXPECT_TRUE(Checkpoint::GetCurrent() == checkpoint) << c.name << ": taken over in any state";
        EXPECT_FALSE(fade->enabled()) << c.name << ": nothing is claimed inside the activation";
        EXPECT_EQ(checkpoint->savePending, c.saves) << c.name << ": nothing is saved inside the activation";
        // Waiting after each step lets a write that the frame started finish before the next frame
        // looks at its result. The loop ends as soon as the fade starts; rounds that must not show
        // it run all ten frames, so that a late indicator is caught too.
        for (int frame = 0; frame < 10 && !fade->enabled(); ++frame) {
            Step();
            store->WaitForWrite();
        }
        // The wait is over even when the write failed: a failed save is not left pending.
        EXPECT_FALSE(checkpoint->savePending) << c.name;
        EXPECT_EQ(fade->enabled(), c.shows) << c.name;
        if (c.shows) EXPECT_TRUE(ui->checkpointIndicator->mainTexture() == ui->checkpointImageB) << c.name;
    }
    // The storage comes from a static getter and may be used after this test, so it must not be
    // left pointing at the folder.
    store->set_Path(savePath);
}

TEST_F(CheckpointTest, TheRecordedIdsFindTheFreshObjectsAndTheLastCheckpointBecomesCurrentAgain) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Cave", 4);
    const Ref<UniqueObjectId> rock = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    rock->set_Id("rock#1");
    const Ref<GameObject> crate = GameObject::Create("Crate");
    crate->AddComponent<UniqueObjectId>()->set_Id("crate#1");
    const Ref<CheckpointRestoreClone> clone = crate->AddComponent<CheckpointRestoreClone>();
    checkpoint->removedObjects = {rock};
    // The empty entry shows that the ids stay in step with the objects: it is recorded as an empty
    // id and not dropped, so position n in one list matches position n in the other.
    checkpoint->resetObjects = {clone, Ref<CheckpointRestoreClone>()};
    checkpoint->RecordObjectIds();
    // The checkpoint had no id component of its own; recording adds one and gives it an id.
    const Ref<UniqueObjectId> own = checkpoint->GetComponent<UniqueObjectId>();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->get_Id().empty()) << "the checkpoint made its own id";
    EXPECT_EQ(checkpoint->removedObjectIds, std::vector<std::string>{"rock#1"});
    EXPECT_EQ(checkpoint->resetObjectIds, (std::vector<std::string>{"crate#1", ""}));
    checkpoint->Activate(girl.go);
    EXPECT_EQ(Checkpoint::get_LastCheckpointId(), own->get_Id());

    // A restart replaced the crate and the rock by fresh copies under the same ids.
    saves->set_CurrentCheckpoint(Ref<Component>());
    const Ref<UniqueObjectId> freshRock = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    freshRock->set_Id("rock#1");
    // The old rock still exists with the same id, so the fresh one has to be registered for the
    // lookup to find it.
    CheckpointRestoreClone::Register(freshRock);
    const Ref<GameObject> freshCrate = GameObject::Create("Crate");
    freshCrate->AddComponent<UniqueObjectId>()->set_Id("crate#1");
    const Ref<CheckpointRestoreClone> freshClone = freshCrate->AddComponent<CheckpointRestoreClone>();
    CheckpointRestoreClone::Register(freshCrate->GetComponent<UniqueObjectId>());
    // Looks each recorded id up and puts the object found into the same position of its list. It
    // also makes the checkpoint current if its own id is the last one activated.
    checkpoint->RelinkObjects();
    EXPECT_TRUE(checkpoint->removedObjects[0] == freshRock);
    // The id belongs to the crate, while the list wants the restore component, so relinking has to
    // get from one to the other on the same object.
    EXPECT_TRUE(checkpoint->resetObjects[0] == freshClone);
    EXPECT_TRUE(Checkpoint::GetCurrent() == checkpoint);
    // With the last id gone the same call still relinks the objects, but no longer has a reason to
    // make this checkpoint current.
    Checkpoint::ClearLastCheckpointId();
    saves->set_CurrentCheckpoint(Ref<Component>());
    checkpoint->RelinkObjects();
    EXPECT_FALSE(Checkpoint::GetCurrent()) << "a new game forgets the last checkpoint";
}

TEST_F(CheckpointTest, ASystemControlNodeActivatesItsCheckpointForTheActiveCharacter) {
    const Ref<Checkpoint> checkpoint = MakeCheckpoint("Ledge", 2);
    const Ref<CauseAndEffectSystem> system = CountingSystem("Control", true);
    auto node = std::make_unique<CES2SystemControl>("control", system);
    node->Id = 9;
    node->action = static_cast<CES2SystemControlAction>(7);  // no action; the checkpoint still goes
    node->checkpoint = checkpoint;
    // Ownership passes to the system; the returned pointer is the way to reach the node
    // afterwards.
    CES2SystemControl* control = system->AddSystemControl(std::move(node));
    // Setting the flag runs the node at once: the checkpoint is reached without a step in between.
    control->set_Fired(true);
    EXPECT_EQ(reached, std::vector<std::string>{"Ledge"});
    EXPECT_TRUE(Checkpoint::GetCurrent() == checkpoint);
}

}  // namespace
