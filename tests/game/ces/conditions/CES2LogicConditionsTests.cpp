/*
 * Builds a small condition graph from inline JSON, steps it and reads the node's Completed flag,
 * which carries the answer. LoadCondition makes the graph and Met runs one more update on it; a
 * test that tries several cases unloads the graph after each, and with it the condition pointer it
 * was using. Game variables, input hooks and the resource text lookup live outside the graph, so
 * tests set them up themselves and the replaced hooks and lookup are put back afterwards. The
 * random chance tests go one step further and let the condition feed effects that count their own
 * runs in game variables.
 */
#include "game/ces/conditions/CES2LogicConditions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/ces/CESSceneSupport.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/data/JsonDataFile.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

class LogicConditionTest : public SceneGraphTest {
protected:
    void TearDown() override {
        // The hooks are static and would carry a lambda from one test into the next. They are
        // reset here so that a test may replace them freely.
        InputHooks::Reset();
        SceneGraphTest::TearDown();
    }
    GameStateVariables& Variables() { return *testsupport::RootManager<GameStateVariables>(); }
    // A condition node of the type without inputs (fired when the graph begins), with inline
    // component fields and `node` more node fields; it is evaluated from the second frame on.
    CES2Condition* LoadCondition(int type, const std::string& fields, const std::string& node = "") {
        // The text is pasted together without any checks. `node` follows the type directly, so it
        // has to begin with a comma; `fields` stands alone between its braces, so it must not.
        LoadGraph(R"("conditions": [{"Id": 1, "Name": "c", "ConditionType": )" + std::to_string(type) + node +
                  R"(, "Component": {"fields": {)" + fields + "}}}]");
        // The graph owns the condition: the pointer is good until UnloadGraph and must be fetched
        // again after the next load.
        return system->GetConditions().front().get();
    }
    // The condition's Completed flag after one more update.
    bool Met(CES2Condition* c) {
        Step();
        return c->Completed;
    }
    // Executions per effect class name, as the trace records them.
    int Executions(const std::string& className) const {
        return static_cast<int>(std::count(traces.begin(), traces.end(), className));
    }
};

// ---- 5, 30, 35, 44, 46: the simple ones ----

TEST_F(LogicConditionTest, AlwaysTrueAndItsInvert) {
    EXPECT_TRUE(Met(LoadCondition(5, "")));
    UnloadGraph();
    EXPECT_FALSE(Met(LoadCondition(5, "", R"(, "Invert": true)")));
}

// With `seconds` 0 a timer that existed would count as elapsed at once, so false here comes from
// the missing timer and not from the time.
TEST_F(LogicConditionTest, SystemTimerNeverStartedIsFalseInBothModes) {
    for (bool elapsed : {false, true}) {
        CES2Condition* c = LoadCondition(30, std::string(R"("timerName": "t", "seconds": 0, "testElapsed": )") +
                                                 (elapsed ? "true" : "false"),
                                         "");
        EXPECT_FALSE(Met(c)) << elapsed;
        EXPECT_EQ(Comp<CES2SystemTimerCondition>(c)->Describe(), "") << "no timer of that name";
        UnloadGraph();
    }
}

TEST_F(LogicConditionTest, SystemTimerRunningAndElapsed) {
    LoadGraph(R"("timerNames": ["t"], "conditions": [
        {"Id": 1, "Name": "running", "ConditionType": 30, "Component": {"fields": {"timerName": "t"}}},
        {"Id": 2, "Name": "elapsed", "ConditionType": 30, "Component": {"fields": {"timerName": "t", "testElapsed": true, "seconds": 0.5}}}])");
    CES2Condition* running = system->GetConditions()[0].get();
    CES2Condition* elapsed = system->GetConditions()[1].get();
    EXPECT_FALSE(Met(running));
    system->StartNamedTimer("t");
    // Two frames of 1/60 s are about 0.03 s, well under the 0.5 s asked for. The 40 that follow
    // bring the total to 0.7 s.
    Step(2);
    EXPECT_TRUE(running->Completed);
    EXPECT_FALSE(elapsed->Completed);
    Step(40);
    EXPECT_TRUE(elapsed->Completed);
    // Stopping also takes back the elapsed answer, although the 0.5 s had been reached: it is
    // worked out from the timer each time, not remembered.
    system->StopNamedTimer("t");
    Step(2);
    EXPECT_FALSE(running->Completed);
    EXPECT_FALSE(elapsed->Completed) << "a stopped timer has not run";
}

