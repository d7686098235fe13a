// The character rules: their weights, the weighted pick among those that hold, the other
// character's distance, and the wind limit that rejects a rule and cancels its running action.
#include <gtest/gtest.h>

#include "CompanionAIFixture.h"
#include "game/ai/companion/CharacterRuleScheduler.h"
#include "game/level/wind/WindManager.h"

namespace {

using namespace companiontest;

// The leader (the player's character) carries the scheduler; the companion is the other one.
class CharacterRuleSchedulerTest : public CompanionAITest {
protected:
    void SetUp() override {
        CompanionAITest::SetUp();
        scheduler = leader.go->AddComponent<CharacterRuleScheduler>();
        scheduler->SetOtherCharacter(companion.go);
        Place(companion, 1.0f);
        Place(leader, 0.0f);
    }
    void TearDown() override {
        WindManager::SetWind(0.0f);
        CompanionAITest::TearDown();
    }
    static CharacterRule Alone(int action, int weight) {
        CharacterRule r;
        r.actionId = action;
        r.weight = weight;
        return r;
    }
    static CharacterRule WithOther(int action, int weight, int variantMode) {
        CharacterRule r = Alone(action, weight);
        r.involvesOther = true;
        r.variantMode = variantMode;
        return r;
    }
    // The draw that gives d over a total weight.
    static float DrawFor(int d, int total) { return (float(d) + 0.5f) / float(total); }

    Ref<CharacterRuleScheduler> scheduler;
};

TEST_F(CharacterRuleSchedulerTest, RulesWithTheOtherCharacterWeighMoreByVariantMode) {
    struct Case {
        bool involvesOther;
        int variantMode;
        int weight;
    };
    for (const Case& k : {Case{false, 1, 5}, Case{true, 1, 13}, Case{true, 0, 10}, Case{true, 2, 5}}) {
        CharacterRule r = Alone(1, 5);
        r.involvesOther = k.involvesOther;
        r.variantMode = k.variantMode;
        EXPECT_EQ(r.GetWeight(5, 8), k.weight) << k.involvesOther << k.variantMode;
    }
}

TEST_F(CharacterRuleSchedulerTest, TheDrawWalksTheCandidatesByTheirWeightsAndADrawOfOnePicksNone) {
    // 5 and 5 + 8: neither character is the girl variant, so the second rule asks for mode 0
    // and weighs its bonus 8.
    scheduler->bonusWeightNoVariant = 8;
    scheduler->rules = {Alone(3, 5), WithOther(7, 5, 0)};
    for (int d = 0; d < 18; ++d) {
        EXPECT_EQ(scheduler->PickRuleWithDraw(DrawFor(d, 18)), d < 5 ? 3 : 7) << d;
        EXPECT_EQ(scheduler->get_CurrentRuleIndex(), d < 5 ? 0 : 1) << d;
        EXPECT_EQ(scheduler->get_TotalWeight(), 18);
    }
    EXPECT_EQ(scheduler->PickRuleWithDraw(1.0f), 0);
    EXPECT_EQ(scheduler->get_CurrentRuleIndex(), -1);

    // A rule asking for the variant does not hold here: only the first is left.
    scheduler->rules = {Alone(3, 5), WithOther(7, 5, 1)};
    EXPECT_EQ(scheduler->PickRuleWithDraw(DrawFor(17, 18)), 3);
    EXPECT_EQ(scheduler->get_TotalWeight(), 5);
}

TEST_F(CharacterRuleSchedulerTest, ByDefaultTheOtherCharacterMustStandWithinTwoInThePlane) {
    scheduler->rules = {WithOther(4, 5, 2)};
    struct Case {
        float x, y;
        bool holds;
    };
    for (const Case& k : {Case{1.9f, 0.0f, true}, Case{-1.9f, 0.0f, true}, Case{2.1f, 0.0f, false},
                          Case{1.5f, 1.5f, false}, Case{1.2f, 1.2f, true}}) {
        Place(companion, k.x, kFeetY + k.y);
        EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), k.holds ? 4 : 0) << k.x << "," << k.y;
    }
    // Without the other character a rule involving it never holds; one that does not still does.
    Place(companion, 1.0f);
    scheduler->SetOtherCharacter(Ref<GameObject>());
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 0);
    scheduler->rules.push_back(Alone(2, 5));
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 2);
}

TEST_F(CharacterRuleSchedulerTest, TheOtherCharacterOnAnotherBodyOrOutOfTheSceneRejectsTheRule) {
    scheduler->rules = {WithOther(4, 5, 2)};
    ASSERT_EQ(scheduler->PickRuleWithDraw(0.0f), 4);
    companion.go->SetActive(false);
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 0);
    companion.go->SetActive(true);
    // A rule action the other plays keeps it from joining another.
    companion.controller->SetInteger(CharacterAnimBase::kRuleActionParameter, 2);
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 0);
    companion.controller->SetInteger(CharacterAnimBase::kRuleActionParameter, 0);
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 4);
}

