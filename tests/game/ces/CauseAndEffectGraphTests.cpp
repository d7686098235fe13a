// Graph editing, groups, system-control nodes, node references and the stored format.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneFile.h"
#include "game/ces/CES2NodeReference.h"
#include "game/ces/CESTestSupport.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/core/GameRoot.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// Adds controls and groups to the shared fixture. The system owns the nodes and the builders
// return borrowed pointers, which are dead once their node is removed.
class GraphEditTest : public GraphTest {
protected:
    void TearDown() override {
        // The activator is static and may hold a lambda over a local of the test that set it, so
        // it must not outlive that test.
        CES2SystemControl::CheckpointActivator = nullptr;
        GraphTest::TearDown();
    }
    // A control without inputs fires as soon as it begins. Tests that want to fire it by hand pass
    // an input id.
    CES2SystemControl* Control(int id, CES2SystemControlAction action, std::vector<int> inputs = {}) {
        auto node = std::make_unique<CES2SystemControl>("control", system);
        node->Id = id;
        node->action = action;
        for (int i : inputs) node->AddInput(i);
        return system->AddSystemControl(std::move(node));
    }
    // A parent of -1 puts the group at the top level.
    CES2Group* Group(int id, int parent = -1) {
        auto node = std::make_unique<CES2Group>("group" + std::to_string(id), system);
        node->Id = id;
        node->GroupId = parent;
        return system->AddGroup(std::move(node));
    }
    static int Executes(CES2Object* effect) { return Comp<CountingEffect>(effect)->executes; }
    // A test trigger that hears its event on every update from now on.
    static void Hear(CES2Object* trigger) { Comp<CountingTrigger>(trigger)->fireEveryUpdate = true; }
    static std::vector<int> Ids(const CES2NodeList<CES2Effect>& list) {
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(n->Id);
        return ids;
    }
};

// ---- System control ----

TEST_F(GraphEditTest, ResetAllWithoutInputsDoesNotRecurseIntoItsOwnReset) {
    // Paused while the nodes are added, so that the run below links and begins them.
    system->SetRunning(false);
    CES2Effect* effect = Effect(10);
    Control(90, CES2SystemControlAction::ResetAll);
    system->SetRunning(true);  // the control fires in its Begin and resets everything once
    // One run comes from the effect's own begin, as it has no inputs, and one from the reset,
    // which begins it again. The reset also reaches the control; if that made it act once more,
    // the count would climb past 2 or the calls would never return.
    EXPECT_EQ(Comp<CountingEffect>(effect)->executes, 2);
    EXPECT_TRUE(system->GetSystemControls()[0]->Fired);
}

TEST_F(GraphEditTest, ControlActsOnRisingEdgesOfAnEnabledNode) {
    int activations = 0;
    // The activator is called when a control with a checkpoint acts, so the counter counts
    // actions, not writes to Fired.
    CES2SystemControl::CheckpointActivator = [&](const Ref<MonoBehaviour>&) { ++activations; };
    // No node has id 1. The test takes the place of the input and writes Fired itself.
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopGroup, {1});
    control->checkpoint = system;  // any live behaviour stands in for a checkpoint
    control->set_Fired(true);
    // The second write finds the control already fired, so there is no rising edge and the count
    // stays at 1.
    control->set_Fired(true);
    EXPECT_EQ(activations, 1);
    control->set_Fired(false);
    control->set_Fired(true);
    EXPECT_EQ(activations, 2);
    // Fired is lowered first, so the next write is a real edge and only Stopped can hold the
    // action back.
    control->set_Fired(false);
    control->Stopped = true;
    control->set_Fired(true);
    EXPECT_EQ(activations, 2) << "a stopped node does nothing";
}

