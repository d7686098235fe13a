/*
 * Loads small JSON graphs holding one or two trigger nodes, causes a game happening and checks
 * whether the node reacted. Two parameterised suites do the broad work: kBusRows supplies
 * happenings that must fire their trigger, kMissRows supplies near misses that must leave it
 * silent. The single tests after them cover behaviour that takes several steps, such as restoring
 * a checkpoint, restarting a timer or entering a zone. Results are read from the node's Completed
 * flag and from the fixture's traces, and tests clear or set Completed and Fired by hand between
 * happenings, so the order of those writes matters.
 */
#include "game/ces/triggers/CES2GameEventTriggers.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/ai/AIStateEventArgs.h"
#include "game/ces/CESSceneSupport.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/fx/UniqueObjectId.h"
#include "game/state/Checkpoint.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/QuestLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// A reported change of an integer variable to `value`.
VariableChange IntChange(const std::string& name, int value) {
    // Only the name, kind and new integer are filled in; the rest stays as the constructor leaves
    // it. The quest rows hand the result straight to QuestLog::OnVariableChanged instead of
    // setting a variable.
    VariableChange change(name, GameVariableKind::Int);
    change.NewInt = value;
    return change;
}

// Fixture for the graph tests below. Its helpers are public because the lambdas in the row tables
// are not members and reach the fixture only through a reference.
class GameEventTriggerTest : public SceneGraphTest {
public:
    void StepOnce() { Step(); }
    // Creating the girl is not enough: a node with CharacterId 1 is resolved through the manager,
    // so she is registered there too.
    Ref<GameObject> AddGirl() {
        Ref<GameObject> girl = gametest::MakeGirlObject();
        manager->SetCharacter(game::CharacterId::Girl, girl);
        return girl;
    }
    // Call this before loading a graph whose node names CharacterId 1, as BusTriggerTable does
    // through prepare and OwnerTriggerFilters does for its rows.
    void AddGirlWithController() {
        Ref<GameObject> girl = AddGirl();
        girl->AddComponent<Animator>();
        girl->AddComponent<GirlAnimController>();
    }

protected:
    // One trigger node of the type with inline component fields.
    CES2Trigger* LoadTrigger(int type, const std::string& fields, const std::string& node = "",
                             const std::string& objects = "") {
        // The pieces are spliced into raw JSON, so their punctuation matters. The node text lands
        // right behind the type number and must begin with a comma when it is not empty; the
        // fields text sits inside its own braces and must not. For example, type 31 with node `,
        // "CharacterId": 2` gives `"TriggerType": 31, "CharacterId": 2, "Component": ...`.
        LoadGraph(R"("triggers": [{"Id": 1, "Name": "t", "TriggerType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]",
                  objects);
        return FirstTrigger();
    }
};

// The event-driven triggers: each row makes the trigger's happening. A firing is counted by
// the trace entries of the node (one per Fire).
struct BusRow {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    int type;
    const char* fields;
    // Runs five times within one test, on the same graph, so it must be repeatable: it may not
    // pile up state or rely on something that the previous run used up.
    std::function<void(GameEventTriggerTest&)> happen;
    // True when the trigger stays silent while the system is not running; false when it fires
    // regardless.
    bool runningCheck;
    // True when the trigger stays silent while its node's Fired flag is off; false when it fires
    // regardless.
    bool activeCheck;
    // More objects of the file, the node's own fields, and what must exist before the graph.
    const char* objects = "";
    const char* node = "";
    // Set-up that has to be in place before the graph loads. Null for rows that need none, which
    // is why the test checks it before calling.
    std::function<void(GameEventTriggerTest&)> prepare = nullptr;
};

class BusTriggerTable : public GameEventTriggerTest, public ::testing::WithParamInterface<BusRow> {
protected:
    int Firings() const { return static_cast<int>(traces.size()); }
};

