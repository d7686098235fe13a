/*
 * Loads scene and prefab text, from fixture files and from inline JSON, and checks both the
 * objects that come out and the errors that bad input raises. The fixtures build on SceneTest,
 * which points the assets folder at the scene fixtures before a test and resets folders, tags and
 * layers after it, so a test may change them freely. SceneProbe is the component under load: its
 * fields show what was read, and its counters show which messages ran. The failure tests share one
 * pattern: note ObjectRegistry::LiveCount(), load, look for the expected parts in the
 * FormatException, then compare the count again, because a load must succeed whole or leave no
 * object behind.
 */
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/QuitSignals.h"
#include "engine/object/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneProbe.h"
#include "support/TestFolder.h"

using namespace engine;
using testsupport::SceneProbe;

namespace {

class SceneFileTest : public testsupport::SceneTest {};

TEST_F(SceneFileTest, LoadsObjectsHierarchyFieldsAndReferences) {
    ASSERT_TRUE(SceneManager::LoadSceneFile(Fixture("scenes/First.scene.json")));
    Step(2);

    Ref<GameObject> root = GameObject::Find("Root");
    Ref<GameObject> child = GameObject::Find("Root/Child");
    ASSERT_TRUE(root);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->tag(), "Enemy");
    EXPECT_EQ(child->layer(), 8);
    EXPECT_TRUE(child->transform()->position() == Vector3(1, 3, 0));
    EXPECT_TRUE(child->transform()->localScale() == Vector3(2, 2, 2));
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 90.0f, 1e-3f);

    auto probe = child->GetComponent<SceneProbe>();
    ASSERT_TRUE(probe);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "child");
    ASSERT_TRUE(probe->text);
    EXPECT_EQ(probe->text->text(), "Hello, fox.");
    // References are all set before any Awake of the file runs.
    EXPECT_TRUE(probe->targetSetInAwake);
    // Both flags are recorded inside Awake, so they stay false if a reference is filled in only
    // afterwards, even though the reference itself would look right by now.
    EXPECT_TRUE(probe->peerSetInAwake);
    EXPECT_EQ(probe->awakes, 1);

    // The inactive object is not found by name, but references reach it.
    EXPECT_FALSE(GameObject::Find("Other"));
    // The checks from here on go through the reference, since the name lookup above gives nothing
    // for an inactive object.
    ASSERT_TRUE(probe->target.IsSet());
    EXPECT_EQ(probe->target->name(), "Other");
    EXPECT_FALSE(probe->target->activeSelf());
    // The component reference must be the very probe that sits on the target, not another one of
    // the same type.
    EXPECT_TRUE(probe->peer == probe->target->GetComponent<SceneProbe>());
    EXPECT_FALSE(probe->peer->enabled());
    EXPECT_EQ(probe->peer->awakes, 0);  // an inactive object does not wake
    // An object reference where a component is wanted stands for the object's component.
    EXPECT_TRUE(probe->peer->peer == probe);

    // A prefab placed in the scene keeps its own internal references.
    Ref<GameObject> door = GameObject::Find("Door");
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->transform()->position() == Vector3(5, 0, 0));
    auto boxProbe = door->GetComponent<SceneProbe>();
    ASSERT_TRUE(boxProbe);
    EXPECT_EQ(boxProbe->label, "box");
    ASSERT_TRUE(boxProbe->target);
    // The target's parent is the door found in the scene, so the prefab's inner references point
    // at this placed copy and not into the prefab asset they were read from.
    EXPECT_TRUE(boxProbe->target->transform()->parent() == door->transform());
    EXPECT_TRUE(boxProbe->target->GetComponent<SceneProbe>()->peer == boxProbe);

    // The three are the probes of Child, of Door and of the object that Door's probe has as its
    // target.
    EXPECT_EQ(Object::FindObjectsOfType<SceneProbe>().size(), 3u);  // Other's is inactive
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

// One bad file and what its error has to say. The text goes to the loader as it is, and each entry
// of mentions must occur somewhere in the message, in no fixed order.
struct BrokenCase {
    // Also turned into the test's name, so two labels must still differ once their punctuation and
    // spaces have become underscores.
    const char* label;
    std::string text;
    std::vector<std::string> mentions;  // the file, the object and the field
};