// With no names there is nothing to fail, so "all" holds, and nothing to pass, so "any" does not.
// Mode 2 answers like mode 1 here.
TEST_F(LogicConditionTest, VariableListWithNoNamesIsTrueForAllAndFalseForAny) {
    struct Case {
        int mode;
        bool met;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(Met(LoadCondition(35, R"("combineMode": )" + std::to_string(k.mode))), k.met) << k.mode;
        UnloadGraph();
    }
}

TEST_F(LogicConditionTest, VariableListAllAndAny) {
    Variables().SetInt("a", 3, false);
    Variables().SetInt("b", 5, false);
    // The value 4 lies between a = 3 and b = 5, so the two variables disagree on greater (5 only)
    // and on less (3 only), and neither is equal. That makes "all" and "any" give different
    // answers for operators 1 and 2 and the same false for 0.
    const std::string names = R"("variableNames": ["a", "b"], "valueKind": 0, "intValue": 4, )";
    struct Case {
        int mode, op;
        bool met;
    } cases[] = {{0, 1, false}, {1, 1, true}, {0, 2, false}, {1, 2, true}, {0, 0, false}, {1, 0, false},
                 // An unknown comparison code lets every variable pass.
                 {0, 7, true}, {1, 7, true}};
    for (const Case& k : cases) {
        // The operator is a field of the node, while the names and the value belong to the
        // component, which is why it travels in the other argument.
        CES2Condition* c = LoadCondition(35, names + R"("combineMode": )" + std::to_string(k.mode),
                                         R"(, "compareOp": )" + std::to_string(k.op));
        EXPECT_EQ(Met(c), k.met) << k.mode << " " << k.op;
        UnloadGraph();
    }
}

TEST_F(LogicConditionTest, SoundPlayingWithoutSuchSoundIsFalse) {
    EXPECT_FALSE(Met(LoadCondition(44, R"("audioId": "NoSuchSound")")));
}

TEST_F(LogicConditionTest, InsightUnlocked) {
    // Insights unlock from the catalogue only.
    const JsonDataFile::ResourceTextLookup saved = JsonDataFile::resourceTextLookup;
    // Replaces the catalogue by two insights and answers for no other resource. Both entries use
    // the key "insight", so the reader has to keep repeated keys. The ids 7 and 71 share their
    // first digit, to catch a comparison by prefix.
    JsonDataFile::resourceTextLookup = [](const std::string& name) -> std::optional<std::string> {
        if (name != "Insights") return std::nullopt;
        return R"({"insight": {"id": "7", "name": "moth"}, "insight": {"id": "71", "name": "mothwing"}})";
    };
    CES2Condition* c = LoadCondition(46, R"("insightId": "7")");
    EXPECT_FALSE(Met(c));
    ASSERT_TRUE(SaveGameManager::GetRegistered());
    // Unlocking must succeed for the next check to mean anything: the condition then stays false
    // with an insight whose id merely begins with the one asked for.
    EXPECT_TRUE(SaveGameManager::GetRegistered()->UnlockInsight("71", false, false));
    EXPECT_FALSE(Met(c)) << "exact ids only";
    EXPECT_TRUE(SaveGameManager::GetRegistered()->UnlockInsight("7", false, false));
    EXPECT_TRUE(Met(c));
    // The lookup is static and outlives the test, so later tests would read this small catalogue
    // in place of their own.
    JsonDataFile::resourceTextLookup = saved;
}