TEST_F(GraphEditTest, StopActionStopsTheSystemAndMayDestroyIt) {
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopSystem, {1});
    control->destroySystem = true;
    control->set_Fired(true);
    // Stopping leaves the run flag alone, so the system reads as stopped and running at once.
    EXPECT_TRUE(system->IsStopped());
    EXPECT_TRUE(system->IsRunning());
    EXPECT_EQ(system->GetRunStateCause(), 1);
    // The control does not stay fired after this action, unlike the ResetAll control above.
    EXPECT_FALSE(control->Fired);
    // Destruction is deferred: the object still lives when set_Fired returns, so the control is
    // not destroyed in the middle of its own call, and it goes in the next step.
    EXPECT_TRUE(systemObject);
    Step();
    EXPECT_FALSE(systemObject);
}

TEST_F(GraphEditTest, StopGroupStopsNestedGroupsAndTheirMembers) {
    // Group 51 lies in group 50, with one effect in each and a third effect at the top level. A
    // stop of 50 has to reach 51 and its effect, two levels down, and spare the third.
    Group(50);
    CES2Group* inner = Group(51, 50);
    CES2Effect* e1 = Effect(10);
    e1->GroupId = 50;
    CES2Effect* e2 = Effect(11);
    e2->GroupId = 51;
    CES2Effect* outside = Effect(12);
    CES2SystemControl* control = Control(90, CES2SystemControlAction::StopGroup, {1});
    // The control's own GroupId names the group it stops.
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
    // With false the group goes and its members stay. The effect moves up one level, from 51 to
    // 50, rather than straight to the top.
    system->RemoveGroup(inner, false);
    EXPECT_EQ(e->GroupId, 50) << "members move to the group's own parent";
    // ReleaseMembers empties the group without removing it; as group 50 has no parent, the effect
    // ends at -1.
    top->ReleaseMembers();
    EXPECT_EQ(e->GroupId, -1);
    CES2Group* doomed = Group(52);
    Effect(11)->GroupId = 52;
    Input(12)->GroupId = 52;
    // With true the members are deleted along with the group, whatever their family: here an
    // effect and a trigger.
    system->RemoveGroup(doomed, true);
    EXPECT_EQ(system->FindNodeById(11), nullptr);
    EXPECT_EQ(system->FindNodeById(12), nullptr);
    // Only group 50 is left, since 51 and 52 were removed.
    EXPECT_EQ(system->GetGroups().size(), 1u);
}

// The effect takes one input from outside the group and one from inside. In the copy, id 1 must
// stay, because that trigger was not copied, while id 2 must turn into the id of the copied
// trigger. Otherwise the copy would still listen to the original group.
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
    // Triggers are collected before effects, so the copied trigger comes first and the cast of the
    // second member holds.
    const int t1Copy = members[0]->Id;
    auto* e1Copy = static_cast<CES2Effect*>(members[1]);
    EXPECT_NE(t1Copy, 2);
    // The order of the inputs is kept too: the outer id first, then the remapped one.
    EXPECT_EQ(e1Copy->InputIds, (std::vector<int>{1, t1Copy}));
    EXPECT_NE(e1Copy->GetBehaviour(), e1->GetBehaviour()) << "the copy has a component of its own";
}