// `value` inside `levels` lists: [[[value]]].
std::string Nested(size_t levels, const std::string& value) {
    // An empty value leaves the innermost list empty: two levels give [[]], which is still valid
    // JSON.
    return std::string(levels, '[') + value + std::string(levels, ']');
}
// `count` objects, each under the one before (ids 1.., names "L1".."L<count>"), listed from the
// top down or from the bottom up.
std::string Chain(size_t count, bool bottomUp = false) {
    std::string objects;
    for (size_t k = 0; k < count; ++k) {
        // For a count of 3 the ids come out as 1, 2, 3 from the top down and as 3, 2, 1 from the
        // bottom up. In the second order each parent is listed after its child, so the loader
        // can't link objects as it reads them.
        const size_t i = bottomUp ? count - k : k + 1;
        if (!objects.empty()) objects += ",";
        objects += R"({"id": )" + std::to_string(i) + R"(, "name": "L)" + std::to_string(i) + "\"";
        // Id 1 gets no parent, which makes it the single root. Every other object names the id
        // just below its own.
        if (i > 1) objects += R"(, "parent": )" + std::to_string(i - 1);
        objects += "}";
    }
    return R"({"objects": [)" + objects + "]}";
}
// Wraps field members, given without their outer braces, in a scene with one object 'A' (id 1)
// that holds one SceneProbe. Cases built this way can therefore expect that object and component
// in the message.
std::string ProbeFields(const std::string& fields) {
    return R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {)" + fields + "}}]}]}";
}

// Joins the scene set-up with a BrokenCase parameter, so each case starts from a fresh SetUp and a
// zero count of awakes.
class BrokenSceneTest : public testsupport::SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, GivesAClearErrorAndLeavesNothingBehind) {
    const BrokenCase& c = GetParam();
    // A bystander made before the count is taken. It belongs to the baseline, and the last line of
    // the test checks that cleaning up a failed load didn't take it along.
    Ref<GameObject> before = GameObject::Create("Before");
    size_t live = ObjectRegistry::LiveCount();
    try {
        SceneFile::Load(c.text, "broken.scene.json");
        // Reached only if Load returns. An exception of another type isn't caught below and fails
        // the test as well, so FormatException is the one accepted way out.
        FAIL() << "no error for " << c.label;
    } catch (const FormatException& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("broken.scene.json"), std::string::npos) << msg;
        for (const auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "'" << m << "' missing in: " << msg;
        // The limit matters for the deep cases: Nested(50000, "1") alone is 100001 characters
        // long, and a message that quoted the value in full would carry them all.
        EXPECT_LT(msg.size(), 1000u) << "the message quotes too much of the file";
    }
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
    // SetUp zeroes the counter, so this shows that no probe of the refused file woke, not even one
    // that was destroyed again before the error came out.
    EXPECT_EQ(SceneProbe::totalAwakes, 0);
    // Runs a frame after the failure, so that anything the load had left waiting for the next
    // frame would get its chance to act.
    Step();
    EXPECT_TRUE(before);
}

