// Controller files: what they declare, and the errors a wrong file gives.
#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {
using AnimatorControllerTest = testsupport::EngineTest;

// Parses the text and hands back the message of the FormatException it raises. A text that parses
// gives "no error", which neither starts with "bad.controller" nor holds an expected piece, so a
// case that is wrongly accepted fails both checks of its caller. An exception of another type is
// not caught here and fails the test.
std::string Error(const std::string& text) {
    try {
        AnimatorController::FromJson(text, "bad.controller");
    } catch (const FormatException& e) {
        return e.what();
    }
    return "no error";
}
}  // namespace

TEST_F(AnimatorControllerTest, ReadsStatesTransitionsAndDefaults) {
    auto c = AnimatorController::FromJson(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "N", "type": "Int", "default": 4}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}],
                                       "interruptionSource": "Source", "name": "go"}]},
        {"name": "B", "length": 2, "tag": "T"}],
        "anyStateTransitions": [{"to": "A", "conditions": [{"parameter": "N", "mode": "Equals", "threshold": 1}],
                                 "canTransitionToSelf": false}]}]
    })", "assets/controllers/test.controller.json");
    ASSERT_TRUE(c);
    // The name comes from the path: the folders and the last extension go, so
    // "test.controller.json" keeps its inner dot and gives "test.controller".
    EXPECT_EQ(c->name(), "test.controller");
    ASSERT_EQ(c->layers.size(), 1u);
    const auto& l = c->layers[0];
    // The layer in the text has no name, so this is the default, and the full paths below are
    // built on it.
    EXPECT_EQ(l.name, "Base Layer");
    // With no "defaultState" key the layer starts in its first state, index 0.
    EXPECT_EQ(l.defaultState, 0);
    // A full path is the layer's name, a dot and the state's name, hashed as one string.
    EXPECT_EQ(l.states[1].fullPathHash, Animator::StringToHash("Base Layer.B"));
    EXPECT_EQ(l.states[1].tagHash, Animator::StringToHash("T"));
    const auto& t = l.states[0].transitions.at(0);
    // A destination given by name is stored as an index into the layer's states: "B" is the
    // second, so 1.
    EXPECT_EQ(t.destinationState, 1);
    EXPECT_EQ(t.interruptionSource, TransitionInterruptionSource::Source);
    EXPECT_EQ(t.userNameHash, Animator::StringToHash("go"));
    // The text gives no duration, so this is the default.
    EXPECT_FLOAT_EQ(t.duration, 0.25f);
    EXPECT_TRUE(l.anyStateTransitions.at(0).isAnyState());
    EXPECT_EQ(c->parameters[1].defaultInt, 4);
}

