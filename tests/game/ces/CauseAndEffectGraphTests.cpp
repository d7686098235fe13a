// Graph editing, groups, system-control nodes, node references and the stored format.
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "game/ces/CES2NodeReference.h"
#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class GraphEditTest : public GraphTest {
protected:
    void TearDown() override {
        CES2SystemControl::CheckpointActivator = nullptr;
        GraphTest::TearDown();
    }
    CES2SystemControl* Control(int id, CES2SystemControlAction action, std::vector<int> inputs = {}) {
        auto node = std::make_unique<CES2SystemControl>("control", system);
        node->Id = id;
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
    static std::vector<int> Ids(const CES2NodeList<CES2Effect>& list) {
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(n->Id);
        return ids;
    }
};

// ---- System control ----

TEST_F(GraphEditTest, ResetAllWithoutInputsDoesNotRecurseIntoItsOwnReset) {
    system->SetRunning(false);
    CES2Effect* effect = Effect(10);
    Control(90, CES2SystemControlAction::ResetAll);
    system->SetRunning(true);  // the control fires in its Begin and resets everything once
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 2);
    EXPECT_TRUE(system->GetSystemControls()[0]->Fired);
}

TEST_F(GraphEditTest, ControlActsOnRisingEdgesOfAnEnabledNode) {
    int activations = 0;
    CES2SystemControl::CheckpointActivator = [&](const Ref<MonoBehaviour>&) { ++activations; };
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopGroup, {1});
    control->checkpoint = system;  // any live behaviour stands in for a checkpoint
    control->set_Fired(true);
    control->set_Fired(true);
    EXPECT_EQ(activations, 1);
    control->set_Fired(false);
    control->set_Fired(true);
    EXPECT_EQ(activations, 2);
    control->set_Fired(false);
    control->Stopped = true;
    control->set_Fired(true);
    EXPECT_EQ(activations, 2) << "a stopped node does nothing";
}

TEST_F(GraphEditTest, StopActionStopsTheSystemAndMayDestroyIt) {
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopSystem, {1});
    control->destroySystem = true;
    control->set_Fired(true);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_TRUE(system->IsRunning());
    EXPECT_EQ(system->GetRunStateCause(), 1);
    EXPECT_FALSE(control->Fired);
    EXPECT_TRUE(systemObject);
    Step();
    EXPECT_FALSE(systemObject);
}

TEST_F(GraphEditTest, StopGroupStopsNestedGroupsAndTheirMembers) {
    Group(50);
    CES2Group* inner = Group(51, 50);
    CES2Effect* e1 = Effect(10);
    e1->GroupId = 50;
    CES2Effect* e2 = Effect(11);
    e2->GroupId = 51;
    CES2Effect* outside = Effect(12);
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopGroup, {1});
    control->GroupId = 50;
    control->set_Fired(true);
    EXPECT_TRUE(e1->Stopped);
    EXPECT_TRUE(inner->Stopped);
    EXPECT_TRUE(e2->Stopped);
    EXPECT_FALSE(outside->Stopped);
}

// ---- Groups ----

TEST_F(GraphEditTest, RemovingAGroupReleasesOrDeletesItsMembers) {
    CES2Group* top = Group(50);
    CES2Group* inner = Group(51, 50);
    CES2Effect* e = Effect(10);
    e->GroupId = 51;
    system->RemoveGroup(inner, false);
    EXPECT_EQ(e->GroupId, 50) << "members move to the group's own parent";
    top->ReleaseMembers();
    EXPECT_EQ(e->GroupId, -1);
    CES2Group* doomed = Group(52);
    Effect(11)->GroupId = 52;
    Input(12)->GroupId = 52;
    system->RemoveGroup(doomed, true);
    EXPECT_EQ(system->FindNodeById(11), nullptr);
    EXPECT_EQ(system->FindNodeById(12), nullptr);
    EXPECT_EQ(system->GetGroups().size(), 1u);
}

