/*
 * Drives whole systems through their life: automatic start, run, pause, stop and teardown, and
 * checks what this does to the nodes and their components. Most tests add nodes to the fixture's
 * running system and then pause and run it, because a node begins when a run begins. Others use an
 * idle system of their own, or one woken from an inactive object. Ticks come from the scheduler,
 * so at the fixture's rate an update takes up to ten frames. The static hooks a test sets are
 * cleared in TearDown.
 */
#include "game/ces/CauseAndEffectSystem.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "engine/scene/SceneFile.h"
#include "game/ces/CES2NodeReference.h"
#include "game/ces/CESTestSupport.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/ces/conditions/CES2LogicConditions.h"
#include "game/ces/effects/CES2MovementEffects.h"
#include "game/ces/effects/CES2PhysicsEffects.h"
#include "game/ces/effects/CES2PlacementEffects.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/ces/values/CES2Values.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// Asks for fixed updates, which the counting components do not, and counts those it gets.
class FixedStepEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(FixedStepEffect, CES2EffectBehaviour)
public:
    bool NeedsFixedUpdate() const override { return true; }
    void OnFixedUpdate() override { ++fixedTicks; }
    int fixedTicks = 0;
};

class SystemTest : public GraphTest {
protected:
    void TearDown() override {
        // Both hooks are static and may hold lambdas over locals of a finished test; a later call
        // would reach dead variables.
        CauseAndEffectSystem::CharacterPairQuery = nullptr;
        CES2SystemControl::CheckpointActivator = nullptr;
        GraphTest::TearDown();
    }
    // A fresh, woken system that is not running (the fixture's one runs).
    Ref<CauseAndEffectSystem> Idle() {
        return GameObject::Create("Idle")->AddComponent<CauseAndEffectSystem>();
    }
    CES2SystemControl* Control(CES2SystemControlAction action, std::vector<int> inputs = {}) {
        auto node = std::make_unique<CES2SystemControl>("control", system);
        node->Id = 90;
        node->action = action;
        for (int i : inputs) node->AddInput(i);
        return system->AddSystemControl(std::move(node));
    }
    CES2Group* Group(int id, int parent = -1) {
        auto node = std::make_unique<CES2Group>("group" + std::to_string(id), system);
        node->Id = id;
        node->GroupId = parent;
        return system->AddGroup(std::move(node));
    }
    int Executes(CES2Effect* e) { return Comp<CountingEffect>(e)->executes; }
};

// ---- Running, pausing, stopping ----

TEST_F(SystemTest, AutoStartWaitsForBothCharacters) {
    Ref<CauseAndEffectSystem> s = Idle();
    s->autoStart = true;
    bool present = false;
    int asked = 0;
    CauseAndEffectSystem::CharacterPairQuery = [&] {
        ++asked;
        return present;
    };
    // The query is asked again while it says no, and the start does not count as done, so a pair
    // that comes later still starts the graph.
    Step(3);
    EXPECT_FALSE(s->IsRunning());
    EXPECT_FALSE(s->IsAutoStartDone());
    present = true;
    Step();
    EXPECT_TRUE(s->IsRunning());
    EXPECT_TRUE(s->IsBegun());
    const int askedAtStart = asked;
    Step(3);
    EXPECT_EQ(asked, askedAtStart) << "asks no more once started";
}

// Without a query of its own the character lookup answers: the graph starts once the game
// manager holds both characters.
TEST_F(SystemTest, AutoStartWithoutAQueryWaitsForTheGameManagersPair) {
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    // Bare objects stand for the characters.
    const auto check = GameManager::links().checkCharacter;
    // The check would be applied to the bare objects used here, so it is taken out and put back at
    // the end, because the links are shared with other tests.
    GameManager::links().checkCharacter = nullptr;
    Ref<CauseAndEffectSystem> s = Idle();
    s->autoStart = true;
    Step(3);
    EXPECT_FALSE(s->IsRunning()) << "no characters yet";
    manager->SetCharacter(CharacterId::Girl, GameObject::Create("Girl"));
    Step(2);
    // One character is not enough; the start waits for the second.
    EXPECT_FALSE(s->IsRunning()) << "the girl alone";
    manager->SetCharacter(CharacterId::Fox, GameObject::Create("Fox"));
    Step(2);
    EXPECT_TRUE(s->IsRunning());
    EXPECT_TRUE(s->IsBegun());
    GameManager::links().checkCharacter = check;
}