// Takes one trigger through listening, paused, resumed, not listening and torn down, counting
// firings after each stage. A row with both checks, such as GameEvent, goes 1, 1, 2, 2, 2. A row
// with neither, such as AttachedBodyState, goes 1, 2, 3, 4, 4.
TEST_P(BusTriggerTable, FiresOnItsHappeningWithTheChecksOfItsClass) {
    const BusRow& row = GetParam();
    if (row.prepare) row.prepare(*this);
    CES2Trigger* trigger = LoadTrigger(row.type, row.fields, row.node, row.objects);
    // Fired means that the node is listening, not that it has gone off: it is already true right
    // after loading. An assertion that ends the test is used because the later counts mean nothing
    // if the node never listened.
    ASSERT_TRUE(trigger->get_Fired()) << "listening";
    row.happen(*this);
    EXPECT_EQ(Firings(), 1);

    // The system paused (without the unfiring of the pause, to test the running check alone).
    trigger->Completed = false;
    system->SetStopped(false);
    system->SetRunning(false);
    // Set after the system has been switched off, so that the node still counts as listening. If a
    // row now stays silent, the running check is the reason and not the active check.
    trigger->Fired = true;
    row.happen(*this);
    EXPECT_EQ(Firings(), row.runningCheck ? 1 : 2) << "running check";

    // Running again (a new Init without a teardown): one registration, one firing.
    system->SetRunning(true);
    // The count is taken afresh because rows without a running check already stand at 2 here and
    // the others at 1. A handler registered twice by the resume would raise it by two instead of
    // one.
    const int before = Firings();
    row.happen(*this);
    EXPECT_EQ(Firings(), before + 1) << "one happening, one firing after pause and resume";

    // The node not listening.
    trigger->Completed = false;
    trigger->Fired = false;
    const int inactive = Firings();
    row.happen(*this);
    EXPECT_EQ(Firings(), inactive + (row.activeCheck ? 0 : 1)) << "active check";

    // Teardown removes the handler.
    trigger->Fired = true;
    // Fired was put back to true just before this, so silence afterwards comes from the removed
    // handler. Left at false, the active check alone would keep most rows quiet and the teardown
    // would go untested.
    system->Teardown();
    const int torn = Firings();
    row.happen(*this);
    EXPECT_EQ(Firings(), torn) << "no handler after teardown";
}