// Group ids can form loops while a graph is edited, and a walk that follows them blindly would
// never return. Group 50 is its own parent, and 51 and 52 are each other's, so both the shortest
// loop and a longer one are walked.
TEST_F(GraphEditTest, GroupWalksEndWhenGroupIdsLoop) {
    CES2Group* self = Group(50, 50);  // inside itself
    Effect(10)->GroupId = 50;
    CES2Group* a = Group(51, 52);     // two groups inside each other
    Group(52, 51);
    Effect(11)->GroupId = 52;
    CES2Effect* outside = Effect(12);
    system->RebuildGroupTree();

    // Effect 11 is in 52, which is reached from 51 as a member; the way back to 51 has to end the
    // walk.
    system->SetGroupStopped(51, true);
    EXPECT_TRUE(system->FindNodeById(11)->Stopped);
    EXPECT_FALSE(CES2Object::IsInsideGroup(outside, a));
    EXPECT_TRUE(CES2Object::IsInsideGroup(system->FindNodeById(11), a));
    // The chain of effect 11 is 52, 51 and then the top level, as the loop ends there. Group 50 is
    // not on it.
    EXPECT_FALSE(system->FindNodeById(11)->SharesGroupChainWith(system->FindNodeById(10)));
    EXPECT_TRUE(system->FindNodeById(11)->SharesGroupChainWith(outside)) << "the top level ends the chain";

    // Each walk ends; what a copy of a loop holds is a copy of each member met.
    CES2Group* selfCopy = system->DuplicateGroup(*self);
    std::vector<CES2Object*> copied;
    system->CollectGroupMembers(selfCopy->Id, copied);
    // Exactly one copy: a walk that met group 50 again inside itself would have copied the effect
    // twice or more.
    EXPECT_EQ(std::count_if(copied.begin(), copied.end(), [](CES2Object* n) { return n->Name == "effect10 (copy)"; }), 1);
    ASSERT_NE(system->DuplicateGroup(*a), nullptr);

    // Removing 51 takes its member 52 and, through it, effect 11. From here on the pointers to
    // these nodes are dead, so the checks look them up by id.
    system->RemoveGroup(a, true);
    EXPECT_EQ(system->FindNodeById(11), nullptr);
    EXPECT_EQ(system->FindNodeById(52), nullptr);
    system->RemoveGroup(self, true);
    EXPECT_EQ(system->FindNodeById(10), nullptr);
    EXPECT_NE(system->FindNodeById(12), nullptr);
}

// Two relations are told apart. IsInsideGroup looks down from a group through its nested groups.
// SharesGroupChainWith climbs from the first node's group to the top level and asks whether the
// other node sits directly in one of the groups passed.
TEST_F(GraphEditTest, GroupMembershipAndTheGroupChain) {
    CES2Group* outer = Group(50);
    CES2Group* inner = Group(51, 50);
    Group(52);
    CES2Effect* e10 = Effect(10);
    e10->GroupId = 50;
    CES2Effect* e11 = Effect(11);
    e11->GroupId = 51;
    CES2Effect* e12 = Effect(12);  // top level
    CES2Effect* e13 = Effect(13);
    e13->GroupId = 52;
    // The group ids were written straight to the fields, so the tree of members is built from them
    // before it is asked.
    system->RebuildGroupTree();

    EXPECT_TRUE(CES2Object::IsInsideGroup(e11, outer)) << "found in a member group";
    EXPECT_TRUE(CES2Object::IsInsideGroup(inner, outer));
    EXPECT_FALSE(CES2Object::IsInsideGroup(e10, inner));
    EXPECT_FALSE(CES2Object::IsInsideGroup(e12, outer));
    EXPECT_THROW(CES2Object::IsInsideGroup(e10, nullptr), ArgumentNullException);

    // The chain of e11 is 51, 50, top level. That takes in e10 in group 50 and e12 at the top, but
    // not e13 in group 52.
    EXPECT_TRUE(e11->SharesGroupChainWith(e10)) << "a member of the enclosing group";
    EXPECT_TRUE(e11->SharesGroupChainWith(e12)) << "a member of the top level";
    EXPECT_TRUE(e11->SharesGroupChainWith(e11));
    EXPECT_FALSE(e11->SharesGroupChainWith(e13)) << "in a group off the chain";
    // The relation is not symmetric: the chain of e10 is 50 and the top level, so it never meets
    // group 51.
    EXPECT_FALSE(e10->SharesGroupChainWith(e11)) << "deeper than the chain";
    // A node in no group has no chain to climb, so the answer is false even for the node itself.
    EXPECT_FALSE(e12->SharesGroupChainWith(e12)) << "in no group";
}

// ---- Editing ----

