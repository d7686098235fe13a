#pragma once
// Condition graphs on the interaction tests' level: the girl and the fox are the game's
// controllers (with their sensors, behaviours, inventory and input sources), registered with
// the game manager; the graph is a scene file with one condition node (inline component
// fields) and whatever objects a test adds, running every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/Random.h"
#include "engine/scene/SceneFile.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/interaction/InteractionTestSupport.h"
#include "game/core/GameManager.h"
#include "support/RootServices.h"

namespace condtest {

using namespace interacttest;

class ConditionGraphTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        engine::Random::InitState(46);
        manager = testsupport::RootComponent<GameManager>();
    }
    void TearDown() override {
        built.Discard();
        InteractionTest::TearDown();
    }

    // The real girl (and fox) registered as characters 5 (and 6).
    void AddGirl(float x = 0.0f, const std::function<void(const Ref<GameObject>&)>& extra = nullptr) {
        girl = MakeActor<GirlAnimController>(x, true, extra, "Girl");
        manager->SetCharacter(game::CharacterId::Girl, girl.go);
    }
    void AddFox(float x = 3.0f) {
        fox = MakeActor<FoxAnimController>(x, true, nullptr, "Fox");
        manager->SetCharacter(game::CharacterId::Fox, fox.go);
    }

    // One condition node of the type: `node` adds fields of the node (each starting with a
    // comma), `objects` more objects of the file (likewise). Two frames begin the graph.
    CES2Condition* LoadCondition(int type, const std::string& fields = "", const std::string& node = "",
                                 const std::string& objects = "") {
        const std::string text = R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
            "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2,
            "conditions": [{"Id": 1, "Name": "c", "ConditionType": )" +
                                 std::to_string(type) + node + R"(, "Component": {"fields": {)" + fields + "}}}]}}]}" +
                                 objects + "]}";
        built = SceneFile::Load(text, "conditions.scene.json");
        system = GameObject::Find("Logic")->GetComponent<CauseAndEffectSystem>();
        Step(2);
        condition = system->GetConditions().front().get();
        return condition;
    }
    template <class T>
    T* Comp() const {
        return condition->GetBehaviour().As<T>().get();
    }
    // Begins the graph again without a teardown (its components' Init runs again).
    void Rebegin() {
        system->SetRunning(false);
        system->SetRunning(true);
        Step();
    }
    // The node's state after one more frame.
    bool Met() {
        Step();
        return condition->Completed;
    }

    Ref<GameManager> manager;
    Actor girl, fox;
    BuiltContent built;
    Ref<CauseAndEffectSystem> system;
    CES2Condition* condition = nullptr;
};

}  // namespace condtest