// Each case breaks one rule and lists the message parts that lead to it. Some sit on purpose near
// a limit: Nested(200, "1") is under the depth of 256, so it must report the wrong type with a
// shortened excerpt, while 300 and 50000 levels must report the depth. The loop below a root keeps
// a valid root R beside the ring A, B, C, so checking that the file has some root isn't enough to
// find it. The chain of kMaxHierarchyDepth + 1 objects must name L1001, the first object over the
// limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"bad JSON", R"({"objects": [ {"id": 1, )", {"bad JSON"}},
        BrokenCase{"no objects", R"({"things": []})", {"objects"}},
        BrokenCase{"unknown component", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Nope"}]}]})",
                   {"object 'A' (id 1)", "unknown component type 'Nope'"}},
        BrokenCase{"wrong field type",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"speed": "fast"}}]}]})",
                   {"object 'A' (id 1)", "field 'speed'", "expected float"}},
        BrokenCase{"unknown field",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"sped": 1}}]}]})",
                   {"object 'A'", "field 'sped'"}},
        BrokenCase{"dangling reference",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"target": {"ref": 9}}}]}]})",
                   {"object 'A'", "field 'target'", "dangling reference", "9"}},
        BrokenCase{"reference of the wrong kind",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"text": {"ref": 1}}}]}]})",
                   {"object 'A'", "field 'text'", "TextAsset"}},
        BrokenCase{"missing asset",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"text": {"asset": "Nowhere/Thing"}}}]}]})",
                   {"field 'text'", "Nowhere/Thing"}},
        BrokenCase{"unknown parent", R"({"objects": [{"id": 1, "name": "A", "parent": 7}]})", {"object 'A'", "field 'parent'"}},
        BrokenCase{"parent loop", R"({"objects": [{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}]})",
                   {"field 'parent'", "loops"}},
        BrokenCase{"parent loop below a root",
                   R"({"objects": [{"id": 1, "name": "R"}, {"id": 2, "name": "A", "parent": 3}, {"id": 3, "name": "B", "parent": 4}, {"id": 4, "name": "C", "parent": 2}]})",
                   {"field 'parent'", "loops"}},
        BrokenCase{"objects nested past the limit", Chain(SceneFile::kMaxHierarchyDepth + 1),
                   {"object 'L1001' (id 1001)", "field 'parent'", "deeper than 1000 levels"}},
        BrokenCase{"objects nested far past the limit, listed from the bottom", Chain(20000, true),
                   {"field 'parent'", "deeper than 1000 levels"}},
        BrokenCase{"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"object 'B'", "used twice"}},
        BrokenCase{"undefined tag", R"({"objects": [{"id": 1, "name": "A", "tag": "Nope"}]})", {"object 'A'", "field 'tag'"}},
        BrokenCase{"bad layer", R"({"objects": [{"id": 1, "name": "A", "layer": "Nope"}]})", {"object 'A'", "field 'layer'"}},
        BrokenCase{"bad rotation", R"({"objects": [{"id": 1, "name": "A", "transform": {"rotation": "up"}}]})",
                   {"object 'A'", "transform.rotation"}},
        BrokenCase{"misspelt key", R"({"objects": [{"id": 1, "nmae": "A"}]})", {"object #0 (id 1)", "nmae"}},
        // Unknown members are refused at every depth, with the path to them.
        BrokenCase{"unknown field in a nested struct",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"first": {"delay": 1, "cue2": "x"}}}]}]})",
                   {"object 'A' (id 1)", "component SceneProbe", "field 'first.cue2'", "fields: delay, cue, offset"}},
        BrokenCase{"unknown field in a list of structs",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"steps": [{"delay": 1}, {"dealy": 2}]}}]}]})",
                   {"component SceneProbe", "field 'steps[1].dealy'"}},
        BrokenCase{"wrong type in a list of structs",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"steps": [{"delay": "soon"}]}}]}]})",
                   {"field 'steps[0].delay'", "expected float"}},
        BrokenCase{"unknown member of a vector written as an object",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"first": {"offset": {"x": 1, "y": 2, "zz": 3}}}}]}]})",
                   {"field 'first.offset.zz'", "fields: x, y, z"}},
        BrokenCase{"unknown member of a reference",
                   R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"target": {"ref": 1, "compnent": "SceneProbe"}}}]}]})",
                   {"field 'target'", "compnent"}},
        BrokenCase{"unknown member of a position",
                   R"({"objects": [{"id": 1, "name": "A", "transform": {"position": {"x": 1, "y": 2, "w": 0}}}]})",
                   {"object 'A'", "transform.position.w"}},
        BrokenCase{"number too large for a float", ProbeFields(R"("speed": 1e400)"), {"bad JSON", "1e400"}},
        // Deep values: a short excerpt in the message, and a refusal past the documented depth.
        BrokenCase{"wrong type nested deep", ProbeFields(R"("speed": )" + Nested(200, "1")),
                   {"object 'A' (id 1)", "field 'speed'", "expected float", "[[[[...]]]]"}},
        BrokenCase{"field nested past the limit", ProbeFields(R"("speed": )" + Nested(50000, "1")),
                   {"object 'A' (id 1)", "component SceneProbe", "field 'speed'", "deeper than 256"}},
        BrokenCase{"struct member nested past the limit", ProbeFields(R"("first": {"cue": )" + Nested(300, "\"x\"") + "}"),
                   {"component SceneProbe", "field 'first'", "deeper than 256"}},
        BrokenCase{"position nested past the limit",
                   R"({"objects": [{"id": 1, "name": "A", "transform": {"position": )" + Nested(50000, "") + "}}]}",
                   {"object 'A' (id 1)", "field 'transform.position'", "deeper than 256"}},
        BrokenCase{"comment nested past the limit", R"({"_note": )" + Nested(50000, "") + R"(, "objects": []})",
                   {"document", "field '_note'", "deeper than 256"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string n = info.param.label;
        // GoogleTest accepts only letters, digits and underscores here, so "bad JSON" becomes
        // "bad_JSON". The cast is needed because std::isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Keys such as "_note" and "//" are accepted as comments inside nested structs, where any other
// unknown key is an error. The second half loads a fixture with a misspelt joint limit and expects
// the full path to the bad member.
TEST_F(SceneFileTest, NestedValuesLoadWithCommentsAndJointLimitTyposAreErrors) {
    Ref<GameObject> a = SceneFile::Load(R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneProbe",
        "fields": {"first": {"_note": "a comment", "delay": 2, "offset": {"x": 1, "y": 2}},
                   "steps": [{"cue": "in", "//": "also a comment"}, {"delay": 0.5}]}}]}]})",
                                        "nested.scene.json")
                            .roots.at(0);
    auto probe = a->GetComponent<SceneProbe>();
    EXPECT_FLOAT_EQ(probe->first.delay, 2.0f);
    // The file gives only x and y, so z keeps the 0 it had before loading.
    EXPECT_TRUE(probe->first.offset == Vector3(1, 2, 0));
    ASSERT_EQ(probe->steps.size(), 2u);
    EXPECT_EQ(probe->steps[0].cue, "in");
    EXPECT_FLOAT_EQ(probe->steps[1].delay, 0.5f);

    // Taken after the first load, so object A and its probe are part of the baseline.
    const size_t live = ObjectRegistry::LiveCount();
    try {
        SceneFile::Load(File::ReadAllText(Fixture("scenes/JointLimitsTypo.scene.json")), "scenes/JointLimitsTypo.scene.json");
        FAIL() << "a misspelt joint limit loaded";
    } catch (const FormatException& e) {
        const std::string msg = e.what();
        for (const char* m : {"scenes/JointLimitsTypo.scene.json", "object 'Door' (id 2)", "component HingeJoint",
                              "field 'm_Limits.bounciness2'", "fields: min, max, bounciness"})
            EXPECT_NE(msg.find(m), std::string::npos) << "'" << m << "' missing in: " << msg;
    }
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
}

