#pragma once
// Trigger graphs beside the shipped girl and fox (prefabs/Girl, prefabs/Fox placed by a scene
// file on a floor and given to the game manager before the graph begins), with the health pool
// their health needs on the game root.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Layers.h"
#include "game/ces/CESSceneSupport.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/DamageInfo.h"

namespace cestest {

// Node fields naming the girl or the fox as the node's character.
inline const char* const kGirlNode = R"(, "CharacterId": 1)";
inline const char* const kFoxNode = R"(, "CharacterId": 2)";

class CharacterSceneTest : public SceneGraphTest {
public:
    using SceneGraphTest::PauseAndResume;
    using SceneGraphTest::system;
    using SceneGraphTest::traces;

    void SetUp() override {
        engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        SceneGraphTest::SetUp();
    }
    // The characters' health reads the shared pool.
    void AddRootManagers(const Ref<GameObject>& root) override { root->AddComponent<HealthPool>(); }
    void TearDown() override {
        characters.Discard();
        SceneGraphTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }

    // Places the girl, the fox or both, and registers them as the playable characters.
    void PlaceCharacters(bool withGirl = true, bool withFox = true) {
        std::string objects = R"({"id": 1, "name": "Floor", "transform": {"position": [0, -1, 0], "scale": [40, 1, 2]},
            "components": [{"type": "BoxCollider", "fields": {}}]})";
        if (withGirl) objects += R"(, {"id": 2, "name": "Girl", "prefab": "prefabs/Girl", "transform": {"position": [0, -0.5, 0]}})";
        if (withFox) objects += R"(, {"id": 3, "name": "Fox", "prefab": "prefabs/Fox", "transform": {"position": [3, -0.5, 0]}})";
        characters = SceneFile::Load(R"({"objects": [)" + objects + "]}", "characters.scene.json");
        girl = withGirl ? GameObject::Find("Girl") : Ref<GameObject>();
        fox = withFox ? GameObject::Find("Fox") : Ref<GameObject>();
        if (girl) manager->SetCharacter(game::CharacterId::Girl, girl);
        if (fox) manager->SetCharacter(game::CharacterId::Fox, fox);
        Step();
    }
    template <class T>
    Ref<T> OfGirl() const {
        return girl ? girl->GetComponent<T>() : Ref<T>();
    }
    template <class T>
    Ref<T> OfFox() const {
        return fox ? fox->GetComponent<T>() : Ref<T>();
    }
    // One trigger node of the type with inline component fields; `node` adds node fields.
    CES2Trigger* LoadTrigger(int type, const std::string& fields, const std::string& node = "",
                             const std::string& objects = "") {
        LoadGraph(R"("triggers": [{"Id": 1, "Name": "t", "TriggerType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]",
                  objects);
        return FirstTrigger();
    }
    // Each Fire leaves one trace entry.
    int Firings() const { return static_cast<int>(traces.size()); }
    static std::shared_ptr<DamageInfo> Hit(int type) {
        auto hit = std::make_shared<DamageInfo>("hit");
        hit->Type = type;
        return hit;
    }

    Ref<GameObject> girl;
    Ref<GameObject> fox;
    BuiltContent characters;
};

// One owner-event trigger: its happening, and how many handlers the owner's event holds (the
// owner may be an object of the graph's file, not there before it loads).
struct OwnerRow {
    const char* name;
    int type;
    const char* fields;
    const char* node;
    std::function<void(CharacterSceneTest&)> happen;
    std::function<std::size_t(CharacterSceneTest&)> listeners;
    const char* objects = "";
    std::function<void(CharacterSceneTest&)> prepare = nullptr;
    // Handlers a trigger adds (the wind grab listens to three events).
    std::size_t registrations = 1;
};

// The trigger hears its happening once per happening through resumes (an Init without a
// teardown), a teardown and a new begin (a restore), and leaves nothing on the owner after its
// teardown.
inline void ExpectOneRegistration(CharacterSceneTest& t, const OwnerRow& row) {
    t.PlaceCharacters();
    if (row.prepare) row.prepare(t);
    const std::size_t before = row.listeners(t);
    CES2Trigger* trigger = t.LoadTrigger(row.type, row.fields, row.node, row.objects);
    ASSERT_TRUE(trigger->get_Fired()) << "listening";
    const std::size_t registered = before + row.registrations;
    EXPECT_EQ(row.listeners(t), registered);
    row.happen(t);
    EXPECT_EQ(t.Firings(), 1);

    trigger->Completed = false;
    t.PauseAndResume();
    t.PauseAndResume();
    EXPECT_EQ(row.listeners(t), registered) << "after two resumes";
    row.happen(t);
    EXPECT_EQ(t.Firings(), 2) << "one happening, one firing after the resumes";

    trigger->Completed = false;
    t.system->Teardown();
    EXPECT_EQ(row.listeners(t), registered - row.registrations) << "the teardown removed it";
    t.system->Begin();
    EXPECT_EQ(row.listeners(t), registered) << "begun again";
    row.happen(t);
    EXPECT_EQ(t.Firings(), 3) << "one firing after the restore";

    trigger->Completed = false;
    t.system->Teardown();
    trigger->Fired = true;
    row.happen(t);
    EXPECT_EQ(t.Firings(), 3) << "nothing heard after the teardown";
}

}  // namespace cestest
