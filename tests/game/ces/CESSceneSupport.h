#pragma once
// Small graphs written as scene files (node components with inline fields), on a player with a
// game manager so that the event bus delivers, stepped frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace cestest {

using namespace game;

class SceneGraphTest : public testsupport::EngineTest {
public:
    void Dispatch(GameEventId id, const Ref<GameObject>& sender = {}, GameEventArgs* args = nullptr) {
        testsupport::Bus()->Dispatch(id, sender, args);
    }
    // An id a graph's content chose (a game-event trigger's "eventId"), not one of the game's own.
    void Dispatch(int contentId, const Ref<GameObject>& sender = {}, GameEventArgs* args = nullptr) {
        Dispatch(GameEventId(contentId), sender, args);
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(77);
        // A game root whose root prefab carries the game manager, the interface and the saves.
        savedInstantiator_ = GameRoot::prefabInstantiator();
        GameRoot::prefabInstantiator() = [this](const Ref<GameObject>&) -> Ref<Object> {
            Ref<GameObject> go = GameObject::Create("GameManager(Clone)");
            go->AddComponent<GameManager>();
            go->AddComponent<InGameUIManager>();
            go->AddComponent<SaveGameManager>();
            AddRootManagers(go);
            return go;
        };
        Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("GameManagerPrefab"));
        rootObject->SetActive(true);
        manager = testsupport::RootComponent<GameManager>();
        ui = testsupport::RootComponent<InGameUIManager>();
        CES2Object::EventTraceHook = [this](int, Ref<GameObject>, const std::string& name) { traces.push_back(name); };
    }
    // More managers for the game root's object, before the root takes stock of them.
    virtual void AddRootManagers(const Ref<GameObject>&) {}
    void TearDown() override {
        CES2Object::EventTraceHook = nullptr;
        EngineTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
    }

    // Loads a file whose first object (id 1) carries the system: `graph` holds the node lists,
    // `objects` more objects of the file (each starting with a comma). The graph runs every
    // frame and starts by itself; two frames begin it.
    Ref<CauseAndEffectSystem> LoadGraph(const std::string& graph, const std::string& objects = "") {
        const std::string text = R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
            "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2, )" + graph + "}}]}" + objects + "]}";
        built = SceneFile::Load(text, "graph.scene.json");
        system = GameObject::Find("Logic")->GetComponent<CauseAndEffectSystem>();
        Step(2);
        return system;
    }
    // Destroys the file's objects.
    void UnloadGraph() {
        built.Discard();
        system = {};
    }
    // Pauses the graph and sets it running again: it begins anew without a teardown.
    void PauseAndResume() {
        system->SetRunning(false);
        system->SetRunning(true);
    }
    // An effect node of the type, without inputs (it runs when the graph begins), with inline
    // component fields, `node` more node fields, `rest` more node lists.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "",
                           const std::string& rest = "", const std::string& objects = "") {
        LoadGraph(R"("effects": [{"Id": 1, "Name": "e", "EffectType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + rest,
                  objects);
        return FirstEffect();
    }
    CES2Trigger* FirstTrigger() const { return system->GetTriggers().front().get(); }
    CES2Effect* FirstEffect() const { return system->GetEffects().front().get(); }
    template <class T>
    static T* Comp(CES2Object* node) {
        return node->GetBehaviour().As<T>().get();
    }

    Ref<GameManager> manager;
    Ref<InGameUIManager> ui;
    GameRoot::PrefabInstantiator savedInstantiator_;
    Ref<CauseAndEffectSystem> system;
    std::vector<std::string> traces;
    BuiltContent built;
};

}  // namespace cestest