TEST_F(GraphEditTest, DuplicatingAGroupRemapsInnerLinksAndKeepsOuterOnes) {
    Input(1);                     // T0, outside
    CES2Trigger* t1 = Input(2);   // T1, inside
    t1->GroupId = 50;
    CES2Effect* e1 = Effect(10, {1, 2});
    e1->GroupId = 50;
    CES2Group* group = Group(50);
    CES2Group* copy = system->DuplicateGroup(*group);
    std::vector<CES2Object*> members;
    system->CollectGroupMembers(copy->Id, members);
    ASSERT_EQ(members.size(), 2u);
    const int t1Copy = members[0]->Id;
    auto* e1Copy = static_cast<CES2Effect*>(members[1]);
    EXPECT_NE(t1Copy, 2);
    EXPECT_EQ(e1Copy->InputIds, (std::vector<int>{1, t1Copy}));
    EXPECT_NE(e1Copy->GetBehaviour(), e1->GetBehaviour()) << "the copy has a component of its own";
}

// ---- Editing ----

TEST_F(GraphEditTest, DuplicatesTakeIdsAboveTheLargest) {
    Input(40);
    CES2Effect* e = Effect(12);
    system->SetNextNodeId(17);
    EXPECT_EQ(system->DuplicateEffect(*e)->Id, 41);
    EXPECT_EQ(system->GetNextNodeId(), 42);
    CES2Effect* second = system->DuplicateEffect(*e);
    EXPECT_EQ(second->Id, 42);
    EXPECT_EQ(second->Rect.x, e->Rect.x + 50.0f);
}

TEST_F(GraphEditTest, RemovingAnInputUnlinksItEverywhere) {
    CES2Effect* used = Effect(10);
    std::vector<CES2Effect*> users = {Effect(11, {10, 1}), Effect(12, {10}), Effect(13, {2, 10})};
    system->SetRunning(false);
    system->SetRunning(true);  // linked: the users hold the input resolved
    Ref<GameObject> object = used->GetBehaviour()->gameObject();
    system->RemoveEffect(used);
    EXPECT_FALSE(object) << "its component object goes at once";
    for (CES2Effect* u : users) {
        EXPECT_EQ(std::count(u->InputIds.begin(), u->InputIds.end(), 10), 0);
        EXPECT_EQ(u->InputKinds.size(), u->InputIds.size());
    }
    system->SetRunning(false);
    system->SetRunning(true);  // relinking must not touch the freed node
    Step(20);
}

TEST_F(GraphEditTest, RemovingACompoundDestroysItsMembersComponents) {
    auto compound = std::make_unique<CES2CompoundValue>("compound", system);
    compound->Id = 30;
    CES2CompoundValue* c = system->AddCompoundValue(std::move(compound));
    CES2Value* source = Value(31, 2.0f);
    CES2Value* member = c->AddMemberCopy(*source, true);
    Ref<GameObject> memberObject = member->GetBehaviour()->gameObject();
    system->RemoveCompoundValue(c);
    EXPECT_FALSE(memberObject);
    EXPECT_EQ(system->FindCompoundValueById(30), nullptr);
}

TEST_F(GraphEditTest, SortPlacesNodesAfterTheirInputsInOnePass) {
    Effect(1);          // A
    Effect(2, {3});     // B, input C
    Effect(3, {1});     // C, input A
    system->SortNodeLists();
    EXPECT_EQ(Ids(system->GetEffects()), (std::vector<int>{1, 3, 2}));
}