// Each row's fields and its happening have to agree: an eventId, kind or code in the JSON is
// repeated in the event that the lambda raises. Changing one side alone turns the happening into a
// miss, and the first count fails.
const BusRow kBusRows[] = {
    {"GameEvent", 36, R"("eventId": 70)", [](GameEventTriggerTest& t) { t.Dispatch(GameEventId::CheckpointReached); }, true, true},
    {"CharacterSwitch", 31, R"("onlyNodeCharacter": false)", [](GameEventTriggerTest& t) { t.Dispatch(GameEventId::FoxBecameActive); }, true, true},
    {"ScreenEdge", 19, R"("held": true)",
     [](GameEventTriggerTest& t) {
         ScreenEdgeEventArgs args({}, true, false, Vector2(), Vector2());
         t.Dispatch(GameEventId::ScreenEdgeLockChanged, {}, &args);
     },
     true, true},
    {"ItemEvent", 37, R"("kind": 1)",
     [](GameEventTriggerTest& t) {
         // The last argument is the kind, which has to equal the 1 in the row's fields.
         ProjectileEventArgs args({}, {}, Vector3(), {}, 1);
         t.Dispatch(GameEventId::ProjectileSettled, {}, &args);
     },
     true, true},
    {"AttachEvent", 16, R"("code": 0, "attachTarget": {"ref": 1})",
     [](GameEventTriggerTest& t) {
         IntObjectEventArgs args(0, {});
         t.Dispatch(GameEventId::AttachPointSeized, {}, &args);
     },
     true, true},
    // Through the owners: the spawner spawns an entry, the quest log completes the current
    // quest, the timeline plays an entry, the push volume launches its body.
    {"SpawnEvent", 12, R"("source": {"ref": 10})",
     [](GameEventTriggerTest&) {
         Ref<WeightedRandomSpawner> spawner = GameObject::Find("Spawner")->GetComponent<WeightedRandomSpawner>();
         // The spawner lives through all five runs, so the entry is added on the first run alone;
         // later runs spawn the same entry 0 again.
         if (spawner->entries.empty()) spawner->entries.push_back({GameObject::Find("Critter"), 1.0f, {}, false, true});
         spawner->SpawnEntry(0);
     },
     true, true,
     R"(, {"id": 10, "name": "Spawner", "components": [{"type": "WeightedRandomSpawner"}]}, {"id": 11, "name": "Critter"})"},
    {"QuestCompleted", 17, R"("questName": "Lanterns")",
     [](GameEventTriggerTest&) {
         QuestLog* log = QuestLog::get_Instance();
         if (!log->FindQuestByName("Lanterns")) log->AddQuest("Lanterns", "", "lanterns", "");
         // Completing a quest leaves the log without a current one, so the quest is made current
         // again on every run. It is added once and looked up by name after that.
         log->CurrentQuestId = log->FindQuestByName("Lanterns")->Id;
         log->OnVariableChanged(IntChange("lanterns", 1));
     },
     true, true},  // the game manager made the log when it woke
    {"AttachedBodyState", 24, R"("code": 2)",
     [](GameEventTriggerTest&) {
         // The 2 matches the row's code, and the girl is the sender because the node's CharacterId
         // is 1. She has to exist before the graph loads, hence the prepare lambda at the end of
         // the row.
         CharacterGameEventArgs args({}, 2);
         testsupport::Bus()->Dispatch(GameEventId::CharacterLanded, GameObject::Find("Girl"), &args);
     },
     false, false, "", R"(, "CharacterId": 1)",
     [](GameEventTriggerTest& t) { t.AddGirlWithController(); }},
    {"TimelineEvent", 26, R"("timeline": {"ref": 10}, "entryName": "open")",
     [](GameEventTriggerTest&) {
         // Raised as the timeline raises it (stepping would re-arm the node): its playing is
         // in the filter rows.
         Ref<CinematicTimelineObject> timeline = GameObject::Find("Timeline")->GetComponent<CinematicTimelineObject>();
         // The entry name must equal the row's entryName; the same event named differently is
         // ignored.
         CinematicTimelineEventArgs args("open", 1.0f);
         timeline->TimelineEvent(timeline.get(), &args);
     },
     true, true, R"(, {"id": 10, "name": "Timeline", "components": [{"type": "CinematicTimelineObject"}]})"},
    {"PushVolumeEvent", 39, R"("pushVolume": {"ref": 10}, "code": 2)",
     [](GameEventTriggerTest&) {
         Ref<RigidbodyPushTrigger> volume = GameObject::Find("Launcher")->GetComponent<RigidbodyPushTrigger>();
         // A launch lets go of the held body, so every run needs a new box. Without one, the
         // second launch would find nothing held and send no event.
         Ref<GameObject> box = GameObject::Create("Box");
         box->AddComponent<Rigidbody>()->set_isKinematic(true);
         volume->heldBody = box;
         volume->Launch();
     },
     false, false, R"(, {"id": 10, "name": "Launcher", "components": [{"type": "RigidbodyPushTrigger"}]})"},
};

// The third argument names each case after its row, so a failure reads as GameEvent or SpawnEvent
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Classes, BusTriggerTable, ::testing::ValuesIn(kBusRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The filters of the owner-event triggers: a happening that differs in one field is not theirs.
struct MissRow {
    const char* name;
    int type;
    const char* fields;
    const char* objects;
    // Must really make something happen that comes close to the trigger's own event. Where the
    // owner keeps a visible state, the lambda checks it as well, so that a happening which never
    // took place cannot pass as one that was ignored.
    std::function<void(GameEventTriggerTest&)> miss;
    const char* node = "";
};

class OwnerTriggerFilters : public GameEventTriggerTest, public ::testing::WithParamInterface<MissRow> {};

TEST_P(OwnerTriggerFilters, IgnoreAHappeningThatIsNotTheirs) {
    const MissRow& row = GetParam();
    // Added for every row, though only the attached-body row looks her up, and before the graph so
    // that a CharacterId of 1 can be resolved.
    AddGirlWithController();
    CES2Trigger* trigger = LoadTrigger(row.type, row.fields, row.node, row.objects);
    row.miss(*this);
    EXPECT_FALSE(trigger->Completed);
    // The trace is checked besides Completed because it records each Fire, whatever the flag says
    // at the end.
    EXPECT_TRUE(traces.empty());
}

// Ids 10 and 11 play the same parts as in the spawn row of kBusRows, and id 12 is a second spawner
// that no trigger refers to. The strings begin with a comma because they follow the graph's own
// object in the list.
const char* const kTwoSpawners = R"(, {"id": 10, "name": "Spawner", "components": [{"type": "WeightedRandomSpawner"}]},
    {"id": 12, "name": "Other", "components": [{"type": "WeightedRandomSpawner"}]}, {"id": 11, "name": "Critter"})";
