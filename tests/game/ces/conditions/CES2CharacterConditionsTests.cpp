// The character, animation and AI conditions: the animator state through a blend, the looped
// state time, the legacy animation's time and playing clip, the AI's route against the fox, and
// the locomotion mode's one report under a delay.
#include "game/ces/conditions/CES2CharacterConditions.h"

#include <gtest/gtest.h>

#include "CharacterConditionSupport.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"

namespace condtest {
namespace {

// Idle (1 s, looping) blends into Walk (1 s, looping) over 0.25 s while the bool Go is set.
std::string BlendController() {
    // The controller is put together as text. kTestParameters comes straight after the brace and
    // has to end in a comma, since the layers are appended directly behind it.
    std::string json = "{" + chartest::kTestParameters;
    // The searched text is 15 characters long, so the insertion lands just behind the opening
    // bracket. The new entry ends in a comma because the list's own entries follow it. The search
    // depends on the exact spelling in kTestParameters, down to the space after the colon.
    json.insert(json.find("\"parameters\": [") + 15, R"({"name": "Go", "type": "Bool"}, )");
    return json + R"("layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": true, "transitions": [
          {"to": "Walk", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0.25, "hasFixedDuration": true}]},
        {"name": "Walk", "length": 1, "loop": true}]}]})";
}

class CharacterConditionTest : public ConditionGraphTest {
protected:
    // A character on the blend controller, as the condition's target, the graph begun again so
    // that Init takes it.
    chartest::Character AnimatedTarget(int type, const std::string& fields, const std::string& node = "") {
        // The JSON has to be in place before MakeCharacter, or the character would lack the Idle
        // and Walk states the tests name.
        controllerJson = BlendController();
        chartest::Character c = MakeCharacter(Vector3(0, kRadius * 0.1f, 0));
        Step();
        // LoadCondition already begins the graph, while the component's target is still unset. The
        // caller therefore assigns the returned character's controller and calls Rebegin before
        // its first Met.
        LoadCondition(type, fields, node);
        return c;
    }
};

// ---- animator state ----

TEST_F(CharacterConditionTest, AnAnimatorStateConditionWithTheNextStateIsTrueFromTheBlendOn) {
    const chartest::Character c = AnimatedTarget(36, R"("stateName": "Walk")");
    Comp<CES2AnimatorStateCondition>()->target = c.controller;
    Rebegin();
    EXPECT_FALSE(Met()) << "idle";
    c.animator->SetBool("Go", true);
    // Three steps have to stay inside the 0.25 s blend, and the twenty further down have to
    // outlast it. The asserts on IsInTransition check both, so a changed step length fails there
    // and not at the condition.
    Step(3);
    ASSERT_TRUE(c.animator->IsInTransition(0));
    EXPECT_TRUE(Met()) << "blending into it";
    // During the blend Idle is still the current state and Walk the next one, so the answer now
    // hangs on this flag alone. The node's fields leave it out, which means the true above came
    // from its default.
    Comp<CES2AnimatorStateCondition>()->includeNext = false;
    EXPECT_FALSE(Met()) << "blending, the next state not asked";
    Step(20);
    ASSERT_FALSE(c.animator->IsInTransition(0));
    EXPECT_TRUE(Met()) << "current";
    Comp<CES2AnimatorStateCondition>()->includeNext = true;
    EXPECT_TRUE(Met()) << "current";
}

// Go is not set here, so the animator stays in Idle and has no next state. An empty name must
// match neither of them.
TEST_F(CharacterConditionTest, AnEmptyStateNameIsNoStateOutsideATransition) {
    const chartest::Character c = AnimatedTarget(36, R"("stateName": "")");
    Comp<CES2AnimatorStateCondition>()->target = c.controller;
    Rebegin();
    EXPECT_FALSE(Met());
}

// ---- state time ----

