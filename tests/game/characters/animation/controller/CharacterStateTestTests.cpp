// Which animator state a character controller says it is in, and the character rules.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "CharacterTestSupport.h"
#include "game/ai/companion/CharacterRuleScheduler.h"

using namespace chartest;

namespace {

// The test controller with a state for every class-wide hash on the base layer, and a second
// layer for the rule actions.
std::string EveryStateController() {
    // Starting from the parsed test controller keeps its parameter list, so the bools, floats and
    // ints the controller writes stay declared; only the layers are replaced below.
    nlohmann::json c = nlohmann::json::parse(kTestController);
    nlohmann::json states = nlohmann::json::array();
    // The states loop and have no transitions, so a state that was played stays current until the
    // test plays or cross-fades to another one.
    for (const char* name : CharacterAnimBase::StateNames()) states.push_back({{"name", name}, {"loop", true}});
    // The second layer starts at weight 1 on purpose: a character with rules is then seen to pull
    // it down to 0, while one without leaves it at 1.
    c["layers"] = nlohmann::json::array(
        {{{"name", "Base Layer"}, {"defaultState", "Locomotion"}, {"states", states}},
         {{"name", "Rules"}, {"weight", 1.0}, {"states", nlohmann::json::array({{{"name", "RuleIdle"}, {"loop", true}}})}}});
    return c.dump();
}

using StateTest = std::function<bool(CharacterAnimBase&)>;

// One row of the truth table. The numbers in hashes are state indices, as StateHash() takes them,
// not the hash values themselves.
struct NamedTest {
    const char* name;
    StateTest test;
    // The hashes for which it answers true outside a transition.
    std::set<int> hashes;
};

// The table is built once and shared by the tests below. An empty set, as for TransitionH0H1,
// means the test is false in every state as long as no transition runs. Overlapping sets are
// intended: #13 answers H2H3H12H13, BlocksFall, H12OrH13 and Airborne alike.
const std::vector<NamedTest>& StateTests() {
    using C = CharacterAnimBase;
    static const std::vector<NamedTest> tests = {
        {"H0", [](C& c) { return c.IsInStateH0(); }, {0}},
        {"H1", [](C& c) { return c.IsInStateH1(); }, {1}},
        {"TransitionH0H1", [](C& c) { return c.IsInTransitionH0H1(); }, {}},
        {"Locomotion", [](C& c) { return c.IsInLocomotionState(); }, {0, 1}},
        {"H2H3H12H13", [](C& c) { return c.IsInStateH2H3H12H13(); }, {2, 3, 12, 13}},
        {"BlocksFall", [](C& c) { return c.BlocksFall(); }, {2, 3, 12, 13}},
        {"H4OrNext", [](C& c) { return c.IsInStateH4OrNext(); }, {4}},
        {"H5", [](C& c) { return c.IsInStateH5(); }, {5}},
        {"H6", [](C& c) { return c.IsInStateH6(); }, {6}},
        {"H7OrH8", [](C& c) { return c.IsInStateH7OrH8(); }, {7, 8}},
        {"H8", [](C& c) { return c.IsInStateH8(); }, {8}},
        {"H9OrNext", [](C& c) { return c.IsInStateH9OrNext(); }, {9}},
        {"H10", [](C& c) { return c.IsInStateH10(); }, {10}},
        {"H11", [](C& c) { return c.IsInStateH11(); }, {11}},
        {"H12OrH13", [](C& c) { return c.IsInStateH12OrH13(); }, {12, 13}},
        {"H14", [](C& c) { return c.IsInStateH14(); }, {14}},
        {"ExtraAir", [](C& c) { return c.IsInExtraAirState(); }, {14}},
        {"Airborne", [](C& c) { return c.IsInAirborneState(); }, {2, 3, 4, 12, 13, 14}},
        {"H15", [](C& c) { return c.IsInStateH15(); }, {15}},
        {"H16", [](C& c) { return c.IsInStateH16(); }, {16}},
        {"H17", [](C& c) { return c.IsInStateH17(); }, {17}},
        {"H18", [](C& c) { return c.IsInStateH18(); }, {18}},
        {"H19", [](C& c) { return c.IsInStateH19(); }, {19}},
        {"Blocking", [](C& c) { return c.IsInBlockingState(); }, {15, 16, 17, 18, 19}},
        {"H22", [](C& c) { return c.IsInStateH22(); }, {22}},
        {"H23", [](C& c) { return c.IsInStateH23(); }, {23}},
        {"ReplacementBody", [](C& c) { return c.CanSpawnReplacementBody(); }, {23}},
    };
    return tests;
}

// Looks a test up by its name in the table. An unknown name records a failure before returning
// false; otherwise a misspelt name in a case that expects false would pass unnoticed.
bool Answer(CharacterAnimBase& c, const std::string& name) {
    for (const NamedTest& t : StateTests())
        if (name == t.name) return t.test(c);
    ADD_FAILURE() << "no test " << name;
    return false;
}

class CharacterStateTest : public ControllerTest {
protected:
    // Builds the character with its feet 0.03 above the floor (a tenth of the radius) and runs no
    // frame, unlike Standing(). Tests that keep several characters alive pass different x values
    // so that they do not stand inside each other.
    Character Make(float x = 0.0f, const std::function<void(TestCharacter&)>& configure = nullptr) {
        return MakeCharacter(Vector3(x, kRadius * 0.1f, 0), true, [&](TestCharacter& t) {
            // This swaps out the animator controller MakeBody() gave, while the object is still
            // switched off, so the first frame already sees the new states and the rule layer. The
            // caller's own setup comes after it.
            t.gameObject()->GetComponent<Animator>()->set_runtimeAnimatorController(
                AnimatorController::FromJson(EveryStateController(), "every.controller"));
            if (configure) configure(t);
        });
    }
    // Plays state #index; the controller's records follow in the next frame.
    void Play(const Character& c, int index) {
        c.animator->Play(CharacterAnimBase::StateHash(index), 0, 0.0f);
        Step(2);
    }
    // A long transition from the current state to #index, under way when this returns.
    void CrossFade(const Character& c, int index, float seconds = 10.0f) {
        // The default of 10 s is far longer than the two frames stepped here (about 0.03 s at 60
        // frames a second), so the source state is still current when the caller asks its
        // questions.
        c.animator->CrossFadeInFixedTime(CharacterAnimBase::StateHash(index), seconds, 0);
        Step(2);
    }
};

}  // namespace