TEST_F(GraphEditTest, ADuplicatedCompoundHasMembersAndAComponentOfItsOwn) {
    auto made = std::make_unique<CES2CompoundValue>("compound", system);
    made->Id = 30;
    CES2CompoundValue* source = system->AddCompoundValue(std::move(made));
    // The member is a copy with a local id, counted from 0 inside the compound, and not the 31 of
    // its source. The linked id 0 below is such a local id.
    source->AddMemberCopy(*Value(31, 2.0f), true);
    source->SetLinkedIds({0});
    CES2CompoundValue* copy = system->DuplicateCompoundValue(*source);
    ASSERT_EQ(copy->MemberCount(), 1);
    EXPECT_NE(copy->GetMembers()[0], source->GetMembers()[0]);
    EXPECT_NE(copy->GetMembers()[0]->Component, source->GetMembers()[0]->Component);
    // The copied component must point back to the copied member. A link left on the source's
    // member would make it act on the wrong node.
    EXPECT_EQ(copy->GetMembers()[0]->Component->Node, copy->GetMembers()[0].get());
    EXPECT_EQ(copy->GetMembers()[0]->Id, 0) << "local ids stay";
    EXPECT_NE(copy->Component, source->Component);

    // Removing a compound destroys its members' components. If the copy shared them with the
    // source, this would take them from the source as well.
    system->RemoveCompoundValue(copy);
    EXPECT_TRUE(source->Component);
    ASSERT_TRUE(source->GetMembers()[0]->Component) << "the source keeps its members' components";
    source->Begin();
    EXPECT_FLOAT_EQ(source->GetValue(), 2.0f);
}

TEST_F(GraphEditTest, DuplicatesTakeIdsAboveTheLargest) {
    Input(40);
    CES2Effect* e = Effect(12);
    // The counter is set below the largest id in use, 40. Handing out 17 and counting on would run
    // into 40 later, so the copy takes 41 and the counter moves on to 42.
    system->SetNextNodeId(17);
    EXPECT_EQ(system->DuplicateEffect(*e)->Id, 41);
    EXPECT_EQ(system->GetNextNodeId(), 42);
    CES2Effect* second = system->DuplicateEffect(*e);
    EXPECT_EQ(second->Id, 42);
    // The copy is shifted by 50 so that it does not lie exactly on its source.
    EXPECT_EQ(second->Rect.x, e->Rect.x + 50.0f);
}

TEST_F(GraphEditTest, RemovingAnInputUnlinksItEverywhere) {
    CES2Effect* used = Effect(10);
    // Id 10 stands first, alone and last, so removal is tried at each place of the list.
    std::vector<CES2Effect*> users = {Effect(11, {10, 1}), Effect(12, {10}), Effect(13, {2, 10})};
    system->SetRunning(false);
    system->SetRunning(true);  // linked: the users hold the input resolved
    Ref<GameObject> object = used->GetBehaviour()->gameObject();
    system->RemoveEffect(used);
    EXPECT_FALSE(object) << "its component object goes at once";
    for (CES2Effect* u : users) {
        EXPECT_EQ(std::count(u->InputIds.begin(), u->InputIds.end(), 10), 0);
        // Kinds belong to inputs by position. Erasing an id without its kind would shift the later
        // kinds onto the wrong inputs.
        EXPECT_EQ(u->InputKinds.size(), u->InputIds.size());
    }
    system->SetRunning(false);
    system->SetRunning(true);  // relinking must not touch the freed node
    // Twenty frames give two ticks at the fixture's interval of 10, enough for a user to read a
    // leftover input.
    Step(20);
}

TEST_F(GraphEditTest, RemovingACompoundDestroysItsMembersComponents) {
    auto compound = std::make_unique<CES2CompoundValue>("compound", system);
    compound->Id = 30;
    CES2CompoundValue* c = system->AddCompoundValue(std::move(compound));
    CES2Value* source = Value(31, 2.0f);
    CES2Value* member = c->AddMemberCopy(*source, true);
    // A member's component sits on an object of its own, which the compound has to take along when
    // it is removed.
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
    // In the stored order 1, 2, 3, node 2 comes before its input 3. One pass has to pull 3, which
    // itself needs 1, in front of 2.
    EXPECT_EQ(Ids(system->GetEffects()), (std::vector<int>{1, 3, 2}));
}