const char* const kTimeline = R"(, {"id": 10, "name": "Timeline", "components": [{"type": "CinematicTimelineObject"}]})";
const char* const kLauncher = R"(, {"id": 10, "name": "Launcher", "components": [{"type": "RigidbodyPushTrigger"}]})";

const MissRow kMissRows[] = {
    {"SpawnByAnotherSpawner", 12, R"("source": {"ref": 10})", kTwoSpawners,
     [](GameEventTriggerTest&) {
         Ref<WeightedRandomSpawner> other = GameObject::Find("Other")->GetComponent<WeightedRandomSpawner>();
         other->entries.push_back({GameObject::Find("Critter"), 1.0f, {}, false, true});
         other->SpawnOne();
         // Shows that the other spawner did spawn, so the silence is down to the trigger's source
         // reference. The assertion leaves only this lambda, not the test that called it.
         ASSERT_TRUE(other->get_HasSpawned());
     }},
    {"SpawnOutsideTheEntries", 12, R"("source": {"ref": 10})", kTwoSpawners,
     [](GameEventTriggerTest&) { GameObject::Find("Spawner")->GetComponent<WeightedRandomSpawner>()->SpawnEntry(0); }},
    {"AnotherQuest", 17, R"("questName": "Lanterns")", "",
     [](GameEventTriggerTest&) {
         QuestLog* log = QuestLog::get_Instance();
         log->AddQuest("Bridge", "", "bridge", "");
         log->CurrentQuestId = log->FindQuestByName("Bridge")->Id;
         log->OnVariableChanged(IntChange("bridge", 1));
         // The quest log did complete something here; only the quest's name differs from the
         // trigger's.
         EXPECT_FALSE(log->get_HasCurrentQuest()) << "the other quest completed";
     }},
    {"QuestVariableBelowTarget", 17, R"("questName": "Lanterns")", "",
     [](GameEventTriggerTest&) {
         QuestLog* log = QuestLog::get_Instance();
         log->AddQuest("Lanterns", "", "lanterns", "");
         // Id 0 is the quest just added, the first in the log. The two changes that follow each
         // fail for one reason: the right variable with value 0 is below the target, and value 5
         // belongs to a variable that the quest does not watch.
         log->CurrentQuestId = 0;
         log->OnVariableChanged(IntChange("lanterns", 0));
         log->OnVariableChanged(IntChange("other", 5));
         EXPECT_TRUE(log->get_HasCurrentQuest());
     }},
    {"AttachedBodyOtherCodeSenderOrBody", 24, R"("code": 2, "body": {"ref": 10})",
     R"(, {"id": 10, "name": "Raft"})",
     [](GameEventTriggerTest& t) {
         const Ref<GameObject> girl = GameObject::Find("Girl");
         const Ref<Object> raft = GameObject::Find("Raft")->transform();
         // Three events follow, each wrong in exactly one point while the other two match: first
         // the code (3 instead of 2), then the body (a log instead of the raft), then the sender
         // (a stranger instead of the girl). A filter that skipped one of the three comparisons
         // would fire on the matching event.
         CharacterGameEventArgs otherCode(raft, 3);
         t.Dispatch(GameEventId::CharacterLanded, girl, &otherCode);
         CharacterGameEventArgs otherBody(GameObject::Create("Log")->transform(), 2);
         t.Dispatch(GameEventId::CharacterLanded, girl, &otherBody);
         CharacterGameEventArgs otherSender(raft, 2);
         t.Dispatch(GameEventId::CharacterLanded, GameObject::Create("Stranger"), &otherSender);
     },
     R"(, "CharacterId": 1)"},
    {"TimelineOtherEntry", 26, R"("timeline": {"ref": 10}, "entryName": "open")", kTimeline,
     [](GameEventTriggerTest& t) {
         Ref<CinematicTimelineObject> timeline = GameObject::Find("Timeline")->GetComponent<CinematicTimelineObject>();
         // The entry sits at time 0, so it is due as soon as the timeline plays. It is called
         // "close" while the trigger waits for "open".
         timeline->Tracks.emplace_back().AddEntry(game::CinematicTimelineKeyEntry("close", 0.0f));
         timeline->Play();
         t.StepOnce();
         t.StepOnce();
         // Confirms that the entry went off during the two steps, so the name is what kept the
         // trigger silent.
         EXPECT_TRUE(timeline->Tracks[0].Entries[0].HasFired);
     }},
    {"PushVolumeOtherKind", 39, R"("pushVolume": {"ref": 10}, "code": 0)", kLauncher,
     [](GameEventTriggerTest&) {
         Ref<RigidbodyPushTrigger> volume = GameObject::Find("Launcher")->GetComponent<RigidbodyPushTrigger>();
         Ref<GameObject> box = GameObject::Create("Box");
         Ref<Rigidbody> body = box->AddComponent<Rigidbody>();
         body->set_isKinematic(true);
         volume->heldBody = box;
         volume->Launch();
         // A launch turns the kinematic body free and drops the hold. Both are checked to show
         // that it took place, although the trigger, set to code 0, hears nothing of its own.
         EXPECT_FALSE(body->isKinematic()) << "launched free";
         EXPECT_FALSE(volume->HasBody());
         volume->Launch();  // nothing held: no event
     }},
    {"PushVolumeOtherSender", 39, R"("pushVolume": {"ref": 10}, "code": 2)", kLauncher,
     [](GameEventTriggerTest& t) {
         // The kind is the right one this time, but the event comes from an object that is not the
         // push volume.
         RigidbodyPushEventArgs args({}, {}, RigidbodyPushEventArgs::kLaunched);
         t.Dispatch(GameEventId::RigidbodyPushed, GameObject::Create("Elsewhere"), &args);
     }},
};

