// The sensor: which zones are valid candidates (reach, height, facing, the controller's
// state), how a press and a hold start the nearest one, the candidate set and its event, and
// the zone's behaviour index.
#include <gtest/gtest.h>

#include <cmath>

#include "InteractionTestSupport.h"

using namespace interacttest;

namespace {

// Tests run on one character at the origin facing +x. Most add candidates by hand and call the
// sensor directly, which keeps the choice of a candidate apart from trigger contact; the entering
// and leaving test goes through the zone's trigger instead.
class InteractableSensorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        a = MakeActor<chartest::TestCharacter>(0.0f, true, [](const Ref<GameObject>& go) {
            // The probe takes over from the stock activation, which must be gone at once so that
            // the two never exist side by side. It starts disabled like the other behaviours,
            // since the tests read enabled() as the sign that the sensor started it.
            Object::DestroyImmediate(go->GetComponent<ActivateBehavior>());
            go->AddComponent<ProbeBehavior>()->set_enabled(false);
        });
    }
    // A zone object far from the character's capsule (no trigger contact) whose anchor is the
    // given offset from the capsule's midpoint; the zone's box is reach x reach x reach.
    Interactable ZoneAt(Vector3 offsetFromMidpoint, float reach = 1.0f, Vector3 scale = Vector3::one,
                        const std::function<void(InteractionZone&)>& configure = nullptr) {
        // Offsets count from the capsule's midpoint, so their length is the distance the reach is
        // compared with. The zone sits at its object's origin, which makes this point its position
        // too.
        const Vector3 anchor = a.motor->GetCapsuleMidpointWorld() + offsetFromMidpoint;
        Interactable i = MakeInteractable("Thing", anchor, 0, false, Vector3(0.1f, 0.1f, 0.1f),
                                          Vector3(reach, reach, reach), configure);
        i.zone->transform()->set_localScale(scale);
        return i;
    }
    Ref<ProbeBehavior> Probe() const { return a.Get<ProbeBehavior>(); }

    Actor a;
};

TEST_F(InteractableSensorTest, TheReachIsTheBoxsWholeScaledDiagonal) {
    // A 1 x 1 x 1 box scaled (2, 1, 1): the reach is |(2, 1, 1)| = 2.449.
    const float reach = std::sqrt(6.0f);
    struct Case {
        float distance;
        bool valid;
    };
    // 1.2 lies outside the box, whose scaled half width is 1, and is still valid. 2.439 being
    // valid rules out half the diagonal, 1.22, as the limit.
    for (const Case c : {Case{reach - 0.01f, true}, Case{reach + 0.01f, false}, Case{1.2f, true}}) {
        SCOPED_TRACE(c.distance);
        Interactable i = ZoneAt(Vector3(c.distance, 0, 0), 1.0f, Vector3(2, 1, 1));
        EXPECT_EQ(a.sensor->IsValidCandidate(i.zone), c.valid);
        Object::DestroyImmediate(i.go);
    }
}

TEST_F(InteractableSensorTest, AnAnchorBelowTheCharactersFeetIsRefusedAtAnyDistance) {
    const float feet = a.Position().y;
    const float midpoint = a.motor->GetCapsuleMidpointWorld().y;
    // With facing not required and a box of 10, whose diagonal is 17.3, height is the one
    // condition left that differs between the two zones. An anchor near the feet lies steeply
    // below the midpoint and could otherwise fail on facing.
    const auto anyFacing = [](InteractionZone& z) { z.requireFacing = 0; };
    for (float dx : {0.2f, 1.0f}) {
        // The midpoint cancels out: ZoneAt adds it back, so the anchor ends up 0.01 below the
        // feet, and its partner 0.01 above them.
        Interactable below = ZoneAt(Vector3(dx, feet - midpoint - 0.01f, 0), 10.0f, Vector3::one, anyFacing);
        Interactable level = ZoneAt(Vector3(dx, feet - midpoint + 0.01f, 0), 10.0f, Vector3::one, anyFacing);
        EXPECT_FALSE(a.sensor->IsValidCandidate(below.zone)) << dx;
        EXPECT_TRUE(a.sensor->IsValidCandidate(level.zone)) << dx;
        Object::DestroyImmediate(below.go);
        Object::DestroyImmediate(level.go);
    }
}