TEST_F(GraphEditTest, NamesAndQueries) {
    CES2Effect* e = Effect(10);
    e->Name = "Open DOOR";
    Effect(11)->Name = "Open DOOR_0";
    EXPECT_EQ(system->MakeUniqueName("Open DOOR", nullptr), "Open DOOR_1");
    EXPECT_EQ(system->MakeUniqueName("Open DOOR", e), "Open DOOR");
    std::vector<CES2Object*> found;
    system->FindNodesByName("door", found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(system->FindEffectsByComponentType(CountingEffect::StaticType()).size(), 2u);
}

TEST_F(GraphEditTest, ValidateGroupIdsRebuildsOnlyWithAValidNode) {
    CES2Effect* a = Effect(10);
    a->GroupId = 77;
    CES2Trigger* t = Input(1);
    t->GroupId = 78;
    system->ValidateGroupIds();
    EXPECT_EQ(a->GroupId, -1);
    EXPECT_EQ(t->GroupId, -1);
    EXPECT_EQ(system->GetRootGroup(), nullptr);
    system->ValidateGroupIds();  // now both are valid top-level nodes
    ASSERT_NE(system->GetRootGroup(), nullptr);
    EXPECT_EQ(system->GetRootGroup()->GetMembers().size(), 2u);
}

// ---- Node references ----

TEST_F(GraphEditTest, NodeReferencesFindNodesOrNothing) {
    Input(5);
    Ref<CES2CompoundNodeReference> ref = systemObject->AddComponent<CES2CompoundNodeReference>();
    EXPECT_EQ(ref->FindNode(5), nullptr) << "no system";
    ref->system = system;
    EXPECT_NE(ref->FindNode(5), nullptr);
    EXPECT_EQ(ref->FindNode(6), nullptr);
    auto compound = std::make_unique<CES2CompoundValue>("compound", system);
    compound->Id = 30;
    ref->set_Compound(system->AddCompoundValue(std::move(compound)));
    EXPECT_TRUE(ref->HasCompound());
    EXPECT_EQ(ref->FindNode(5), nullptr) << "no fallback to the system";
}

// ---- Stored format ----

TEST_F(GraphEditTest, GraphsLoadFromAndCopyWithTheScene) {
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
        "updateRateIndex": 2, "timerNames": ["t"],
        "triggers": [{"Id": 1, "Name": "start", "TriggerType": 0}],
        "effects": [{"Id": 2, "Name": "act", "EffectType": 0, "InputIds": [1], "InputKinds": [0]}],
        "systemControls": [{"Id": 3, "action": 2, "InputIds": [2], "InputKinds": [0]}],
        "groups": [{"Id": 4, "Name": "g"}]}}]}]})";
    engine::BuiltContent built = engine::SceneFile::Load(text, "graph.scene.json");
    Ref<CauseAndEffectSystem> s = built.roots[0]->GetComponent<CauseAndEffectSystem>();
    ASSERT_EQ(s->GetEffects().size(), 1u);
    CES2Effect* effect = s->GetEffects()[0].get();
    EXPECT_TRUE(effect->GetBehaviour().As<CountingEffect>()) << "made from the type id on waking";
    EXPECT_EQ(effect->GetSystem(), s);
    EXPECT_EQ(s->GetSystemControls()[0]->action, CES2SystemControlAction::StopGroup);
    s->SetRunning(true);
    Step(3);
    EXPECT_EQ(effect->GetBehaviour().As<CountingEffect>()->executes, 0) << "not before its trigger fires";
    s->GetTriggers()[0]->GetBehaviour().As<CountingTrigger>()->fireEveryUpdate = true;
    Step(3);
    EXPECT_EQ(effect->GetBehaviour().As<CountingEffect>()->executes, 1);

    Ref<GameObject> copy = Object::Instantiate(built.roots[0]).As<GameObject>();
    Ref<CauseAndEffectSystem> cs = copy->GetComponent<CauseAndEffectSystem>();
    ASSERT_EQ(cs->GetTriggers().size(), 1u);
    EXPECT_EQ(cs->GetEffects()[0]->GetSystem(), cs);
    EXPECT_NE(cs->GetEffects()[0]->GetBehaviour(), effect->GetBehaviour());
    EXPECT_EQ(cs->GetEffects()[0]->Component->Node, cs->GetEffects()[0].get());
}

TEST_F(GraphEditTest, AMistypedNodeFieldIsAnError) {
    const std::string text = R"({"objects": [{"name": "Logic", "components": [{"type": "CauseAndEffectSystem",
        "fields": {"effects": [{"Id": 2, "EfectType": 3}]}}]}]})";
    EXPECT_THROW(engine::SceneFile::Load(text, "bad.scene.json"), FormatException);
}

}  // namespace
}  // namespace cestest
