// Data assets: a scriptable object of a registered type read from `*.asset.json` through its
// fields, references to other assets, and the broken files that give a clear error and no asset.
#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/ScriptableObject.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// Its fields cover the kinds a file can set here: a number, a colour, a reference to another data
// asset and a reference to a component.
class TestTuning : public ScriptableObject {
    ENGINE_TYPE(TestTuning, ScriptableObject)
public:
    // The string passed to Field is the key looked up under "fields" in the JSON. A key that isn't
    // registered here, such as the "sped" of the OddField case, must be reported and not skipped.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("speed", speed);
        r.Field("tint", tint);
        r.Field("next", next);
        r.Field("place", place);
    }
    // Member initialisers serve as the defaults: Plain has no "fields" at all and must still read
    // 1.0 here.
    float speed = 1.0f;
    Color tint = Color::white;
    // Pointing at its own type lets one file chain to another, and also lets files form a loop.
    Ref<TestTuning> next;
    Ref<Transform> place;
};

class DataAssetsTest : public testsupport::EngineTest {
protected:
    // The folders have to exist before Write puts files in them, and the assets directory has to
    // be set before any Load, since asset paths are resolved against it.
    void SetUp() override {
        EngineTest::SetUp();
        dir = testsupport::TestFolder() + "/tandem-data-assets";
        Directory::CreateDirectory(dir + "/settings");
        Directory::CreateDirectory(dir + "/prefabs");
        Application::SetAssetsDirectory(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetAssetsDirectory("");
    }
    // Takes the bare name: Write("Fast", ...) creates settings/Fast.asset.json, which is then
    // loaded as "settings/Fast".
    void Write(const std::string& name, const std::string& text) {
        File::WriteAllText(dir + "/settings/" + name + ".asset.json", text);
    }
    std::string dir;
};

TEST_F(DataAssetsTest, AnAssetOfARegisteredTypeTakesItsFields) {
    Write("Fast", R"({"// what": "a comment", "type": "TestTuning", "fields": {"speed": 4.5, "tint": [1, 0, 0, 1]}})");
    Write("Plain", R"({"type": "TestTuning"})");
    const Ref<TestTuning> fast = Assets::Load("settings/Fast", &TestTuning::StaticType()).As<TestTuning>();
    ASSERT_TRUE(fast);
    EXPECT_FLOAT_EQ(fast->speed, 4.5f);
    EXPECT_EQ(fast->tint, Color::red);
    EXPECT_EQ(fast->name(), "Fast");
    // Load returns a Ref<Object>, so the typed handle is converted to compare identity, not field
    // values.
    EXPECT_EQ(Assets::Load("settings/Fast", &TestTuning::StaticType()), Ref<Object>(fast)) << "cached";
    const Ref<TestTuning> plain = Assets::Load("settings/Plain", &TestTuning::StaticType()).As<TestTuning>();
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->speed, 1.0f) << "the defaults";
}

TEST_F(DataAssetsTest, AnAssetRefersToAnotherByItsPath) {
    Write("Slow", R"({"type": "TestTuning", "fields": {"speed": 0.5}})");
    Write("Chain", R"({"type": "TestTuning", "fields": {"next": {"asset": "settings/Slow"}}})");
    const Ref<TestTuning> chain = Assets::Load("settings/Chain", &TestTuning::StaticType()).As<TestTuning>();
    ASSERT_TRUE(chain && chain->next);
    EXPECT_FLOAT_EQ(chain->next->speed, 0.5f);
    // Slow was first loaded as a side effect of loading Chain. Asking for it directly must give
    // that same object, so a change made through one reference is seen through the other.
    EXPECT_EQ(Ref<Object>(chain->next), Assets::Load("settings/Slow", &TestTuning::StaticType())) << "the one shared asset";
}

TEST_F(DataAssetsTest, AComponentFieldNamesAPrefabForItsRootsComponent) {
    // The object lists no components, so the transform it has anyway is what the Transform field
    // must find.
    File::WriteAllText(dir + "/prefabs/Marker.prefab.json", R"({"objects": [{"id": 1, "name": "Marker"}]})");
    Write("Placed", R"({"type": "TestTuning", "fields": {"place": {"asset": "prefabs/Marker"}}})");
    const Ref<TestTuning> placed = Assets::Load("settings/Placed", &TestTuning::StaticType()).As<TestTuning>();
    ASSERT_TRUE(placed);
    ASSERT_TRUE(placed->place) << "the prefab's root transform";
    const Ref<GameObject> root = Assets::Load("prefabs/Marker", &GameObject::StaticType()).As<GameObject>();
    ASSERT_TRUE(root);
    EXPECT_EQ(Ref<Object>(placed->place), Ref<Object>(root->transform()));
}

TEST_F(DataAssetsTest, BrokenFilesGiveAClearErrorAndNoAsset) {
    // A loop of references is broken data, not an endless load.
    Write("LoopB", R"({"type": "TestTuning", "fields": {"next": {"asset": "settings/LoopA"}}})");
    // Each row is a file's name, its text and a fragment the error must contain. LoopB is written
    // beforehand because each row writes only its own file: LoopA leads to LoopB, which leads back
    // to LoopA.
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"NotJson", "{type", "NotJson.asset.json"},
        {"NoType", R"({"fields": {}})", "\"type\""},
        {"Unknown", R"({"type": "NoSuchTuning"})", "'NoSuchTuning' is not a kind of data asset"},
        {"NotData", R"({"type": "GameObject"})", "'GameObject' is not a kind of data asset"},
        {"Abstract", R"({"type": "ScriptableObject"})", "'ScriptableObject' is not a kind of data asset"},
        {"BadField", R"({"type": "TestTuning", "fields": {"speed": "fast"}})", "speed"},
        {"OddField", R"({"type": "TestTuning", "fields": {"sped": 2}})", "sped"},
        {"ById", R"({"type": "TestTuning", "fields": {"next": {"ref": 1}}})", "{\"asset\": \"path\"}"},
        {"Missing", R"({"type": "TestTuning", "fields": {"next": {"asset": "settings/Nowhere"}}})", "no asset 'settings/Nowhere'"},
        {"Self", R"({"type": "TestTuning", "fields": {"next": {"asset": "settings/Self"}}})", "refers back to itself"},
        {"LoopA", R"({"type": "TestTuning", "fields": {"next": {"asset": "settings/LoopB"}}})", "refers back to itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message logged by an earlier row could satisfy the Contains check of a
        // later one.
        Debug::ClearEntries();
        Write(c.name, c.text);
        Ref<Object> asset;
        // A broken file may fail in two ways: a FormatException that carries the fragment, or an
        // empty result with the fragment logged. An exception of another type isn't caught and
        // fails the test.
        try {
            asset = Assets::Load(std::string("settings/") + c.name, &TestTuning::StaticType());
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            continue;
        }
        EXPECT_FALSE(asset);
        EXPECT_TRUE(Debug::Contains(c.error)) << testsupport::LoggedText(LogType::Error);
    }
}

}  // namespace