TEST_F(InteractableSensorTest, FacingNeedsADotAboveThreePointOneOrAboveZeroWhenLenient) {
    struct Case {
        float dot;
        uint8_t require, lenient;
        bool valid;
    };
    // Strict facing refuses 0.2995, which lenient facing accepts; lenient still refuses exactly 0.
    // Without the requirement even -0.9, almost behind the character, is valid, whatever the
    // lenient flag would say.
    const Case cases[] = {
        // Around 0.3 (the rounding of the positions would decide a dot of 0.3 itself).
        {0.3005f, 1, 0, true}, {0.2995f, 1, 0, false}, {0.2995f, 1, 1, true}, {0.01f, 1, 1, true},
        {0.0f, 1, 1, false},  {0.0f, 1, 0, false},  {-0.9f, 0, 0, true},  {0.0f, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dot " << c.dot << " require " << int(c.require) << " lenient "
                                          << int(c.lenient));
        // Facing +x: the dot is the direction's x; the rest goes up (the anchor stays above the feet).
        const Vector3 direction(c.dot, std::sqrt(1.0f - c.dot * c.dot), 0);
        // The direction has length 1, so every anchor is 0.8 away, well within the diagonal of
        // 6.9, and scaling it does not change the dot.
        Interactable i = ZoneAt(direction * 0.8f, 4.0f, Vector3::one, [&](InteractionZone& z) {
            z.requireFacing = c.require;
            z.lenientFacing = c.lenient;
        });
        EXPECT_EQ(a.sensor->IsValidCandidate(i.zone), c.valid);
        Object::DestroyImmediate(i.go);
    }
}

TEST_F(InteractableSensorTest, ABusyBlockedOrAirborneCharacterHasNoValidCandidates) {
    Interactable i = ZoneAt(Vector3(0.8f, 0, 0), 4.0f);
    // Shows that the zone is valid before any flag is set, so each refusal below comes from the
    // flag. The flags are set one at a time and cleared again, so each must be enough on its own.
    ASSERT_TRUE(a.sensor->IsValidCandidate(i.zone));
    for (bool CharacterAnimBase::*flag : {&CharacterAnimBase::IsBusy, &CharacterAnimBase::interactionLock,
                                          &CharacterAnimBase::airborneFlag, &CharacterAnimBase::pastApex}) {
        (*a.controller).*flag = true;
        EXPECT_FALSE(a.sensor->IsValidCandidate(i.zone));
        (*a.controller).*flag = false;
    }
    EXPECT_FALSE(a.sensor->IsValidCandidate(Ref<InteractionZone>()));
}

TEST_F(InteractableSensorTest, APressScansAndTheNearestCandidateStartsInTheNextFrame) {
    Interactable near = ZoneAt(Vector3(0.6f, 0, 0), 4.0f);
    Interactable far = ZoneAt(Vector3(1.2f, 0, 0), 4.0f);
    // The farther one is added first, so picking the near one cannot be a result of the order of
    // adding.
    a.sensor->AddCandidate(far.go);
    a.sensor->AddCandidate(near.go);
    a.In().pressed = true;
    // The first frame consumes the press, scans and offers the interaction through the action
    // slot; the behaviour is not enabled yet. The next frame finds the offer on top, starts the
    // probe and clears the slot.
    Step();
    EXPECT_EQ(a.sensor->get_CurrentCandidate(), near.go);
    EXPECT_TRUE(a.controller->IsActionSlotSet(CharacterAnimBase::kInteractionAction));
    EXPECT_FALSE(Probe()->enabled());
    Step();
    EXPECT_TRUE(Probe()->enabled());
    EXPECT_TRUE(Probe()->get_IsActive());
    EXPECT_EQ(a.sensor->get_CurrentTarget(), near.go);
    EXPECT_EQ(a.sensor->get_ActiveBehaviour(), Probe());
    EXPECT_FALSE(a.controller->IsActionSlotSet(CharacterAnimBase::kInteractionAction));
    // While it runs, a press scans nothing.
    a.In().pressed = true;
    Step();
    EXPECT_EQ(a.sensor->get_CurrentTarget(), near.go);
    // Ending the behaviour has to clear both the active behaviour and the target, or the sensor
    // would still count as occupied.
    Probe()->Finish();
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
    EXPECT_FALSE(a.sensor->get_CurrentTarget());
}