// Prefabs that contain themselves, directly or through others, and prefabs with the wrong
// number of roots are refused with the chain of files or the count found.
TEST_F(SceneFileTest, PrefabCyclesAndRootCountsAreErrors) {
    const std::string dir = testsupport::TestFolder() + "/tandem-prefab-cycles";
    Directory::CreateDirectory(dir);
    // Writes one prefab file from a bare, comma-separated list of objects. The name given here is
    // also the name under which other prefabs and Assets::Load refer to it.
    auto write = [&](const std::string& name, const std::string& objects) {
        File::WriteAllText(dir + "/" + name + ".prefab.json", R"({"objects": [)" + objects + "]}");
    };
    // Self places itself, and A and B place each other. Holder places nothing and closes its loop
    // through an asset reference in a component field, which must be followed for cycles too. Two
    // and None get the root count wrong.
    write("Self", R"({"id": 1, "name": "Self", "prefab": "Self"})");
    write("A", R"({"id": 1, "name": "A", "prefab": "B"})");
    write("B", R"({"id": 1, "name": "B", "prefab": "A"})");
    write("Holder", R"({"id": 1, "name": "H", "components": [{"type": "SceneProbe", "fields": {"external": {"asset": "Holder"}}}]})");
    write("Two", R"({"id": 1, "name": "One"}, {"id": 2, "name": "Two"})");
    write("None", "");
    // From here on names such as "Self" are looked up in this folder instead of the fixtures.
    // TearDown sets the folder back.
    Application::SetAssetsDirectory(dir);
    struct Case {
        const char* prefab;
        std::vector<std::string> mentions;
    };
    // A chain starts with the file asked for and ends with the one met again: loading A opens B,
    // which asks for A, so the text is A -> B -> A.
    const Case cases[] = {
        {"Self", {"Self.prefab.json -> Self.prefab.json"}},
        {"A", {"A.prefab.json -> B.prefab.json -> A.prefab.json"}},
        {"Holder", {"field 'external'", "Holder.prefab.json -> Holder.prefab.json"}},
        {"Two", {"Two.prefab.json", "exactly one root object (found 2)"}},
        {"None", {"None.prefab.json", "exactly one root object (found 0)"}},
    };
    for (const Case& c : cases) {
        // Counted anew for each prefab, so that a leak in one case is reported for that case and
        // doesn't spoil the next ones.
        const size_t live = ObjectRegistry::LiveCount();
        try {
            Assets::Load(c.prefab, &GameObject::StaticType());
            // Records the failure without leaving the function, unlike FAIL(), so the other
            // prefabs are still tried.
            ADD_FAILURE() << c.prefab << " loaded";
        } catch (const FormatException& e) {
            for (const auto& m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << m << " missing in: " << e.what();
        }
        EXPECT_EQ(ObjectRegistry::LiveCount(), live) << c.prefab;
    }
    // A scene that uses one fails whole, naming the chain.
    const size_t live = ObjectRegistry::LiveCount();
    try {
        // Keep is valid and comes first in the file, so it would be the object left behind if the
        // loader didn't undo its work. The chain begins at B this time, because B is the file the
        // scene asks for.
        SceneFile::Load(R"({"objects": [{"id": 1, "name": "Keep"}, {"id": 2, "prefab": "B"}]})", "uses.scene.json");
        ADD_FAILURE() << "a scene with a prefab cycle loaded";
    } catch (const FormatException& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("uses.scene.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("B.prefab.json -> A.prefab.json -> B.prefab.json"), std::string::npos) << msg;
    }
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
    EXPECT_FALSE(GameObject::Find("Keep"));
}

// A hierarchy as deep as allowed loads whichever way the file lists it, and children keep the
// file's order among their siblings.
TEST_F(SceneFileTest, AHierarchyToTheDepthLimitLoadsInEitherOrder) {
    for (const bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom up" : "top down");
        BuiltContent built = SceneFile::Load(Chain(SceneFile::kMaxHierarchyDepth, bottomUp), "deep.scene.json");
        ASSERT_EQ(built.roots.size(), 1u);
        EXPECT_EQ(built.roots[0]->name(), "L1");
        // The objects list follows the file's order, so the deepest object is its first entry when
        // listed from the bottom up and its last entry otherwise.
        const Ref<GameObject> last = built.objects[bottomUp ? 0 : built.objects.size() - 1].object;
        EXPECT_EQ(last->name(), "L" + std::to_string(SceneFile::kMaxHierarchyDepth));
        // Starts at 1 to count the object itself. For a chain of three the walk takes two steps,
        // from L3 to L2 to L1, and ends with 3.
        size_t levels = 1;
        for (Transform* t = last->transformPtr_(); t->parentPtr_(); t = t->parentPtr_()) ++levels;
        EXPECT_EQ(levels, SceneFile::kMaxHierarchyDepth);
        EXPECT_TRUE(last->activeInHierarchy());
        // Removes the chain before the next pass builds objects with the same names.
        Object::DestroyImmediate(built.roots[0]);
    }
    // Lists C before its parent A, and both before the root R. B (id 4) stands before A (id 2), so
    // the order of the siblings shows whether the file's order or the ids decided it.
    BuiltContent siblings = SceneFile::Load(
        R"({"objects": [{"id": 3, "name": "C", "parent": 2}, {"id": 4, "name": "B", "parent": 1}, {"id": 2, "name": "A", "parent": 1}, {"id": 1, "name": "R"}]})",
        "siblings.scene.json");
    const Ref<GameObject> root = GameObject::Find("R");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "B");
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "A");
    EXPECT_TRUE(GameObject::Find("R/A/C"));
}