// ---- 12: one game variable ----

TEST_F(LogicConditionTest, GameVariableComparisons) {
    // Mind the argument order: SetFloat takes its flag before the value, SetInt and SetFromText
    // take it last.
    Variables().SetFloat("f", false, 2.0f);
    Variables().SetInt("i", 3, false);
    Variables().SetFromText("s", "door", false);
    Variables().SetInt("otherInt", 2, false);
    // Operators are 0 equal, 1 greater and 2 less, with the variable on the left: 2.0 < 2.5 holds
    // for operator 2. In the row with otherInt the literal is 3 as well, and 3 > 3 would be false,
    // so its true shows that the other variable's 2 replaced the literal. In the rows where the
    // other variable cannot be used, the literal 3 is compared after all.
    struct Case {
        const char* fields;
        int op;
        bool met;
        const char* why;
    } cases[] = {
        {R"("variableName": "f", "valueKind": 1, "floatValue": 2.0)", 1, false, "2.0 is not greater than 2.0"},
        {R"("variableName": "f", "valueKind": 1, "floatValue": 2.0)", 0, true, "floats compared exactly"},
        {R"("variableName": "f", "valueKind": 1, "floatValue": 2.5)", 2, true, "the variable is the left operand"},
        {R"("variableName": "missing", "valueKind": 1, "floatValue": 0)", 0, true, "a missing variable reads 0"},
        {R"("variableName": "missing", "valueKind": 0, "intValue": 0)", 0, true, "a missing int reads 0"},
        {R"("variableName": "i", "valueKind": 0, "intValue": 2)", 1, true, "3 > 2"},
        {R"("variableName": "s", "valueKind": 2, "textValue": "door")", 1, true, "text ignores the operator"},
        {R"("variableName": "s", "valueKind": 2, "textValue": "Door")", 0, false, "ordinal text"},
        {R"("variableName": "i", "valueKind": 0, "intValue": 3, "compareWithVariable": true, "otherVariableName": "f")", 0, true,
         "an other variable of another kind is ignored"},
        {R"("variableName": "i", "valueKind": 0, "intValue": 3, "compareWithVariable": true, "otherVariableName": "gone")", 0, true,
         "a missing other variable is ignored"},
        {R"("variableName": "i", "valueKind": 0, "intValue": 3, "compareWithVariable": true, "otherVariableName": "otherInt")", 1,
         true, "3 > the other variable's 2"},
        {R"("variableName": "f", "valueKind": 0, "intValue": 0)", 0, true, "a float read as an int is 0"},
    };
    for (const Case& k : cases) {
        CES2Condition* c = LoadCondition(12, k.fields, R"(, "compareOp": )" + std::to_string(k.op));
        EXPECT_EQ(Met(c), k.met) << k.why;
        UnloadGraph();
    }
}

TEST_F(LogicConditionTest, GameVariableUnknownKindOrOperatorReportsNothing) {
    Variables().SetInt("i", 1, false);
    for (const char* extra : {R"(, "compareOp": 5)", ""}) {
        // Each run breaks one thing only: operator 5 comes with the known kind 0, and kind 9 comes
        // without the odd operator. A failure therefore points to the kind or to the operator, not
        // to a mix of both.
        const std::string kind = *extra ? "0" : "9";
        CES2Condition* c = LoadCondition(12, R"("variableName": "i", "intValue": 1, "valueKind": )" + kind, extra);
        c->SetState(true);  // a met state from before stays
        EXPECT_TRUE(Met(c)) << kind;
        UnloadGraph();
    }
}

