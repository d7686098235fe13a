#include "game/ai/BaseAI.h"

#include <gtest/gtest.h>

#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class BaseAITest : public testsupport::EngineTest {
protected:
    Ref<BaseAI> MakeAI() {
        Ref<GameObject> go = GameObject::Create("AI");
        Ref<BaseAI> ai = go->AddComponent<BaseAI>();
        Step();
        return ai;
    }
};

TEST_F(BaseAITest, ALockedStateIgnoresChanges) {
    const Ref<BaseAI> ai = MakeAI();
    ai->ChangeState(2);
    ai->SetStateLocked(true);
    ai->ChangeState(4);
    EXPECT_TRUE(ai->IsInState(2));
    ai->SetStateLocked(false);
    ai->ChangeState(4);
    EXPECT_TRUE(ai->IsInState(4));
}

TEST_F(BaseAITest, OrdersSetAndClearTheDestination) {
    const Ref<BaseAI> ai = MakeAI();
    ai->set_enabled(false);
    ai->GoToPosition(nullptr, Vector3(3, 0, 0));
    EXPECT_TRUE(ai->enabled()) << "an order switches the AI on";
    ASSERT_TRUE(ai->get_HasDestination());
    EXPECT_FLOAT_EQ(ai->get_ArrivalTolerance(), ai->arrivalTolerance);
    ai->Signal(1);
    EXPECT_FALSE(ai->get_HasDestination()) << "a signal clears the targets";

    ai->MoveTo(Vector3(4, 0, 0), 0.1f);
    ai->gameObject()->SetActive(false);
    ai->StopMoving();
    EXPECT_TRUE(ai->get_HasDestination()) << "an inactive object is left as it is";
    ai->gameObject()->SetActive(true);
    ai->SetPaused(true);
    EXPECT_FALSE(ai->get_IsActive());
    EXPECT_FALSE(ai->get_HasDestination());
    EXPECT_FALSE(ai->get_IsMoving());
    ai->SetPaused(false);
    EXPECT_TRUE(ai->get_IsActive());
}

TEST_F(BaseAITest, SuspendingEntersTheLockedStateWithTheLockAsked) {
    Ref<GameObject> go = GameObject::Create("Companion");
    const Ref<CompanionAI> ai = go->AddComponent<CompanionAI>();
    Step();
    ai->set_IsActive(true);
    ai->Suspend(true, false);
    EXPECT_TRUE(ai->get_SuspendedB());
    EXPECT_TRUE(ai->IsInState(CompanionAI::kLockedState));
    EXPECT_FALSE(ai->get_StateLocked());
    // Without a character controller there is nothing to park or to resume.
    ai->EnterAnimatedWait(2);
    EXPECT_TRUE(ai->IsInState(CompanionAI::kLockedState));
    ai->SetStateLocked(true);
    ai->ResumeFromLock();
    EXPECT_TRUE(ai->get_StateLocked());
}

TEST_F(BaseAITest, AGraphFindsItsChildNodesByIdAndNodesTheirLinks) {
    Ref<GameObject> graphObject = GameObject::Create("Graph");
    const Ref<NavNodeGraph> graph = graphObject->AddComponent<NavNodeGraph>();
    for (int id : {4, 7}) {
        Ref<GameObject> child = GameObject::Create("Node");
        child->transform()->SetParent(graphObject->transform(), false);
        const Ref<NavNode> node = child->AddComponent<NavNode>();
        node->Index = id;
        node->Links.push_back(NavLink{id == 4 ? 7 : 4, true});
        graph->Nodes.push_back(node);
    }
    ASSERT_TRUE(graph->FindNode(7));
    EXPECT_EQ(graph->FindNode(7)->get_Id(), 7);
    EXPECT_FALSE(graph->FindNode(5));
    EXPECT_NE(graph->FindNode(4)->FindLinkTo(7), nullptr);
    EXPECT_EQ(graph->FindNode(4)->FindLinkTo(4), nullptr);
}

}  // namespace
