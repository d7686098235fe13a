/*
 * Loads assets from the fixture's folder and from small folders written by the tests, then checks
 * which object comes back, when it is shared and when it is freed. Resources takes names relative
 * to the Resources folder, while Assets takes paths from the assets directory itself, so
 * "Sounds/Beep" in one is "Resources/Sounds/Beep" in the other. The lifetime tests keep instance
 * ids instead of handles, because a Ref would itself keep the asset loaded. They start a sweep
 * with UnloadUnusedAssets and then call Step, as the sweep is complete only after the next frame.
 */
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/render/Texture.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneProbe.h"
#include "support/TestFolder.h"

using namespace engine;
using testsupport::SceneProbe;

namespace {

class ResourcesTest : public testsupport::SceneTest {};

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
    // Several of these would lead back to the real Text/Hello file, yet a ".." part is refused
    // wherever it stands, as are a leading slash or backslash and a drive letter.
    for (const char* name : {"../Resources/Text/Hello", "Text/../../assets/Resources/Text/Hello", "Text\\..\\Text/Hello",
                             "/etc/hostname", "\\Text/Hello", "C:/Text/Hello", ".."}) {
        Debug::ClearEntries();
        EXPECT_FALSE(Resources::IsContainedName(name)) << name;
        EXPECT_FALSE(Resources::Load(name)) << name;
        EXPECT_FALSE(Assets::Load(name)) << name;
        EXPECT_TRUE(Resources::LoadAll(name).empty()) << name;
        // The log is cleared for each name, so 3 fits one error from each of Resources::Load,
        // Assets::Load and LoadAll, with none from IsContainedName.
        EXPECT_EQ(Debug::CountOf(LogType::Error), 3) << name;
    }
    // Dots matter only when ".." is a whole path part: "..Hello" and "Hello.." are ordinary names,
    // and "." and the empty name stay inside the folder.
    for (const char* name : {"Text/Hello", "Text/..Hello", "Text/Hello..", "", "Text/./Hello"})
        EXPECT_TRUE(Resources::IsContainedName(name)) << name;
    // Shows that the file exists, so the refusals above aren't just failures to find it.
    EXPECT_TRUE(Resources::Load("Text/Hello"));
}

TEST_F(ResourcesTest, LoadsTextByNameAndTypeAndCaches) {
    Ref<TextAsset> hello = Resources::Load<TextAsset>("Text/Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name(), "Hello");
    EXPECT_EQ(hello->text(), "Hello, fox.");  // the byte-order mark is dropped from text
    // Three bytes of UTF-8 byte-order mark plus the 11 characters of "Hello, fox.".
    EXPECT_EQ(hello->bytes().size(), 3u + 11u);  // but kept in bytes
    EXPECT_TRUE(Resources::Load("Text/Hello") == hello);  // cached by path
    EXPECT_TRUE(Resources::Load<TextAsset>("Text/Table"));
    EXPECT_FALSE(Resources::Load("Text/Nothing"));
    EXPECT_FALSE(Resources::Load<GameObject>("Text/Hello"));  // no prefab of that name

    // Same name, two kinds: the type picks.
    EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Box"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Prefabs/Box"));

    // The three texts are Hello, Box and Table; the Prefabs/Box prefab makes the fourth when the
    // whole folder is loaded.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Text").size(), 3u);
    EXPECT_EQ(Resources::LoadAll("").size(), 4u);

    // The handle goes dead although it is still in scope, and the cache must let go as well, so
    // that the next Load gives a live asset.
    Resources::UnloadAsset(hello);
    EXPECT_FALSE(hello);
    Ref<TextAsset> again = Resources::Load<TextAsset>("Text/Hello");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "Hello, fox.");

    // Game objects aren't assets to unload one by one.
    Ref<GameObject> go = GameObject::Create("Scene object");
    Resources::UnloadAsset(go);
    EXPECT_TRUE(go);
    EXPECT_TRUE(Debug::Contains("UnloadAsset may only be used on individual assets"));
}

// Whether the object is still there, asked without holding it.
bool Alive(int instanceId) {
    bool found = false;
    // ForEach goes on after a match, so the result is or-ed in; a plain assignment would let a
    // later object overwrite it.
    ObjectRegistry::ForEach([&](Object* o) { found = found || o->GetInstanceID() == instanceId; });
    return found;
}

