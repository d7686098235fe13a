// The animated prop: its progress over the duration, completed from the end threshold on and let
// go only on a frame that lands on 1; the pause of a character standing still past the start
// threshold; the run back of an early release; one completion message per attachment.
#include "game/level/props/AnimatedPropBehaviour.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/characters/interaction/OperatePropBehavior.h"
#include "game/characters/interaction/PickUpBehavior.h"

using namespace motortest;

namespace {

// Counts the completion messages. It has to sit on the same object as the prop, as it does in
// SetUp, to receive them.
class CompletionLog : public MonoBehaviour {
    ENGINE_COMPONENT(CompletionLog, MonoBehaviour)
public:
    int count = 0;
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // Binds the handler to the prop's message name; without this entry the message would not
        // find OnCompleted and the count would stay 0.
        r.Method(AnimatedPropBehaviour::kCompletedMessage, &CompletionLog::OnCompleted);
    }
    void OnCompleted(Ref<GameObject>) { ++count; }
};

class AnimatedPropTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        const Ref<GameObject> lever = GameObject::Create("Lever");
        lever->AddComponent<Animator>();
        log = lever->AddComponent<CompletionLog>();
        prop = lever->AddComponent<AnimatedPropBehaviour>();
        reference = GameObject::Create("Facing")->transform();
        prop->rotationReference = reference;
        actor = GameObject::Create("Actor");
        // One step lets the components start before a test attaches anyone.
        Step();
    }
    // Frames of exactly `seconds`, then one step.
    void Run(float seconds) { Step(int(std::lround(seconds / kDt))); }
    Ref<AnimatedPropBehaviour> prop;
    Ref<CompletionLog> log;
    Ref<Transform> reference;
    Ref<GameObject> actor;
};

}  // namespace

TEST_F(AnimatedPropTest, ItCompletesAtTheEndThresholdOnceAndLetsGoOnlyOnAFrameLandingOnOne) {
    prop->Attach(actor);
    // The default duration is one second, so seconds run and progress are the same number here.
    Run(0.9f);
    EXPECT_NEAR(prop->get_Progress(), 0.9f, 0.02f);
    EXPECT_EQ(log->count, 0);
    Run(0.05f);
    EXPECT_GE(prop->get_Progress(), 0.95f);
    EXPECT_EQ(log->count, 1) << "completed after 0.95 s";
    // Runs are rounded to whole frames and add up: 0.9 + 0.05 + 0.05 is the full second, so the
    // last frame lands exactly on 1. Changing one of these times can make the frames miss it.
    Run(0.05f);
    EXPECT_EQ(prop->get_Progress(), 1.0f);
    EXPECT_FALSE(prop->get_Actor()) << "the frame that lands on 1 lets go";
    EXPECT_FALSE(prop->IsTimerRunning()) << "no run back from the end";
    // A duration the frames step past: completed, and held until released.
    prop->duration = 0.99f;
    // Attaching again starts the progress over and allows a new completion message, so the count
    // goes on from 1 to 2.
    prop->Attach(actor);
    // Well past the duration: the progress stays at 1 and does not grow with the time.
    Run(1.5f);
    EXPECT_EQ(prop->get_Progress(), 1.0f);
    EXPECT_TRUE(prop->get_Actor()) << "a frame past 1 does not let go";
    EXPECT_EQ(log->count, 2) << "one message per attachment";
    prop->Release();
    EXPECT_FALSE(prop->get_Actor()) << "a release at or past the end threshold lets go at once";
    EXPECT_FALSE(prop->IsTimerRunning()) << "no run back";
    EXPECT_EQ(log->count, 2);
}

TEST_F(AnimatedPropTest, AnEarlyReleaseRunsBackAsLongAsItTookToComeSoFar) {
    prop->duration = 2.0f;
    prop->Attach(actor);
    // One second of a two-second duration is a progress of 0.5, below the end threshold, so the
    // release that follows counts as early.
    Run(1.0f);
    ASSERT_NEAR(prop->get_Progress(), 0.5f, 0.01f);
    prop->Release();
    EXPECT_TRUE(prop->IsTimerRunning()) << "running back: the behaviour refuses to attach";
    // The way back takes progress times duration, 0.5 x 2 = 1 second, and not the full two
    // seconds.
    EXPECT_NEAR(prop->get_RewindDuration(), 1.0f, 0.02f);
    // Half of the one-second way back takes off half of the 0.5, leaving 0.25.
    Run(0.5f);
    EXPECT_NEAR(prop->get_Progress(), 0.25f, 0.02f);
    // 0.05 s more than what remains, so that rounding to frames cannot leave the timer just short
    // of its end.
    Run(0.55f);
    EXPECT_FALSE(prop->IsTimerRunning());
    EXPECT_EQ(prop->get_Progress(), 0.0f);
    EXPECT_FALSE(prop->get_Actor()) << "back at the start it lets go";
    EXPECT_EQ(log->count, 0);
}

