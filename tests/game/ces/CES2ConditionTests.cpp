/*
 * Drives condition nodes by hand and checks when they become Fired and when Completed. A node is
 * configured, linked and begun; without normal inputs it fires in Begin, and from then on Update
 * polls the answer of its component. Changed answers and elapsed delays take effect in the next
 * Update, so the tests alternate between changing state, stepping time and updating.
 */
#include "game/ces/CES2Condition.h"

#include <gtest/gtest.h>

#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class ConditionNodeTest : public GraphTest {
protected:
    // Options that a test sets on the returned node, such as Invert or FireDelay, still count
    // although Begin has run, because they are read in Update.
    CES2Condition* Started(bool answer) {
        CES2Condition* c = Condition(30);
        Comp<AnswerCondition>(c)->answer = answer;
        c->Link();
        c->Begin();
        return c;
    }
};

TEST_F(ConditionNodeTest, InvertTurnsTheAnswerAround) {
    // Completed is expected exactly when answer and invert differ.
    struct Case {
        bool answer, invert, completed;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        CES2Condition* node = Started(c.answer);
        node->Invert = c.invert;
        node->Update();
        EXPECT_EQ(node->Completed, c.completed) << c.answer << c.invert;
    }
}

TEST_F(ConditionNodeTest, FireDelayNeedsTheAnswerToHold) {
    CES2Condition* node = Started(true);
    auto* comp = Comp<AnswerCondition>(node);
    node->FireDelay = 1.0f;
    node->Update();
    EXPECT_FALSE(node->Completed);
    Step(2, 0.3f);
    node->Update();  // a true answer while waiting does not restart the wait
    comp->answer = false;
    node->Update();
    EXPECT_FALSE(node->IsDelaying());
    comp->answer = true;
    node->Update();  // a fresh wait
    // 0.9 s of the new wait is still short of 1.0 s. Had the 0.6 s before the false answer been
    // kept, the total of 1.5 s would already complete the node. The next 0.2 s brings the new wait
    // to 1.1 s.
    Step(3, 0.3f);
    node->Update();
    EXPECT_FALSE(node->Completed);
    Step(1, 0.2f);
    node->Update();
    EXPECT_TRUE(node->Completed);
}

TEST_F(ConditionNodeTest, OnceCompletesAtMostOnceUntilReset) {
    CES2Condition* node = Condition(30);
    node->Once = true;
    Comp<AnswerCondition>(node)->answer = true;
    node->Link();
    node->Begin();  // no normal inputs: fired and latched at once
    EXPECT_TRUE(node->Latched);
    // Counts the updates that end with Completed set. A result of 1 in six updates also shows that
    // Completed is cleared again afterwards.
    int completedUpdates = 0;
    for (int i = 0; i < 6; ++i) {
        node->Update();
        if (node->Completed) ++completedUpdates;
    }
    EXPECT_EQ(completedUpdates, 1);
    EXPECT_FALSE(node->Fired);
    EXPECT_TRUE(node->IsBlocked());
    node->Reset();  // clears the latch; the node fires (and latches) again at once
    EXPECT_TRUE(node->Fired);
    node->Update();
    EXPECT_TRUE(node->Completed);
}

TEST_F(ConditionNodeTest, AutoResetRefiresAfterItsDelay) {
    CES2Condition* node = Started(true);
    node->AutoReset = true;
    node->FireDelay = 0.5f;
    node->FireDelaySpread = 0.0f;
    node->Update();  // starts the fire delay
    Step(2, 0.3f);
    node->Update();  // completes
    ASSERT_TRUE(node->Completed);
    node->Update();  // marks the reset
    EXPECT_TRUE(node->Completed);
    node->Update();  // cleared at its start, fired again by its (absent) inputs, new wait
    EXPECT_FALSE(node->Completed);
    EXPECT_TRUE(node->Fired);
    EXPECT_TRUE(node->IsDelaying());
}

TEST_F(ConditionNodeTest, StoppedConditionIsFiredButNotPolled) {
    CES2Condition* node = Condition(30);
    // Set before Begin, so Started is not used here. The node still fires, but its component is
    // never asked for an answer.
    node->Stopped = true;
    node->Link();
    node->Begin();
    node->Update();
    EXPECT_TRUE(node->Fired);
    EXPECT_EQ(Comp<AnswerCondition>(node)->evaluations, 0);
    node->SetState(true);  // ignored while stopped
    EXPECT_FALSE(node->Completed);
}

TEST_F(ConditionNodeTest, ColourAndTypeNames) {
    CES2Condition node;
    EXPECT_EQ(node.ConditionType, CES2Condition::kAlwaysTrueType);
    node.Once = true;
    EXPECT_EQ(node.GetNodeColor(), Color(0.85f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(CES2Condition::GetTypeName(7), "RandomChance");
    EXPECT_THROW(CES2Condition::GetTypeName(54), IndexOutOfRangeException);
    // The same id that makes GetTypeName throw only leaves Component unset when a component is
    // created.
    node.ConditionType = 54;
    node.SetSystem(system);
    node.CreateComponent();
    EXPECT_FALSE(node.Component.IsSet());
}

}  // namespace
}  // namespace cestest
