/*
 * Builds the fixture the graph tests run on: a live CauseAndEffectSystem whose nodes carry small
 * components that count their calls. SetUp binds those components to type id 0 in the type table,
 * so a node built with the system gets one, and tests read the counters back through Comp. A test
 * adds nodes with the factory methods, then restarts the system or calls Start, and moves time
 * with Step or Advance. The type table outlives a test, so TearDown takes the bindings out again.
 */
#pragma once
// A graph on a live player, driven by hand: nodes are added to a system, the clock advances
// with Step and the engine generator is seeded, so every delay and chance draw repeats.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2LogicNode.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/CES2TypeTable.h"
#include "game/ces/CES2Value.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace cestest {

using namespace game;

// Type id under which the test components are registered.
constexpr int kTestType = 0;

// Counts the calls it gets and finishes by itself only when completeAtOnce is set, since Execute
// then fires the node. The two callbacks cover a float and an int target of ApplyValue, each with
// its own base value.
class CountingEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CountingEffect, CES2EffectBehaviour)
public:
    void Execute() override {
        ++executes;
        if (completeAtOnce) Node->Fire(true);
    }
    void OnUpdate() override { ++updates; }
    void Abort() override { ++aborts; }
    void OnTeardown() override { ++teardowns; }
    void RegisterCallbacks() override {
        Node->GetCallbacks().push_back({"speed", CES2CallbackHandler::Bind(this, &CountingEffect::OnSpeed)});
        Node->GetCallbacks().push_back({"count", CES2CallbackHandler::Bind(this, &CountingEffect::OnCount)});
    }
    void OnSpeed(float value, CES2ValueOperation op) {
        // The operand is kept before the operation is applied, so a test can tell what arrived
        // from what speed became.
        received.push_back(value);
        Node->ApplyValue(speed, op, speedBase, value);
    }
    void OnCount(float value, CES2ValueOperation op) { Node->ApplyValue(count, op, countBase, value); }

    int executes = 0, updates = 0, aborts = 0, teardowns = 0;
    bool completeAtOnce = false;
    float speed = 0.0f, speedBase = 0.0f;
    int count = 0, countBase = 0;
    std::vector<float> received;
};

// Evaluate copies answer into the node's state, so a changed answer shows only after the next
// evaluation.
class AnswerCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(AnswerCondition, CES2ConditionBehaviour)
public:
    void Evaluate() override {
        ++evaluations;
        Node->SetState(answer);
    }
    bool answer = false;
    int evaluations = 0;
};

// With fireEveryUpdate off it only counts ticks; with it on, each tick fires the node again, even
// if it has fired already.
class CountingTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CountingTrigger, CES2TriggerBehaviour)
public:
    void OnUpdate() override {
        ++updates;
        if (fireEveryUpdate) Node->Fire(true);
    }
    bool fireEveryUpdate = false;
    int updates = 0;
};

class ConstantValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(ConstantValue, CES2ValueBehaviour)
public:
    void Reflect(Reflector& r) override {
        CES2ValueBehaviour::Reflect(r);
        r.Field("raw", raw);
    }
    float GetValue() override { return raw; }
    void OnUpdate() override { ++updates; }
    float raw = 0.0f;
    int updates = 0;
};

class GraphTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(1234);
        // The bindings come before any node is made: a node looks its class up by type id when its
        // component is created, and id 0 would otherwise give a built-in class.
        CES2TypeTable::Register(CES2Family::Effect, kTestType, CountingEffect::StaticType());
        CES2TypeTable::Register(CES2Family::Condition, kTestType, AnswerCondition::StaticType());
        CES2TypeTable::Register(CES2Family::Trigger, kTestType, CountingTrigger::StaticType());
        CES2TypeTable::Register(CES2Family::Value, kTestType, ConstantValue::StaticType());
        // The root the level gives: a system registers with its scheduler when it wakes.
        testsupport::MakeGameRoot();
        systemObject = GameObject::Create("Graph");
        system = systemObject->AddComponent<CauseAndEffectSystem>();
        // The system already runs when a test starts, so nodes added later are not begun by this
        // call. Tests that need them begun pause the system and run it again.
        system->SetRunning(true);
    }
    void TearDown() override {
        for (CES2Family f : {CES2Family::Effect, CES2Family::Condition, CES2Family::Trigger, CES2Family::Value})
            CES2TypeTable::Unregister(f, kTestType);
        EngineTest::TearDown();
    }

    // A trigger without a component whose Completed flag the test sets: a hand-driven input.
    CES2Trigger* Input(int id) {
        // The default constructor leaves the node without a component, so no component can
        // complete it behind the test's back.
        auto node = std::make_unique<CES2Trigger>();
        node->Id = id;
        node->Name = "input" + std::to_string(id);
        return system->AddTrigger(std::move(node));
    }
    // Completes an input and raises its fired event, as a trigger that heard its event does.
    static void Complete(CES2Object* input) {
        // Fired alone does not let a follower run: a trigger without inputs is fired once it has
        // begun, before it has heard anything. Completed tells that its event came.
        input->set_Fired(true);
        input->Completed = true;
    }
    // Input ids may name nodes that are added later, because they are resolved when the graph is
    // linked and not here.
    CES2Effect* Effect(int id, std::vector<int> inputs = {}) {
        auto node = std::make_unique<CES2Effect>("effect" + std::to_string(id), system);
        node->Id = id;
        for (int i : inputs) node->AddInput(i);
        return system->AddEffect(std::move(node));
    }
    CES2Condition* Condition(int id, std::vector<int> inputs = {}) {
        auto node = std::make_unique<CES2Condition>();
        node->ConditionType = kTestType;
        node->SetSystem(system);
        // Type and system must be set by now: one picks the component's class, the other gives the
        // holder its object goes under.
        node->CreateComponent();
        node->Id = id;
        for (int i : inputs) node->AddInput(i);
        return system->AddCondition(std::move(node));
    }
    CES2Trigger* Trigger(int id) {
        auto node = std::make_unique<CES2Trigger>("trigger" + std::to_string(id), system);
        node->Id = id;
        return system->AddTrigger(std::move(node));
    }
    CES2Value* Value(int id, float raw) {
        auto node = std::make_unique<CES2Value>("value" + std::to_string(id), system);
        node->Id = id;
        // The constructor has already created the component, so the number can be set before the
        // system takes the node over.
        Comp<ConstantValue>(node.get())->raw = raw;
        return system->AddValue(std::move(node));
    }
    // Link then Begin, as the system starts a graph.
    static void Start(std::initializer_list<CES2Object*> nodes) {
        // Two passes, so that inputs are resolved for the whole list before the first node begins
        // and may look at them.
        for (CES2Object* n : nodes) n->Link();
        for (CES2Object* n : nodes) n->Begin();
    }
    // Advances the clock in steps the engine does not cap.
    void Advance(float seconds) {
        // Advance(0.6f) makes steps of 0.25, 0.25 and about 0.1. The bound drops a tiny rounding
        // remainder instead of spending a frame on it; zero or negative time makes no step.
        while (seconds > 1e-6f) {
            const float dt = seconds < 0.25f ? seconds : 0.25f;
            Step(1, dt);
            seconds -= dt;
        }
    }
    template <class T>
    static T* Comp(CES2Object* node) {
        return node->GetBehaviour().As<T>().get();
    }

    Ref<GameObject> systemObject;
    Ref<CauseAndEffectSystem> system;
};

}  // namespace cestest