TEST_F(LogicConditionTest, GameVariableDescriptionIsCut) {
    CES2Condition* c = LoadCondition(12, R"("variableName": "v", "valueKind": 2)");
    auto* comp = Comp<CES2GameVariableCondition>(c);
    // Describe reads the variable when it is called, so no step is needed between a change and the
    // text.
    EXPECT_EQ(comp->Describe(), "");
    Variables().SetFromText("v", "open", false);
    EXPECT_EQ(comp->Describe(), "open");
    Variables().SetFromText("v", "opened", false);
    // Four characters are kept: "open" fits exactly and gets no suffix, while "opened" has six and
    // loses its last two to it.
    EXPECT_EQ(comp->Describe(), std::string("open") + CES2GameVariableCondition::kCutSuffix);
}

// ---- 31: input direction ----

TEST_F(LogicConditionTest, InputDirectionDeadZones) {
    // The fox's controller, inactive so that it needs nothing else of a character.
    Ref<GameObject> fox = GameObject::Create("Fox");
    // Switched off before the controller is added, so that the controller joins an object that is
    // already inactive.
    fox->SetActive(false);
    Ref<CharacterAnimBase> controller = fox->AddComponent<CharacterAnimBase>();
    manager->SetCharacter(game::CharacterId::Fox, fox);
    ASSERT_EQ(CharacterLookup::GetCharacter(2), fox);
    // The horizontal limit lies between 0.09 and 0.1, with 0.1 itself passing; the vertical one is
    // much wider, as 0.3 fails and 0.6 passes. A value past the limit on the wrong side is false,
    // and the last row shows that the other axis has no say: x is 0.9, but only y = -0.6 is asked
    // about.
    struct Case {
        bool horizontal, positive;
        float x, y;
        bool met;
    } cases[] = {
        {true, true, 0.09f, 0.0f, false}, {true, false, -0.09f, 0.0f, false}, {true, true, 0.1f, 0.0f, true},
        {true, false, -0.4f, 0.0f, true}, {true, true, -0.4f, 0.0f, false},  {false, true, 0.0f, 0.3f, false},
        {false, false, 0.0f, -0.3f, false}, {false, true, 0.0f, 0.6f, true}, {false, false, 0.9f, -0.6f, true},
    };
    for (const Case& k : cases) {
        CES2Condition* c = LoadCondition(31, std::string(R"("horizontal": )") + (k.horizontal ? "true" : "false") +
                                                 R"(, "positive": )" + (k.positive ? "true" : "false"),
                                         R"(, "CharacterId": 2)");
        // Both axes are written in every pass, because the controller outlives the graph and would
        // keep the values of the case before.
        controller->set_InputX(k.x);
        controller->set_InputY(k.y);
        EXPECT_EQ(Met(c), k.met) << k.horizontal << k.positive << " " << k.x << " " << k.y;
        UnloadGraph();
    }
    // Index 0 has no target, and neither has an absent girl: false.
    controller->set_InputX(1.0f);
    // The input of 1.0 is far past the dead zone, so a condition that fell back on the fox would
    // answer true.
    EXPECT_FALSE(Met(LoadCondition(31, R"("horizontal": true, "positive": true)")));
    UnloadGraph();
    EXPECT_FALSE(Met(LoadCondition(31, R"("horizontal": true, "positive": true)", R"(, "CharacterId": 1)")));
}

// ---- 50: input device ----

class InputDeviceConditionTest : public LogicConditionTest {
protected:
    // A new keyboard (or touch) controller as the first player's (both stay connected).
    void UseController(bool keyboard) {
        InputManager* m = InputWrapper::get_InputManager();
        ASSERT_NE(m, nullptr);
        // Controllers from earlier calls stay connected, so each new one needs an id of its own.
        const int id = nextId++;
        // The desktop manager takes a further controller only with both characters in the level.
        InputHooks::Get().bothCharactersInLevel = [] { return true; };
        if (keyboard) m->AddController(InputController::Create<KeyboardMouseController>("Keys", id, &m->get_Device()));
        else m->AddController(InputController::Create<TouchInputController>("Touch", id, &m->get_Device()));
        // Makes the newest controller the first player's and leaves the other places empty with
        // -1. The id is captured by value because the hook is called long after this function has
        // returned.
        InputHooks::Get().playerIdAt = [id](int index) { return index == 0 ? id : -1; };
    }
    int nextId = 40;
};