// A quit asked for by SIGTERM while a file loads stops the load: an error, nothing left of it.
TEST_F(SceneFileTest, SigtermStopsALoadAndLeavesNothingBehind) {
    // The handler has to be in place before the signal is raised, since the default action of
    // SIGTERM ends the whole test process.
    QuitSignals::Install();
    // std::raise returns only after the handler has run, so the signal can be checked on the next
    // line without waiting.
    std::raise(SIGTERM);
    ASSERT_EQ(QuitSignals::Received(), SIGTERM);
    const size_t live = ObjectRegistry::LiveCount();
    try {
        // 500 levels are within the depth limit, so the quit is the only reason for this load to
        // fail.
        SceneFile::Load(Chain(500), "long.scene.json");
        // ADD_FAILURE lets the test go on to the clean-up below; FAIL() would return and leave the
        // handler installed and the quit pending.
        ADD_FAILURE() << "the load went on";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("long.scene.json: loading stopped"), std::string::npos) << e.what();
    }
    // Both calls are needed before another test loads anything: one gives back the signal
    // handling, the other clears the application's request to quit.
    QuitSignals::Restore();
    Application::ResetQuitForTests();
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
    EXPECT_FALSE(GameObject::Find("L1"));
}

TEST_F(SceneFileTest, ProjectSettingsAddTagsAndLayers) {
    // Tags and layers named by the project exist only once its settings are applied, so this comes
    // before the lookups.
    ProjectSettings::EnsureApplied();
    EXPECT_TRUE(Tags::IsDefined("Pickup"));
    EXPECT_EQ(Layers::Index("Props"), 9);
    // Index 3 is refused for a project's own layer, while 9 above and 20 in the next test are
    // accepted.
    EXPECT_THROW(ProjectSettings::Apply(Json::parse(R"({"layers": {"3": "Builtin"}})"), "ProjectSettings.json"),
                 FormatException);
}