TEST_F(AnimatedPropTest, StandingStillPausesItOnlyPastTheStartThreshold) {
    // The pause needs the character's grabbing behaviour.
    Character c = StandingCharacter();
    // Disabled on purpose: it only has to be present on the character, and its own updates must
    // not interfere.
    c.go->AddComponent<OperatePropBehavior>()->set_enabled(false);
    struct Case {
        float stopAt;
        bool pauses;
    };
    // At a duration of one second, stopAt is also the progress at the stop. The two values lie on
    // either side of the start threshold.
    for (const Case k : {Case{0.2f, false}, Case{0.3f, true}}) {
        prop->Attach(c.go);
        prop->set_Moving(true);
        Run(k.stopAt);
        prop->set_Moving(false);
        Step(2);
        EXPECT_EQ(prop->get_IsPaused(), k.pauses) << k.stopAt;
        if (k.pauses) {
            // Many more frames than the tolerance of 0.03 would cover if the progress still ran.
            Step(30);
            EXPECT_NEAR(prop->get_Progress(), k.stopAt, 0.03f) << "held while the character stands";
            prop->set_Moving(true);
            Step(3);
            EXPECT_FALSE(prop->get_IsPaused()) << "moving again";
            EXPECT_GT(prop->get_Progress(), k.stopAt + 0.02f);
        } else {
            EXPECT_GT(prop->get_Progress(), k.stopAt) << "it goes on below the start threshold";
        }
        // Brings the prop to its end before the release, so it lets go without a run back and is
        // free for the next case. The moving flag is needed, or a paused prop would stay where it
        // is.
        prop->set_Moving(true);
        Run(1.2f);
        prop->Release();
        Step();
    }
}

TEST_F(AnimatedPropTest, TheGrabbingBehaviourItHoldsIsTheOneWorkingIt) {
    // The character's first grabbing behaviour is not the one working the prop.
    Character c = StandingCharacter();
    // Added first, so looking up just any grabbing behaviour of the character would find this one.
    // It is neither active nor has it a target.
    c.go->AddComponent<PickUpBehavior>()->set_enabled(false);
    const Ref<OperatePropBehavior> working = c.go->AddComponent<OperatePropBehavior>();
    working->set_enabled(false);
    // Activity and target together mark this behaviour as the one at work; the target is set in
    // the loop below.
    working->set_IsActive(true);
    // Worked directly, or through what carries it (a lever's handle through the lever).
    const Ref<GameObject> base = GameObject::Create("Lever Base");
    prop->transform()->SetParent(base->transform(), true);
    for (const Ref<GameObject>& target : {prop->gameObject(), base}) {
        working->set_Target(target);
        prop->Attach(c.go);
        // Compared by identity, since both behaviours are on the same character and either would
        // count as present.
        EXPECT_TRUE(prop->get_ActorGrab() == working) << target->name();
        prop->Release();
        // Released right after attaching, with next to no progress, the prop needs only this short
        // time to be free for the second target.
        Run(0.1f);
    }
}

TEST_F(AnimatedPropTest, APullAllTheWayLeavesThePropAtRestAgain) {
    const Ref<Animator> animator = prop->GetComponent<Animator>();
    // The single state has speed 0, so it does not advance by itself. Rest starts out true and
    // Engaged false, the same pair that has to be restored after a pull.
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(R"({
      "parameters": [{"name": "Rest", "type": "Bool", "default": true}, {"name": "Engaged", "type": "Bool"}],
      "layers": [{"name": "Base Layer", "defaultState": "Pull", "states": [{"name": "Pull", "length": 1, "speed": 0}]}]
    })", "prop.controller"));
    // Both parameters have to agree: Rest on with Engaged still on would not count as at rest.
    const auto rests = [&] {
        return animator->GetBool(AnimatedPropBehaviour::kRestParameter) && !animator->GetBool(AnimatedPropBehaviour::kEngagedParameter);
    };
    // Let go by the frame that lands on 1, and released by the character past the end.
    for (const float duration : {1.0f, 0.99f}) {
        prop->duration = duration;
        prop->Attach(actor, true);
        EXPECT_FALSE(rests()) << duration << ": engaged while worked";
        Run(1.5f);
        // The log is not reset between the rounds, so the second pull is the second message. A
        // failure stops here, before the resting state is judged.
        ASSERT_EQ(log->count, duration == 1.0f ? 1 : 2);
        // With 1.0 the prop has already let go by itself; with 0.99 it still holds the actor and
        // needs the release. Both ways must end in the same state.
        if (prop->get_Actor()) prop->Release();
        EXPECT_FALSE(prop->get_Actor());
        EXPECT_TRUE(rests()) << duration << ": at rest after the full pull";
    }
}
