/*
 * Runs effect nodes through small scene graphs and checks both what the nodes share, such as
 * chance, delays, repeats, value links and stop modes, and what single effect classes write or
 * send. A test loads its graph as JSON text, steps it, and reads the outcome from the Completed
 * flag, the game variables, the execution traces or the scene's objects. LoadEffect makes a graph
 * around one effect node, while LoadGraph takes one whose triggers and links are spelled out.
 * Tests that load more than once call UnloadGraph in between, so that lookups by name meet the new
 * objects.
 */
#include "game/ces/effects/CES2LogicEffects.h"

#include <gtest/gtest.h>

#include "game/data/JsonDataFile.h"

#include "engine/render/Renderer.h"
#include "game/ces/CESSceneSupport.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

class LogicEffectTest : public SceneGraphTest {
protected:
    GameStateVariables& Variables() { return *testsupport::RootManager<GameStateVariables>(); }
    // Executions of the effect classes so far (the trace names each class that executes).
    int Executions(const std::string& className) const {
        return static_cast<int>(std::count(traces.begin(), traces.end(), className));
    }
};

// ---- The effect family, through real classes ----

TEST_F(LogicEffectTest, ChanceQuarterExecutesOnAboutOneActivationInFour) {
    // A successful draw costs two updates, one to execute and one to re-arm, and a failed draw
    // costs one, so a run takes about 3 + 2 = 5 updates and 800 updates give about 160 runs.
    // Without the chance there would be 400, which the upper bound shuts out.
    LoadEffect(130, "", R"(, "Chance": 0.25, "Repeat": true)");
    Step(800);
    const int runs = Executions("CES2DispatchGameEventEffect");
    // A failed draw leaves the node inactive, so it draws again at the next update.
    EXPECT_GT(runs, 80);
    EXPECT_LT(runs, 330);
}

TEST_F(LogicEffectTest, FireDelayWaitsBetweenOneAndThreeSecondsWithoutUpdates) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The spread is a share of the delay: 2.0 with 0.5 draws between 2 x 0.5 = 1 and 2 x 1.5 =
        // 3 seconds. The wait is random, hence the several attempts.
        CES2Effect* e = LoadEffect(81, R"("timerName": "t", "duration": 0.05)", R"(, "FireDelay": 2.0, "FireDelaySpread": 0.5)",
                                   R"(, "timerNames": ["t"])");
        float waited = 0.0f;
        while (!e->Completed && waited < 4.0f) {
            Step(1, 0.05f);
            waited += 0.05f;
        }
        // The timer's own run (0.05 s and an update) comes first; then the drawn wait.
        EXPECT_GE(waited, 1.0f);
        // The limit is the longest wait of 3.0 s plus the timer's 0.05 s and a few frames of 0.05
        // s.
        EXPECT_LE(waited, 3.2f);
        EXPECT_TRUE(e->Completed);
        EXPECT_FALSE(system->IsNamedTimerRunning("t")) << "stopped by the one update that fired it";
        UnloadGraph();
    }
}

// A value node whose component gives 0; its offset is the value it hands on.
std::string ValueNode(float value) {
    return R"(, "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": )" + std::to_string(value) + "}]";
}
// Returns a whole ValueLinks list with a single link, so it can be used once in a node; more node
// fields may follow it. In these tests operation 1 multiplies, 2 adds and 3 approaches.
std::string Binding(const char* name, int valueId, int operation) {
    return R"(, "ValueLinks": [{"ParameterName": ")" + std::string(name) + R"(", "ValueNodeId": )" + std::to_string(valueId) +
           R"(, "Operation": )" + std::to_string(operation) + "}]";
}

TEST_F(LogicEffectTest, MultiplyStartsFromTheBaseEachTime) {
    LoadEffect(40, R"("variableName": "m", "valueKind": 1, "floatValue": 2)", Binding("Value", 9, 1) + R"(, "Repeat": true)",
               ValueNode(3.0f));
    EXPECT_FLOAT_EQ(std::stof(Variables().GetString("m")), 6.0f);
    // Changes the input of the living node. Two steps are enough to see it, since a repeating node
    // executes on every second update.
    system->GetValues()[0]->Offset = 4.0f;
    Step(2);
    EXPECT_FLOAT_EQ(std::stof(Variables().GetString("m")), 8.0f) << "2 x 4, not 24";
}

