/*
 * Checks the life of an effect node and the way linked values reach its component. An effect fires
 * from its inputs, or in Begin when it has no normal ones, and executes its component; the
 * component is then updated through the node until Fire reports the end, at once or after
 * FireDelay. Nodes are mostly updated by hand, so each phase can be looked at between two updates.
 * The value link tests cover the second path, in which DispatchValues passes the values of value
 * nodes to the component by link name and operation.
 */
#include "game/ces/CES2Effect.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class EffectNodeTest : public GraphTest {};

TEST_F(EffectNodeTest, ChanceDecidesWhetherTheComponentRuns) {
    // Only the two ends of the range are used, because their outcome does not depend on the random
    // draw. The expected count also gives each case its own node id, 10 or 11.
    struct Case {
        float chance;
        int executes;
    } cases[] = {{0.0f, 0}, {1.0f, 1}};
    for (const Case& c : cases) {
        CES2Effect* effect = Effect(10 + c.executes);
        effect->Chance = c.chance;
        effect->Begin();
        EXPECT_EQ(Comp<CountingEffect>(effect)->executes, c.executes) << "chance " << c.chance;
        EXPECT_EQ(effect->Fired, c.executes == 1);
    }
}

TEST_F(EffectNodeTest, RunningComponentIsUpdatedUntilItFires) {
    CES2Effect* effect = Effect(10);
    effect->Begin();
    auto* comp = Comp<CountingEffect>(effect);
    effect->Update();
    effect->Update();
    EXPECT_EQ(comp->updates, 2);
    // Stands in for the component reporting its end. The following Update must no longer reach the
    // component, so its count stays at 2.
    effect->Fire(true);
    effect->Update();
    EXPECT_EQ(comp->updates, 2);
    EXPECT_TRUE(effect->Completed);
}

TEST_F(EffectNodeTest, FireDelayHoldsCompletion) {
    CES2Effect* effect = Effect(10);
    effect->FireDelay = 1.0f;
    effect->Begin();
    effect->Fire(false);  // the value is not used with a delay
    EXPECT_TRUE(effect->IsCompletedOrDelaying());
    effect->Update();
    EXPECT_FALSE(effect->Completed);
    // 4 x 0.3 s = 1.2 s, past the delay of 1.0 s. Completion still waits for the Update after it.
    Step(4, 0.3f);
    effect->Update();
    EXPECT_TRUE(effect->Completed);
}

TEST_F(EffectNodeTest, RepeatUnfiresTwoUpdatesAfterCompletingAndRunsAgain) {
    CES2Trigger* input = Input(1);
    CES2Effect* effect = Effect(10, {1});
    effect->Repeat = true;
    Start({effect});
    auto* comp = Comp<CountingEffect>(effect);
    comp->completeAtOnce = true;
    Complete(input);
    effect->Update();  // fires, executes, completes at once
    ASSERT_TRUE(effect->Completed);
    EXPECT_EQ(comp->executes, 1);
    // The input is cleared before the re-arm. If it were still complete, the update that unfires
    // the effect could fire it again at once, and the unfired state could not be seen.
    input->Completed = false;
    effect->Update();  // marks the reset
    EXPECT_TRUE(effect->Fired);
    effect->Update();  // unfired and cleared at its start
    EXPECT_FALSE(effect->Fired);
    EXPECT_FALSE(effect->Completed);
    input->Completed = true;
    effect->Update();
    EXPECT_EQ(comp->executes, 2);
}

// Repeat works in two steps: one Update marks the re-arm and the next one applies it. A Begin
// between the two starts a new run, so the mark left by the old run has to go.
TEST_F(EffectNodeTest, BeginAgainDropsARearmMarkedBeforeIt) {
    CES2Effect* effect = Effect(10);
    effect->Repeat = true;
    auto* comp = Comp<CountingEffect>(effect);
    comp->completeAtOnce = true;
    effect->Begin();   // no normal inputs: runs and completes at once
    effect->Update();  // marks the re-arm
    effect->Begin();   // paused and resumed: runs again
    EXPECT_EQ(comp->executes, 2);
    effect->Update();  // the old mark must not unfire the fresh run at once
    EXPECT_TRUE(effect->Fired);
    EXPECT_TRUE(effect->Completed);
}

TEST_F(EffectNodeTest, WithoutRepeatItStaysCompleted) {
    CES2Effect* effect = Effect(10);
    effect->Begin();
    effect->Fire(true);
    // Three updates are one more than a repeating effect needs to unfire, so a re-arm without
    // Repeat would show here.
    for (int i = 0; i < 3; ++i) effect->Update();
    EXPECT_TRUE(effect->Fired);
    EXPECT_TRUE(effect->Completed);
}