TEST_F(CharacterConditionTest, AnAnimationTimeAboveAHalfIsTrueInTheSecondHalfOfEveryLoop) {
    // Operator 1 is "greater". The time goes into the component's fields, the operator into the
    // node's, which is why the second string starts with a comma.
    const chartest::Character c = AnimatedTarget(41, R"("time": 0.5)", R"(, "compareOp": 1)");
    Comp<CES2AnimationTimeCondition>()->target = c.controller;
    Rebegin();
    // Sampled a quarter into each half of the first three loops.
    bool seen[6] = {};
    // The state has already run for a moment when this clock starts. Sampling in the middle of a
    // half leaves a quarter of a second on either side to absorb that.
    const float start = Time::time();
    // Half 0 is sampled at 0.25 s and is false, half 1 at 0.75 s and is true. Half 2 comes at 1.25
    // s, which is 0.25 within the second loop and so false again; without the looping it would be
    // true.
    for (int half = 0; half < 6; ++half) {
        while (Time::time() - start < 0.25f + 0.5f * half) Step();
        seen[half] = Met();
    }
    for (int half = 0; half < 6; ++half) EXPECT_EQ(seen[half], half % 2 == 1) << "half " << half;
}

// ---- legacy animations ----

class LegacyAnimationTest : public CharacterConditionTest {
protected:
    void SetUp() override {
        CharacterConditionTest::SetUp();
        const Ref<GameObject> go = GameObject::Create("Gate");
        animation = go->AddComponent<Animation>();
        // Nothing plays until a test calls Play, which the checks on an idle animation rely on.
        animation->set_playAutomatically(false);
        // Slide loops, so its time runs on past its 0.5 s length. Fade is there to be asked about
        // while Slide plays; no test here starts it.
        slide = AnimationClip::FromJson(R"({"name": "Slide", "length": 0.5, "wrapMode": "Loop",
            "curves": [{"property": "localPosition.x", "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}]})", "slide.json");
        fade = AnimationClip::FromJson(R"({"name": "Fade", "length": 0.5,
            "curves": [{"property": "localPosition.y", "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}]})", "fade.json");
        animation->AddClip(slide, "Slide");
        animation->AddClip(fade, "Fade");
    }
    Ref<Animation> animation;
    Ref<AnimationClip> slide, fade;
};

TEST_F(LegacyAnimationTest, WithoutWrapTheTimeAboveOneIsTrueOnceTheFirstLoopHasPlayed) {
    // The time counts loops, not seconds: 1.0 is reached when the 0.5 s clip has played through
    // once.
    LoadCondition(41, R"("useLegacy": true, "time": 1.0, "wrap": false)", R"(, "compareOp": 1)");
    Comp<CES2AnimationTimeCondition>()->legacyAnimation = animation;
    Rebegin();
    // Set by hand to tell silence from a false report: an evaluation that reports nothing leaves
    // the true standing, while a reported false would clear it.
    condition->Completed = true;
    EXPECT_TRUE(Met()) << "not playing: nothing reported";
    animation->Play("Slide");
    EXPECT_FALSE(Met()) << "the first loop";
    Step(40);
    EXPECT_TRUE(Met()) << "past the first loop";
    // Wrapping keeps the fraction within the current loop, so 1.3 loops count as 0.3, which is not
    // above 1.0.
    Comp<CES2AnimationTimeCondition>()->wrap = true;
    EXPECT_FALSE(Met()) << "wrapped, never above one";
}

TEST_F(LegacyAnimationTest, APlayingClipCountsOnlyWhileItsStateIsEnabled) {
    LoadCondition(42);
    Comp<CES2AnimationPlayingCondition>()->target = animation;
    EXPECT_FALSE(Met()) << "no clip";
    Comp<CES2AnimationPlayingCondition>()->clip = fade;
    // The animation as a whole is playing now, so a condition that asked just for that would
    // wrongly be true for the fade.
    animation->Play("Slide");
    EXPECT_FALSE(Met()) << "plays, but the fade's state is not enabled";
    Comp<CES2AnimationPlayingCondition>()->clip = slide;
    EXPECT_TRUE(Met());
    animation->Stop();
    EXPECT_FALSE(Met()) << "stopped";
}

// ---- AI route ----

TEST_F(CharacterConditionTest, TheRouteConditionOnTheFoxTestsTheFoxWhateverItsObject) {
    // The Walker starts at the origin and heads for x = 8. The fox at 3 stands on that way, the
    // girl at -6 behind its start, and Far hangs six units above it.
    AddGirl(-6.0f);
    AddFox(3.0f);
    LoadCondition(40, R"("objectCharacterIndex": 2)", "", R"(, {"id": 10, "name": "Walker", "components": [{"type": "BaseAI"}]},
        {"id": 11, "name": "Far", "transform": {"position": [0, 6, 0]}})");
    const Ref<BaseAI> ai = GameObject::Find("Walker")->GetComponent<BaseAI>();
    ai->MoveTo(true, Vector3(8, 0.5f, 0));
    Comp<CES2AIQueryCondition>()->target = ai;
    Comp<CES2AIQueryCondition>()->object = GameObject::Find("Far")->transform();
    Rebegin();
    EXPECT_TRUE(Met()) << "the route passes the fox";
    // With index 0 the condition goes by its object, so the same route now gives the opposite
    // answer.
    Comp<CES2AIQueryCondition>()->objectCharacterIndex = 0;
    Rebegin();
    EXPECT_FALSE(Met()) << "the far object";
    ai->StopMoving();
    // Back to the fox, so that the missing route is the one difference from the first check.
    Comp<CES2AIQueryCondition>()->objectCharacterIndex = 2;
    Rebegin();
    EXPECT_FALSE(Met()) << "no route";
}

// ---- the companion's reference position ----

TEST_F(CharacterConditionTest, TheCompanionConditionAsksOnWhichSideItLeftItsReference) {
    LoadCondition(53, "", "", R"(, {"id": 10, "name": "Companion", "components": [{"type": "CompanionAI"}]})");
    const Ref<CompanionAI> ai = GameObject::Find("Companion")->GetComponent<CompanionAI>();
    // Half a unit off its reference counts as having left it.
    ai->referenceToleranceGround = 0.5f;
    // Stored once, while the companion still stands at its origin; every row below is measured
    // from there.
    ai->StoreReferencePosition();
    Comp<CES2CompanionAICondition>()->target = ai;
    Rebegin();
    // The sign of x is the side. 0.3 lies within the tolerance of 0.5 and counts as not having
    // left, while 1.0 and -1.0 are met just when expected names their side.
    const struct {
        float x;
        bool expected;
        bool met;
    } rows[] = {{0.3f, true, false}, {1.0f, true, true}, {1.0f, false, false}, {-1.0f, false, true}, {-1.0f, true, false}};
    for (const auto& row : rows) {
        ai->transform()->set_position(Vector3(row.x, 0, 0));
        Comp<CES2CompanionAICondition>()->expected = row.expected;
        EXPECT_EQ(Met(), row.met) << "at " << row.x << (row.expected ? ", past it expected" : ", short of it expected");
    }
}

// ---- locomotion mode ----

// The one report of an evaluation: a condition that stays true completes after its delay.
TEST_F(CharacterConditionTest, ALocomotionModeConditionCompletesItsDelayAndIsFalseWithoutItsCharacter) {
    LoadCondition(1, R"("expectedMode": 0)", R"(, "CharacterId": 1, "FireDelay": 0.2)");
    // Twenty steps outlast the 0.2 s delay, so the false comes from the absent girl and not from
    // the wait.
    Step(20);
    EXPECT_FALSE(condition->Completed) << "no girl";
    AddGirl();
    Rebegin();
    // Six steps fall short of 0.2 s, eighteen in all exceed it. Completed is read directly because
    // Met would run an evaluation of its own.
    Step(6);
    EXPECT_FALSE(condition->Completed) << "still waiting";
    Step(12);
    EXPECT_TRUE(condition->Completed) << "the delay ran out";
    // The delay holds back a true report; the false one shows at the next evaluation.
    Comp<CES2CharacterAnimFlagCondition>()->expectedMode = 1;
    EXPECT_FALSE(Met());
}

}  // namespace
}  // namespace condtest