INSTANTIATE_TEST_SUITE_P(Classes, OwnerTriggerFilters, ::testing::ValuesIn(kMissRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameEventTriggerTest, GameEventTriggerIgnoresOtherIds) {
    LoadTrigger(36, R"("eventId": 70)");
    // One above the id that the trigger waits for, so a comparison looser than equality would show
    // up here.
    Dispatch(71);
    EXPECT_TRUE(traces.empty());
    EXPECT_FALSE(FirstTrigger()->Completed);
}

// The checkpoint trigger: once per Init, without delay, only for a checkpoint that becomes
// current; the game-event trigger on 70 fires at every attempt.
TEST_F(GameEventTriggerTest, CheckpointTriggerFiresOncePerInitAndNotForALowerOrder) {
    LoadGraph(R"("triggers": [
        {"Id": 1, "Name": "reached", "TriggerType": 32, "FireDelay": 3, "Component": {"fields": {"checkpoint": {"ref": 10}}}},
        {"Id": 2, "Name": "attempt", "TriggerType": 36, "Repeat": true, "Component": {"fields": {"eventId": 70}}}])",
              R"(, {"id": 10, "name": "High", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 5}}]},
                 {"id": 11, "name": "Low", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 2}}]})");
    // Index 0 is the "reached" node, following the order in the JSON. The second node is observed
    // only through its traces.
    CES2Trigger* reached = system->GetTriggers()[0].get();
    Ref<Checkpoint> high = GameObject::Find("High")->GetComponent<Checkpoint>();
    Ref<Checkpoint> low = GameObject::Find("Low")->GetComponent<Checkpoint>();

    high->Activate({});
    EXPECT_TRUE(reached->Completed) << "at once, whatever its fire delay";
    EXPECT_FALSE(reached->IsDelaying());
    EXPECT_EQ(Checkpoint::GetCurrent(), high);
    EXPECT_EQ(traces.size(), 1u) << "event 70 reached the game-event trigger; the checkpoint trigger leaves no trace";

    reached->Completed = false;
    low->Activate({});
    // Two steps give a wrongly started, delayed firing a chance to show before the flag is
    // checked.
    Step(2);
    EXPECT_FALSE(reached->Completed) << "a lower order does not become current";
    EXPECT_EQ(traces.size(), 2u) << "but event 70 went out";

    // Once per Init: the same checkpoint becomes current again (none is current in between).
    auto becomeCurrentAgain = [&] {
        // Without this the checkpoint would still be the current one, and activating it again
        // would not be a change that the trigger could react to.
        SaveGameManager::GetRegistered()->set_CurrentCheckpoint({});
        high->Activate({});
    };
    becomeCurrentAgain();
    EXPECT_EQ(Checkpoint::GetCurrent(), high);
    EXPECT_FALSE(reached->Completed) << "dropped its registration after firing";
    system->Teardown();
    // Begin follows Teardown on the same nodes, so the pointer to the trigger stays usable and its
    // Completed flag can be read afterwards.
    system->Begin();
    becomeCurrentAgain();
    EXPECT_TRUE(reached->Completed) << "registered again by the next Init";
}