TEST_F(LogicEffectTest, ApproachMovesByFrameTimeOverApproachTime) {
    // Stepped at 0.1 s from the start, so that each application sees a frame time of 0.1.
    const std::string graph = R"("effects": [{"Id": 1, "Name": "e", "EffectType": 40, "Repeat": true, "ApproachTime": 1.0)" +
                              Binding("Value", 9, 3) +
                              R"(, "Component": {"fields": {"variableName": "a", "valueKind": 1, "floatValue": 0}}}])" + ValueNode(10.0f);
    SceneFile::Load(R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
        "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2, )" + graph + "}}]}]}",
                    "approach.scene.json");
    // The values the variable takes, in order (the first run, at the start, finds no inputs yet).
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step(1, 0.1f);
        if (!Variables().Has("a")) continue;
        const float v = std::stof(Variables().GetString("a"));
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    // One application covers 0.1 / 1.0 of the distance left: 0 + 10 x 0.1 = 1, then 1 + 9 x 0.1 =
    // 1.9. Unlike the multiply above, it goes on from the last result.
    EXPECT_NEAR(seen[1], 1.0f, 1e-4f);
    EXPECT_NEAR(seen[2], 1.9f, 1e-4f);
}

TEST_F(LogicEffectTest, IntegerApproachRoundsBackToItsValue) {
    // The step is (4 - 3) x 0.1 = 0.1, too small to survive the rounding, and since the rounded 3
    // is where the next step starts, the value does not creep up with the repeats.
    LoadEffect(40, R"("variableName": "i", "valueKind": 0, "intValue": 3)", Binding("Value", 9, 3) + R"(, "Repeat": true, "ApproachTime": 1.0)",
               ValueNode(4.0f));
    for (int i = 0; i < 6; ++i) Step(1, 0.1f);
    EXPECT_EQ(Variables().GetString("i"), "3") << "3.1 rounds back to 3";
}

TEST_F(LogicEffectTest, BindingsWithoutAValueNodeOrAnInputAreSkipped) {
    // The first link names an input this effect does not have, and the second a node 42 that is
    // not in the graph. Both have to be passed over without ending the list, or the third would
    // not apply.
    LoadEffect(40, R"("variableName": "s", "valueKind": 1, "floatValue": 1)",
               R"(, "ValueLinks": [{"ParameterName": "Nothing", "ValueNodeId": 9, "Operation": 0},
                                   {"ParameterName": "Value", "ValueNodeId": 42, "Operation": 0},
                                   {"ParameterName": "Value", "ValueNodeId": 9, "Operation": 2}], "Repeat": true)",
               ValueNode(5.0f));
    Step(2);
    EXPECT_FLOAT_EQ(std::stof(Variables().GetString("s")), 6.0f) << "only the last binding applied: 1 + 5";
}

TEST_F(LogicEffectTest, AutoRearmExecutesOnEverySecondUpdate) {
    LoadEffect(130, "", R"(, "Repeat": true)");
    const int before = Executions("CES2DispatchGameEventEffect");
    Step(6);
    EXPECT_EQ(Executions("CES2DispatchGameEventEffect") - before, 3);
}