TEST_F(CharacterStateTest, OutsideATransitionEachTestAnswersForItsOwnStates) {
    Character c = Make();
    // Checks each state against each row, so a test that answers for one state too many fails just
    // as one that misses its own state does.
    for (int h = 0; h < CharacterAnimBase::kStateHashCount; ++h) {
        Play(c, h);
        // A guard: if the controller's record had not caught up with the animator, the answers
        // below would belong to the previous state.
        ASSERT_EQ(c.controller->GetCurrentStateHash(), CharacterAnimBase::StateHash(h));
        // A set's count() is 0 or 1, so the expected answer is true exactly when the row lists the
        // state. In #12, for example, H12OrH13 must be true and H14 false.
        for (const NamedTest& t : StateTests())
            EXPECT_EQ(t.test(*c.controller), t.hashes.count(h) == 1) << t.name << " in #" << h;
    }
}

TEST_F(CharacterStateTest, ThePlayableCharactersStandReadyOnlyInGroundLocomotionAndNotUnderAnAttentionHold) {
    Character c = Make();
    struct Case {
        int hash;
        bool hold, ready;
    };
    // States 0 and 1 appear twice, with and without the hold, so the last two cases can only turn
    // false because of the hold.
    for (const Case& k : {Case{0, false, true}, Case{1, false, true}, Case{4, false, false}, Case{17, false, false},
                          Case{0, true, false}, Case{1, true, false}}) {
        Play(c, k.hash);
        c.controller->set_AttentionHold(k.hold);
        EXPECT_EQ(c.controller->IsReadyInLocomotion(), k.ready) << "#" << k.hash << " hold " << k.hold;
    }
    // Any other character is ready unless busy.
    c.controller->set_AttentionHold(false);
    // State 4 made IsReadyInLocomotion() false above. IsStandingReady() is true in the same state,
    // which shows that it does not ask for ground locomotion; the busy flag alone turns it off
    // below.
    Play(c, 4);
    EXPECT_TRUE(c.controller->IsStandingReady());
    c.controller->IsBusy = true;
    EXPECT_FALSE(c.controller->IsStandingReady());
}