TEST_F(CharacterRuleSchedulerTest, ByDefaultBothMustStandOnTheSameBody) {
    ai->set_IsActive(false);  // the companion stays where it is put
    CharacterRule rule = WithOther(4, 5, 2);
    rule.distanceMode = 3;  // no distance test: only the bodies count
    scheduler->rules = {rule};
    EXPECT_TRUE(rule.requiresSameBody) << "the default";
    Step(5);
    ASSERT_EQ(scheduler->PickRuleWithDraw(0.0f), 4) << "both on the floor";

    // The companion up on a crate beside the leader: another body.
    const Ref<BoxCollider> crate = MakeBox("Crate", Vector3(1.0f, 0.15f, 0), Vector3(1.0f, 0.3f, 4));
    Place(companion, 1.0f, 0.3f + kFeetY);
    Step(10);
    ASSERT_TRUE(companion.controller->get_Motor()->GetAttachedBody() == crate->transform());
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 0) << "on another body";
    scheduler->rules[0].requiresSameBody = false;
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 4) << "a rule that does not ask for it holds";

    // Both on the crate: the same body again.
    scheduler->rules[0].requiresSameBody = true;
    Place(leader, 0.7f, 0.3f + kFeetY);
    Step(10);
    ASSERT_TRUE(leader.controller->get_Motor()->GetAttachedBody() == crate->transform());
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 4);
}

TEST_F(CharacterRuleSchedulerTest, AWindPastTheRulesLimitRejectsItAndCancelsItsRunningAction) {
    CharacterRule rule = Alone(3, 5);
    rule.maxWind = 0.5f;
    scheduler->rules = {rule};
    WindManager::SetWind(-0.6f);
    EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 0);
    WindManager::SetWind(0.4f);
    ASSERT_EQ(scheduler->PickRuleWithDraw(0.0f), 3);

    leader.controller->SetInteger(CharacterAnimBase::kRuleActionParameter, 3);
    int cancelled = 0;
    leader.controller->ActionLayerInterrupted += [&](CharacterAnimBase*, GameEventArgs*) { ++cancelled; };
    Step(3);
    EXPECT_EQ(leader.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 3);
    EXPECT_EQ(cancelled, 0);
    WindManager::SetWind(-0.6f);
    Step();
    EXPECT_EQ(leader.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 0);
    EXPECT_EQ(cancelled, 1);
    Step(3);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(CharacterRuleSchedulerTest, WithoutRulesNothingIsScheduledOrPicked) {
    scheduler->ScheduleNext();
    EXPECT_FALSE(scheduler->IsTimerRunning());
    EXPECT_EQ(scheduler->PickRule(), 0);
}

TEST_F(CharacterRuleSchedulerTest, WhenThePlayerOrItsAIDrivesTheOtherCharacterItsCompanionMustFollow) {
    scheduler->rules = {WithOther(4, 5, 2)};
    struct Case {
        const char* source;
        bool checked;  // the other companion's state counts
    };
    for (const Case& k : {Case{"the player's", true}, Case{"its AI's", true}, Case{"a creature's", false}}) {
        if (k.source == std::string("its AI's")) {
            companion.controller->SetInputProvider(ai->MakeInputSource());
        } else {
            companion.controller->SetInputProvider(nullptr);
            // Answering as the player's adapter (not AI-controlled, no direction events) or as
            // a source that raises them.
            companion.controller->Input().suppress = k.checked;
        }
        ai->ChangeState(CompanionAI::kFreeState);
        ASSERT_TRUE(ai->IsInState(CompanionAI::kFreeState));
        EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), 4) << k.source << " source, following";
        ai->ChangeState(CompanionAI::kWaitState);
        ASSERT_TRUE(ai->IsInState(CompanionAI::kWaitState));
        EXPECT_EQ(scheduler->PickRuleWithDraw(0.0f), k.checked ? 0 : 4) << k.source << " source, waiting";
    }
}

TEST_F(CharacterRuleSchedulerTest, WhileItsCompanionHasAPendingRequestTheCharacterIsGivenNoMove) {
    leaderAI->SetPendingRequest(true);
    leader.controller->set_InputX(1.0f);
    leader.controller->set_InputY(0.5f);
    scheduler->Update();
    EXPECT_EQ(leader.controller->get_InputX(), 0.0f);
    EXPECT_EQ(leader.controller->get_InputY(), 0.0f);
    EXPECT_FALSE(leaderAI->get_PendingRequest()) << "no rule action plays: the request goes";
}

}  // namespace