TEST_F(GraphEditTest, NamesAndQueries) {
    CES2Effect* e = Effect(10);
    e->Name = "Open DOOR";
    Effect(11)->Name = "Open DOOR_0";
    // Both the plain name and the one with _0 are taken, so the first free number is 1.
    EXPECT_EQ(system->MakeUniqueName("Open DOOR", nullptr), "Open DOOR_1");
    // The node passed in is left out of the comparison; otherwise a node could not keep its own
    // name.
    EXPECT_EQ(system->MakeUniqueName("Open DOOR", e), "Open DOOR");
    std::vector<CES2Object*> found;
    // The search ignores case and matches part of a name, so both effects are found.
    system->FindNodesByName("door", found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(system->FindEffectsByComponentType(CountingEffect::StaticType()).size(), 2u);
}

TEST_F(GraphEditTest, ValidateGroupIdsRebuildsOnlyWithAValidNode) {
    CES2Effect* a = Effect(10);
    a->GroupId = 77;
    CES2Trigger* t = Input(1);
    t->GroupId = 78;
    // No group 77 or 78 exists, so both ids are reset to -1. No node was valid before this call,
    // and the group tree is not built by it.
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
    // Once a compound is set it alone is searched. Node 5 exists in the system but not in the
    // compound, so it is no longer found.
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
    // Rate index 2 means an interval of 1, so three steps are three ticks. The effect still waits,
    // since its trigger has heard nothing.
    Step(3);
    EXPECT_EQ(Executes(effect), 0) << "not before its trigger fires";
    Hear(s->GetTriggers()[0].get());
    Step(3);
    // The trigger fires again on each update from now on, yet the effect executes only once.
    EXPECT_EQ(Executes(effect), 1);

    Ref<GameObject> copy = Object::Instantiate(built.roots[0]).As<GameObject>();
    Ref<CauseAndEffectSystem> cs = copy->GetComponent<CauseAndEffectSystem>();
    ASSERT_EQ(cs->GetTriggers().size(), 1u);
    // The copy's nodes must belong to the copied system and its components to the copied nodes. A
    // reference left on the original would let one graph drive the other.
    EXPECT_EQ(cs->GetEffects()[0]->GetSystem(), cs);
    EXPECT_NE(cs->GetEffects()[0]->GetBehaviour(), effect->GetBehaviour());
    EXPECT_EQ(cs->GetEffects()[0]->Component->Node, cs->GetEffects()[0].get());
}

// Kinds are optional in the stored text: one effect has none, the other has one for two inputs.
// The missing ones are filled up as Normal, so both lists have the same length before the graph is
// linked.
TEST_F(GraphEditTest, HandWrittenInputKindsArePaddedAsNormal) {
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
        "updateRateIndex": 2,
        "triggers": [{"Id": 1, "TriggerType": 0}, {"Id": 2, "TriggerType": 0}],
        "effects": [{"Id": 3, "EffectType": 0, "InputIds": [1]},
                    {"Id": 4, "EffectType": 0, "InputIds": [1, 2], "InputKinds": [0]}]}}]}]})";
    engine::BuiltContent built = engine::SceneFile::Load(text, "kinds.scene.json");
    Ref<CauseAndEffectSystem> s = built.roots[0]->GetComponent<CauseAndEffectSystem>();
    CES2Effect* one = s->GetEffects()[0].get();
    CES2Effect* two = s->GetEffects()[1].get();
    EXPECT_EQ(one->InputKinds, std::vector<CES2LinkKind>{CES2LinkKind::Normal});
    EXPECT_EQ(two->InputKinds, (std::vector<CES2LinkKind>{CES2LinkKind::Normal, CES2LinkKind::Normal}));
    s->SetRunning(true);
    Step(3);
    EXPECT_EQ(Executes(one), 0) << "waits for its input";
    Hear(s->GetTriggers()[0].get());
    Step(3);
    EXPECT_EQ(Executes(one), 1);
    EXPECT_EQ(Executes(two), 0) << "needs both inputs";
    Hear(s->GetTriggers()[1].get());
    Step(3);
    // The first trigger goes on firing, so the second one completes the pair.
    EXPECT_EQ(Executes(two), 1);
}