TEST_F(CharacterStateTest, DuringATransitionOnlyTheTransitionAwareTestsLookAtTheNextState) {
    struct Case {
        int from, to;
        std::vector<std::pair<const char*, bool>> answers;
    };
    // Each row is the current state, the next state and the answers expected between them. In 0 ->
    // 4, H4OrNext and Airborne are already true because they see #4 coming, while in 0 -> 5, H5
    // stays false until #5 is current. The pair 0 and 1 counts as TransitionH0H1 in both
    // directions.
    const std::vector<Case> cases = {
        {0, 1, {{"TransitionH0H1", true}, {"Locomotion", true}, {"H1", false}, {"H0", true}}},
        {1, 0, {{"TransitionH0H1", true}, {"H0", false}}},
        {0, 4, {{"H4OrNext", true}, {"Airborne", true}, {"TransitionH0H1", false}}},
        {2, 9, {{"H9OrNext", true}, {"H2H3H12H13", true}}},
        {0, 5, {{"H5", false}}},
        {0, 2, {{"BlocksFall", false}, {"H2H3H12H13", false}}},
        {0, 15, {{"Blocking", false}}},
        {4, 0, {{"H4OrNext", true}, {"H0", false}}},
    };
    for (const Case& k : cases) {
        Character c = Make();
        Play(c, k.from);
        CrossFade(c, k.to);
        // Both guards are needed: without a running transition, or with another next state, the
        // expected answers would mean nothing.
        ASSERT_TRUE(c.controller->IsInTransition(0));
        ASSERT_EQ(c.controller->get_NextStateInfo().nameHash, CharacterAnimBase::StateHash(k.to));
        for (const auto& [name, expected] : k.answers)
            EXPECT_EQ(Answer(*c.controller, name), expected) << name << " #" << k.from << " -> #" << k.to;
        // The cases build their characters at the same spot, so this one has to be gone at once,
        // before the next is made.
        Object::DestroyImmediate(c.go);
    }
}

TEST_F(CharacterStateTest, TheNinthStateIsAlsoSeenInALeftOverNextRecordUntilItIsGone) {
    Character c = Make();
    Play(c, 0);
    ASSERT_FALSE(c.controller->IsInTransition(0));
    // A next record left from an earlier transition counts for #9 only.
    c.controller->SetNextRecord(CharacterAnimBase::StateHash(9));
    EXPECT_TRUE(c.controller->IsInStateH9OrNext());
    c.controller->SetNextRecord(CharacterAnimBase::StateHash(4));
    EXPECT_FALSE(c.controller->IsInStateH4OrNext());
    // With #0 current and #1 in the next record this looks like 0 -> 1, yet the answer is false
    // because no transition is running.
    c.controller->SetNextRecord(CharacterAnimBase::StateHash(1));
    EXPECT_FALSE(c.controller->IsInTransitionH0H1());

    // #9 current, then left for #0: false once #9 is neither current nor next.
    Play(c, 9);
    EXPECT_TRUE(c.controller->IsInStateH9OrNext());
    // A fade of 0.05 s takes three frames. CrossFade() runs two and the ten after it leave ample
    // room, so both the transition and its next record are finished with when the checks run.
    CrossFade(c, 0, 0.05f);
    Step(10);
    ASSERT_FALSE(c.controller->IsInTransition(0));
    EXPECT_TRUE(c.controller->IsInStateH0());
    EXPECT_FALSE(c.controller->IsInStateH9OrNext());
}

// ---- character rules ---------------------------------------------------------------------

namespace {

class CharacterRuleTest : public CharacterStateTest {
protected:
    // A character whose scheduler holds these rules (a short interval, no spread).
    Character WithRules(std::vector<CharacterRule> rules, float x = 0.0f) {
        // The scheduler is added during configure, while the object is still off, so it is already
        // there when the controller starts and looks for rules.
        return Make(x, [rules](TestCharacter& t) {
            Ref<CharacterRuleScheduler> s = t.gameObject()->AddComponent<CharacterRuleScheduler>();
            s->rules = rules;
            // With no spread, the due time is 0.1 s after scheduling, about six frames. The frame
            // counts in the tests below depend on this.
            s->interval = 0.1f;
            s->spread = 0.0f;
        });
    }
    static Ref<CharacterRuleScheduler> Scheduler(const Character& c) { return c.go->GetComponent<CharacterRuleScheduler>(); }
};

}  // namespace