// A layer listed under "layerCollisions" collides with the layers it names and no others; a
// broken list changes nothing.
TEST_F(SceneFileTest, ProjectSettingsLimitWhatALayerCollidesWith) {
    ProjectSettings::EnsureApplied();
    const int props = Layers::Index("Props");
    // Applied on top of the settings already in force: Props isn't named under "layers" here and
    // is still known. Walkers is defined and used in the same document, so the names have to be
    // taken in before the collision lists are read.
    ProjectSettings::Apply(Json::parse(R"({"layers": {"20": "Walkers"}, "layerCollisions": {"Props": ["Walkers", "Props"]}})"),
                           "ProjectSettings.json");
    const int walkers = Layers::Index("Walkers");
    // The query asks whether a pair is ignored, so false means that the two layers collide.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(props, walkers));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(walkers, props)) << "both ways";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(props, props));
    // Layer 0 isn't in the list for Props, so the pair is ignored, and in both directions,
    // although layer 0 has no entry of its own.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(props, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, props));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, walkers)) << "an unlisted layer keeps its row";
    // The first three have a wrong shape or an unknown layer. The last one starts with a valid,
    // empty list for Default and fails only at Props, so it would cut Default off from Walkers if
    // rows were stored as they are read.
    for (const char* broken : {R"({"layerCollisions": ["Props"]})", R"({"layerCollisions": {"Nowhere": []}})",
                               R"({"layerCollisions": {"Props": "Walkers"}})",
                               R"({"layerCollisions": {"Default": [], "Props": ["Nowhere"]}})"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(ProjectSettings::Apply(Json::parse(broken), "ProjectSettings.json"), FormatException);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, walkers)) << "nothing changed";
    }
}

}  // namespace