TEST_F(SystemTest, AutoStartOfAStoppedSystemOnlyMarksTheAttempt) {
    Ref<CauseAndEffectSystem> s = Idle();
    s->autoStart = true;
    // No wait for characters, so the stop alone keeps the system from running.
    s->startWithoutCharacters = true;
    s->SetStopped(true);
    Step();
    EXPECT_FALSE(s->IsRunning());
    // The attempt is spent even though nothing started.
    EXPECT_TRUE(s->IsAutoStartDone());
}

TEST_F(SystemTest, BeginRunsOncePerPauseCycle) {
    system->SetRunning(false);
    CES2Effect* effect = Effect(10);  // no inputs: fires whenever it is begun while running
    system->SetRunning(true);
    // A second call while running changes nothing: the effect has run once, not twice. Only a
    // pause in between makes the next run begin the nodes again.
    system->SetRunning(true);
    EXPECT_EQ(Executes(effect), 1);
    system->SetRunning(false);
    system->SetRunning(true);
    EXPECT_EQ(Executes(effect), 2);
    EXPECT_TRUE(system->IsInitialised());
}

// A pause takes Fired back from nodes that have to hear or decide anew. For an effect ResetOnPause
// decides: without it, a finished effect stays finished and does not repeat after the pause.
TEST_F(SystemTest, PausingUnfiresTriggersConditionsControlsAndFlaggedEffects) {
    CES2Trigger* trigger = Trigger(1);
    CES2Condition* condition = Condition(2);
    CES2Effect* flagged = Effect(3);
    flagged->ResetOnPause = true;
    CES2Effect* kept = Effect(4);
    CES2SystemControl* control = Control(CES2SystemControlAction::StopGroup);
    // The nodes were added to a running system, so it is restarted to begin them. None has inputs,
    // so each is fired afterwards.
    system->SetRunning(false);
    system->SetRunning(true);
    for (CES2Object* n : std::initializer_list<CES2Object*>{trigger, condition, flagged, kept, control})
        ASSERT_TRUE(n->Fired) << n->Name;
    flagged->Completed = kept->Completed = true;
    system->SetRunning(false);
    EXPECT_FALSE(trigger->Fired);
    EXPECT_FALSE(condition->Fired);
    EXPECT_FALSE(control->Fired);
    EXPECT_FALSE(flagged->Fired);
    EXPECT_FALSE(flagged->Completed);
    EXPECT_TRUE(kept->Fired);
    EXPECT_TRUE(kept->Completed);
    EXPECT_FALSE(system->IsBegun());
}

TEST_F(SystemTest, StoppingFreezesTheRunFlagAndTheTicks) {
    CES2Effect* effect = Effect(10);
    system->SetRunning(false);
    system->SetRunning(true);
    auto* comp = Comp<CountingEffect>(effect);
    system->SetStopped(true);
    // The pause is ignored because the system is stopped, so the nodes are not unfired either.
    system->SetRunning(false);
    EXPECT_TRUE(system->IsRunning()) << "a stopped system keeps its run flag";
    EXPECT_TRUE(effect->Fired) << "and its nodes are not unfired";
    // Thirty frames would be three ticks at the interval of 10.
    Step(30);
    EXPECT_EQ(comp->updates, 0);
}