// Stop links (input kind 1) from a trigger that has fired, by the effect's stop modes.
class StopModeTest : public LogicEffectTest {
protected:
    // InputIds and InputKinds go together by position: trigger 1 (event 90) has kind 0 and starts
    // the effect, trigger 2 (event 91) has kind 1 and stops it. The delays text sits inside the
    // node, so it starts with a comma or is empty.
    CES2Effect* LoadStoppable(int type, const std::string& fields, int mode, const std::string& delays) {
        LoadGraph(R"("timerNames": ["t"], "triggers": [
            {"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
            {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
            "effects": [{"Id": 3, "Name": "e", "EffectType": )" + std::to_string(type) + R"(, "InputIds": [1, 2], "InputKinds": [0, 1],
                         "StopMode": )" + std::to_string(mode) + delays + R"(, "Component": {"fields": {)" + fields + "}}}]");
        return FirstEffect();
    }
};

TEST_F(StopModeTest, ModeTwoAbortsTheRunningEffect) {
    // With 100 s on the timer, its end within these few frames can come only from the abort.
    CES2Effect* e = LoadStoppable(81, R"("timerName": "t", "duration": 100)", 2, "");
    Dispatch(90);
    Step(2);
    EXPECT_TRUE(system->IsNamedTimerRunning("t"));
    Dispatch(91);
    Step(2);
    EXPECT_FALSE(system->IsNamedTimerRunning("t"));
    EXPECT_TRUE(e->Completed) << "its abort completes it";
}

TEST_F(StopModeTest, ModeOneStopsTheInputDelay) {
    CES2Effect* e = LoadStoppable(130, "", 1, R"(, "InputDelay": 1.0)");
    Dispatch(90);
    Step(2);
    Dispatch(91);
    // 90 frames are about 1.5 s, longer than the delay of 1.0 s, so a delay that was still
    // counting would have led to an execution.
    Step(90);
    EXPECT_EQ(Executions("CES2DispatchGameEventEffect"), 0) << "never activated";
    EXPECT_FALSE(e->Completed);
}

TEST_F(StopModeTest, ModeFourCompletesAtOnceFromTheFireDelay) {
    CES2Effect* e = LoadStoppable(130, "", 4, R"(, "FireDelay": 5.0)");
    Dispatch(90);
    Step(2);
    EXPECT_FALSE(e->Completed);
    Dispatch(91);
    // Two frames are far from the 5 s of the delay, so it is the stop link that completes the
    // node.
    Step(2);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(e->IsDelaying());
}

// ---- The sixteen classes ----

struct VariableRow {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* fields;
    const char* expected;
};

class GameVariableTable : public LogicEffectTest, public ::testing::WithParamInterface<VariableRow> {};

TEST_P(GameVariableTable, WritesTheVariableByKind) {
    Variables().SetInt("n", 10, false);
    CES2Effect* e = LoadEffect(40, GetParam().fields);
    EXPECT_TRUE(e->Completed);
    EXPECT_EQ(Variables().GetString("v"), GetParam().expected);
}

// The variable v does not exist before a row runs, so adding 4 to it gives 4. Kind 7 writes
// nothing, so reading v gives an empty string although the node completes.
const VariableRow kVariableRows[] = {
    {"IntSet", R"("variableName": "v", "valueKind": 0, "intValue": 4)", "4"},
    {"IntAdd", R"("variableName": "v", "valueKind": 0, "intValue": 4, "add": true)", "4"},
    {"FloatSet", R"("variableName": "v", "valueKind": 1, "floatValue": 2.5)", "2.5"},
    {"FloatAdd", R"("variableName": "v", "valueKind": 1, "floatValue": 2.5, "add": true)", "2.5"},
    {"Text", R"("variableName": "v", "valueKind": 2, "textValue": "open", "add": true)", "open"},
    {"OtherKind", R"("variableName": "v", "valueKind": 7, "intValue": 4)", ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, GameVariableTable, ::testing::ValuesIn(kVariableRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicEffectTest, GameVariableAddAddsToWhatIsThere) {
    Variables().SetInt("n", 10, false);
    LoadEffect(40, R"("variableName": "n", "valueKind": 0, "intValue": 4, "add": true)");
    EXPECT_EQ(Variables().GetString("n"), "14");
}

TEST_F(LogicEffectTest, GameVariableFiresWithoutWritingWhileTheSystemIsPaused) {
    CES2Effect* e = LoadEffect(40, R"("variableName": "p", "valueKind": 0, "intValue": 4)", "", "",
                               "");
    system->SetRunning(false);
    // Reset by hand, so that the next check sees the completion of this paused run and not the one
    // from the load.
    e->Completed = false;
    e->Component->Execute();
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(Variables().Has("p")) << "written at the start, while running";
    // The node would write 4, so a 1 that survives shows that the paused run wrote nothing.
    Variables().SetInt("p", 1, false);
    e->Component->Execute();
    EXPECT_EQ(Variables().GetString("p"), "1") << "not while paused";
}

TEST_F(LogicEffectTest, SpawnCountsItsNamesAndTakesTheBoxFacesAsInside) {
    // The counter is static and outlives a graph; without the reset, the numbers in the names
    // Lamp0 and Lantern1 would depend on the spawns of earlier tests.
    CES2SpawnPrefabInBoxEffect::ResetSpawnCount();
    manager->RebuildContainers();  // the object root the spawns go under
    // The box is 2 wide around x = 10, so it spans 9 to 11: a spawn at 11 is on the face and one
    // at 11.01 outside.
    const std::string objects = R"(, {"id": 30, "name": "Lantern"},
        {"id": 31, "name": "Box", "transform": {"position": [10, 0, 0]}, "components": [{"type": "BoxCollider", "id": 32, "fields": {"m_Size": [2, 2, 2], "m_IsTrigger": true}}]})";
    // On the face x = 11: inside.
    CES2Effect* e = LoadEffect(50, R"("prefab": {"ref": 30}, "position": [11, 0, 0], "box": {"ref": 32}, "objectName": "Lamp")", "", "", objects);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(GameObject::Find("Lamp0"));
    UnloadGraph();
    // Just beyond it: completes, spawns nothing.
    e = LoadEffect(50, R"("prefab": {"ref": 30}, "position": [11.01, 0, 0], "box": {"ref": 32})", "", "", objects);
    EXPECT_TRUE(e->Completed);
    // The refused spawn did not use up a number, which is why the next one is called Lantern1.
    EXPECT_EQ(CES2SpawnPrefabInBoxEffect::get_SpawnCount(), 1);
    UnloadGraph();
    // Without a box, named after the prefab and the shared counter.
    LoadEffect(50, R"("prefab": {"ref": 30}, "position": [0, 3, 0])", "", "", objects);
    EXPECT_TRUE(GameObject::Find("Lantern1"));
}

TEST_F(LogicEffectTest, SpawnWithoutPrefabDoesNotComplete) {
    CES2Effect* e = LoadEffect(50, R"("position": [0, 3, 0])");
    EXPECT_FALSE(e->Completed);
}

TEST_F(LogicEffectTest, SystemTimerWithDurationZeroNeverCompletes) {
    CES2Effect* e = LoadEffect(81, R"("timerName": "t", "duration": 0)", "", R"(, "timerNames": ["t"])");
    Step(30);
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(system->IsNamedTimerRunning("t"));
}

TEST_F(LogicEffectTest, SwitchLockAndDispatchSendTheirEvents) {
    // The chain runs from the highest id down: 5 has no inputs and fires at the start, 4 waits for
    // 5, and 3 waits for 4. The six steps let all three run and both triggers hear their events.
    LoadGraph(R"("triggers": [
        {"Id": 1, "Name": "80", "TriggerType": 36, "Component": {"fields": {"eventId": 80}}},
        {"Id": 2, "Name": "82", "TriggerType": 36, "Component": {"fields": {"eventId": 82}}}],
        "effects": [
        {"Id": 3, "Name": "lock", "EffectType": 96, "InputIds": [4], "Component": {"fields": {"locked": true}}},
        {"Id": 4, "Name": "send", "EffectType": 130, "InputIds": [5]},
        {"Id": 5, "Name": "go", "EffectType": 130}])");
    Step(6);
    EXPECT_TRUE(system->GetTriggers()[0]->Completed) << "event 80";
    EXPECT_TRUE(system->GetTriggers()[1]->Completed) << "event 82";
    EXPECT_TRUE(manager->get_SwitchingBlocked());
}

TEST_F(LogicEffectTest, UnlockInsightPromptsOnlyWhenNew) {
    // Insights unlock from the catalogue only.
    const JsonDataFile::ResourceTextLookup saved = JsonDataFile::resourceTextLookup;
    JsonDataFile::resourceTextLookup = [](const std::string& name) -> std::optional<std::string> {
        if (name != "Insights") return std::nullopt;
        return R"({"insight": {"id": "5", "name": "fox_tracks"}})";
    };
    LoadEffect(113, R"("insightId": "5")");
    EXPECT_EQ(ui->get_LastPrompt(), "5");
    EXPECT_TRUE(FirstEffect()->Completed);
    // Blanks the last prompt, since the 5 of the first run would otherwise still be there and hide
    // whether the second run prompted.
    ui->ShowPrompt("", {});
    UnloadGraph();
    CES2Effect* again = LoadEffect(113, R"("insightId": "5")");
    EXPECT_EQ(ui->get_LastPrompt(), "") << "already unlocked: no prompt";
    EXPECT_TRUE(again->Completed);
    UnloadGraph();
    EXPECT_TRUE(LoadEffect(113, R"("insightId": "")")->Completed) << "an empty id only logs";
    JsonDataFile::resourceTextLookup = saved;
}

TEST_F(LogicEffectTest, SendMessageReachesOnlyRegisteredMethods) {
    const std::string objects = R"(, {"id": 40, "name": "Gate", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 3}}]})";
    CES2Effect* e = LoadEffect(89, R"("target": {"ref": 40}, "message": "Activate")", "", "", objects);
    EXPECT_TRUE(e->Completed);
    EXPECT_EQ(Checkpoint::GetCurrent(), GameObject::Find("Gate")->GetComponent<Checkpoint>());
    UnloadGraph();
    // A name no class registered (an engine method among them) reaches nothing.
    engine::Debug::ClearEntries();
    e = LoadEffect(89, R"("target": {"ref": 40}, "message": "OnDestroy")", "", "", objects);
    EXPECT_TRUE(GameObject::Find("Gate"));
    EXPECT_GT(engine::Debug::CountOf(engine::LogType::Error), 0) << "the engine's no-receiver error";
}

TEST_F(LogicEffectTest, SendMessageWithoutTargetDoesNotComplete) {
    EXPECT_FALSE(LoadEffect(89, R"("message": "Activate")")->Completed);
}

TEST_F(LogicEffectTest, RendererAndBehaviourSwitchesNeedTheirTarget) {
    const std::string objects = R"(, {"id": 50, "name": "Lamp", "components": [{"type": "MeshRenderer", "id": 51}, {"type": "TimeOfDayClock", "id": 52}]})";
    CES2Effect* r = LoadEffect(99, R"("target": {"ref": 51}, "enabled": false)", "", "", objects);
    EXPECT_TRUE(r->Completed);
    EXPECT_FALSE(GameObject::Find("Lamp")->GetComponent<Renderer>()->enabled());
    UnloadGraph();
    // Effect 18 takes the object (50) and finds the component by its type name, while 99 above
    // takes the renderer component (51) itself.
    CES2Effect* b = LoadEffect(18, R"("target": {"ref": 50}, "behaviourTypeName": "TimeOfDayClock", "enabled": false)", "", "", objects);
    EXPECT_TRUE(b->Completed);
    EXPECT_FALSE(GameObject::Find("Lamp")->GetComponent<TimeOfDayClock>()->enabled());
    UnloadGraph();
    // A name that matches no behaviour of the target: nothing, and no completion.
    b = LoadEffect(18, R"("target": {"ref": 50}, "behaviourTypeName": "game::TimeOfDayClock")", "", "", objects);
    EXPECT_FALSE(b->Completed);
    UnloadGraph();
    EXPECT_FALSE(LoadEffect(99, R"("enabled": true)")->Completed);
}

TEST_F(LogicEffectTest, ServicesAbsentOrNotTheEffectsCompleteAsTheirClassSays) {
    // 111: no widget prefab, no widget: stays unfired.
    EXPECT_FALSE(LoadEffect(111, "")->Completed);
    UnloadGraph();
    EXPECT_TRUE(LoadEffect(119, R"("enabled": false)")->Completed);
    EXPECT_FALSE(ui->enabled());
    UnloadGraph();
    EXPECT_TRUE(LoadEffect(112, R"("achievementId": 3)")->Completed);
    UnloadGraph();
    EXPECT_TRUE(LoadEffect(19, R"("useCurve": true)")->Completed);
    UnloadGraph();
    Variables().SetInt("keep", 5, false);
    EXPECT_TRUE(LoadEffect(124, R"("variableName": "keep")")->Completed);
    // Reads the committed value and not the current one, which the SetInt above has already made
    // 5.
    EXPECT_EQ(Variables().GetCommittedString("keep"), "5");
}

}  // namespace
}  // namespace cestest