TEST_F(GameEventTriggerTest, CheckpointReferenceFollowsARestoredCheckpointById) {
    CES2Trigger* trigger = LoadTrigger(32, R"("checkpoint": {"ref": 10})", "",
                                       R"(, {"id": 10, "name": "Post", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 1}}, {"type": "CheckpointRestoreClone"}]})");
    Ref<GameObject> old = GameObject::Find("Post");
    // The restore: a fresh copy under the same id takes the old one's place.
    Ref<GameObject> fresh = Object::Instantiate(old).As<GameObject>();
    // The order matters: the old object is marked as discarded and resetting before the copy is
    // registered under the shared id, so the two do not compete for it. The graph is then torn
    // down before the old object is destroyed, and a step lets the destruction take effect before
    // Begin looks the reference up again.
    old->GetComponent<UniqueObjectId>()->set_IsDiscarded(true);
    old->GetComponent<CheckpointRestoreClone>()->set_IsResetting(true);
    CheckpointRestoreClone::Register(fresh->GetComponent<UniqueObjectId>());
    system->Teardown();
    Object::Destroy(old);
    Step();
    system->Begin();
    auto* component = Comp<CES2CheckpointTrigger>(trigger);
    EXPECT_EQ(component->checkpoint, fresh->GetComponent<Checkpoint>()) << "found by its id";
    fresh->GetComponent<Checkpoint>()->Activate({});
    EXPECT_TRUE(trigger->Completed);
}

TEST_F(GameEventTriggerTest, CharacterIndexPicksTheGirlOrTheFoxAndAnAbsentFoxLeavesItDeaf) {
    Ref<GameObject> girl = gametest::MakeGirlObject();
    manager->SetCharacter(game::CharacterId::Girl, girl);
    // Lift and carry by the node's character: the girl (index 1) is the sender it hears.
    CES2Trigger* trigger = LoadTrigger(4, R"("action": 0)", R"(, "CharacterId": 1)");
    // The 0 matches the node's action, so the sender alone decides between the two dispatches
    // below.
    LiftCarryEventArgs lift(Ref<GameObject>(), 0);
    Dispatch(GameEventId::LiftChanged, GameObject::Create("Someone"), &lift);
    EXPECT_FALSE(trigger->Completed);
    Dispatch(GameEventId::LiftChanged, girl, &lift);
    EXPECT_TRUE(trigger->Completed);
    UnloadGraph();
    // Index 2 without a fox: no target, nothing fires.
    trigger = LoadTrigger(4, R"("action": 0)", R"(, "CharacterId": 2)");
    // This same event from the same girl fired the trigger with index 1, so index 2 must not fall
    // back to her.
    Dispatch(GameEventId::LiftChanged, girl, &lift);
    EXPECT_FALSE(trigger->Completed);
}