TEST_F(SystemTest, PauseAndStopPausesFirst) {
    CES2Trigger* trigger = Trigger(1);
    system->SetRunning(false);
    system->SetRunning(true);
    ASSERT_TRUE(trigger->Fired);
    // The order inside this call matters: once stopped, a system ignores a pause, so the trigger
    // would stay fired and the run flag set.
    system->PauseAndStop();
    EXPECT_FALSE(trigger->Fired);
    EXPECT_FALSE(system->IsRunning());
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(SystemTest, NothingTicksOrCountsWhileAnInsightIsOpen) {
    CES2Effect* effect = Effect(10);
    system->SetRunning(false);
    system->SetRunning(true);
    auto* comp = Comp<CountingEffect>(effect);
    bool open = true;
    gametest::InterfacePortStub::Install()->isInsightOpen = [&] { return open; };
    const int counter = system->GetFrameCounter();
    // Without the open insight 25 frames would hold two ticks. The counter must stand still too,
    // or the ticks missed would come in a burst or off their stagger.
    Step(25);
    EXPECT_EQ(comp->updates, 0);
    EXPECT_EQ(system->GetFrameCounter(), counter);
    open = false;
    Step(10);
    // The count goes on from the preset 0, so ten frames reach the interval exactly once.
    EXPECT_EQ(comp->updates, 1);
}

TEST_F(SystemTest, EffectsThatAskForItGetTheFixedStep) {
    CES2TypeTable::Register(CES2Family::Effect, 1, FixedStepEffect::StaticType());
    Ref<GameObject> go = GameObject::Create("Fixed");
    // Inactive until the effect is in place, because waking is what gives stored nodes their
    // components.
    go->SetActive(false);
    Ref<CauseAndEffectSystem> s = go->AddComponent<CauseAndEffectSystem>();
    // This constructor makes no component. The class is looked up by type id 1 on waking, so the
    // binding above has to exist by then.
    auto node = std::make_unique<CES2Effect>();
    node->EffectType = 1;
    s->AddEffect(std::move(node));
    go->SetActive(true);  // the stored effect gets its component on waking
    s->SetRunning(true);
    Step(2, 0.1f);        // Start finds the need; fixed steps follow
    // Unbound before the assertion below, which could leave the test early. The component already
    // made is not affected.
    CES2TypeTable::Unregister(CES2Family::Effect, 1);
    auto* comp = s->GetEffects()[0]->GetBehaviour().As<FixedStepEffect>().get();
    ASSERT_NE(comp, nullptr);
    EXPECT_TRUE(s->NeedsFixedUpdate());
    EXPECT_GT(comp->fixedTicks, 0);
}

TEST_F(SystemTest, NamedTimersAddressTheFirstTimerOfAName) {
    Ref<CauseAndEffectSystem> s = Idle();
    // Two timers share a name, so a call by name can only reach the first; the second is still
    // listed at index 1.
    s->AddTimerName("door");
    s->AddTimerName("door");
    Step();  // Start builds the timers
    EXPECT_EQ(s->GetNamedTimerText("door"), CauseAndEffectSystem::kStoppedTimerText);
    s->StartNamedTimer("door");
    // Ten steps of 0.1 make one second, which lies past 0.5 and short of 5.
    Step(10, 0.1f);
    EXPECT_TRUE(s->IsNamedTimerRunning("door"));
    EXPECT_TRUE(s->NamedTimerElapsed("door", 0.5f));
    EXPECT_FALSE(s->NamedTimerElapsed("door", 5.0f));
    s->StopNamedTimer("door");
    EXPECT_FALSE(s->IsNamedTimerRunning("door"));
    // A name not in the list is no error.
    s->StartNamedTimer("gate");
    EXPECT_FALSE(s->IsNamedTimerRunning("gate"));
    EXPECT_EQ(s->GetNamedTimer("gate"), nullptr);
    EXPECT_EQ(s->GetNamedTimerText("gate"), "");
    EXPECT_EQ(s->GetTimerName(1), "door");
    // An index past the end gives an empty name instead of an exception.
    EXPECT_EQ(s->GetTimerName(2), "");
}

// A system that never ran has no begun nodes to end. Teardown still has to take it out of the
// scheduler, which would otherwise keep ticking it.
TEST_F(SystemTest, TeardownBeforeBeginOnlyUnregisters) {
    Ref<CauseAndEffectSystem> s = Idle();
    CES2Trigger* t = s->AddTrigger(std::make_unique<CES2Trigger>("t", s));
    auto* comp = t->GetBehaviour().As<CountingTrigger>().get();
    s->Teardown();
    EXPECT_FALSE(testsupport::RootManager<CESUpdateScheduler>()->IsRegistered(s.get()));
    EXPECT_FALSE(s->IsInitialised());
    EXPECT_EQ(comp->updates, 0);
}

// ---- Node components ----

TEST_F(SystemTest, ComponentsLiveOnHiddenInactiveObjectsUnderTheHolder) {
    CES2Effect* effect = Effect(10);
    Ref<GameObject> object = effect->GetBehaviour()->gameObject();
    Ref<GameObject> holder = system->GetComponentHolder();
    EXPECT_EQ(object->transform()->parent()->gameObject(), holder);
    EXPECT_EQ(holder->transform()->parent()->gameObject(), systemObject);
    EXPECT_EQ(holder->name(), CauseAndEffectSystem::kHolderName);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(object->hideFlags(), HideFlags::HideInHierarchy);
    EXPECT_EQ(holder->hideFlags(), HideFlags::HideInHierarchy);
}

TEST_F(SystemTest, ChangingTheTypeReplacesTheComponent) {
    auto node = std::make_unique<CES2Effect>();
    node->EffectType = 3;
    node->SetSystem(system);
    node->CreateComponent();
    CES2Effect* effect = system->AddEffect(std::move(node));
    Ref<GameObject> object = effect->GetBehaviour()->gameObject();
    EXPECT_TRUE(effect->GetBehaviour().As<CES2SetActiveEffect>());
    effect->EffectType = 7;
    // Only the component is exchanged. The object is reused, and finding exactly one behaviour on
    // it shows that the old one is gone.
    effect->CreateComponent();
    EXPECT_EQ(effect->GetBehaviour()->gameObject(), object);
    EXPECT_EQ(object->GetComponents<CES2Behaviour>().size(), 1u);
    EXPECT_TRUE(effect->GetBehaviour().As<CES2MoveObjectEffect>());
    EXPECT_EQ(effect->Component->Node, effect);

    // Cleared so that the message found below comes from this call.
    Debug::ClearEntries();
    effect->EffectType = 30;
    effect->CreateComponent();
    // Effect type 30 has no class, so the reference is emptied rather than left on the component
    // of type 7.
    EXPECT_FALSE(effect->Component.IsSet());
    EXPECT_TRUE(object) << "the object stays";
    EXPECT_TRUE(Debug::Contains("Effect type 30"));

    auto cond = std::make_unique<CES2Condition>();
    cond->ConditionType = 54;
    cond->SetSystem(system);
    cond->CreateComponent();
    EXPECT_FALSE(cond->Component.IsSet());
}

TEST_F(SystemTest, EveryTypeIdHasItsClassWithIdAndMenuPath) {
    // The fixture binds test classes over id 0; the built-in classes come back without them.
    for (CES2Family f : {CES2Family::Effect, CES2Family::Condition, CES2Family::Trigger, CES2Family::Value})
        CES2TypeTable::Unregister(f, kTestType);
    Ref<GameObject> go = GameObject::Create("Shells");
    // Kept inactive, so the many components added here do not start to work.
    go->SetActive(false);
    for (CES2Family f : {CES2Family::Trigger, CES2Family::Condition, CES2Family::Value, CES2Family::Effect}) {
        for (int id = 0; id < CES2TypeTable::Count(f); ++id) {
            const TypeInfo* type = CES2TypeTable::Find(f, id);
            // Id 30 is a gap in the effect table: it lies below the count but has no class. Code
            // that loops over the ids has to expect an empty result there.
            if (f == CES2Family::Effect && id == 30) {
                EXPECT_EQ(type, nullptr);
                continue;
            }
            ASSERT_NE(type, nullptr) << static_cast<int>(f) << "/" << id;
            Ref<CES2Behaviour> c = go->AddComponent(*type).As<CES2Behaviour>();
            EXPECT_EQ(c->GetTypeId(), id) << type->name;
            EXPECT_EQ(c->GetDisplayName(), CES2TypeTable::GetTypeName(f, id));
            // The path ends in a part that matches the display name, so the separator is searched
            // along with it; the bare name could also match inside a category.
            EXPECT_NE(c->GetMenuPath().find(CES2Behaviour::kMenuSeparator + c->GetDisplayName()), std::string::npos);
        }
    }
    EXPECT_EQ(CES2CheckpointTrigger().GetMenuPath(), "Gameplay/Checkpoint");
    EXPECT_EQ(CES2AddForceEffect().GetMenuPath(), "Physics/AddForce");
    EXPECT_EQ(CES2SoundPlayingCondition().GetMenuPath(), "Audio/SoundPlaying");
    EXPECT_EQ(CES2GameVariableValue().GetMenuPath(), "Logic and data/GameVariable");
    // One class serves all four families, since nothing is created from these bindings before they
    // are removed.
    for (CES2Family f : {CES2Family::Effect, CES2Family::Condition, CES2Family::Trigger, CES2Family::Value})
        CES2TypeTable::Register(f, kTestType, CountingEffect::StaticType());  // for the fixture's unbinding
}

// ---- Lookup ----

TEST_F(SystemTest, FindNodeByIdPrefersTriggersOverGroups) {
    // The group is added first and still loses to the trigger with the same id, so the order of
    // the families decides and not the order of adding.
    Group(5);
    CES2Trigger* trigger = Input(5);
    EXPECT_EQ(system->FindNodeById(5), trigger);
    EXPECT_EQ(system->FindNodeById(6), nullptr);
}

}  // namespace
}  // namespace cestest