TEST_F(InputDeviceConditionTest, NoControllerIsFalseWhateverItsInvert) {
    InputHooks::Get().playerIdAt = [](int) { return -1; };
    // Two inverts are in play. The component's `invert` asks for "not a keyboard" and needs a
    // controller to judge; the node's `Invert` turns the finished answer round, whatever it was
    // based on.
    EXPECT_FALSE(Met(LoadCondition(50, R"("invert": false)")));
    UnloadGraph();
    EXPECT_FALSE(Met(LoadCondition(50, R"("invert": true)"))) << "its invert applies only to a controller found";
    UnloadGraph();
    EXPECT_TRUE(Met(LoadCondition(50, R"("invert": true)", R"(, "Invert": true)"))) << "the node's invert still applies";
}

TEST_F(InputDeviceConditionTest, KeyboardOrNot) {
    // The touch controller stands for "not a keyboard": it fails the plain question and passes the
    // inverted one.
    struct Case {
        bool keyboard, invert, met;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, true}};
    for (const Case& k : cases) {
        UseController(k.keyboard);
        EXPECT_EQ(Met(LoadCondition(50, std::string(R"("invert": )") + (k.invert ? "true" : "false"))), k.met)
            << k.keyboard << k.invert;
        UnloadGraph();
    }
}

TEST_F(InputDeviceConditionTest, ADelayCompletesOnTime) {
    UseController(true);
    CES2Condition* c = LoadCondition(50, "", R"(, "FireDelay": 0.5)");
    float waited = 0.0f;
    // Steps of 0.05 s need ten to cover the 0.5 s delay. The limit of 2.0 s ends the loop if the
    // condition never completes, and the 0.7 s checked below leaves four steps of slack.
    while (!c->Completed && waited < 2.0f) {
        Step(1, 0.05f);
        waited += 0.05f;
    }
    EXPECT_TRUE(c->Completed) << "the wait is not restarted at every evaluation";
    EXPECT_LE(waited, 0.7f);
}

// ---- 7: random chance ----

class RandomChanceTest : public LogicConditionTest {
protected:
    // A random chance condition feeding three effects with the weights given; each effect
    // counts its runs in its own variable (v2, v3, v4) and repeats, so it runs again whenever
    // the condition lets it. With `pulse` the condition re-arms every other update (a new draw
    // each time), else it stays armed.
    CES2RandomChanceCondition* LoadChoice(float a, float b, float c, bool pulse = true) {
        // Writes one effect whose only input is condition 1, with its weight in `Chance`. The id
        // also names the counting variable, so effect 2 adds 1 to v2 on each run.
        auto effect = [](int id, float weight) {
            return R"({"Id": )" + std::to_string(id) + R"(, "Name": "e", "EffectType": 40, "Repeat": true, "InputIds": [1], "Chance": )" +
                   std::to_string(weight) + R"(, "Component": {"fields": {"variableName": "v)" + std::to_string(id) +
                   R"(", "valueKind": 0, "add": true, "intValue": 1}}})";
        };
        // `pulse` becomes the node's AutoReset: with it the condition keeps firing and drawing
        // again, without it the first draw stays in force.
        LoadGraph(std::string(R"("conditions": [{"Id": 1, "Name": "pick", "ConditionType": 7, "AutoReset": )") +
                  (pulse ? "true" : "false") + R"(}], "effects": [)" + effect(2, a) + ", " + effect(3, b) + ", " + effect(4, c) +
                  "]");
        return Comp<CES2RandomChanceCondition>(system->GetConditions().front().get());
    }
    // An effect that has not run yet has no variable, and a missing one reads as 0.
    int Runs(int id) { return Variables().GetInt("v" + std::to_string(id)); }
    int TotalRuns() { return Runs(2) + Runs(3) + Runs(4); }
    // Over 1200 updates: a new draw every other update, exactly one of the three runs for
    // each, and the effect of weight 2 (of 1, 1, 2) about half of the runs.
    void ExpectOneRunPerDrawTheHeaviestHalf() {
        // Loading already steps the graph, so some runs may have happened; they are subtracted to
        // count the 1200 updates alone. One draw every other update makes 600, and the margin of 3
        // allows for where in that rhythm the count starts.
        const int before = TotalRuns();
        Step(1200);
        EXPECT_NEAR(TotalRuns() - before, 600, 3);
        // Weight 2 of 4 gives an expected share of 0.5. Over some 600 draws the share strays by
        // about 0.02, so the bounds of 0.4 and 0.6 lie roughly five such deviations away and
        // chance alone will hardly reach them.
        const float heavy = float(Runs(4)) / float(TotalRuns());
        EXPECT_GT(heavy, 0.4f);
        EXPECT_LT(heavy, 0.6f);
        EXPECT_GT(Runs(2), 0);
        EXPECT_GT(Runs(3), 0);
    }
};