TEST_F(EffectNodeTest, AbortRunningByPhase) {
    enum class Phase { InputDelay, FireDelay, Running };
    // An abort during the input delay cancels the start. During the fire delay it completes the
    // effect early without calling the component's abort. While the component runs, it aborts the
    // component once and leaves the node fired but not completed.
    struct Case {
        Phase phase;
        bool firedAfter, completedAfter;
        int aborts;
    } cases[] = {{Phase::InputDelay, false, false, 0}, {Phase::FireDelay, true, true, 0}, {Phase::Running, true, false, 1}};
    int id = 100;
    for (const Case& c : cases) {
        CES2Trigger* normal = Input(id + 1);
        CES2Trigger* abort = Input(id + 2);
        CES2Effect* effect = Effect(id, {id + 1});
        effect->AddInput(id + 2, CES2LinkKind::AbortRunning);
        // Only the phase under test gets a delay, and no time is stepped in this test. A delay
        // that ends can therefore only have been ended by the abort.
        effect->InputDelay = c.phase == Phase::InputDelay ? 5.0f : 0.0f;
        effect->FireDelay = c.phase == Phase::FireDelay ? 5.0f : 0.0f;
        Start({effect});
        Complete(normal);
        effect->Update();
        // Reports the end of the component, which starts the 5 s fire delay.
        if (c.phase == Phase::FireDelay) effect->Fire(true);
        Complete(abort);
        effect->Update();
        EXPECT_EQ(effect->Fired, c.firedAfter) << int(c.phase);
        EXPECT_EQ(effect->Completed, c.completedAfter) << int(c.phase);
        EXPECT_FALSE(effect->IsDelaying()) << int(c.phase);
        EXPECT_EQ(Comp<CountingEffect>(effect)->aborts, c.aborts) << int(c.phase);
        // Each case uses id, id + 1 and id + 2, so a stride of 10 keeps the nodes of different
        // cases apart in the shared system.
        id += 10;
    }
}

TEST_F(EffectNodeTest, AbortStopModeWithoutComponentAbortLeavesItRunning) {
    CES2Trigger* abort = Input(2);
    CES2Effect* effect = Effect(10);
    effect->AddInput(2, CES2LinkKind::AbortRunning);
    // Both delay flags are set but the one for aborting the component is left out, so an abort
    // that arrives while the component runs changes nothing.
    effect->StopMode = CancelInputDelay | FinishFireDelay;
    Start({effect});
    Complete(abort);
    effect->Update();
    EXPECT_EQ(Comp<CountingEffect>(effect)->aborts, 0);
    EXPECT_FALSE(effect->Completed);
}

class ValueLinkTest : public GraphTest {
protected:
    // Builds value node 20 and effect 10 with one link between them. The ids are fixed, so a test
    // that calls this repeatedly needs a new system each time.
    CES2Effect* Wired(float value, CES2ValueOperation op, const char* name = "speed") {
        Value(20, value);
        CES2Effect* effect = Effect(10);
        effect->AddValueLink(CES2ValueLink(name, 20, op));
        effect->Begin();
        return effect;
    }
};

TEST_F(ValueLinkTest, OperationsStartFromTheBase) {
    // With base 2 and incoming 3, Multiply gives 6 and Add gives 5. Operation 9 is not a known one
    // and must leave the field at 7.
    struct Case {
        CES2ValueOperation op;
        float expected;
    } cases[] = {{CES2ValueOperation::Set, 3.0f},
                 {CES2ValueOperation::Multiply, 6.0f},
                 {CES2ValueOperation::Add, 5.0f},
                 {static_cast<CES2ValueOperation>(9), 7.0f}};
    for (const Case& c : cases) {
        system = GameObject::Create("G")->AddComponent<CauseAndEffectSystem>();
        CES2Effect* effect = Wired(3.0f, c.op);
        auto* comp = Comp<CountingEffect>(effect);
        comp->speed = 7.0f;
        comp->speedBase = 2.0f;
        effect->DispatchValues();
        // If the second dispatch started from the result of the first, Multiply would reach 18 and
        // Add 8.
        effect->DispatchValues();  // no accumulation
        EXPECT_FLOAT_EQ(comp->speed, c.expected) << int(c.op);
    }
}

TEST_F(ValueLinkTest, IntegersRoundHalvesToEven) {
    // The cases tell rounding modes apart: rounding halves away from zero would turn 2.5 into 3
    // and 4.5 into 5, while truncation would turn 3.5 into 3 and -1.5 into -1.
    struct Case {
        CES2ValueOperation op;
        int base;
        float incoming;
        int expected;
    } cases[] = {{CES2ValueOperation::Multiply, 5, 0.5f, 2},  // 2.5
                 {CES2ValueOperation::Add, 3, 0.5f, 4},       // 3.5
                 {CES2ValueOperation::Set, 0, 4.5f, 4},
                 {CES2ValueOperation::Set, 0, -1.5f, -2}};
    CES2Effect effect;
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that writes nothing fails.
        int target = 99;
        effect.ApplyValue(target, c.op, c.base, c.incoming);
        EXPECT_EQ(target, c.expected) << c.base << " " << c.incoming;
    }
}

