// Activate and consume: how long an activation lasts, hold-to-activate, and what consuming does
// to the character's health and to the target.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/ai/BaseAI.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/DamageInfo.h"
#include "support/RootServices.h"

using namespace interacttest;

namespace {

// Counts its think steps.
class ThinkingAI : public BaseAI {
    ENGINE_COMPONENT(ThinkingAI, BaseAI)
public:
    int thinks = 0;
    void Think() override { ++thinks; }
};

// The fixture stands one actor at x = 0 that can both activate and consume, and its targets are
// placed 0.9 in front of it. Tests begin an interaction with Start and then either run frames or
// look at the result straight away.
class ActivateBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        // Assigned ahead of the base SetUp so the hook is in place when the base builds its scene.
        // The consume test looks this pool up on the root.
        addRootComponents = [](const Ref<GameObject>& go) { go->AddComponent<HealthPool>(); };
        InteractionTest::SetUp();
        a = MakeActor<chartest::TestCharacter>(0.0f, true, [](const Ref<GameObject>& go) { go->AddComponent<PlayerHealth>(); });
        activate = a.Get<ActivateBehavior>();
        consume = a.Get<ConsumableBehavior>();
    }
    // The duration goes into the zone's approachTime, where 0 leaves the length to the character's
    // animation.
    Interactable Lever(float duration, bool hold = false) {
        return MakeInteractable("Lever", Vector3(0.9f, 1, 0), 0, false, Vector3(0.3f, 0.3f, 0.3f), Vector3(2, 2, 2),
                                [&](InteractionZone& z) {
                                    z.approachTime = duration;
                                    z.HoldToActivate = hold ? 1 : 0;
                                });
    }
    // Seconds from the start until the activation ends.
    float Lasts(const Interactable& lever) {
        const float start = Time::time();
        Start(a, lever);
        EXPECT_TRUE(activate->get_IsActive());
        // The limit is 300 frames, 5 s at 60 frames a second, well above the 2 s of the longest
        // lever. An activation that never ends returns -1, which fails the caller's comparison
        // instead of hanging the test.
        if (!StepUntil([&] { return !activate->get_IsActive(); }, 300)) return -1.0f;
        return Time::time() - start;
    }

    Actor a;
    Ref<ActivateBehavior> activate;
    Ref<ConsumableBehavior> consume;
};

TEST_F(ActivateBehaviorTest, WithoutADurationItLastsItsAnimationButNeverLessThanTheApproach) {
    // The character's current animation (Locomotion) is 0.1 s long.
    ASSERT_NEAR(a.controller->GetCurrentStateLength(), 0.1f, 1e-6f);
    const float frame = 1.0f / 60.0f;
    // The animation's 0.1 s is below the least length of 0.3 s, so 0.3 wins. An activation can end
    // only on a frame, hence the tolerance of just over one frame.
    EXPECT_NEAR(Lasts(Lever(0.0f)), 0.3f, frame * 1.01f);
    EXPECT_FALSE(activate->enabled());
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
}

TEST_F(ActivateBehaviorTest, ADurationOfTwoSecondsLastsTwoSeconds) {
    EXPECT_NEAR(Lasts(Lever(2.0f)), 2.0f, 1.01f / 60.0f);
}

TEST_F(ActivateBehaviorTest, ActivatedIsRaisedOnceAtTheStart) {
    int raised = 0;
    bool active = false;
    Ref<GameObject> target;
    activate->Activated += [&](ActivateBehavior*, BehaviorEventArgs* args) {
        ++raised;
        active = args->Active;
        target = args->Target;
    };
    Interactable lever = Lever(0.5f);
    // Runs the activation to its end, so a second event raised on finishing would be counted too.
    Lasts(lever);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(active);
    EXPECT_EQ(target, lever.go);
}

TEST_F(ActivateBehaviorTest, HoldToActivateLastsUntilTheInteractControlIsReleased) {
    Interactable lever = Lever(0.1f, true);
    Start(a, lever);
    // The lever's 0.1 s is 6 frames. Still being active after 120 shows that the duration does not
    // end a held activation.
    Step(120);
    EXPECT_TRUE(activate->get_IsActive());
    a.In().released = true;
    Step();
    EXPECT_FALSE(activate->get_IsActive());
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
}

TEST_F(ActivateBehaviorTest, ACancelledInteractionEndsAHoldToActivate) {
    Interactable lever = Lever(0.1f, true);
    Start(a, lever);
    // Ten frames are already past the lever's 0.1 s, so at the cancel only the hold keeps the
    // activation going.
    Step(10);
    a.controller->CancelInteraction();
    Step();
    EXPECT_FALSE(activate->get_IsActive());
    // The cancel must not leave a release queued once the activation has ended.
    EXPECT_FALSE(a.controller->get_queuedInteractRelease());
}

TEST_F(ActivateBehaviorTest, ConsumingGivesTheHealthOneTypeOneRecordAndTheTargetIsGoneAtOnce) {
    const Ref<PlayerHealth> health = a.Get<PlayerHealth>();
    const Ref<HealthPool> pool = testsupport::RootComponent<HealthPool>();
    ASSERT_TRUE(pool);
    pool->value = 50.0f;
    // With regeneration off, the rise from 50 to 55 can come only from the berry.
    pool->regenRate = 0.0f;
    std::vector<std::pair<int, float>> hits;
    health->Damaged += [&](PlayerHealth*, PlayerHealthEventArgs* args) {
        hits.emplace_back(args->damageType, args->amountRatio * 100.0f);
    };
    int consumed = 0, activated = 0;
    consume->Consumed += [&](ConsumableBehavior*, BehaviorEventArgs* args) {
        ++consumed;
        EXPECT_TRUE(args->Active);
    };
    activate->Activated += [&](ActivateBehavior*, BehaviorEventArgs*) { ++activated; };
    BusRecorder bus;
    bus.Listen(GameEventId::LiftChanged);
    // Kind 6 leads Start to the consume behaviour, where the levers use kind 0; the counters below
    // confirm that Activated stays silent.
    Interactable berry = MakeInteractable("Berry", Vector3(0.9f, 0.5f, 0), 6);
    Start(a, berry);
    // No frame is run here between Start and this check, so the berry must be gone by the time
    // Start returns.
    EXPECT_FALSE(berry.go);
    EXPECT_FALSE(consume->get_IsActive());
    EXPECT_FALSE(consume->enabled());
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(bus.count, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, ConsumableBehavior::kDamageType);
    // The event carries a ratio: 0.05 times 100 gives the 5 points that the pool gains.
    EXPECT_NEAR(hits[0].second, 5.0f, 1e-4f);
    // A type-1 record is the pool's regeneration: the shared health rises.
    EXPECT_NEAR(pool->Value(), 55.0f, 1e-4f);
}

// The target has the same kind 6 as the berry, and the AI component makes the difference: the
// object stays alive and is asked to think once. The behaviour still lets go of its target.
TEST_F(ActivateBehaviorTest, AConsumedCreatureThinksInsteadOfDisappearing) {
    Interactable mouse = MakeInteractable("Mouse", Vector3(0.9f, 0.5f, 0), 6);
    const Ref<ThinkingAI> ai = mouse.go->AddComponent<ThinkingAI>();
    Start(a, mouse);
    EXPECT_TRUE(mouse.go);
    EXPECT_EQ(ai->thinks, 1);
    EXPECT_FALSE(consume->get_Target());
}

}  // namespace