TEST_F(ResourcesTest, UnloadUnusedKeepsReferencedAssetsAndFinishesNextFrame) {
    auto holder = GameObject::Create("Holder")->AddComponent<SceneProbe>();
    holder->text = Resources::Load<TextAsset>("Text/Hello");
    Ref<GameObject> prefab = Resources::Load<GameObject>("Prefabs/Box");
    prefab->GetComponent<SceneProbe>()->text = Resources::Load<TextAsset>("Text/Box");
    // Builds the chain holder, prefab, Text/Box: the live scene object is the only thing that will
    // keep the last two.
    holder->external = prefab;
    const int prefabId = prefab->GetInstanceID();
    const int viaPrefabId = prefab->GetComponent<SceneProbe>()->text->GetInstanceID();
    // The temporary Ref ends with this statement, leaving nothing that holds Table.
    const int unusedId = Resources::Load<TextAsset>("Text/Table")->GetInstanceID();
    // This local handle would keep the prefab by itself and hide whether holder->external does.
    prefab.reset();

    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(holder->text);
    EXPECT_TRUE(Alive(prefabId));
    EXPECT_TRUE(Alive(viaPrefabId));  // reached through a kept prefab
    EXPECT_FALSE(Alive(unusedId));

    // Cutting this one link must free both the prefab and the text behind it, while Hello stays
    // through holder->text.
    holder->external = nullptr;
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(Alive(prefabId));
    EXPECT_FALSE(Alive(viaPrefabId));
    EXPECT_TRUE(holder->text);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatAnyRefHoldsAndFreesUnheldCycles) {
    // A static is reached from no scene object, so only the Ref itself can tell the sweep that the
    // asset is in use. It outlives the test body, hence the reset further down.
    static Ref<TextAsset> inStatic;
    inStatic = Resources::Load<TextAsset>("Text/Table");
    Ref<TextAsset> inVariable = Resources::Load<TextAsset>("Text/Hello");
    // Held through one object of its template: the prefab stays, with what its fields reach.
    Ref<GameObject> box = Resources::Load<GameObject>("Prefabs/Box");
    box->GetComponent<SceneProbe>()->text = Resources::Load<TextAsset>("Text/Box");
    // The lid belongs to the prefab's template, so this handle holds the prefab by one of its
    // inner objects once box is reset.
    Ref<GameObject> lid = box->GetComponent<SceneProbe>()->target;
    const int boxId = box->GetInstanceID();
    box.reset();
    // Two prefabs naming each other and nothing else holding them.
    Ref<GameObject> a = Assets::Load("prefabs/Box", &GameObject::StaticType()).As<GameObject>();
    Ref<GameObject> b = Assets::Load("prefabs/Crate", &GameObject::StaticType()).As<GameObject>();
    // The Box loaded through Assets is a separate asset from the Resources one above: the checks
    // below expect this one freed and that one kept.
    const int aId = a->GetInstanceID(), bId = b->GetInstanceID();
    // After the resets each prefab is referred to only by the other. Counting references alone
    // would never free them; the sweep has to see that nothing outside the pair reaches it.
    a->GetComponent<SceneProbe>()->external = b;
    b->GetComponent<SceneProbe>()->external = a;
    a.reset();
    b.reset();
    // Dropping the last handle doesn't free an asset at once; that is left to the sweep.
    ASSERT_TRUE(Alive(aId));

    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_EQ(inStatic->text().size(), File::ReadAllText(Fixture("Resources/Text/Table.json")).size());
    EXPECT_EQ(inVariable->text(), "Hello, fox.");
    EXPECT_TRUE(Alive(boxId));
    EXPECT_TRUE(lid);
    EXPECT_FALSE(Alive(aId));
    EXPECT_FALSE(Alive(bId));

    // Let go: the same sweep frees them, and the box's text with the box.
    const int boxTextId = Resources::Load<TextAsset>("Text/Box")->GetInstanceID();
    const size_t liveBefore = ObjectRegistry::LiveCount();
    inStatic.reset();
    inVariable.reset();
    lid.reset();
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(Alive(boxId));
    EXPECT_FALSE(Alive(boxTextId));
    EXPECT_LT(ObjectRegistry::LiveCount(), liveBefore);
    // Freed assets must leave the cache too, or a later Load could hand out a dead object.
    EXPECT_EQ(Assets::CachedCount(), 0u);
}

