// The node seeker and the six-state creature: refuges behind a character leave it no node (a
// fleeing creature turns wary), refuges it cannot reach keep its old destination, and a catch
// puts the creature in its caught state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../NpcAIFixture.h"
#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/fox/SixStateCreatureAnimController.h"
#include "game/fx/LightColorTransition.h"
#include "game/core/EventManager.h"
#include "game/input/WorldEventArgs.h"
#include "support/RootServices.h"

namespace {

using namespace npctest;
using Ai = SixStateCreatureAI;

// Checks how a creature picks a refuge node to flee to, when it turns from wary to fleeing, and
// how a prop catches it. The node tests build a small graph along the x axis with Node, put a
// creature on it with MakeCreature and read its destination and its no-node flag. The wary test
// needs no graph: it sets the guard flag on this animation controller, whose frame methods are
// empty so that they do no work of their own on the creature, and then asks for one threat check.
// State changes are partly seen at once and partly a frame later, so the number of frames run
// between the calls matters.
class QuietCreature : public SixStateCreatureAnimController {
    ENGINE_COMPONENT(QuietCreature, SixStateCreatureAnimController)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

class NodeSeekerAITest : public NpcAITest {
protected:
    void SetUp() override {
        NpcAITest::SetUp();
        // The tag is registered before Node hands it to a game object.
        Tags::AddTag(NavNodeGraph::kRefugeTag);
        graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    }
    // A node of the graph, linked both ways to the nodes given by index (1-based).
    Ref<NavNode> Node(float x, bool refuge, std::vector<int> links = {}) {
        const Ref<GameObject> go = GameObject::Create("Node");
        go->transform()->SetParent(graph->transform(), false);
        go->transform()->set_position(Vector3(x, 0, 0));
        if (refuge) go->set_tag(NavNodeGraph::kRefugeTag);
        const Ref<NavNode> node = go->AddComponent<NavNode>();
        // Indices start at 1 while list positions start at 0, so the node with index l is found at
        // position l - 1 below.
        node->Index = int(graph->Nodes.size()) + 1;
        // A link may name only nodes made earlier, since the far node is looked up at once to get
        // its link back.
        for (int l : links) {
            node->Links.push_back(NavLink{l, true});
            graph->Nodes[size_t(l - 1)]->Links.push_back(NavLink{node->Index, true});
        }
        graph->Nodes.push_back(node);
        return node;
    }
    Ref<Ai> MakeCreature(float x) {
        return MakeNpc<Ai>(x, 0, [&](Ai& a) {
            a.gameObject()->AddComponent<AiAreaMarker>();
            a.SetWaypointNetwork(graph);
        });
    }
    Ref<NavNodeGraph> graph;
};

TEST_F(NodeSeekerAITest, EveryRefugeBehindACharacterLeavesNoNodeAndTheFleeingCreatureTurnsWary) {
    Node(-4.0f, false);
    Node(0.0f, false, {1});
    Node(4.0f, true, {2});
    Node(8.0f, true, {3});
    // The girl at 2 stands between the creature at 0 and both refuges, at 4 and 8.
    Place(girl, 2.0f);
    const Ref<Ai> ai = MakeCreature(0.0f);
    Frames(2);
    // The candidates are the two tagged nodes; the plain ones at -4 and 0 do not count.
    ASSERT_EQ(ai->get_Candidates().size(), 2u);
    ai->ChangeState(Ai::Flee);
    // Entering the state already seeks a node and sets the flag; the turn to wary follows in the
    // next frame.
    EXPECT_TRUE(ai->NoNode());
    Frames(1);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Wary);

