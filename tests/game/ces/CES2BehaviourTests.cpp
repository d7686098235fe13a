/*
 * Tests the component side of effects and values: how a behaviour binds to its node through Init,
 * follows a linked progress value, and shows chances and values as text. Each test builds a small
 * graph of nodes by id with the helpers of GraphTest and attaches a component to one of them. The
 * last test drives whole effects, from a completed input to firing.
 */
#include "game/ces/CES2Behaviour.h"

#include <gtest/gtest.h>

#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class BehaviourTest : public GraphTest {};

TEST_F(BehaviourTest, ProgressLinkIsFoundByTheSharedName) {
    CES2Effect* effect = Effect(10);
    auto* comp = Comp<CountingEffect>(effect);
    comp->Init(effect);
    EXPECT_FALSE(comp->HasProgressLink);
    effect->AddValueLink(CES2ValueLink("speed", 20, CES2ValueOperation::Set));
    effect->AddValueLink(CES2ValueLink(CES2EffectBehaviour::kProgressName, 20, CES2ValueOperation::Set));
    // The flag is worked out anew by each Init, so links added or cleared later count after the
    // next call; the last Init below turns it back to false.
    comp->Init(effect);
    EXPECT_TRUE(comp->HasProgressLink);
    effect->ClearValueLinks();
    comp->Init(effect);
    EXPECT_FALSE(comp->HasProgressLink);
    EXPECT_THROW(comp->Init(nullptr), ArgumentNullException);
}

TEST_F(BehaviourTest, ProgressCallbackDrivesProgressValue) {
    Value(20, 0.4f);
    CES2Effect* effect = Effect(10);
    effect->AddValueLink(CES2ValueLink(CES2EffectBehaviour::kProgressName, 20, CES2ValueOperation::Set));
    effect->Begin();
    auto* comp = Comp<CountingEffect>(effect);
    comp->RegisterProgressCallback();
    effect->DispatchValues();
    EXPECT_FLOAT_EQ(comp->ProgressValue, 0.4f);
}

TEST_F(BehaviourTest, ChanceQueries) {
    CES2Effect* effect = Effect(10);
    auto* comp = Comp<CountingEffect>(effect);
    EXPECT_FALSE(comp->ShowsChance());
    EXPECT_FALSE(comp->HasRandomSource());
    auto condition = std::make_unique<CES2Condition>();
    condition->Id = 30;
    condition->ConditionType = CES2Condition::kRandomChanceType;
    system->AddCondition(std::move(condition));
    // The condition counts as a random source for the effect once its id, 30, is among the
    // effect's inputs.
    effect->AddInput(30);
    EXPECT_TRUE(comp->HasRandomSource());
    effect->Chance = 0.5f;
    EXPECT_TRUE(comp->ShowsChance());
    EXPECT_EQ(comp->ChanceText(false), "0.50");
    EXPECT_EQ(comp->ChanceText(true), "50%");
    // Was not given a node, so it has no chance to show and answers with empty text.
    CountingEffect* unbound = GameObject::Create("x")->AddComponent<CountingEffect>().get();
    EXPECT_EQ(unbound->ChanceText(true), "");
}

TEST_F(BehaviourTest, ValueBaseMarksItsNodeAndFormatsItsValue) {
    CES2Value* value = Value(20, 1.5f);
    auto* comp = Comp<ConstantValue>(value);
    comp->SetNode(nullptr);
    EXPECT_EQ(comp->ValueText(), "");
    // Cleared by hand so that the check below proves Init sets it.
    value->ComponentInitialised = false;
    comp->Init(value);
    EXPECT_TRUE(value->ComponentInitialised);
    EXPECT_EQ(comp->ValueText(), "1.500");
    EXPECT_EQ(CES2Behaviour::JoinMenuPath(CES2Category::Physics, "AddForce"), "Physics/AddForce");
}

// A random-chance source that picked one effect.
class PickOne : public CES2ConditionBehaviour, public ICES2RandomChance {
    ENGINE_COMPONENT(PickOne, CES2ConditionBehaviour)
public:
    const CES2Effect* GetChosenEffect() const override { return chosen; }
    // With this total the last test expects "50%" for an effect whose own Chance was left alone.
    float GetTotalWeight() const override { return 2.0f; }
    const CES2Effect* chosen = nullptr;
};

TEST_F(BehaviourTest, RandomChanceBlocksTheEffectsItDidNotPick) {
    CES2Trigger* input = Input(1);
    CES2Effect* picked = Effect(10, {1});
    CES2Effect* other = Effect(11, {1});
    Start({picked, other});
    Ref<PickOne> source = GameObject::Create("chance")->AddComponent<PickOne>();
    source->chosen = picked;
    picked->RandomChanceCondition = source;
    other->RandomChanceCondition = source;
    // Both effects wait for this same input, so the choice of the source is what tells them apart.
    Complete(input);
    picked->Update();
    other->Update();
    EXPECT_TRUE(picked->Fired);
    EXPECT_FALSE(other->Fired);
    EXPECT_EQ(other->GetChanceText(true), "50%");
}

}  // namespace
}  // namespace cestest