// Every case must name the file and hold the expected piece of message, which for faults deeper in
// the tree includes the path to the faulty element.
TEST_F(AnimatorControllerTest, BrokenFilesGiveClearErrors) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Some texts have a second fault, which fixes what is reported first. The transition with
    // "hasExitTme" has neither a condition nor a valid exit flag, yet the unknown key must be
    // named and not "could never be taken". Likewise "state" is reported before the missing
    // states. The transition to 'Z' sets hasExitTime so that its destination is the only thing
    // wrong.
    const Case cases[] = {
        {"{ \"layers\": [", "bad.controller: not valid JSON"},
        {"[]", "bad.controller: expected an object"},
        {R"({"layers": []})", "needs at least one layer"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1]: state 'A' is declared twice"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "Z", "hasExitTime": true}]}]}]})",
         "layers[0].states[0].transitions[0].to: no state named 'Z'"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})", "could never be taken"},
        {R"({"parameters": [{"name": "P"}], "layers": [{"states": [{"name": "A"}]}]})", "needs a \"type\""},
        {R"({"parameters": [{"name": "P", "type": "Colour"}], "layers": [{"states": [{"name": "A"}]}]})",
         "unknown value 'Colour'"},
        {R"({"parameters": [{"name": "P", "type": "Float"}], "layers": [{"states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]}]}]})",
         "mode does not suit parameter 'P'"},
        {R"({"layers": [{"states": [{"name": "A", "curves": {"Q": [[0, 1]]}}]}]})",
         "curves.Q: a curve drives a float parameter"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "length must be above 0"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 0.1}]}]}]})", "needs a \"function\""},
        {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "defaultState: no state named 'B'"},
        {R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})", "states[0].speed: expected a number"},
        // A misspelt key is an error, not a silently missing setting.
        {R"({"layers": [{"states": [{"name": "A"}]}], "paramaters": []})", "unknown key 'paramaters'"},
        {R"({"parameters": [{"name": "P", "type": "Float", "defualt": 1}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0]: unknown key 'defualt'"},
        {R"({"layers": [{"state": []}]})", "layers[0]: unknown key 'state'"},
        {R"({"layers": [{"states": [{"name": "A", "transitons": []}]}]})",
         "layers[0].states[0]: unknown key 'transitons'"},
        {R"({"layers": [{"states": [{"name": "A",
            "transitions": [{"to": "A", "exitTime": 1, "hasExitTme": true}]}]}]})",
         "transitions[0]: unknown key 'hasExitTme'"},
        {R"({"parameters": [{"name": "B", "type": "Bool"}], "layers": [{"states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "B", "treshold": 1}]}]}]}]})",
         "conditions[0]: unknown key 'treshold'"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"function": "F", "strng": "x"}]}]}]})",
         "events[0]: unknown key 'strng'"},
    };
    for (const auto& c : cases) {
        std::string e = Error(c.text);
        // Only a part of the message is compared, so its wording around that part may change
        // freely.
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.text << "\n  gave: " << e;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix:
        // the file's name comes first.
        EXPECT_EQ(e.rfind("bad.controller", 0), 0u) << e;
    }
}

TEST_F(AnimatorControllerTest, CommentsAreAllowedAsInEveryContentFile) {
    auto c = AnimatorController::FromJson(R"({
      // the base layer only
      "_note": "keys starting with an underscore are comments too",
      "layers": [{"//": "so are keys starting with two slashes", /* and block comments */
                  "states": [{"name": "A", "_todo": "a second state"}]}]
    })", "commented.controller");
    ASSERT_TRUE(c);
    // The commented keys "//" and "_todo" sit inside the layer and the state, so they must be
    // skipped at each depth without the unknown key error.
    EXPECT_EQ(c->layers.at(0).states.size(), 1u);
}

TEST_F(AnimatorControllerTest, LoadsFromFileAndReportsAMissingOne) {
    auto dir = std::filesystem::path(testsupport::TestFolder()) / "tandem_animator_test";
    std::filesystem::create_directories(dir);
    auto path = (dir / "walker.json").string();
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the load below reads it.
    std::ofstream(path) << R"({"layers": [{"states": [{"name": "Idle", "loop": true}]}]})";
    auto c = AnimatorController::LoadFromFile(path);
    // The file gives no name of its own; the controller takes the file's name without its
    // extension.
    EXPECT_EQ(c->name(), "walker");
    // A file that cannot be opened is an IOException, kept apart from the FormatException for a
    // file that opens but holds wrong content.
    EXPECT_THROW(AnimatorController::LoadFromFile((dir / "none.json").string()), IOException);
    // Opening the same path again empties it first, so the valid text is replaced and not added
    // to.
    std::ofstream(path) << R"({"layers": 3})";
    try {
        AnimatorController::LoadFromFile(path);
        // Reached only if the load accepted the wrong file; without it the test would pass in
        // silence.
        ADD_FAILURE() << "no error";
    } catch (const FormatException& e) {
        // A loaded file is reported by its full path, where FromJson uses the name it was given,
        // so the author of the file can find it.
        EXPECT_NE(std::string(e.what()).find(path + ": layers: expected a list"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