    // With the girl out of the way the nearer refuge is the goal, short of it on the creature's side.
    Place(girl, -20.0f);
    ai->ChangeState(Ai::Flee);
    EXPECT_FALSE(ai->NoNode());
    ASSERT_TRUE(ai->get_HasDestination());
    // The refuge stands at 4 and the creature comes from 0, so the goal lies half a unit before
    // it, at 3.5.
    EXPECT_NEAR(ai->get_Destination().x, 3.5f, 1e-4f);
}

TEST_F(NodeSeekerAITest, EveryRefugeOutOfReachKeepsTheOldDestinationAndTheFlagClear) {
    Node(-4.0f, false);
    Node(0.0f, false, {1});
    // No link joins this node to the first two, so the graph has two separate halves: -4 and 0,
    // and 6 and 10.
    Node(6.0f, true);
    Node(10.0f, true, {3});
    // A wall between the creature's side of the graph and the refuges.
    const Ref<GameObject> wall = GameObject::Create("Wall");
    wall->transform()->set_position(Vector3(3, 0, 0));
    wall->AddComponent<BoxCollider>()->set_size(Vector3(0.5f, 20.0f, 4.0f));
    const Ref<Ai> ai = MakeCreature(0.5f);
    Frames(2);
    ai->SetRouteQueryAllowed(false);
    // An old destination on the creature's own side of the wall; a change to either refuge would
    // move it far from -3.
    ai->MoveTo(true, Vector3(-3, 0, 0));
    ASSERT_TRUE(ai->get_HasDestination());
    ai->SeekNode();
    // The flag stays clear here although nothing was reached: it tells of refuges behind a
    // character, not of refuges without a route.
    EXPECT_FALSE(ai->NoNode());
    ASSERT_TRUE(ai->get_HasDestination());
    EXPECT_NEAR(ai->get_Destination().x, -3.0f, 1e-4f);
}

TEST_F(NodeSeekerAITest, AWaryCreatureOnItsGuardFleesFromACharacterOutOfItsStandStillModeOrWithItsLightOverridden) {
    struct Case {
        const char* name;
        bool guard;
        int girlMode, foxMode;
        bool girlLightOverridden, foxActive;
        bool flees;
    };
    // Mode 1 is the still one. On guard, one active character in mode 0 is enough to make the
    // creature flee, as is an overridden light on a character that keeps still; an inactive fox in
    // mode 0 does not count.
    const Case cases[] = {
        {"off guard", false, 0, 0, false, true, false},
        {"both keep still", true, 1, 1, false, true, false},
        {"the girl moves", true, 0, 1, false, true, true},
        {"the girl's light overridden", true, 1, 1, true, true, true},
        {"the moving fox is away", true, 1, 0, false, false, false},
    };
    for (const Case& k : cases) {
        // Both characters serve all rows, so each row first undoes a deactivation left by the one
        // before.
        girl.go->SetActive(true);
        fox.go->SetActive(true);
        const Ref<LightColorTransition> light = girl.go->AddComponent<LightColorTransition>();
        const Ref<Ai> ai = MakeNpc<Ai>(0.0f, 0, [&](Ai& a) {
            a.gameObject()->AddComponent<QuietCreature>();
            a.gameObject()->AddComponent<AiAreaMarker>();
        });
        Frames(2);
        ai->GetComponent<QuietCreature>()->set_Flag(k.guard);
        girl.controller->CharacterMode = k.girlMode;
        fox.controller->CharacterMode = k.foxMode;
        light->overridden = k.girlLightOverridden;
        fox.go->SetActive(k.foxActive);
        // No frame runs between the settings above and the check, so the resulting state comes
        // from these two calls alone.
        ai->ChangeState(Ai::Wary);
        ai->CheckThreat();
        EXPECT_EQ(ai->CurrentStateId(), k.flees ? Ai::Flee : Ai::Wary) << k.name;
        if (k.flees) EXPECT_EQ(ai->get_TargetObject(), girl.go) << k.name;
        Object::DestroyImmediate(ai->gameObject());
        // The light component is added anew for each row; left in place, the girl would carry
        // several and the creature could read a stale one.
        Object::DestroyImmediate(light);
    }
}

TEST_F(NodeSeekerAITest, APropReachingItsMarkerCatchesItForGood) {
    const Ref<Ai> ai = MakeCreature(0.0f);
    Frames(1);
    ASSERT_EQ(ai->CurrentStateId(), Ai::Rest);
    WorldEventArgs args(ai->gameObject(), WorldEventArgs::kPropHit, ai->gameObject(), 1.0f, 0.0f, 0.0f);
    testsupport::Bus()->Dispatch(GameEventId::WorldNotice, ai->gameObject(), &args);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Caught);
    // A catch by a prop leads to the same state but does not raise this flag.
    EXPECT_FALSE(ai->get_CaughtByEvent());
    EXPECT_TRUE(ai->get_ThinkSuspended());
    // Many frames pass to show that no timer or thinking step leads out of the state.
    Frames(40);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Caught);
}

}  // namespace