TEST_F(ResourcesTest, AFreedAssetReadsAsDestroyedAndAFlaggedOneStays) {
    Ref<TextAsset> text = Resources::Load<TextAsset>("Text/Hello");
    Resources::UnloadAsset(text);  // frees even what is held
    EXPECT_FALSE(text);
    // A dead handle tests false and equals nullptr, but using it throws.
    EXPECT_TRUE(text == nullptr);
    EXPECT_THROW((void)text->text(), MissingReferenceException);

    const int flagged = Resources::Load<TextAsset>("Text/Table")->GetInstanceID();
    // This Load returns the cached object, so the flag lands on the asset whose id was just taken.
    Resources::Load<TextAsset>("Text/Table")->set_hideFlags(HideFlags::DontUnloadUnusedAsset);
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_TRUE(Alive(flagged));

    // The run's end frees every asset; a Ref kept past it reads as destroyed.
    Ref<TextAsset> kept = Resources::Load<TextAsset>("Text/Box");
    player.reset();
    EXPECT_FALSE(kept);
    EXPECT_THROW((void)kept->text(), MissingReferenceException);
    // The fixture's player was reset above, so a new one is put in place for whatever runs after
    // the body.
    player = std::make_unique<Player>();
}

TEST_F(ResourcesTest, RegisteredLoadersAndBrokenFiles) {
    const std::string dir = testsupport::TestFolder() + "/tandem-resources-assets";
    Directory::CreateDirectory(dir + "/Resources/Sounds");
    File::WriteAllText(dir + "/Resources/Sounds/Beep.wav", "RIFF");
    File::WriteAllText(dir + "/Resources/Broken.prefab.json", R"({"objects": [{"id": 1, "name": "B", "components": [{"type": "Nope"}]}]})");
    Application::SetAssetsDirectory(dir);
    int calls = 0;
    // Registered with the leading dot here and without it at the end of the test. The loader
    // counts its calls, so the second Load of Beep can be shown to come from the cache.
    Resources::RegisterLoader(".wav", [&](const AssetSource& src) -> Ref<Object> {
        ++calls;
        auto t = Object::CreateObject<TextAsset>();
        t->Set_("clip:" + src.assetPath, {});
        return t;
    });
    auto clip = Resources::Load<TextAsset>("Sounds/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->text(), "clip:Resources/Sounds/Beep");
    Resources::Load("Sounds/Beep");
    EXPECT_EQ(calls, 1);

    EXPECT_FALSE(Resources::Load("Broken"));
    EXPECT_TRUE(Debug::Contains("Broken.prefab.json"));
    EXPECT_TRUE(Debug::Contains("unknown component type 'Nope'"));
    // The first loader refers to the local variable calls and mustn't run once the body has
    // returned; this one captures nothing.
    Resources::RegisterLoader("wav", [](const AssetSource&) { return Ref<Object>(); });
}

TEST_F(ResourcesTest, TwoKindsOfOneExtensionEachLoadTheirOwn) {
    const std::string dir = testsupport::TestFolder() + "/tandem-resources-two-kinds";
    Directory::CreateDirectory(dir + "/Resources");
    File::WriteAllText(dir + "/Resources/Face.twokinds.json", "{}");
    File::WriteAllText(dir + "/Resources/Odd.twokinds.json", "odd");
    Application::SetAssetsDirectory(dir);
    // Both loaders claim the same extension, and the type passed last tells them apart. This one
    // throws on the text "odd", so Odd can be read only as a texture.
    Resources::RegisterLoader("twokinds.json", [](const AssetSource& src) -> Ref<Object> {
        if (File::ReadAllText(src.filePath) == "odd") throw FormatException(src.assetPath + ": not a text kind");
        return Object::CreateObject<TextAsset>();
    }, &TextAsset::StaticType());
    Resources::RegisterLoader("twokinds.json", [](const AssetSource&) -> Ref<Object> {
        return Object::CreateObject<Texture2D>(1, 1);
    }, &Texture2D::StaticType());
    EXPECT_TRUE(Resources::Load<TextAsset>("Face"));
    EXPECT_TRUE(Resources::Load<Texture2D>("Face"));
    // Loading the texture from the same path must not have displaced the text in the cache.
    EXPECT_NE(Resources::Load<TextAsset>("Face").get(), nullptr);
    // Untyped: the first kind that reads the file.
    EXPECT_TRUE(Resources::Load("Face")->GetType().IsA(TextAsset::StaticType()));
    // The text loader is tried first and throws, so the untyped load moves on to the texture
    // loader. The typed load below has no such fallback and returns nothing.
    EXPECT_TRUE(Resources::Load("Odd")->GetType().IsA(Texture2D::StaticType()));
    EXPECT_FALSE(Resources::Load<TextAsset>("Odd"));
    EXPECT_TRUE(Debug::Contains("not a text kind"));
}

}  // namespace