TEST_F(GameEventTriggerTest, NamedTimerTriggerFiresEveryIntervalAndAfreshAfterARestart) {
    LoadGraph(R"("timerNames": ["clock"], "triggers": [{"Id": 1, "Name": "tick", "TriggerType": 28, "Repeat": true,
                 "Component": {"fields": {"timerName": "clock", "interval": 2}}}])");
    system->StartNamedTimer("clock");
    auto runFor = [&](float seconds) {
        // Converts seconds to steps of 0.1 s. Adding 0.5 before the cast rounds to the nearest
        // step, so a product slightly below a whole number does not lose one: 5.0 gives 50 steps
        // and 2.1 gives 21.
        for (int i = 0; i < int(seconds * 10.0f + 0.5f); ++i) Step(1, 0.1f);
    };
    runFor(5.0f);
    EXPECT_EQ(traces.size(), 2u) << "at 2 and 4 seconds";
    system->StopNamedTimer("clock");
    Step(2, 0.1f);
    system->StartNamedTimer("clock");
    // Runs one step past the interval, so rounding in the sum of many 0.1 steps cannot leave the
    // timer just short of 2 seconds.
    runFor(2.1f);
    EXPECT_EQ(traces.size(), 3u) << "counting from 0 again";
    EXPECT_NE(Comp<CES2NamedTimerTrigger>(FirstTrigger())->Describe(), "");
}

TEST_F(GameEventTriggerTest, WindTriggerFiresOnARisingCrossingAndFreezesWhileTriggered) {
    // A rising crossing needs the previous strength below 5 and the new one above it, so the
    // trigger has to remember a strength from step to step.
    CES2Trigger* trigger = LoadTrigger(34, R"("threshold": 5, "rising": true)");
    auto wind = [&](float strength) {
        // The trigger works on a scale ten times that of the wind manager: a strength of 6 is set
        // as 0.6. The step is what lets the trigger see the new value.
        WindManager::SetWind(strength / 10.0f);
        Step();
    };
    wind(3.0f);
    EXPECT_FALSE(trigger->Completed);
    wind(6.0f);
    EXPECT_TRUE(trigger->Completed) << "3 -> 6 crosses 5";
    trigger->Completed = false;
    wind(7.0f);
    EXPECT_FALSE(trigger->Completed) << "6 -> 7 does not";
    // While triggered the previous strength stands still: 7 is kept through a dip to 3.
    trigger->Completed = true;
    // Had the dip to 3 been recorded, the next step would read 3 -> 6 and fire.
    wind(3.0f);
    trigger->Completed = false;
    wind(6.0f);
    EXPECT_FALSE(trigger->Completed) << "the frozen 7 -> 6 is no rising crossing";
    // The wind is set through a static call and not on an object of this test, so it is put back
    // to calm for the tests that follow.
    WindManager::SetWind(0.0f);
}

TEST_F(GameEventTriggerTest, CharacterSwitchWithOnlyNodeCharacterHearsOnlyTheFox) {
    CES2Trigger* trigger = LoadTrigger(31, R"("onlyNodeCharacter": true)", R"(, "CharacterId": 2)");
    // The girl's switch would count without onlyNodeCharacter; with it, a node whose CharacterId
    // is 2 waits for the fox.
    Dispatch(GameEventId::GirlBecameActive);
    EXPECT_FALSE(trigger->Completed);
    Dispatch(GameEventId::FoxBecameActive);
    EXPECT_TRUE(trigger->Completed);
}

TEST_F(GameEventTriggerTest, DialogTriggerMatchesLineNumberOneAtEveryRunEnd) {
    // Raising the completion passes no line number, so the trigger's own settings decide: 1 fires
    // at the end of a run and 0 does not.
    CES2Trigger* trigger = LoadTrigger(23, R"("dialogIndex": 0, "lineNumber": 1)");
    testsupport::RootManager<DialogManager>()->RaiseDialogCompleted();
    EXPECT_TRUE(trigger->Completed);

    UnloadGraph();
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "never", "TriggerType": 23, "Component": {"fields": {"lineNumber": 0}}}])");
    testsupport::RootManager<DialogManager>()->RaiseDialogCompleted();
    EXPECT_FALSE(FirstTrigger()->Completed) << "line number 0 never fires";
}

