#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/scene/SceneProbe.h"

using namespace engine;
using testsupport::SceneProbe;

namespace {

class ResourcesTest : public testsupport::SceneTest {};

TEST_F(ResourcesTest, LoadsTextByNameAndTypeAndCaches) {
    Ref<TextAsset> hello = Resources::Load<TextAsset>("Text/Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name(), "Hello");
    EXPECT_EQ(hello->text(), "Hello, fox.");  // the byte-order mark is dropped from text
    EXPECT_EQ(hello->bytes().size(), 3u + 11u);  // but kept in bytes
    EXPECT_TRUE(Resources::Load("Text/Hello") == hello);  // cached by path
    EXPECT_TRUE(Resources::Load<TextAsset>("Text/Table"));
    EXPECT_FALSE(Resources::Load("Text/Nothing"));
    EXPECT_FALSE(Resources::Load<GameObject>("Text/Hello"));  // no prefab of that name

    // Same name, two kinds: the type picks.
    EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Box"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Prefabs/Box"));

    EXPECT_EQ(Resources::LoadAll<TextAsset>("Text").size(), 3u);
    EXPECT_EQ(Resources::LoadAll("").size(), 4u);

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

TEST_F(ResourcesTest, UnloadUnusedKeepsReferencedAssetsAndFinishesNextFrame) {
    Ref<TextAsset> used = Resources::Load<TextAsset>("Text/Hello");
    Ref<TextAsset> unused = Resources::Load<TextAsset>("Text/Table");
    Ref<GameObject> prefab = Resources::Load<GameObject>("Prefabs/Box");
    Ref<TextAsset> viaPrefab = Resources::Load<TextAsset>("Text/Box");
    prefab->GetComponent<SceneProbe>()->text = viaPrefab;
    auto holder = GameObject::Create("Holder")->AddComponent<SceneProbe>();
    holder->text = used;
    holder->external = prefab;

    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(used);
    EXPECT_TRUE(prefab);
    EXPECT_TRUE(viaPrefab);  // reached through a kept prefab
    EXPECT_FALSE(unused);

    holder->external = nullptr;
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_FALSE(prefab);
    EXPECT_FALSE(viaPrefab);
    EXPECT_TRUE(used);
}

TEST_F(ResourcesTest, RegisteredLoadersAndBrokenFiles) {
    const std::string dir = ::testing::TempDir() + "/tandem-resources-assets";
    Directory::CreateDirectory(dir + "/Resources/Sounds");
    File::WriteAllText(dir + "/Resources/Sounds/Beep.wav", "RIFF");
    File::WriteAllText(dir + "/Resources/Broken.prefab.json", R"({"objects": [{"id": 1, "name": "B", "components": [{"type": "Nope"}]}]})");
    Application::SetAssetsDirectory(dir);
    int calls = 0;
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
    Resources::RegisterLoader("wav", [](const AssetSource&) { return Ref<Object>(); });
}

}  // namespace