TEST_F(ValueLinkTest, ApproachMovesByFrameTimeOverApproachTime) {
    Step(1, 1.0f / 30.0f);
    CES2Effect effect;
    effect.ApproachTime = 0.5f;
    float target = 0.0f;
    // One frame of 1/30 s over 0.5 s is 1/15 of the distance, and 15 / 15 = 1. Approach starts
    // from the current target, so the base of 100 must have no influence.
    effect.ApplyValue(target, CES2ValueOperation::Approach, 100.0f, 15.0f);
    EXPECT_NEAR(target, 1.0f, 1e-4f);  // a fifteenth of the way
    float mapped = 0.0f;
    effect.ApplyValueMapped(mapped, CES2ValueOperation::Approach, 15.0f);
    EXPECT_NEAR(mapped, 1.0f, 1e-4f);
    effect.ApproachTime = 0.0f;  // jumps, also on a frame without time
    effect.ApplyValue(target, CES2ValueOperation::Approach, 0.0f, 15.0f);
    EXPECT_FLOAT_EQ(target, 15.0f);
}

TEST_F(ValueLinkTest, MappedIgnoresMultiplyAndAdd) {
    CES2Effect effect;
    float target = 4.0f;
    // The mapped form takes no base to add to or multiply, so both operations leave the target
    // alone.
    effect.ApplyValueMapped(target, CES2ValueOperation::Add, 3.0f);
    effect.ApplyValueMapped(target, CES2ValueOperation::Multiply, 3.0f);
    EXPECT_FLOAT_EQ(target, 4.0f);
    effect.ApplyValueMapped(target, CES2ValueOperation::Set, 3.0f);
    EXPECT_FLOAT_EQ(target, 3.0f);
}

TEST_F(ValueLinkTest, LinksOfOneNameAreAllDispatchedAndUnknownOnesSkipped) {
    Value(20, 1.0f);
    Value(21, 2.0f);
    CES2Effect* effect = Effect(10);
    effect->AddValueLink(CES2ValueLink("speed", 20, CES2ValueOperation::Set));
    effect->AddValueLink(CES2ValueLink("nothing", 20, CES2ValueOperation::Set));
    effect->AddValueLink(CES2ValueLink("speed", 99, CES2ValueOperation::Set));  // no such value node
    effect->AddValueLink(CES2ValueLink("speed", 21, CES2ValueOperation::Set));
    effect->Begin();
    effect->DispatchValues();
    // Both values arrive, in the order of the links. A lookup that stopped at the first link of a
    // name would deliver only 1.
    EXPECT_EQ(Comp<CountingEffect>(effect)->received, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(ValueLinkTest, RemovingAValueNodeDropsEveryLinkToIt) {
    CES2Effect effect;
    effect.AddLinkedId(20);
    effect.AddValueLink(CES2ValueLink("a", 20, CES2ValueOperation::Set));
    // Two neighbouring links to the same node: a removal loop that skips the element after an
    // erased one would leave this link behind.
    effect.AddValueLink(CES2ValueLink("b", 20, CES2ValueOperation::Set));
    effect.AddValueLink(CES2ValueLink("c", 21, CES2ValueOperation::Set));
    effect.RemoveLinkedId(20);
    ASSERT_EQ(effect.ValueLinkCount(), 1);
    EXPECT_EQ(effect.ValueLinks[0].ValueNodeId, 21);
    EXPECT_EQ(effect.LinkedIdCount(), 0);
}

TEST_F(EffectNodeTest, CallbacksAreRegisteredAgainAtEveryBegin) {
    CES2Effect* effect = Effect(10);
    effect->Begin();
    effect->Begin();
    EXPECT_EQ(effect->CallbackCount(), 2);
}

TEST_F(EffectNodeTest, TypeTableAndFactory) {
    EXPECT_EQ(CES2Effect::GetTypeName(0), "PlaySound");
    EXPECT_THROW(CES2Effect::GetTypeName(131), IndexOutOfRangeException);
    // Old entries are dropped so that the message found below must come from this test.
    Debug::ClearEntries();
    auto effect = std::make_unique<CES2Effect>();
    effect->SetSystem(system);
    // A type without a component is not an exception here: Component stays unset and a log entry
    // names the type.
    effect->EffectType = 30;
    effect->CreateComponent();
    EXPECT_FALSE(effect->Component.IsSet());
    EXPECT_TRUE(Debug::Contains("Effect type 30"));
    effect->EffectType = kTestType;
    effect->CreateComponent();
    ASSERT_TRUE(effect->Component);
    EXPECT_EQ(effect->Component->Node, effect.get());
    // The component sits on an object of its own, kept inactive below the system's holder.
    Ref<GameObject> holder = effect->Component->transform()->parent()->gameObject();
    EXPECT_EQ(holder->name(), CauseAndEffectSystem::kHolderName);
    EXPECT_FALSE(effect->Component->gameObject()->activeSelf());
    // A new type id replaces the component on the same object.
    Ref<GameObject> object = effect->Component->gameObject();
    // Calling this again must reuse the object and leave exactly one behaviour on it, with no Step
    // in between to finish a removal.
    effect->CreateComponent();
    EXPECT_TRUE(effect->Component->gameObject() == object);
    EXPECT_EQ(object->GetComponents<CES2Behaviour>().size(), 1u);
}

}  // namespace
}  // namespace cestest