TEST_F(GameEventTriggerTest, ItemTriggerDestroysTheItemAtOnceOrAfterItsDelay) {
    for (float delay : {0.0f, 0.5f}) {
        // The delay is written into the JSON as text, so each pass loads its own graph and unloads
        // it at the end.
        CES2Trigger* trigger = LoadTrigger(37, R"("kind": 0, "destroyItem": true, "destroyDelay": )" + std::to_string(delay));
        Ref<GameObject> stone = GameObject::Create("Stone");
        ProjectileEventArgs args(stone, {}, Vector3(), {}, 0);
        Dispatch(GameEventId::ProjectileSettled, stone, &args);
        EXPECT_TRUE(trigger->Completed);
        Step();
        // The reference turns false once its object is destroyed. After one step the stone is gone
        // with delay 0 and still there with 0.5.
        EXPECT_EQ(static_cast<bool>(stone), delay > 0.0f) << "delay " << delay;
        Step(40);
        EXPECT_FALSE(stone) << "delay " << delay;
        UnloadGraph();
    }
}

TEST_F(GameEventTriggerTest, ButtonPressWaitsForTheGuardAfterTheElementShows) {
    CES2Trigger* trigger = LoadTrigger(38, R"("loadFirstLevel": false)");
    auto* press = Comp<CES2ButtonPressTrigger>(trigger);
    ui->ShowHudElement();
    press->Press();
    EXPECT_FALSE(trigger->Completed) << "within 0.1 s of showing";
    // Six steps of 1/60 s make up exactly the 0.1 s guard, so this also checks that a press at the
    // limit is accepted.
    Step(6, 1.0f / 60.0f);
    press->Press();
    EXPECT_TRUE(trigger->Completed);
    EXPECT_FALSE(ui->IsHudShowing());
}

TEST_F(GameEventTriggerTest, TimeOfDayTriggerHearsTheZoneClockAndLeavesItAtTeardown) {
    // The clock is loaded with Running off, so its time moves only when the test sets it and no
    // phase change can come from stepping.
    CES2Trigger* trigger = LoadTrigger(13, R"("phase": 4)", "",
                                       R"(, {"id": 20, "name": "Zone", "components": [{"type": "ZoneTrigger"}, {"type": "TimeOfDayClock", "fields": {"Running": false}}]})");
    Ref<TimeOfDayClock> clock = GameObject::Find("Zone")->GetComponent<TimeOfDayClock>();
    EXPECT_FALSE(clock->PhaseChanged) << "no current zone at the start: nothing subscribed";
    ZoneManager::Get()->EnterZoneTrigger(GameObject::Find("Zone")->GetComponent<ZoneTrigger>());
    // Entering the zone and resuming twice offers several occasions to subscribe. The single trace
    // further down proves that only one handler was left on the clock.
    PauseAndResume();
    PauseAndResume();
    // Hour 8 brings the clock into phase 4, the one that the node waits for.
    clock->SetTime(0, 8.0f);
    EXPECT_TRUE(trigger->Completed);
    EXPECT_EQ(traces.size(), 1u) << "one registration after two resumes";
    system->Teardown();
    EXPECT_FALSE(clock->PhaseChanged) << "the handler went with the teardown";
}

// A graph begun before its zone is current (as a level's graphs begin, before the zone has taken
// the characters in) hears the clock once the zone is current, without being begun again.
TEST_F(GameEventTriggerTest, TimeOfDayTriggerBegunBeforeTheZoneHearsItsClockOnceItIsCurrent) {
    CES2Trigger* trigger = LoadTrigger(13, R"("phase": 4)", "",
                                       R"(, {"id": 20, "name": "Zone", "components": [{"type": "ZoneTrigger"}, {"type": "TimeOfDayClock", "fields": {"Running": false}}]})");
    Ref<TimeOfDayClock> clock = GameObject::Find("Zone")->GetComponent<TimeOfDayClock>();
    ZoneManager::Get()->EnterZoneTrigger(GameObject::Find("Zone")->GetComponent<ZoneTrigger>());
    // Gives the running graph a few frames to notice the current zone; there is no pause, teardown
    // or new Begin in this test to do it instead.
    Step(4);
    clock->SetTime(0, 8.0f);
    EXPECT_TRUE(trigger->Completed);
}

}  // namespace
}  // namespace cestest
