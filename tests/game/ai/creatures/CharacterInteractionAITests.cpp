// The character interaction AI: without a creature it only watches, the nearer candidate is
// its target (the fox on a tie), a sleeping creature only gets the notice, an awake one engages
// and, on its turn flag, travels its path until the path's end switches it off.
#include <gtest/gtest.h>

#include "../NpcAIFixture.h"
#include "engine/animation/AnimatorController.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/fox/TargetCreatureAnimation.h"
#include "game/level/paths/PathConstraint.h"

namespace {

using namespace npctest;
using Ai = CharacterInteractionAI;

// The creature animation with its flags left to the test; it switches its AI on as the real one does.
class QuietTargetCreature : public TargetCreatureAnimation {
    ENGINE_COMPONENT(QuietTargetCreature, TargetCreatureAnimation)
public:
    void Start() override {}
    // Its own flag logic is left out, but the input source is still ensured on each update,
    // because that is how the AI gets switched on.
    void Update() override { EnsureInputSource(); }
    void LateUpdate() override {}
};

// The one looping state has no transitions, so setting these parameters moves nothing in the
// animator and they keep what the AI wrote until a test reads them.
const char* kCreatureJson = R"({"parameters": [
    {"name": "Notice", "type": "Bool"}, {"name": "Engage", "type": "Bool"}, {"name": "Ready", "type": "Bool"},
    {"name": "Release", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Still", "states": [{"name": "Still", "loop": true}]}]})";

class CharacterInteractionAITest : public NpcAITest {
protected:
    Ref<Ai> MakeAI(bool withCreature, bool awake = false) {
        return MakeNpc<Ai>(0.0f, 0.0f, [&](Ai& a) {
            const Ref<GameObject> go = a.gameObject();
            go->AddComponent<PathConstraint>();
            // The path constraint is added in both cases; leaving here means no animator and no
            // creature animation, so the AI finds no creature.
            if (!withCreature) return;
            go->AddComponent<Animator>()->set_runtimeAnimatorController(
                AnimatorController::FromJson(kCreatureJson, "creature.controller"));
            go->AddComponent<QuietTargetCreature>()->set_Flag0(awake);
        });
    }
    // This reads through the creature, so it may be used only with an AI that was made with one.
    static bool Bool(const Ref<Ai>& ai, const char* name) { return ai->get_Creature()->GetBool(name); }
};

TEST_F(CharacterInteractionAITest, WithoutACreatureItStaysWatchingAndDoesNotTurn) {
    const Ref<Ai> ai = MakeAI(false);
    // No creature animation is there to switch the AI on, so the test does it by hand.
    ai->set_IsActive(true);
    Place(girl, 0.5f);
    const Quaternion before = ai->transform()->rotation();
    Frames(8);
    // Without a creature both flags read as set, and the girl at 0.5 is closer than the 1.9 that
    // makes an awake creature engage. The AI must stay watching all the same.
    EXPECT_TRUE(ai->IsAwake());
    EXPECT_TRUE(ai->IsTurnFlagSet());
    EXPECT_EQ(ai->CurrentStateId(), Ai::Watch);
    EXPECT_EQ(ai->transform()->rotation(), before);
}

TEST_F(CharacterInteractionAITest, TheNearerCandidateIsTheTargetAndTheFoxOnATie) {
    const Ref<Ai> ai = MakeAI(true);
    Frames(1);
    ASSERT_EQ(ai->get_Candidates().size(), 2u);
    struct Case {
        float girlX, foxX;
        bool fox;
    };
    // The AI stands at 0, so the distances are the plain sizes of the numbers: 3 against 3 goes to
    // the fox, 2.9 against 3 to the girl, and 5 against 4 to the fox.
    for (const Case& k : {Case{-3.0f, 3.0f, true}, Case{-2.9f, 3.0f, false}, Case{5.0f, -4.0f, true}}) {
        Place(girl, k.girlX);
        Place(fox, k.foxX);
        EXPECT_TRUE(ai->GetTargetObject().SameHandle(k.fox ? fox.go : girl.go)) << k.girlX << "," << k.foxX;
    }
}

TEST_F(CharacterInteractionAITest, ASleepingCreatureOnlyGetsTheNoticeAnAwakeOneEngagesWithinItsRange) {
    const Ref<Ai> asleep = MakeAI(true, false);
    Place(girl, 0.1f);
    Frames(3);
    EXPECT_TRUE(Bool(asleep, Ai::kNoticeBool));
    EXPECT_FALSE(Bool(asleep, Ai::kEngageBool));
    EXPECT_EQ(asleep->CurrentStateId(), Ai::Watch);
    // The sleeper is removed before the awake one is made on the same spot, so the second half has
    // a single creature.
    Object::DestroyImmediate(asleep->gameObject());

    const Ref<Ai> awake = MakeAI(true, true);
    // At 2.5 the girl is out of range and at 1.9 within it, so the limit for engaging lies between
    // the two.
    Place(girl, 2.5f);
    Frames(3);
    EXPECT_FALSE(Bool(awake, Ai::kEngageBool));
    EXPECT_EQ(awake->CurrentStateId(), Ai::Watch);
    Place(girl, 1.9f);
    Frames(1);
    EXPECT_TRUE(Bool(awake, Ai::kEngageBool));
    EXPECT_EQ(awake->CurrentStateId(), Ai::Engage);
}

TEST_F(CharacterInteractionAITest, TheEngagedCreatureTravelsOnlyOnItsTurnFlagAndAFullWeightSwitchesItOffAtOnce) {
    const Ref<Ai> ai = MakeAI(true, true);
    Frames(1);
    // The state is entered directly, so the travel can be tested without bringing a character into
    // range.
    ai->ChangeState(Ai::Engage);
    const Ref<PathConstraint> path = ai->GetComponent<PathConstraint>();
    Frames(4);
    EXPECT_EQ(path->get_Weight(), 0.0f);
    ai->get_Creature()->set_FlagC(true);
    Frames(4);
    // The weight reached so far is kept, to show below that clearing the flag pauses the travel
    // and does not rewind it.
    const float w = path->get_Weight();
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(ai->get_PathSpeed(), 0.0f);
    ai->get_Creature()->set_FlagC(false);
    const float speed = ai->get_PathSpeed();
    Frames(4);
    EXPECT_EQ(path->get_Weight(), w);
    // The speed also stays exactly as it was: it is neither reset nor run down while the flag is
    // off.
    EXPECT_EQ(ai->get_PathSpeed(), speed);

    ai->get_Creature()->set_FlagC(true);
    // The weight is put straight to its end instead of being travelled there; with the flag set
    // again, one frame is enough for the AI to deactivate its own object.
    path->SetWeightOn(true);
    Frames(1);
    EXPECT_FALSE(ai->gameObject()->activeSelf());
}

}  // namespace