TEST_F(InteractableSensorTest, ALowerOfferedActionLetsTheOfferLapse) {
    Interactable i = ZoneAt(Vector3(0.6f, 0, 0), 4.0f);
    a.sensor->AddCandidate(i.go);
    a.In().pressed = true;
    Step();
    ASSERT_EQ(a.sensor->get_CurrentCandidate(), i.go);
    // With the carry slot set too, the interaction is no longer the top offered action, so the
    // frame that would have started the probe drops the offer instead.
    a.controller->SetActionSlot(CharacterAnimBase::kCarryAction, true);
    Step();
    EXPECT_FALSE(Probe()->enabled());
    EXPECT_FALSE(a.controller->IsActionSlotSet(CharacterAnimBase::kInteractionAction));
    a.controller->SetActionSlot(CharacterAnimBase::kCarryAction, false);
    Step();
    EXPECT_FALSE(Probe()->enabled());  // the offer lapsed with its frame
}

TEST_F(InteractableSensorTest, NoScanWhileTheCharacterMayNotInteract) {
    Interactable i = ZoneAt(Vector3(0.6f, 0, 0), 4.0f);
    a.sensor->AddCandidate(i.go);
    // The candidate is placed where a press would otherwise pick it, so the missing result comes
    // from this flag.
    a.controller->InteractionAllowed = false;
    a.sensor->Scan(false);
    EXPECT_FALSE(a.sensor->get_CurrentCandidate());
}

TEST_F(InteractableSensorTest, AHoldInsideAZoneStartsItOnlyWhenItsObjectIsSelectableByHold) {
    struct Case {
        const char* what;
        bool objectBehaviour;
        bool selectable;
        bool started;
    };
    const Case cases[] = {
        {"plain object", false, false, true},
        {"object with a behaviour, not selectable", true, false, false},
        {"object with a selectable behaviour", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Interactable i = ZoneAt(Vector3(0.6f, 0, 0), 4.0f);
        if (c.objectBehaviour) {
            // This probe belongs to the object, not to the character. It stays disabled and serves
            // to tell the sensor whether a hold may select the object; Probe() is still the one
            // that starts.
            const Ref<ProbeBehavior> own = i.go->AddComponent<ProbeBehavior>();
            own->set_enabled(false);
            own->SelectableByHold = c.selectable;
        }
        a.sensor->AddCandidate(i.go);
        a.In().held = true;
        a.sensor->StartBehaviourFor(i.go, i.zone);
        Step();
        EXPECT_EQ(Probe()->enabled(), c.started);
        // A press takes it either way.
        a.In().held = false;
        if (!c.started) {
            a.In().pressed = true;
            // Two frames are needed: one for the press to scan and offer, one for the behaviour to
            // start.
            Step(2);
            EXPECT_TRUE(Probe()->enabled());
        }
        // The actor is shared by all cases, so the behaviour is ended and the candidate removed
        // before its object is destroyed; otherwise the next case would begin with a running
        // interaction.
        Probe()->Finish();
        a.sensor->RemoveCandidate(i.go);
        Object::DestroyImmediate(i.go);
    }
}

TEST_F(InteractableSensorTest, AHoldDoesNotRescanWhileTheZonesBehaviourIsEnabled) {
    Interactable i = ZoneAt(Vector3(0.6f, 0, 0), 4.0f);
    a.sensor->AddCandidate(i.go);
    // Enabled by hand, without the sensor. Apart from this the setup matches the plain object case
    // above, where the same hold does start the behaviour.
    Probe()->set_enabled(true);
    a.In().held = true;
    a.sensor->StartBehaviourFor(i.go, i.zone);
    EXPECT_FALSE(a.sensor->get_CurrentCandidate());
}

TEST_F(InteractableSensorTest, EventSixtyNineGoesOutOncePerRealAddOrRemove) {
    BusRecorder changes;
    changes.Listen(GameEventId::InteractionCandidatesChanged);
    const Ref<GameObject> thing = GameObject::Create("Thing");
    a.sensor->AddCandidate(thing);
    a.sensor->AddCandidate(thing);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(a.sensor->get_CandidateCount(), 1);
    a.sensor->RemoveCandidate(thing);
    a.sensor->RemoveCandidate(thing);
    // Neither an object that was never a candidate nor a null one changes the set, so the count
    // ends at 2: one real add and one real removal.
    a.sensor->RemoveCandidate(GameObject::Create("Other"));
    a.sensor->AddCandidate(Ref<GameObject>());
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(a.sensor->get_CandidateCount(), 0);
}

TEST_F(InteractableSensorTest, ZonesReportTheCharacterEnteringAndLeaving) {
    // The trigger is 1 wide around x 2.5, so it spans x 2 to 3, and the character at x 0 starts
    // outside it.
    Interactable i = MakeInteractable("Lever", Vector3(2.5f, 1, 0), 0, false, Vector3(0.3f, 0.3f, 0.3f),
                                      Vector3(1, 2, 2));
    Step(2);
    EXPECT_EQ(a.sensor->get_CandidateCount(), 0);
    const Ref<chartest::TestCharacter> walker = a.controller.As<chartest::TestCharacter>();
    walker->walkVelocity = Vector3(2, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return a.sensor->get_CandidateCount() == 1; }, 60));
    // The candidate is the object that owns the zone, not the zone's child object.
    EXPECT_EQ(a.sensor->get_Candidates()[0], i.go);
    EXPECT_EQ(i.zone->get_Occupant(), a.go);
    walker->walkVelocity = Vector3(-2, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return a.sensor->get_CandidateCount() == 0; }, 90));
    EXPECT_FALSE(i.zone->get_Occupant());
}