// Each case loads one broken graph and looks for the object's name and the given piece in the
// message. More kinds than inputs is an error, though fewer are padded. A group loop is spelled
// out from node to node back to its start, and the misspelled field names in the texts are meant.
TEST_F(GraphEditTest, StoredGraphMistakesAreRefusedNamingTheSystem) {
    const struct {
        const char* name;
        const char* fields;
        const char* says;
    } cases[] = {
        {"unknown link kind", R"("effects": [{"Id": 2, "Name": "act", "InputIds": [1], "InputKinds": [9]}])",
         "node 2 'act': input kind 9 of input 1 is unknown"},
        {"more kinds than inputs", R"("effects": [{"Id": 2, "Name": "act", "InputIds": [1], "InputKinds": [0, 0]}])",
         "node 2 'act': 2 InputKinds for 1 InputIds"},
        {"mistyped member field", R"("compoundValues": [{"Id": 5, "Members": [{"Id": 0, "VaueType": 1}]}])",
         "node field 'VaueType' is unknown"},
        {"bad kind of a member", R"("compoundValues": [{"Id": 5, "Members": [{"Id": 0, "InputIds": [1], "InputKinds": [4]}]}])",
         "input kind 4"},
        {"group inside itself", R"("groups": [{"Id": 4, "Name": "g", "GroupId": 4}])",
         "group ids loop: node 4 'g' -> node 4 'g'"},
        {"groups inside each other", R"("groups": [{"Id": 4, "Name": "a", "GroupId": 5}, {"Id": 5, "Name": "b", "GroupId": 4}])",
         "group ids loop: node 4 'a' -> node 5 'b' -> node 4 'a'"},
        {"update rate out of range", R"("updateRateIndex": 3)", "update rate index 3 is none of"},
        {"negative update rate", R"("updateRateIndex": -1)", "update rate index -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(R"({"objects": [{"name": "Level Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {)") +
                                 c.fields + "}}]}]}";
        try {
            engine::SceneFile::Load(text, "bad.scene.json");
            ADD_FAILURE() << "loaded";
        } catch (const FormatException& e) {
            // Only FormatException is caught; another exception type would leave the loop and fail
            // the test.
            const std::string message = e.what();
            EXPECT_NE(message.find("object 'Level Logic'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
        // This also keeps the cases apart, as they share the object name.
        EXPECT_FALSE(GameObject::Find("Level Logic")) << "nothing half-built is left";
    }
}

TEST_F(GraphEditTest, AnUpdateRateOutOfRangeIsRefusedAndChangesNothing) {
    system->SetUpdateRateIndex(1);
    // The index has to be checked before the system leaves its bucket. If it were taken out first,
    // the exception would leave it in no bucket, and it would never tick again.
    EXPECT_THROW(system->SetUpdateRateIndex(3), ArgumentOutOfRangeException);
    EXPECT_EQ(system->GetUpdateRateIndex(), 1);
    EXPECT_EQ(testsupport::RootManager<CESUpdateScheduler>()->GetBucket(1).size(), 1u) << "still scheduled";
}

TEST_F(GraphEditTest, AMistypedNodeFieldIsAnError) {
    const std::string text = R"({"objects": [{"name": "Logic", "components": [{"type": "CauseAndEffectSystem",
        "fields": {"effects": [{"Id": 2, "EfectType": 3}]}}]}]})";
    EXPECT_THROW(engine::SceneFile::Load(text, "bad.scene.json"), FormatException);
}

}  // namespace
}  // namespace cestest