TEST_F(RandomChanceTest, OneEffectPerArmingTheHeaviestAboutHalfTheTime) {
    CES2RandomChanceCondition* choice = LoadChoice(1.0f, 1.0f, 2.0f);
    EXPECT_EQ(choice->LinkedEffectCount(), 3);
    EXPECT_FLOAT_EQ(choice->GetTotalWeight(), 4.0f);
    ExpectOneRunPerDrawTheHeaviestHalf();
}

// A total weight of 0 leaves nothing to draw from. The condition still completes, but with no
// chosen effect it holds all three back.
TEST_F(RandomChanceTest, WeightsOfZeroLetNoneRun) {
    CES2RandomChanceCondition* choice = LoadChoice(0.0f, 0.0f, 0.0f);
    Step(200);
    EXPECT_TRUE(system->GetConditions().front()->Completed) << "the condition itself is true";
    EXPECT_EQ(choice->GetChosenEffect(), nullptr);
    EXPECT_EQ(TotalRuns(), 0);
}

TEST_F(RandomChanceTest, TheChoiceStandsWhileArmed) {
    CES2RandomChanceCondition* choice = LoadChoice(1.0f, 1.0f, 1.0f, false);
    const CES2Effect* chosen = choice->GetChosenEffect();
    ASSERT_NE(chosen, nullptr);
    Step(120);
    EXPECT_EQ(choice->GetChosenEffect(), chosen);
    // The chosen effect re-runs (it repeats) while the others, re-armed by the same input, never run.
    EXPECT_GT(Runs(chosen->Id), 20);
    // The total equals the chosen effect's own runs, so the other two stand at 0.
    EXPECT_EQ(TotalRuns(), Runs(chosen->Id));
}

TEST_F(RandomChanceTest, BegunTwiceHoldsEveryEffectTwiceWithTheSameOdds) {
    CES2RandomChanceCondition* choice = LoadChoice(1.0f, 1.0f, 2.0f);
    // Beginning the graph again links the same three effects a second time, without clearing the
    // first links: 3 + 3 = 6 entries and a weight of 4 + 4 = 8. The heavy effect now holds 4 of 8,
    // the same half as before.
    PauseAndResume();
    EXPECT_EQ(choice->LinkedEffectCount(), 6);
    EXPECT_FLOAT_EQ(choice->GetTotalWeight(), 8.0f);
    ExpectOneRunPerDrawTheHeaviestHalf();
}

TEST_F(RandomChanceTest, WithoutLinkedEffectsItIsSimplyTrue) {
    // With no effects to choose from there is no draw, and the condition must not wait for one.
    CES2Condition* c = LoadCondition(7, "");
    EXPECT_TRUE(Met(c));
    EXPECT_EQ(Comp<CES2RandomChanceCondition>(c)->GetChosenEffect(), nullptr);
}

}  // namespace
}  // namespace cestest