TEST_F(InteractableSensorTest, AZoneIndexOutsideTheBehavioursStartsNothing) {
    // The character carries eight behaviours, indices 0 to 7, so these are the nearest values
    // outside on either side.
    for (int index : {-1, 8}) {
        Interactable i = ZoneAt(Vector3(0.6f, 0, 0), 4.0f, Vector3::one, [&](InteractionZone& z) { z.behaviourIndex = index; });
        a.sensor->StartBehaviourOn(i.go);
        EXPECT_FALSE(a.sensor->HasActiveBehaviour());
        // The target is recorded even though no behaviour was found for it.
        EXPECT_EQ(a.sensor->get_CurrentTarget(), i.go);
        Object::DestroyImmediate(i.go);
    }
    // A bad index has to be passed over quietly, without a logged error or exception.
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(InteractableSensorTest, EqualDistancesMayPickEitherAndBothAreValid) {
    // The two differ in the sign of z alone, so both are sqrt(0.36 + 0.01 + 0.04) = 0.64 away.
    Interactable up = ZoneAt(Vector3(0.6f, 0.1f, 0.2f), 4.0f);
    Interactable down = ZoneAt(Vector3(0.6f, 0.1f, -0.2f), 4.0f);
    a.sensor->AddCandidate(up.go);
    a.sensor->AddCandidate(down.go);
    a.sensor->Scan(false);
    const Ref<GameObject> chosen = a.sensor->get_CurrentCandidate();
    EXPECT_TRUE(chosen == up.go || chosen == down.go);
    const CandidateDistanceComparer comparer(a.go);
    // A result of 0 leaves the order of the two open, which is why the test accepts either as the
    // choice.
    EXPECT_EQ(comparer.Compare(up.go, down.go), 0);
}

TEST_F(InteractableSensorTest, TheGirlsSidePointsAreRecomputedWhenABehaviourStartsAndACandidateLeaves) {
    // Placed at x 10, away from the fixture's own actor at x 0.
    Actor girl = MakeActor<GirlAnimController>(10.0f, true, nullptr, "Girl");
    const Ref<GirlAnimController> controller = girl.controller.As<GirlAnimController>();
    // Shown by hand, so that finding them hidden afterwards proves the sensor had them recomputed.
    // They are set again before the second half, since the removal has already hidden them.
    controller->SetSidePoints(true);
    Interactable i = MakeInteractable("Lever", girl.Position() + Vector3(0.7f, 1, 0), 0, false,
                                      Vector3(0.2f, 0.2f, 0.2f), Vector3(0.2f, 0.2f, 0.2f));
    girl.sensor->AddCandidate(i.go);
    girl.sensor->RemoveCandidate(i.go);
    EXPECT_FALSE(controller->get_SidePointsShown());
    controller->SetSidePoints(true);
    girl.sensor->StartBehaviourOn(i.go);
    EXPECT_FALSE(controller->get_SidePointsShown());
}

}  // namespace
