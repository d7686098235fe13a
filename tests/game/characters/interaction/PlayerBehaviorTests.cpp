// The behaviour framework: what Begin refuses, what it takes of the target's physics and what
// End gives back, the approach toward the zone's anchors or the ground, and spent zones.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"

using namespace interacttest;

namespace {

// Checks what an interaction does to the character, the target's body and the zone between start
// and end. Character() builds an actor with the probe in the activation's place, MakeInteractable
// builds the target, and Start brings the two together. The probe then stays active until the test
// calls Finish, so state can be read while the target is held and again afterwards. The table
// tests build a fresh actor and target in each pass and destroy both at its end, because the
// passes share one scene.
class PlayerBehaviorTest : public InteractionTest {
protected:
    // The callback removes the activation immediately, before the probe is added, so the two never
    // sit on the character together. The probe is added disabled: the refusal test reads enabled()
    // to tell that a refused start left it untouched.
    Actor Character(float x = 0.0f, bool facingRight = true) {
        return MakeActor<chartest::TestCharacter>(x, facingRight, [](const Ref<GameObject>& go) {
            // The probe stands in for the activation (index 0) so the test ends it.
            Object::DestroyImmediate(go->GetComponent<ActivateBehavior>());
            go->AddComponent<ProbeBehavior>()->set_enabled(false);
        });
    }
    static Ref<ProbeBehavior> Probe(const Actor& a) { return a.Get<ProbeBehavior>(); }
};

TEST_F(PlayerBehaviorTest, BeginRefusesASpentZoneAMissingItemAndABusyControllerLeavingTheSensorIdle) {
    struct Case {
        const char* what;
        // Runs after the actor and the target exist and before Start, so each case spoils exactly
        // one condition of a start that would otherwise succeed.
        std::function<void(Actor&, Interactable&)> arrange;
    };
    const Case cases[] = {
        {"spent zone", [](Actor&, Interactable& i) { i.zone->set_UsedUp(true); }},
        {"another item held",
         [](Actor& a, Interactable& i) {
             // The required and the held item are different objects with different names, so this
             // case fails on the mismatch and not on empty hands, which the next case covers.
             i.zone->requiredItem = GameObject::Create("Key");
             a.Get<Inventory>()->SetItem(GameObject::Create("Pebble"));
         }},
        {"no item held", [](Actor&, Interactable& i) { i.zone->requiredItem = GameObject::Create("Key"); }},
        {"busy controller", [](Actor& a, Interactable&) { a.controller->IsBusy = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor a = Character();
        Interactable lever = MakeInteractable("Lever", Vector3(1, 1, 0), 0);
        c.arrange(a, lever);
        Start(a, lever);
        EXPECT_FALSE(a.sensor->HasActiveBehaviour());
        EXPECT_FALSE(a.sensor->get_CurrentTarget());
        EXPECT_FALSE(Probe(a)->enabled());
        EXPECT_FALSE(Probe(a)->get_IsActive());
        Object::DestroyImmediate(a.go);
        Object::DestroyImmediate(lever.go);
    }
}

// Counterpart to the refusals: one and the same object is both required and held. It does not show
// whether a second object of the same name would be accepted.
TEST_F(PlayerBehaviorTest, TheRequiredItemHeldLetsItBegin) {
    Actor a = Character();
    Interactable door = MakeInteractable("Door", Vector3(1, 1, 0), 0);
    const Ref<GameObject> key = GameObject::Create("Key");
    door.zone->requiredItem = key;
    a.Get<Inventory>()->SetItem(key);
    Start(a, door);
    EXPECT_TRUE(Probe(a)->get_IsActive());
    EXPECT_TRUE(a.sensor->HasActiveBehaviour());
    EXPECT_EQ(a.sensor->get_CurrentTarget(), door.go);
}

// With restore set, the body gets back the kinematic flag it had before. Without it, the zone's
// bodyMode decides: 5 leaves the body kinematic, 3 and 4 make it dynamic. In those three cases the
// flag before is the opposite of the one expected after, so code that merely restored the old
// value would fail.
TEST_F(PlayerBehaviorTest, EndGivesTheTargetsPhysicsBackAsTheZoneSays) {
    struct Case {
        const char* what;
        bool restore;
        int kind;
        bool kinematicBefore;
        bool kinematicAfter;
        bool woken;
    };
    const Case cases[] = {
        {"restored, dynamic: woken", true, 1, false, false, true},
        {"restored, kinematic before", true, 1, true, true, false},
        {"not restored, kind 5: stays held", false, 5, false, true, false},
        {"not restored, kind 3: released", false, 3, true, false, false},
        {"not restored, kind 4: released", false, 4, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor a = Character();
        Interactable crate = MakeInteractable("Crate", Vector3(1, 1.5f, 0), 0, true);
        crate.zone->bodyMode = c.kind;
        // Without gravity the wake-up push is all the body feels.
        crate.body->set_useGravity(false);
        crate.body->set_isKinematic(c.kinematicBefore);
        Probe(a)->RestorePhysicsOnEnd = c.restore;
        Start(a, crate);
        // While held, the body is kinematic in every case, including those where it was dynamic
        // before the start.
        EXPECT_TRUE(crate.body->isKinematic());
        EXPECT_FALSE(crate.body->useGravity());
        Probe(a)->Finish();
        EXPECT_EQ(crate.body->isKinematic(), c.kinematicAfter);
        EXPECT_FALSE(crate.body->useGravity());
        // A force acts only when physics steps, so the velocity is read one step after Finish. An
        // upward force of 0.01 over one fixed step gives 0.01 * step / mass; bodies that are not
        // woken must stay at zero within a tighter tolerance.
        Step();
        if (c.woken) EXPECT_NEAR(crate.body->velocity().y, 0.01f * Time::fixedDeltaTime() / crate.body->mass(), 1e-6f);
        else EXPECT_NEAR(crate.body->velocity().y, 0.0f, 1e-7f);
        Object::DestroyImmediate(a.go);
        Object::DestroyImmediate(crate.go);
    }
}

TEST_F(PlayerBehaviorTest, TheZonesAnimatorBoolsAreSetAtBeginAndOnlyTheCharactersClearedAtEnd) {
    Actor a = Character();
    Interactable chest = MakeInteractable("Chest", Vector3(1, 1, 0), 0);
    // The chest gets the same controller as the character, so a parameter called Busy exists on
    // both animators. Using one name for both shows that End picks the animator to clear by its
    // owner and not by the parameter's name.
    chest.go->AddComponent<Animator>()->set_runtimeAnimatorController(
        AnimatorController::FromJson(kGirlController, "chest.controller"));
    chest.zone->characterBoolName = "Busy";
    chest.zone->targetBoolName = "Busy";
    Start(a, chest);
    EXPECT_TRUE(a.go->GetComponent<Animator>()->GetBool("Busy"));
    EXPECT_TRUE(chest.go->GetComponent<Animator>()->GetBool("Busy"));
    Probe(a)->Finish();
    EXPECT_FALSE(a.go->GetComponent<Animator>()->GetBool("Busy"));
    EXPECT_TRUE(chest.go->GetComponent<Animator>()->GetBool("Busy"));
}

// The approach takes 0.3 s, so after 9 frames of 1/60 s it is at 0.15 s, half way. The anchor lies
// 0.6 ahead, which puts the wanted point 0.3 from the start.
TEST_F(PlayerBehaviorTest, AnApproachIsHalfWayAtHalfItsTimeThroughTheMotorAndLooksAwayUntilItEnds) {
    Actor a = Character();
    const Ref<Transform> anchor = GameObject::Create("Anchor")->transform();
    anchor->set_position(a.Position() + Vector3(0.6f, 0, 0));
    Interactable lever = MakeInteractable("Lever", Vector3(1.5f, 1, 0), 0, false, Vector3(0.5f, 0.5f, 0.5f),
                                          Vector3(3, 2, 2), [&](InteractionZone& z) {
                                              z.gripMode = InteractionZone::kGripAtTransforms;
                                              z.gripA = anchor;
                                          });
    // Taken before Start, since the approach moves the character and the half-way point is
    // measured from here.
    const Vector3 start = a.Position();
    EXPECT_TRUE(a.lookAt->get_Enabled());
    Start(a, lever);
    EXPECT_FALSE(a.lookAt->get_Enabled());
    Step(9);  // 0.15 s: the frame's share waits in the motor's queued move
    const Vector3 wanted = Vector3::Lerp(start, anchor->position(), 0.5f);
    // Position alone would lag behind by the move not yet carried out, so the pending move is
    // added before comparing.
    EXPECT_NEAR((a.Position() + a.motor->get_PendingMove()).x, wanted.x, 1e-3f);
    EXPECT_FALSE(a.lookAt->get_Enabled());
    // About 9 frames of the approach remain; the limit of 12 leaves a little slack without hiding
    // an approach that runs much too long.
    EXPECT_TRUE(StepUntil([&] { return Probe(a)->get_TurnDone(); }, 12));
    EXPECT_NEAR(Probe(a)->TurnDuration, 0.3f, 1e-6f);
    EXPECT_TRUE(a.lookAt->get_Enabled());
    // Lets the motor carry out what is still queued. The final tolerance is wider than the
    // half-way one because this checks where the body really came to rest.
    Step(5);
    EXPECT_NEAR(a.Position().x, anchor->position().x, 0.02f);
}

// Facing right prefers gripA and facing left prefers gripB. If the preferred anchor is not set,
// the other one is used whatever the facing.
TEST_F(PlayerBehaviorTest, AnchorApproachesTakeTheAnchorOfTheFacingOrTheOneThatIsSet) {
    struct Case {
        const char* what;
        bool facingRight;
        bool withA, withB;
        const char* expected;
    };
    const Case cases[] = {
        {"right, both: A", true, true, true, "A"},
        {"left, both: B", false, true, true, "B"},
        {"left, only A: A", false, true, false, "A"},
        {"left, only B: B", false, false, true, "B"},
        // Once a missing transform: the one that is set serves.
        {"right, only B: B", true, false, true, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor a = Character(0.0f, c.facingRight);
        const Ref<Transform> anchorA = GameObject::Create("A")->transform();
        const Ref<Transform> anchorB = GameObject::Create("B")->transform();
        // The anchors lie on opposite sides of the character, so a wrong choice gives a
        // destination 1.4 away from the expected one.
        anchorA->set_position(Vector3(0.7f, 0, 0));
        anchorB->set_position(Vector3(-0.7f, 0, 0));
        Interactable lever = MakeInteractable("Lever", Vector3(0, 1, 0), 0, false, Vector3(0.5f, 0.5f, 0.5f),
                                              Vector3(2, 2, 2), [&](InteractionZone& z) {
                                                  z.gripMode = InteractionZone::kGripAtTransforms;
                                                  if (c.withA) z.gripA = anchorA;
                                                  if (c.withB) z.gripB = anchorB;
                                              });
        Start(a, lever);
        EXPECT_TRUE(Probe(a)->IsTurning());
        const Vector3 expected = std::string(c.expected) == "A" ? anchorA->position() : anchorB->position();
        EXPECT_EQ(Probe(a)->get_TurnDestination(), expected);
        // Guards the cases with one anchor: reading the unset one could log an exception even if
        // the destination came out right.
        EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
        Object::DestroyImmediate(a.go);
        Object::DestroyImmediate(lever.go);
    }
}

TEST_F(PlayerBehaviorTest, AGroundApproachGoesToTheGroundBelowTheTargetAndTurnsNothing) {
    Actor a = Character();
    const Ref<Transform> anchor = GameObject::Create("Anchor")->transform();
    anchor->set_position(Vector3(0.3f, 0, 0));
    anchor->set_rotation(Quaternion::Euler(0, -90, 0));
    Interactable chest = MakeInteractable("Chest", Vector3(1.5f, 0.8f, 0), 0, false, Vector3(0.6f, 0.6f, 0.6f),
                                          Vector3(4, 3, 2), [&](InteractionZone& z) {
                                              z.gripMode = InteractionZone::kGripAtTransforms;
                                              z.gripA = anchor;
                                              z.gripValue = 1;
                                          });
    // A rotating anchor approach first, then the same behaviour approaches the ground.
    Start(a, chest);
    // Proves that the flag was set by the first approach; otherwise finding it false after the
    // second would not show that it had been reset.
    EXPECT_TRUE(Probe(a)->get_TurnRotates());
    Probe(a)->Finish();
    Step();
    chest.zone->gripMode = InteractionZone::kGripGround;
    Step(3);  // the zone has seen its occupant (the approach points are known)
    // Read only after the anchor approach has ended, because that approach may have turned the
    // character.
    const Quaternion facing = a.go->transform()->rotation();
    Start(a, chest);
    EXPECT_FALSE(Probe(a)->get_TurnRotates());
    // The chest is centred at x 1.5 and is 0.6 wide, so its near face is at 1.2; the grip margin
    // is taken off that. The height must be the floor's, not the 0.8 of the chest's centre.
    const Vector3 destination = Probe(a)->get_TurnDestination();
    // The approach point nearer to the character, beside the chest, on the floor (its top is 0).
    EXPECT_NEAR(destination.x, 1.5f - 0.3f - chest.zone->gripMargin, 1e-3f);
    EXPECT_NEAR(destination.y, 0.0f, 1e-3f);
    // 25 frames are about 0.42 s, longer than the 0.3 s of an anchor approach, so a turn would
    // have shown by now.
    Step(25);
    EXPECT_LT(Quaternion::Angle(a.go->transform()->rotation(), facing), 0.01f);
}

// The chest is 30 units away, so its zone never sees the character and has no approach points. The
// behaviour still begins; only the approach is skipped.
TEST_F(PlayerBehaviorTest, AGroundApproachWithoutAnOccupantDoesNotApproach) {
    Actor a = Character();
    Interactable chest = MakeInteractable("Chest", Vector3(30, 0.8f, 0), 0, false, Vector3(0.6f, 0.6f, 0.6f),
                                          Vector3(1, 1, 1),
                                          [](InteractionZone& z) { z.gripMode = InteractionZone::kGripGround; });
    Start(a, chest);
    EXPECT_TRUE(Probe(a)->get_IsActive());
    EXPECT_FALSE(Probe(a)->IsTurning());
}

TEST_F(PlayerBehaviorTest, SpendOnEndSpendsTheZoneAndWithdrawsItsObject) {
    Actor a = Character();
    Interactable lever = MakeInteractable("Lever", Vector3(0.8f, 1, 0), 0, false, Vector3(0.5f, 0.5f, 0.5f),
                                          Vector3(2, 2, 2), [](InteractionZone& z) { z.singleUse = 1; });
    // The sensor needs some frames to list the lever. The count must be 1 here, or the 0 after the
    // end would prove nothing.
    Step(3);
    ASSERT_EQ(a.sensor->get_CandidateCount(), 1);
    // Listening starts after the lever was listed, so the single event counted below is its
    // withdrawal and not its arrival.
    BusRecorder changes;
    changes.Listen(GameEventId::InteractionCandidatesChanged);
    Start(a, lever);
    Probe(a)->Finish();
    EXPECT_TRUE(lever.zone->get_UsedUp());
    EXPECT_FALSE(lever.zone->gameObject()->activeSelf());
    EXPECT_EQ(a.sensor->get_CandidateCount(), 0);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(Probe(a)->get_IsActive());
    // A spent zone refuses the next start.
    Start(a, lever);
    EXPECT_FALSE(a.sensor->HasActiveBehaviour());
}

}  // namespace
