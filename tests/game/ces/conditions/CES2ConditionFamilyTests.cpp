// The condition family: how the node turns a component's reports into its Completed state,
// the shared comparison and the missing-target rule.
#include <gtest/gtest.h>

#include "game/ces/CES2Condition.h"
#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

// Reports a provisional false before its answer, as the input device condition tests first.
class ProvisionalCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(ProvisionalCondition, CES2ConditionBehaviour)
public:
    void Evaluate() override {
        Report(false);
        if (answerKnown) Report(answer);
    }
    bool answerKnown = true;
    bool answer = true;
};

// A condition on a target object: false (before the invert) when it is missing.
class TargetCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(TargetCondition, CES2ConditionBehaviour)
public:
    void Evaluate() override {
        if (ReportFalseIfMissing(target)) return;
        Report(true);
    }
    Ref<GameObject> target;
};

// Bound over two ids of the table while the tests run (the bindings stack).
constexpr int kProvisionalType = 52;
constexpr int kTargetType = 53;

class ConditionFamilyTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        CES2TypeTable::Register(CES2Family::Condition, kProvisionalType, ProvisionalCondition::StaticType());
        CES2TypeTable::Register(CES2Family::Condition, kTargetType, TargetCondition::StaticType());
    }
    void TearDown() override {
        CES2TypeTable::Unregister(CES2Family::Condition, kProvisionalType);
        CES2TypeTable::Unregister(CES2Family::Condition, kTargetType);
        GraphTest::TearDown();
    }
    CES2Condition* Started(int type, float delay = 0.0f, float spread = 0.0f) {
        CES2Condition* c = Condition(40);
        c->ConditionType = type;
        c->CreateComponent();
        c->FireDelay = delay;
        c->FireDelaySpread = spread;
        c->Link();
        c->Begin();
        return c;
    }
    // Updates the node every `dt` until it completes; the time it took, or -1 within `limit`.
    float TimeToComplete(CES2Condition* c, float dt, float limit) {
        float t = 0.0f;
        for (c->Update(); !c->Completed; c->Update()) {
            if (t > limit) return -1.0f;
            Step(1, dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(ConditionFamilyTest, ReportsAreLevelTriggeredAndFollowEveryChange) {
    CES2Condition* c = Started(kTestType);
    auto* comp = Comp<AnswerCondition>(c);
    const bool answers[] = {true, true, false, false, true};
    for (bool a : answers) {
        comp->answer = a;
        c->Update();
        EXPECT_EQ(c->Completed, a);
    }
    EXPECT_EQ(comp->evaluations, 5) << "asked at every update while fired, whatever it said before";
}

TEST_F(ConditionFamilyTest, OnlyTheLastReportOfAnEvaluationCounts) {
    CES2Condition* c = Started(kProvisionalType, 1.0f);
    // The provisional false would stop the wait at every update and the node would never
    // complete; the answer alone holds the wait, which ends on time.
    const float t = TimeToComplete(c, 0.1f, 3.0f);
    EXPECT_GE(t, 0.95f);
    EXPECT_LE(t, 1.25f);
}

TEST_F(ConditionFamilyTest, NoReportLeavesTheStateAsItWas) {
    CES2Condition* c = Started(kProvisionalType);
    auto* comp = Comp<ProvisionalCondition>(c);
    c->Update();
    ASSERT_TRUE(c->Completed);
    comp->answerKnown = false;  // the provisional false is now its answer
    c->Update();
    EXPECT_FALSE(c->Completed);
    // A report outside an evaluation applies at once.
    c->SetState(true);
    EXPECT_TRUE(c->Completed);
    EXPECT_FALSE(c->IsEvaluating());
}

TEST_F(ConditionFamilyTest, SilentComponentLeavesTheNodeUnmet) {
    // The family base reports nothing: the state stays as it was (a shell class does this).
    CES2Condition* c = Started(kProvisionalType);
    c->Component = {};
    c->Update();
    EXPECT_FALSE(c->Completed);
}

TEST_F(ConditionFamilyTest, DelayWithSpreadWaitsWithinItsRange) {
    float shortest = 10.0f, longest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        CES2Condition* c = Started(kTestType, 1.0f, 0.5f);
        Comp<AnswerCondition>(c)->answer = true;
        const float t = TimeToComplete(c, 0.05f, 3.0f);
        ASSERT_GE(t, 0.0f);
        shortest = std::min(shortest, t);
        longest = std::max(longest, t);
    }
    EXPECT_GE(shortest, 0.45f);
    EXPECT_LE(longest, 1.6f);
    EXPECT_GT(longest - shortest, 0.1f) << "the spread draws a new length per wait";
}

TEST_F(ConditionFamilyTest, InvertAppliesToTheFinalReport) {
    CES2Condition* c = Started(kProvisionalType);
    c->Invert = true;
    c->Update();
    EXPECT_FALSE(c->Completed) << "true inverted; the provisional false does not count";
    Comp<ProvisionalCondition>(c)->answer = false;
    c->Update();
    EXPECT_TRUE(c->Completed);
}

TEST_F(ConditionFamilyTest, MissingTargetReportsFalseBeforeTheInvert) {
    struct Case {
        bool hasTarget, invert, completed;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& k : cases) {
        CES2Condition* c = Started(kTargetType);
        c->Invert = k.invert;
        if (k.hasTarget) Comp<TargetCondition>(c)->target = GameObject::Create("Target");
        c->Update();
        EXPECT_EQ(c->Completed, k.completed) << k.hasTarget << k.invert;
    }
    // A destroyed target is missing too.
    CES2Condition* c = Started(kTargetType);
    Ref<GameObject> target = GameObject::Create("Gone");
    Comp<TargetCondition>(c)->target = target;
    Object::DestroyImmediate(target);
    c->Update();
    EXPECT_FALSE(c->Completed);
}

TEST(ConditionCompare, TheSharedTable) {
    using Op = CES2CompareOp;
    struct Case {
        Op op;
        float tested, reference;
        bool result;
    } cases[] = {
        {Op::Equal, 2.0f, 2.0f, true},   {Op::Equal, 2.0f, 2.0000002f, false}, {Op::Greater, 2.0f, 2.0f, false},
        {Op::Greater, 3.0f, 2.0f, true}, {Op::Less, 1.0f, 2.0f, true},         {Op::Less, 2.0f, 2.0f, false},
        {Op::Greater, -1.0f, 0.0f, false},
    };
    for (const Case& k : cases) {
        const std::optional<bool> r = CES2ConditionBehaviour::Compare(k.op, k.tested, k.reference);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, k.result) << int(k.op) << " " << k.tested << " " << k.reference;
    }
    EXPECT_EQ(CES2ConditionBehaviour::Compare(Op::Less, 3, 4), std::optional<bool>(true)) << "the tested value is the left operand";
    EXPECT_EQ(CES2ConditionBehaviour::Compare(static_cast<Op>(3), 1, 1), std::nullopt);
    EXPECT_EQ(CES2ConditionBehaviour::Compare(static_cast<Op>(-1), 1.0f, 1.0f), std::nullopt);
}

}  // namespace
}  // namespace cestest
