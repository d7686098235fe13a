// The creature on the animal AI: the bite test (switched off, its cooldown), the head look (none
// at a dead target), wandering (no centre, the rest point reached facing the wrong way) and the
// carried body lost (halted in the locked carrying state).
#include "game/ai/creatures/AnimalAI.h"

#include <gtest/gtest.h>

#include <vector>

#include "../NpcAIFixture.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/motor/CharacterMotor.h"

namespace {

using namespace npctest;
using Ai = AnimalCreatureAI;

// A four-legged controller that runs no frame of its own: the AI's head look is read from it.
class StillAnimal : public AnimalAnimController {
    ENGINE_COMPONENT(StillAnimal, AnimalAnimController)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

class AnimalAITest : public NpcAITest {
protected:
    void SetUp() override {
        NpcAITest::SetUp();
        // The girl's body on a layer the bite looks at.
        girl.go->set_layer(8);
    }
    // A creature at x facing +x, with a motor and two bite points ahead of it.
    Ref<Ai> MakeCreature(float x, const std::function<void(Ai&)>& configure = {}) {
        return MakeNpc<Ai>(x, 0, [&](Ai& a) {
            const Ref<GameObject> go = a.gameObject();
            go->AddComponent<CapsuleCollider>();
            // A kinematic body is not moved by gravity or contacts, and the motor is disabled, so
            // the creature's place does not depend on physics.
            go->AddComponent<Rigidbody>()->set_isKinematic(true);
            go->AddComponent<CharacterMotor>()->set_enabled(false);
            go->AddComponent<StillAnimal>();
            // For a creature at 0 the two points lie at x 0.2 and 0.7, half a unit up; the bite
            // test puts the girl at 0.8, just past the further one.
            a.bitePointA = Child(go, Vector3(0.2f, 0.5f, 0));
            a.bitePointB = Child(go, Vector3(0.7f, 0.5f, 0));
            // The caller's changes come last, so they can replace what was set up above, and they
            // can rely on the components being there.
            if (configure) configure(a);
        });
    }
    static Ref<Transform> Child(const Ref<GameObject>& parent, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->SetParent(parent->transform(), false);
        // The offset is added in world space after parenting, so the parent's rotation does not
        // turn it: a creature at 0 has its second point at x 0.7 whichever way it faces.
        go->transform()->set_position(parent->transform()->position() + at);
        return go->transform();
    }
    // The times a bite's cooldown started, over the frames.
    std::vector<float> BiteTimes(const Ref<Ai>& ai, int frames) {
        std::vector<float> times;
        // Minus one stands for a timer that is not running, which no real elapsed time can equal.
        float last = -1.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            GameTimer& t = ai->get_BiteCooldownTimer();
            const float e = t.IsRunning() ? t.get_Elapsed() : -1.0f;
            // A start shows in two ways: the timer runs where it did not before, or its elapsed
            // time has dropped, meaning it was restarted between two samples. The start is dated
            // back from the present: at time 10.25 with 0.25 elapsed, 10.0 is recorded. Sampling
            // after every frame is what keeps a restart from being missed.
            if (t.IsRunning() && (last < 0.0f || e < last)) times.push_back(Time::time() - e);
            last = e;
        }
        return times;
    }
};

TEST_F(AnimalAITest, ABiteNeedsBitesOnAndComesAgainNoSoonerThanItsCooldown) {
    Place(girl, 0.8f);
    for (const bool on : {false, true}) {
        const Ref<Ai> ai = MakeCreature(0.0f);
        ai->set_BitesEnabled(on);
        // At a quarter of a second a frame, 48 frames are 12 seconds, enough for a second bite
        // after a cooldown of 4 seconds.
        const std::vector<float> bites = BiteTimes(ai, 48);
        ASSERT_EQ(bites.empty(), !on) << on;
        if (on) {
            ASSERT_GE(bites.size(), 2u);
            // The small tolerance covers the rounding from subtracting the elapsed time from the
            // clock.
            for (size_t i = 1; i < bites.size(); ++i) EXPECT_GE(bites[i] - bites[i - 1], 4.0f - 1e-4f);
        }
        // The creature is removed at once, so the one with bites switched on does not share its
        // place with the first.
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(AnimalAITest, TheHeadLooksAtALiveTargetInFrontAndNeverAtADeadOne) {
    const Ref<GameObject> prey = GameObject::Create("Prey");
    prey->transform()->set_position(Vector3(5, 0, 0));
    const Ref<vitalstest::StillController> preyController = prey->AddComponent<vitalstest::StillController>();
    const Ref<GameObject> eye = GameObject::Create("Eye");
    // The eye is one unit above the prey's origin, so the expected (5, 1, 0) shows that the
    // controller's look point is used and not the object's own position.
    eye->transform()->set_position(Vector3(5, 1, 0));
    preyController->lookPoint = eye->transform();
    const Ref<Health> health = prey->AddComponent<Health>();
    const Ref<Ai> ai = MakeCreature(0.0f);
    ai->SetTargetObject(prey);
    Frames(1);
    const Ref<AnimalAnimController> head = ai->get_AnimalController();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_TargetPosition(), Vector3(5, 1, 0));
    // Health is emptied directly while the target stays assigned, so the look must end because of
    // the death and not because the target was lost. The zero vector is what the head then holds.
    health->current = 0.0f;
    Frames(1);
    EXPECT_EQ(head->get_TargetPosition(), Vector3::zero);
}

TEST_F(AnimalAITest, WanderingWithoutACentreStepsAnEmptyMove) {
    // The helper sets no wander centre, so the AI has nothing to pick a destination around; it
    // must stay in the state with zero input instead of failing.
    const Ref<Ai> ai = MakeCreature(0.0f);
    ai->ChangeState(Ai::Wander);
    Frames(8);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Wander);
    EXPECT_FALSE(ai->get_HasDestination());
    EXPECT_EQ(ai->get_MoveInputX(), 0.0f);
}

TEST_F(AnimalAITest, TheRestPointReachedFacingPlusXGivesNoRest) {
    struct Case {
        bool facePlusX;
        bool rests;
    };
    for (const Case& k : {Case{true, false}, Case{false, true}}) {
        const Ref<Transform> centre = Point(20.0f);
        const Ref<Transform> rest = Point(17.0f);
        const Ref<Ai> ai = MakeCreature(20.0f, [&](Ai& a) {
            a.wanderCentre = centre;
            a.restPoint = rest;
            // A chance of 1 makes the choice of the rest point certain and a chance of 0 rules out
            // the flourish, so the outcome does not hang on random numbers.
            a.restPointChance = 1.0f;
            a.flourishChance = 0.0f;
        });
        ai->ChangeState(Ai::Wander);
        // The first arrival sends the creature off to the rest point at 17. The second call below
        // reports that it got there; the creature is not actually walked over.
        ai->OnWanderArrived();
        ASSERT_TRUE(ai->get_HeadingToRest());
        EXPECT_EQ(ai->get_Destination(), rest->position());
        // The transform and the controller each hold a facing, so both are turned together: 90
        // degrees goes with facing 0 for +x, and -90 with facing 1.
        ai->transform()->set_rotation(Quaternion::Euler(0, k.facePlusX ? 90.0f : -90.0f, 0));
        ai->get_Controller()->SetFacing(k.facePlusX ? 0 : 1);
        ai->OnWanderArrived();
        // Facing +x, the creature goes on heading for the rest point; facing the other way, the
        // heading is cleared because the rest has been taken up.
        EXPECT_EQ(ai->get_HeadingToRest(), !k.rests) << k.facePlusX;
        EXPECT_FALSE(ai->get_SecondSide());
        Object::DestroyImmediate(ai->gameObject());
    }
}

TEST_F(AnimalAITest, ALostBodyHaltsTheCreatureForGoodInTheLockedCarryingState) {
    Place(girl, 2.0f);
    const Ref<Ai> ai = MakeCreature(0.0f);
    // With the girl this close, bites are switched off so that the replaced body alone brings on
    // the change of state.
    ai->set_BitesEnabled(false);
    Frames(2);
    ASSERT_TRUE(ai->GetTargetObject().SameHandle(girl.go));
    // The event carries an empty reference: the girl was replaced, but there is no body to carry.
    ReplacementBodyEventArgs none{Ref<GameObject>()};
    girl.controller->ReplacementBodySpawned(girl.controller.get(), &none);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Carry);
    EXPECT_TRUE(ai->get_BodyLost());
    // The state and the lost flag change inside the event itself, while the halt is checked after
    // the AI has had a frame.
    Frames(1);
    EXPECT_TRUE(ai->get_Halted());
    ai->ChangeState(Ai::Chase);
    Frames(2);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Carry);
    EXPECT_FALSE(ai->get_HasDestination());
    Object::DestroyImmediate(ai->gameObject());
    // Destroying the creature must take its handler off the girl's event, or a later replacement
    // would call into a destroyed object.
    EXPECT_EQ(girl.controller->ReplacementBodySpawned.Count(), 0u);
}

}  // namespace