TEST_F(CharacterRuleTest, ACharacterWithRulesStartsWithItsRuleLayerOutAndTwoMoreCurveEvents) {
    Character ruled = WithRules({CharacterRule{}});
    Character plain = Make(3.0f);
    // A scheduler with an empty list must behave like no scheduler at all: the layer keeps weight
    // 1 and there is one curve event instead of three.
    Character empty = WithRules({}, 6.0f);
    Step();
    EXPECT_EQ(ruled.animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(ruled.controller->get_CurveEventCount(), 3u);
    for (const Character* c : {&plain, &empty}) {
        EXPECT_EQ(c->animator->GetLayerWeight(1), 1.0f);
        EXPECT_EQ(c->controller->get_CurveEventCount(), 1u);
    }
}

TEST_F(CharacterRuleTest, SwitchingTheRuleLayerOffEndsTheActionAndAnnouncesItOnlyWhenOneWasPlaying) {
    struct Case {
        int playing;
        bool notify;
        bool announced;
    };
    float x = -6.0f;
    // The event needs both an action playing and the notify flag; each of the last two cases lacks
    // one of them. x is raised before use, so the characters stand at -3, 0 and 3.
    for (const Case& k : {Case{2, true, true}, Case{0, true, false}, Case{2, false, false}}) {
        Character c = WithRules({CharacterRule{}}, x += 3.0f);
        Step();
        int heard = 0;
        c.controller->ActionLayerInterrupted += [&](CharacterAnimBase* sender, GameEventArgs*) {
            EXPECT_EQ(sender, c.controller.get());
            ++heard;
        };
        // The action is set by hand, without a rule or the timer, so the case decides alone
        // whether one is playing.
        c.controller->SetInteger(CharacterAnimBase::kRuleActionParameter, k.playing);
        EXPECT_EQ(c.controller->IsPlayingRuleAction(), k.playing > 0);
        c.controller->SetRuleLayerActive(false, k.notify);
        EXPECT_EQ(heard, k.announced ? 1 : 0) << k.playing << k.notify;
        // The parameter goes back to 0 in the silent case too: leaving out the announcement must
        // not leave the action running.
        EXPECT_EQ(c.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 0);
        EXPECT_FALSE(c.controller->layerBlendUp);
    }
}

TEST_F(CharacterRuleTest, TheRuleLayerBlendsInOverItsDuration) {
    Character c = WithRules({CharacterRule{}});
    Step();
    c.controller->SetRuleLayerActive(true, false);
    Step(15);  // a quarter second
    // Half the weight after 15 frames fits a blend of half a second from 0 to 1. One frame is then
    // worth about 0.033, so the tolerance allows for being one frame off.
    EXPECT_NEAR(c.animator->GetLayerWeight(1), 0.5f, 0.05f);
    Step(30);
    // After 45 frames, or 0.75 s, the blend is past its end and the weight must rest at exactly 1,
    // not overshoot.
    EXPECT_EQ(c.animator->GetLayerWeight(1), 1.0f);
}

TEST_F(CharacterRuleTest, ADueRulePlaysItsPickAndStopsTheTimer) {
    Character c = WithRules({CharacterRule{3, 5}});
    Step();
    EXPECT_FALSE(c.controller->UpdateRules());  // nothing scheduled
    c.controller->ScheduleNextRule();
    // Three frames are 0.05 s, short of the 0.1 s interval. The five further down bring the total
    // to eight, about 0.13 s.
    Step(3);
    EXPECT_FALSE(c.controller->UpdateRules());
    EXPECT_EQ(c.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 0);
    Step(5);  // past 0.1 s
    EXPECT_TRUE(c.controller->UpdateRules());
    EXPECT_EQ(c.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 3);
    // With the timer stopped the rule does not come due again by itself; something has to schedule
    // the next one.
    EXPECT_FALSE(Scheduler(c)->IsTimerRunning());
}

TEST_F(CharacterRuleTest, APickOfNoneSchedulesTheNextTimeAndADueTimeStillStopsTheTimer) {
    Character c = WithRules({CharacterRule{0, 5}});
    Step();
    // Asked directly, a pick of 0 plays nothing but starts the timer, so a character with nothing
    // to do now gets another chance later.
    EXPECT_EQ(c.controller->PickRule(), 0);
    EXPECT_TRUE(Scheduler(c)->IsTimerRunning());
    Step(8);
    // True here reports that the time was due, not that an action started: the parameter is still
    // 0 on the next line.
    EXPECT_TRUE(c.controller->UpdateRules());
    EXPECT_EQ(c.controller->GetInteger(CharacterAnimBase::kRuleActionParameter), 0);
    EXPECT_FALSE(Scheduler(c)->IsTimerRunning());

    // A character without a scheduler must get through the same calls, with no pick, nothing due
    // and no rules.
    Character none = Make(3.0f);
    Step();
    EXPECT_EQ(none.controller->PickRule(), 0);
    EXPECT_FALSE(none.controller->UpdateRules());
    EXPECT_FALSE(none.controller->HasRules());
}
